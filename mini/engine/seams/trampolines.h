// Trampolines and lazy compilation: the handlers the generic trampolines of
// each kind call (compile the method a call meant, patch the call site, the
// vtable or IMT slot or the jump sites so the next call goes straight to the
// code), the creation and caching of specific trampolines, and the wrapping
// of code in unbox and static-rgctx stubs.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/trampolines.cpp` defines them.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/runtime-vtable.h"
#include "mini/ir/trampoline-kinds.h"
#include "utils/error.h"

extern "C" {

// Generates the generic trampolines and installs the handlers (start-up).
void vexa_trampolines_init(void);

typedef void* (*VexaTrampolineFunc)(uint64_t* regs, uint8_t* code, void* arg, uint8_t* tramp);
VexaTrampolineFunc vexa_get_trampoline_func(int tramp_type);
uint8_t* vexa_get_trampoline_code(int tramp_type);
// The debugger's single-step and breakpoint stubs, made on first request
// and kept (two racing first callers may both make one; either is valid).
void* mini_get_single_step_trampoline(void);
void* mini_get_breakpoint_trampoline(void);
const char* vexa_get_generic_trampoline_name(int tramp_type);
const char* vexa_get_generic_trampoline_simple_name(int tramp_type);

// The argument of an AOT trampoline: a method of an AOT image, by token,
// that may not be loaded yet.
typedef struct {
  VexaImage* image;
  uint32_t token;
} VexaAotTrampolineToken;

// The handlers. `code` is the call site's return address (null for a jump
// trampoline); null with a pending exception on failure.
void* vexa_magic_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t* tramp);
void* vexa_vcall_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t* tramp);

// The code for a call of `m` (or, for an IMT call, of the implementation of
// the interface method the caller passed) and the patching of its caller.
void* common_call_trampoline(uint64_t* regs, uint8_t* code, VexaMethod* m, VexaVTable* vt, void** vtable_slot,
                             VexaError* error);

// The slot an interface call through `vtable_slot` (an IMT slot) patches:
// the IMT slot, or with collisions the implementation's vtable slot; null
// with a pending-ready InvalidCastException in `error` when the class does not
// implement the interface.
void** mini_resolve_imt_method(VexaVTable* vt, void** vtable_slot, VexaMethod* imt_method, VexaMethod** impl_method,
                               void** out_aot_addr, int* out_need_rgctx_tramp, VexaMethod** variant_iface,
                               VexaError* error);

// The method whose body a synchronized method's inner placeholder runs
// (inflated as the placeholder is).
VexaMethod* mini_synchronized_inner_target(VexaMethod* placeholder);

// The address callers of `m` use for its compiled code: an unbox stub in
// front of it when the receiver arrives boxed, a static-rgctx stub when it
// needs its generic context passed.
void* mini_add_method_trampoline(VexaMethod* m, void* compiled_method, int add_static_rgctx_tramp,
                                 int add_unbox_tramp);
void* vexa_create_static_rgctx_trampoline(VexaMethod* m, void* addr);
// add rdi, 16 (past the object header) and jump to `addr`.
void* vexa_arch_get_unbox_trampoline(VexaMethod* m, void* addr);

// Adds a trampoline's compiled-method record (method, start, length).
void mini_add_trampoline_jit_info(VexaMemoryManager* mem_manager, VexaMethod* method, void* code, int size);

// Counters: calls that reached a handler, trampolines made.
typedef struct VexaTrampolineStats {
  int32_t trampoline_calls;
  int32_t jit_trampolines;
  int32_t unbox_trampolines;
  int32_t static_rgctx_trampolines;
} VexaTrampolineStats;
extern VexaTrampolineStats vexa_trampoline_stats;
}
