// The managed calls of assembly loading. The loader runs its probing order
// below the object model, so the steps that run managed code reach the core
// library through a table of calls that start-up installs (see
// assembly-managed-calls.h). Each call here finds its static method by name
// once and then invokes it, catching managed exceptions into the caller's
// error:
//
//   AssemblyLoadContext.VexaResolveUsingLoad, ...ResolveSatelliteAssembly and
//     ...ResolvingEvent (context handle, name): the load-context resolvers;
//     the first two must exist, the event's absence means nothing resolves;
//   AssemblyLoadContext.OnAssemblyResolve (requesting assembly, name) and
//     OnAssemblyLoad (assembly): the application-wide events, absent means
//     never;
//   AppContext.get_BaseDirectory: the directory the preload hook probes first.
//
// Every call runs inside its own handle frame, so the handles it makes do not
// pile up in the frame of whoever is loading an assembly. An Assembly object
// that a handler returns is taken only when it carries a native assembly
// (a RuntimeAssembly or an assembly builder); any other subclass is treated
// as "not found" rather than read at an offset it does not have.
#include "metadata/startup/assembly-managed-calls.h"

#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/type-resolve-event.h"
#include "utils/assert-text.h"

namespace {

// A static method found once by name; a failed lookup is remembered.
struct MethodSlot {
  std::atomic<VexaMethod*> method{nullptr};
  std::atomic<bool> looked_up{false};
};

// Finds `name` with `nparams` parameters in `klass` (null: nothing to find).
// `required` makes a missing method or a failed lookup fatal.
VexaMethod* find_once(MethodSlot& slot, VexaClass* (*klass)(), const char* name, int nparams, bool required) {
  if (slot.looked_up.load(std::memory_order_acquire)) return slot.method.load(std::memory_order_acquire);
  VexaClass* k = klass();
  VexaMethod* m = nullptr;
  if (k) {
    VexaError local_error;
    error_init(&local_error);
    m = vexa_class_get_method_from_name_checked(k, name, nparams, 0, &local_error);
    if (required && !is_ok(&local_error))
      vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", __FILE__, __LINE__,
                               "is_ok (local_error)", name, vexa_error_get_message(&local_error));
    vexa_error_cleanup(&local_error);
  }
  if (required) vexa_assert_text(m != nullptr, "resolve");
  slot.method.store(m, std::memory_order_release);
  slot.looked_up.store(true, std::memory_order_release);
  return m;
}

VexaClass* alc_class() { return vexa_class_get_assembly_load_context_class(); }
// A core-library class, looked up until it is found and then kept.
VexaClass* corlib_class(std::atomic<VexaClass*>& cached, const char* name_space, const char* name) {
  VexaClass* k = cached.load(std::memory_order_acquire);
  if (!k) {
    k = vexa_class_try_load_from_name(vexa_get_corlib(), name_space, name);
    cached.store(k, std::memory_order_release);
  }
  return k;
}

VexaClass* app_context_class() {
  static std::atomic<VexaClass*> cached{nullptr};
  return corlib_class(cached, "System", "AppContext");
}

// The classes whose objects carry a native assembly as their first field.
VexaClass* runtime_assembly_class() {
  static std::atomic<VexaClass*> cached{nullptr};
  return corlib_class(cached, "System.Reflection", "RuntimeAssembly");
}
VexaClass* assembly_builder_class() {
  static std::atomic<VexaClass*> cached{nullptr};
  return corlib_class(cached, "System.Reflection.Emit", "RuntimeAssemblyBuilder");
}

VexaAssembly* native_assembly_of(VexaObjectHandle obj) {
  if (VEXA_HANDLE_IS_NULL(obj)) return nullptr;
  VexaClass* runtime = runtime_assembly_class();
  VexaClass* builder = assembly_builder_class();
  bool carries = (runtime && vexa_object_isinst(*obj, runtime)) || (builder && vexa_object_isinst(*obj, builder));
  return carries ? vexa_assembly_from_object(*obj) : nullptr;
}

bool no_exec() { return vexa_runtime_get_no_exec(); }

MethodSlot resolver_slots[3];
const char* const kResolverNames[3] = {"VexaResolveUsingLoad", "VexaResolveUsingResolveSatelliteAssembly",
                                       "VexaResolveUsingResolvingEvent"};

// Invokes a handler that answers an Assembly object: its native assembly,
// or null when it threw or answered none.
VexaAssembly* assembly_from_call(VexaMethod* method, void** args, VexaError* error) {
  VexaAssembly* res = native_assembly_of(vexa_runtime_try_invoke_handle(method, nullptr, args, error));
  return is_ok(error) ? res : nullptr;
}

VexaAssembly* alc_resolve(int which, intptr_t alc_gchandle, const char* name, VexaError* error) {
  error_init(error);
  if (which < 0 || which > 2) return nullptr;
  bool required = which != VEXA_ALC_RESOLVE_USING_RESOLVING_EVENT;
  VexaMethod* method = find_once(resolver_slots[which], alc_class, kResolverNames[which], 2, required);
  if (!method) return nullptr;
  VexaHandleFrame frame;
  VexaObjectHandle text = vexa_string_new_handle(name, error);
  if (!is_ok(error)) return nullptr;
  void* args[] = {&alc_gchandle, *text};
  return assembly_from_call(method, args, error);
}

VexaAssembly* assembly_resolve(VexaAssembly* requesting, const char* name, VexaError* error) {
  static MethodSlot slot;
  error_init(error);
  VexaMethod* method = find_once(slot, alc_class, "OnAssemblyResolve", 2, false);
  if (!method) return nullptr;
  VexaHandleFrame frame;
  VexaObjectHandle requester = requesting ? vexa_assembly_get_object_handle(requesting, error) : vexa_new_null();
  VexaObjectHandle text = is_ok(error) ? vexa_string_new_handle(name, error) : nullptr;
  if (!is_ok(error)) return nullptr;
  void* args[] = {*requester, *text};
  return assembly_from_call(method, args, error);
}

// Raised only once the root domain's managed object exists: assemblies
// loaded earlier in start-up get no event.
void assembly_load(VexaAssembly* assembly, VexaError* error) {
  static MethodSlot slot;
  VexaDomain* root = vexa_get_root_domain();
  if (!root || !root->domain) return;
  VexaMethod* method = find_once(slot, alc_class, "OnAssemblyLoad", 1, false);
  if (!method) return;
  VexaHandleFrame frame;
  VexaObjectHandle obj = vexa_assembly_get_object_handle(assembly, error);
  if (!is_ok(error)) return;
  void* args[] = {*obj};
  vexa_runtime_try_invoke_handle(method, nullptr, args, error);
}

char* get_base_directory(VexaError* error) {
  static MethodSlot slot;
  error_init(error);
  VexaMethod* method = find_once(slot, app_context_class, "get_BaseDirectory", 0, false);
  if (!method) return nullptr;
  VexaHandleFrame frame;
  VexaObjectHandle text = vexa_runtime_try_invoke_handle(method, nullptr, nullptr, error);
  return is_ok(error) && !VEXA_HANDLE_IS_NULL(text) ? vexa_string_handle_to_utf8(text, error) : nullptr;
}

const VexaAssemblyManagedCalls kCalls = {no_exec, alc_resolve, assembly_resolve, assembly_load, get_base_directory};

}  // namespace

extern "C" const VexaAssemblyManagedCalls* vexa_runtime_assembly_managed_calls(void) { return &kCalls; }
