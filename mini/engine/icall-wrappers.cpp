// The managed wrappers of the JIT internal calls compiled code calls: built
// by the marshalling layer (checking for a pending exception after the call,
// except around the interruption checkpoint itself), and cached in the
// call's registry record: the compiled wrapper once compiled, else a
// lazy-compilation trampoline for it. Both are written once and never cleared.
#include "mini/engine/icall-wrappers.h"

#include "eglib/glib.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/marshal/marshal.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "utils/assert-text.h"

namespace {

void check_ok(VexaError* error) {
  if (!is_ok(error))
    vexaeg_g_error("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", "mini/mini-runtime", __LINE__,
                   "is_ok (error)", "vexa_icall_get_wrapper_full", vexa_error_get_message(error));
}

}  // namespace

extern "C" {

VexaMethod* vexa_icall_get_wrapper_method(VexaJitICallInfo* callinfo) {
  bool check_exceptions = callinfo != vexa_find_jit_icall_info(VEXA_JIT_ICALL_vexa_thread_interruption_checkpoint);
  return vexa_marshal_get_icall_wrapper(callinfo, check_exceptions);
}

void* vexa_icall_get_wrapper_full(VexaJitICallInfo* callinfo, int do_compile) {
  if (const void* wrapper = __atomic_load_n(&callinfo->wrapper, __ATOMIC_ACQUIRE))
    return const_cast<void*>(wrapper);
  VexaError error;
  error_init(&error);
  if (do_compile) {
    void* addr = vexa_jit_compile_method(vexa_icall_get_wrapper_method(callinfo), &error);
    check_ok(&error);
    __atomic_store_n(&callinfo->wrapper, addr, __ATOMIC_RELEASE);
    return addr;
  }
  if (const void* tramp = __atomic_load_n(&callinfo->trampoline, __ATOMIC_ACQUIRE))
    return const_cast<void*>(tramp);
  void* tramp = vexa_create_jit_trampoline(vexa_icall_get_wrapper_method(callinfo), &error);
  check_ok(&error);
  vexa_loader_lock();
  if (!callinfo->trampoline)
    __atomic_store_n(&callinfo->trampoline, tramp, __ATOMIC_RELEASE);
  const void* result = callinfo->trampoline;
  vexa_loader_unlock();
  return const_cast<void*>(result);
}

void* vexa_icall_get_wrapper(VexaJitICallInfo* callinfo) { return vexa_icall_get_wrapper_full(callinfo, 0); }

}  // extern "C"
