// The managed type-resolve event and the no-exec switch (see
// type-resolve-event.h).
#include "metadata/reflection/type-resolve-event.h"

#include <atomic>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "utils/assert-text.h"

namespace {

// Starts false, so managed resolution may run until the setter turns it off; atomic because any
// thread may read it during a resolve.
std::atomic<bool> no_exec{false};

}  // namespace

extern "C" {

void vexa_runtime_set_no_exec(bool val) { no_exec.store(val); }
bool vexa_runtime_get_no_exec(void) { return no_exec.load(); }

bool vexa_domain_has_type_resolve(VexaDomain* domain) { return domain && domain->domain; }

VexaObjectHandle vexa_domain_try_type_resolve_name(VexaAssembly* assembly, VexaObjectHandle name, VexaError* error) {
  // AssemblyLoadContext.OnTypeResolve, looked up once; its absence is remembered.
  static std::atomic<VexaMethod*> on_type_resolve{nullptr};
  static std::atomic<bool> looked_up{false};
  error_init(error);
  // Threads that race here may each do the lookup, and each stores its own result before raising
  // the flag. The separate flag lets a null method count as a finished lookup.
  if (!looked_up.load(std::memory_order_acquire)) {
    VexaError lookup_error;
    VexaMethod* m = vexa_class_get_method_from_name_checked(vexa_class_get_assembly_load_context_class(),
                                                            "OnTypeResolve", -1, 0, &lookup_error);
    // Dropping the lookup's error makes a missing method look like "no match": null, with the
    // caller's error still clear.
    vexa_error_cleanup(&lookup_error);
    // The pointer must be stored before the flag: a thread that sees true then also sees the
    // method, not the initial null.
    on_type_resolve.store(m, std::memory_order_release);
    looked_up.store(true, std::memory_order_release);
  }
  VexaMethod* method = on_type_resolve.load(std::memory_order_acquire);
  if (!method) return nullptr;
  vexa_assert_text(!VEXA_HANDLE_IS_NULL(name), "VEXA_HANDLE_BOOL (name)");
  if (no_exec.load()) return nullptr;
  // A null assembly still needs a real handle, since `*requesting` is dereferenced below.
  VexaObjectHandle requesting = assembly ? vexa_assembly_get_object_handle(assembly, error) : vexa_new_null();
  if (!is_ok(error)) return nullptr;
  void* args[] = {*requesting, *name};
  return vexa_runtime_try_invoke_handle(method, nullptr, args, error);
}

}  // extern "C"
