// Per-thread JIT state (the record behind the JIT TLS key), the LMF chain
// accessors, the thread callbacks start-up hands to the runtime services,
// the vtable/IMT slot trampolines, the breakpoint policy and the clean-up
// hook with its statistics printout.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/jit-thread-state.cpp` defines them.
#pragma once

#include <stdint.h>

#include "metadata/objects/runtime-vtable.h"
#include "metadata/loader/types.h"
#include "utils/thread-info.h"

extern "C" {

typedef struct VexaObject VexaObject;
typedef struct VexaVTable VexaVTable;
typedef struct VexaDomain VexaDomain;

// The last-managed-frame record: the link to the previous record (its low
// three bits are tags), and the frame and stack pointers of the frame.
typedef struct VexaLMF {
  uintptr_t previous_lmf;
  uintptr_t rbp;
  uintptr_t rsp;
} VexaLMF;

enum { VEXA_LMF_TAG_MASK = 7, VEXA_LMF_TAG_EXTENDED = 2 };

typedef void (*VexaAbortFunc)(VexaObject* exc);

typedef struct VexaJitTlsData {
  void* end_of_stack;
  uint32_t stack_size;
  VexaLMF* lmf;        // the chain's head; the LMF-address key points here
  VexaLMF* first_lmf;  // the bottom record the chain starts at
  void* signal_stack;
  uint32_t signal_stack_size;
  VexaAbortFunc abort_func;
  VexaClass* cast_source_class;
  VexaClass* cast_target_class;
  // Exception-handling state of the unwinder and the dispatcher.
  void* async_callback_ctx;
  void* ex_ctx;
  int32_t has_ex_ctx;
  void* resume_state[8];
  void* handler_block;
  void* handler_block_context;
  uint32_t thrown_exc;
  uint32_t thrown_non_exc;
  void* abort_exc_stack_threshold;
  int32_t active_jit_methods;
  void* interp_context;
} VexaJitTlsData;

VexaJitTlsData* setup_jit_tls_data(void* stack_start, VexaAbortFunc abort_func);
void vexa_thread_start_cb(intptr_t tid, void* stack_start, void* func);
void vexa_thread_attach_cb(intptr_t tid, void* stack_start);
void vexa_thread_abort(VexaObject* obj);
void vexa_thread_abort_dummy(VexaObject* obj);
void mini_thread_cleanup(pthread_t tid);
void* vexa_jit_thread_attach(VexaDomain* domain);

VexaLMF* vexa_get_lmf(void);
void vexa_set_lmf(VexaLMF* lmf);
VexaJitTlsData* vexa_tls_get_jit_tls(void);
void vexa_push_lmf(VexaLMF* ext);
void vexa_pop_lmf(VexaLMF* ext);

// Slot trampolines: vtable slots from 0, IMT slots -19 ... -1 (VEXA_IMT_SIZE).
void* mini_get_vtable_trampoline(VexaVTable* vt, int slot_index);
void* mini_get_imt_trampoline(VexaVTable* vt, int imt_slot_index);
int mini_imt_entry_inited(VexaVTable* vt, int imt_slot_index);
// Current length of the slot-trampoline array (0 before the first use).
int mini_vtable_trampolines_size(void);

// The breakpoint policy: whether a breakpoint goes into the method.
bool mini_should_insert_breakpoint(VexaMethod* method);

void runtime_cleanup(VexaDomain* domain, void* user_data);
void vexa_runtime_print_stats(void);
}
