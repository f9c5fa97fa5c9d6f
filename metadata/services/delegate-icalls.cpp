// The delegate internal calls of the core library: a delegate of a type
// for a method object and a target (the reflection path to a delegate), and
// an empty delegate of another delegate's class, filled by the engine's
// delegate-init callback (which points its invoke code at the class's
// delegate trampoline), for the library to give an invocation list.
#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"

namespace {

// The first instance field of every reflection object is its native record
// (a type object's VexaType, a method object's VexaMethod).
void* native_record(VexaObject* obj) {
  return *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(obj) + sizeof(VexaObject));
}

VexaObjectHandle no_delegate() { return vexa_handle_new(nullptr, nullptr); }

// The class of the method objects the runtime makes.
VexaClass* method_object_class() {
  static std::atomic<VexaClass*> cached{nullptr};
  VexaClass* klass = cached.load(std::memory_order_acquire);
  if (!klass) {
    klass = vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection", "RuntimeMethodInfo");
    cached.store(klass, std::memory_order_release);
  }
  return klass;
}

// An open generic method definition: type parameters of its own, not
// instantiated, and not a wrapper.
bool is_open_generic_definition(VexaMethod* method, VexaError* error) {
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  return sig && sig->generic_param_count && !vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED) &&
         vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE;
}

}  // namespace

extern "C" VexaObjectHandle ves_icall_System_Delegate_CreateDelegate_internal(VexaObjectHandle type,
                                                                              VexaObjectHandle target,
                                                                              VexaObjectHandle method_info,
                                                                              bool throw_on_bind_failure,
                                                                              VexaError* error) {
  (void)throw_on_bind_failure;  // every failure here is raised
  // Only the runtime's own type and method objects carry the records read here.
  if (!*type || vexa_object_get_class(*type) != vexa_defaults.runtimetype_class) {
    vexa_error_set_argument(error, "type", "Type must be a type provided by the runtime.");
    return no_delegate();
  }
  if (!*method_info || vexa_object_get_class(*method_info) != method_object_class()) {
    vexa_error_set_argument(error, "method", "MethodInfo must be a runtime MethodInfo object.");
    return no_delegate();
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(static_cast<VexaType*>(native_record(*type)));
  if (!vexa_class_init_checked(klass, error)) return no_delegate();
  if (klass->parent != vexa_defaults.multicastdelegate_class) {
    vexa_error_set_execution_engine(error, "file %s: line %d (%s): assertion failed: (%s)", __FILE__, __LINE__,
                                    __func__, "klass->parent == vexa_defaults.multicastdelegate_class");
    return no_delegate();
  }
  auto* method = static_cast<VexaMethod*>(native_record(*method_info));
  bool open_generic = is_open_generic_definition(method, error);
  if (!is_ok(error)) return no_delegate();
  if (open_generic) {
    vexa_error_set_argument(error, "method",
                            " Cannot bind to the target method because its signature differs from that of the "
                            "delegate type");
    return no_delegate();
  }
  VexaObjectHandle delegate = vexa_object_new_handle(klass, error);
  if (!is_ok(error)) return no_delegate();
  // A virtual method of another class than the target's binds the target's override.
  if (!vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC) && *target && (method->flags & VEXA_METHOD_ATTR_VIRTUAL) &&
      method->klass != vexa_object_get_class(*target)) {
    method = vexa_object_handle_get_virtual_method(target, method, error);
    if (!method) return no_delegate();
  }
  vexa_delegate_ctor(delegate, target, nullptr, method, error);
  return is_ok(error) ? delegate : no_delegate();
}

extern "C" VexaObjectHandle ves_icall_System_Delegate_AllocDelegateLike_internal(VexaObjectHandle delegate,
                                                                                 VexaError* error) {
  VexaClass* klass = vexa_object_get_class(*delegate);
  vexa_assert_text(vexa_class_is_subclass_of_internal(klass, vexa_defaults.multicastdelegate_class, 0),
                   "vexa_class_has_parent (klass, vexa_defaults.multicastdelegate_class)");
  VexaObject* like = vexa_object_new_checked(klass, error);
  if (!like) return vexa_handle_new(nullptr, nullptr);
  VexaObjectHandle result = vexa_handle_new(like, nullptr);
  vexa_get_runtime_callbacks()->init_delegate(*result, nullptr, nullptr, nullptr, error);
  return result;
}
