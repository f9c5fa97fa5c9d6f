// Stack walking: one unwinding step from a register context (through the
// JIT info of the code at the IP, or through the thread's chain of
// last-managed-frame records where there is none), the full walk built on
// it, and the capture of a thread's state that a walk starts from.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/diagnostics/debug-info.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/amd64/exceptions.h"
#include "mini/base/jit-info.h"
#include "utils/context.h"
#include "utils/thread-hooks.h"

extern "C" {

// One LMF layout: the plain record is the head of every form, and the
// trampoline form (tag 4) keeps its context pointer in the fourth word.
static_assert(sizeof(VexaLMF) == 24);
static_assert(offsetof(VexaTrampolineLMF, previous_lmf) == offsetof(VexaLMF, previous_lmf));
static_assert(offsetof(VexaTrampolineLMF, rbp) == offsetof(VexaLMF, rbp));
static_assert(offsetof(VexaTrampolineLMF, rsp) == offsetof(VexaLMF, rsp));
static_assert(offsetof(VexaTrampolineLMF, context) == 24);
static_assert(VEXA_LMF_TAG_TRAMPOLINE == 4 && VEXA_LMF_TAG_EXTENDED == 2 && VEXA_LMF_TAG_MASK == 7);

// The link of a record with its tag bits cleared.
inline VexaLMF* vexa_lmf_previous(const VexaLMF* lmf) {
  return reinterpret_cast<VexaLMF*>(lmf->previous_lmf & ~static_cast<uintptr_t>(VEXA_LMF_TAG_MASK));
}

// The IL state of a method whose frame exists only as IL (extended kind 5).
typedef struct VexaILState {
  VexaMethod* method;
  int32_t il_offset;
  void** data;
} VexaILState;

// Extended record kinds.
enum {
  VEXA_LMFEXT_DEBUGGER_INVOKE = 1,
  VEXA_LMFEXT_INTERP_EXIT = 2,
  VEXA_LMFEXT_INTERP_EXIT_WITH_CTX = 3,
  VEXA_LMFEXT_JIT_ENTRY = 4,
  VEXA_LMFEXT_IL_STATE = 5,
};

// The extended record (tag 2), linked by vexa_push_lmf.
typedef struct VexaLMFExt {
  VexaLMF lmf;
  int32_t kind;
  VexaContext ctx;
  void* interp_exit_data;
  VexaILState* il_state;
} VexaLMFExt;
static_assert(offsetof(VexaLMFExt, lmf) == 0);
static_assert(offsetof(VexaLMFExt, kind) == 24);
static_assert(offsetof(VexaLMFExt, ctx) == 32);

// The frame kinds a walk reports (0 managed, 2 managed-to-native and 3
// trampoline are the unwinder's, mini/amd64/exceptions.h).
typedef enum {
  VEXA_FRAME_DEBUGGER_INVOKE = 1,
  VEXA_FRAME_INTERP = 4,
  VEXA_FRAME_INTERP_TO_MANAGED = 5,
  VEXA_FRAME_INTERP_TO_MANAGED_WITH_CTX = 6,
  VEXA_FRAME_INTERP_ENTRY = 7,
  VEXA_FRAME_JIT_ENTRY = 8,
  VEXA_FRAME_IL_STATE = 9,
} VexaStackFrameKind;

// Native offset of an IL-state frame whose IL offset is in no protected block.
enum { VEXA_IL_STATE_NO_CLAUSE = 0xffffff };

// The walk's options.
enum {
  VEXA_UNWIND_NONE = 0,
  VEXA_UNWIND_FIND_IL_OFFSET = 1,
  VEXA_UNWIND_LOOKUP_ACTUAL_METHOD = 2,
  VEXA_UNWIND_SAVE_REG_LOCATIONS = 4,
  VEXA_UNWIND_DEFAULT = VEXA_UNWIND_FIND_IL_OFFSET | VEXA_UNWIND_LOOKUP_ACTUAL_METHOD,
};

enum { VEXA_MAX_REG_LOCATIONS = 16 };

typedef VexaThreadUnwindState VexaUnwindState;

// The walk cursor; zeroed before the first step. The iterator storage is
// filled only by the interpreter.
typedef struct VexaUnwinder {
  bool in_interp;
  uint8_t interp_iter[64];
  uint8_t* last_frame_addr;
} VexaUnwinder;

// TRUE stops the walk.
typedef bool (*VexaStackWalk)(VexaStackFrameInfo* frame, VexaContext* ctx, void* user_data);

VexaJitInfo* mini_jit_info_table_find(void* addr);
VexaJitInfo* mini_jit_info_table_find_ext(void* addr, bool allow_trampolines);
uint8_t* vexa_jinfo_get_unwind_info(VexaJitInfo* ji, uint32_t* unwind_info_len);
uint32_t vexa_jinfo_get_epilog_size(VexaJitInfo* ji);
VexaLMF** vexa_tls_get_lmf_addr(void);

bool vexa_find_jit_info_ext(VexaJitTlsData* jit_tls, VexaJitInfo* prev_ji, VexaContext* ctx, VexaContext* new_ctx,
                            char** trace, VexaLMF** lmf, uint64_t** save_locations, VexaStackFrameInfo* frame);
bool unwinder_unwind_frame(VexaUnwinder* unwinder, VexaJitTlsData* jit_tls, VexaContext* ctx, VexaContext* new_ctx,
                           VexaLMF** lmf, uint64_t** save_locations, VexaStackFrameInfo* frame);
void vexa_walk_stack_full(VexaStackWalk func, VexaContext* start_ctx, VexaJitTlsData* jit_tls, VexaLMF* lmf,
                          int unwind_options, void* user_data, bool crash_context);
void vexa_walk_stack_with_ctx(VexaStackWalk func, VexaContext* start_ctx, int unwind_options, void* user_data);
void vexa_runtime_walk_stack_with_ctx(VexaStackWalk func, VexaContext* start_ctx, int unwind_options,
                                      void* user_data);
void vexa_walk_stack_with_state(VexaStackWalk func, VexaUnwindState* state, int unwind_options, void* user_data);
void vexa_walk_stack(VexaStackWalk func, int unwind_options, void* user_data);
// The skip-th counted managed frame above the caller; a frame of shared
// generic code answers the instantiation it runs for. `out_location` gets the
// frame's source location (freed with vexa_debug_free_source_location; null
// without debug information); `il_offset` is not written.
bool vexa_get_frame_info(int32_t skip, VexaMethod** out_method, VexaDebugSourceLocation** out_location,
                         int32_t* il_offset, int32_t* out_native_offset);

// The IL offset of the sequence point at or before a native offset, or -1;
// a crash walk reads only the JIT info's own points.
int32_t vexa_frame_il_offset(VexaJitInfo* ji, VexaMethod* method, int32_t native_offset, bool crash_context);
// The source location of code at a native offset, or null. Compiled code maps
// the offset through the debug information; interpreted code has no native
// code the debug information knows, so the IL offset of its own sequence
// point at or before the offset is mapped instead.
VexaDebugSourceLocation* vexa_frame_source_location(VexaJitInfo* ji, VexaMethod* method, int32_t native_offset,
                                                    bool interpreted);

// Thread-state capture (the registry's runtime callbacks).
void vexa_thread_state_init(VexaUnwindState* state);
bool vexa_thread_state_init_from_sigctx(VexaUnwindState* state, void* sigctx);
bool vexa_thread_state_init_from_current(VexaUnwindState* state);
void vexa_setup_async_callback(VexaContext* ctx, void (*callback)(void*), void* arg);
}
