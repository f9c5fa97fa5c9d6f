// Storage of the engine's two callback tables and the thin operations that
// forward to single slots. The tables are copied whole at installation, which
// happens before any reader exists; readers take no lock.
#include "metadata/types/runtime-callbacks.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/method.h"
#include "metadata/objects/reflection-cache.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"

namespace {
VexaRuntimeCallbacks callbacks;
VexaEHCallbacks eh_callbacks;
}  // namespace

extern "C" {

void vexa_install_callbacks(VexaRuntimeCallbacks* cbs) { memcpy(&callbacks, cbs, sizeof(callbacks)); }
VexaRuntimeCallbacks* vexa_get_runtime_callbacks(void) { return &callbacks; }
void vexa_install_eh_callbacks(VexaEHCallbacks* cbs) { memcpy(&eh_callbacks, cbs, sizeof(eh_callbacks)); }
VexaEHCallbacks* vexa_get_eh_callbacks(void) { return &eh_callbacks; }

void* vexa_compile_method_checked(VexaMethod* method, VexaError* error) {
  error_init(error);
  vexa_assert_text(callbacks.compile_method, "callbacks.compile_method");
  return callbacks.compile_method(method, error);
}

void* vexa_create_ftnptr(void* addr) { return callbacks.create_ftnptr(addr); }
void* vexa_get_addr_from_ftnptr(void* descr) { return callbacks.get_addr_from_ftnptr(descr); }
void vexa_raise_exception_deprecated(VexaObject* ex) { eh_callbacks.raise_exception(ex); }

void vexa_raise_exception(VexaObject* ex) {
  // The handler unwinds past this frame: the GC-unsafe region has no matching exit.
  VEXA_STACKDATA(stackdata);
  vexa_threads_enter_gc_unsafe_region_unbalanced_internal(&stackdata);
  eh_callbacks.raise_exception(ex);
}

void vexa_runtime_free_method(VexaMethod* method) {
  if (callbacks.free_method) callbacks.free_method(method);
  // Only dynamic methods are ever freed for real; their reflection objects go with them.
  if (vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC)) vexa_method_clear_object(method);
  vexa_free_method(method);
}
void vexa_raise_exception_with_context(VexaObject* ex, VexaContext* ctx) { eh_callbacks.raise_exception_with_ctx(ex, ctx); }

}  // extern "C"
