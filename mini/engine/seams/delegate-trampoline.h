// Delegates in the execution engine: the delegate object's layout as the
// runtime and generated code read it, the per {delegate class, method,
// virtual flag} trampoline record, the delegate trampoline that binds a
// delegate to fast invoke code on its first invocation, the filling of a new
// delegate (the init_delegate runtime callback), and the thunks that call a
// virtual delegate's target through its vtable or IMT slot.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/delegate-trampoline.cpp` defines them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/objects/object.h"
#include "mini/front/delegate-ctor.h"
#include "utils/error.h"

extern "C" {

// One per {delegate class, method, is_virtual}; lives as long as its memory
// manager. Inline delegate construction reads method, method_ptr and
// invoke_impl.
struct VexaDelegateTrampInfo {
  VexaClass* klass;
  VexaMethod* invoke;
  VexaMethod* method;  // null for the class's own record
  VexaMethodSignature* invoke_sig;
  VexaMethodSignature* sig;  // the method's, when it could be read
  void* method_ptr;          // cached target code
  void* invoke_impl;         // what a new delegate's invoke_impl starts with
  void* impl_this;           // fast invoke stub with a target, or null
  void* impl_nothis;         // fast invoke stub without one, or null
  int32_t need_rgctx_tramp;
  int32_t is_virtual;
};

static_assert(offsetof(VexaDelegateTrampInfo, method) == VEXA_DELEGATE_TRAMP_INFO_METHOD_OFFSET);
static_assert(offsetof(VexaDelegateTrampInfo, method_ptr) == VEXA_DELEGATE_TRAMP_INFO_METHOD_PTR_OFFSET);
static_assert(offsetof(VexaDelegateTrampInfo, invoke_impl) == VEXA_DELEGATE_TRAMP_INFO_INVOKE_IMPL_OFFSET);

// The delegate trampoline record of a class, method and virtual flag: the
// cached record, created on first request.
void* vexa_create_delegate_trampoline_info(VexaClass* klass, VexaMethod* method, int is_virtual);
// The class's delegate trampoline: the invoke_impl of its {class, null, 0} record.
void* vexa_create_delegate_trampoline(VexaClass* klass);
// Handler of the delegate trampoline kind: completes the invoked delegate
// (regs' receiver) and answers the invoke code to continue at, or null with a
// pending exception.
void* vexa_delegate_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t* tramp);

// The init_delegate runtime callback: fills a new delegate for a target and a
// method and/or a code address.
void mini_init_delegate(VexaObject* delegate, VexaObject* target, void* addr, VexaMethod* method, VexaError* error);

// A thunk calling the delegate's target through the vtable or IMT slot of
// `method`; null without a method or for a struct return.
void* vexa_get_delegate_virtual_invoke_impl(VexaMethodSignature* sig, VexaMethod* method);

// A stub passing `arg` as the generic-context argument and jumping to `code`
// (not cached).
void* vexa_create_ftnptr_arg_trampoline(void* arg, void* code);

// The AOT trampoline's handler, `arg` a VexaAotTrampolineToken
// (seams/trampolines.h): the method's AOT code, with the PLT entry the call
// went through repointed at it; else the method compiled as a first call.
void* vexa_aot_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t* tramp);
// The AOT-PLT trampoline's handler, `arg` the AOT module: resolves the
// patch of the PLT entry the call went through, repoints the entry and
// answers the target; a damaged entry or an unresolvable target leaves the
// error pending.
void* vexa_aot_plt_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t* tramp);
// The handler of the lazy generic-context fetch, which is not built: it
// refuses with a pending NotSupportedException.
void* vexa_rgctx_lazy_fetch_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t* tramp);
}
