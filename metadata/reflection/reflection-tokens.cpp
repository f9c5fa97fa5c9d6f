// Services over reflection objects: the metadata token of any of them, a
// generic type or method made from type objects, the runtime type behind a
// type object, and the user-type test. Objects are told apart by the simple
// name of their class, as the core library names them.
#include <atomic>
#include <string.h>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/reflection/builder-types.h"
#include "metadata/reflection/reflection-internal.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/generic-constraints.h"
#include "metadata/types/method.h"
#include "utils/error.h"

namespace {

// Answers questions about existing reflection objects and makes generic instances from them. The
// token query dispatches on the object's class name and reads the native pointer stored in its
// record; a parameter object first leads to its member and position, read through field slots
// cached on first use. The two binding paths check the argument count before they build an
// instance, and report bad input through the error. The method path ends in
// vexa_method_get_object_handle, so its result is cached like other method objects.
std::atomic<VexaClass*> param_class{nullptr};
// Both fields belong to RuntimeParameterInfo and are looked up by name, since no native record
// mirrors that class here.
std::atomic<VexaClassField*> member_field{nullptr};
std::atomic<VexaClassField*> position_field{nullptr};

// Reads through the object's vtable, so obj must not be null.
VexaClass* class_of(VexaObject* obj) { return obj->vtable->klass; }

bool named(VexaClass* klass, const char* name) { return strcmp(klass->name, name) == 0; }

// The definition a method was inflated from (the method itself otherwise).
VexaMethod* method_definition(VexaMethod* method) {
  // Loops because a declaring method could itself be inflated; the result is a method without the
  // inflated bit.
  while (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED))
    method = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
  return method;
}

// Threads that race here look up the same field and store the same pointer. A missing field trips
// the assertion, as it means the core library does not match the runtime.
VexaClassField* param_field(std::atomic<VexaClassField*>& slot, const char* name) {
  VexaClassField* field = slot.load(std::memory_order_seq_cst);
  if (!field) {
    VexaClass* klass = vexa_reflection_corlib_class(param_class, "System.Reflection", "RuntimeParameterInfo");
    field = vexa_class_get_field_from_name_full(klass, name, nullptr);
    vexa_assert(field);
    slot.store(field, std::memory_order_seq_cst);
  }
  return field;
}

template <typename T>
T* field_address(VexaObject* obj, VexaClassField* field) {
  // The offset is applied to the start of the object, not to the end of its header.
  return reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + field->offset);
}

uint32_t type_token(VexaObject* obj, VexaError* error) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(reinterpret_cast<VexaReflectionType*>(obj)->type);
  // Initialization can fail with the reason recorded on the class and the error still clear. The
  // class failure is then copied into the error, so that a 0 from here comes with an error set.
  if (!vexa_class_init_checked(klass, error)) {
    if (is_ok(error)) vexa_error_set_for_class_failure(error, klass);
    return 0;
  }
  return klass->type_token;
}

uint32_t param_token(VexaObjectHandle obj) {
  // An empty handle slot is made first, because the next call writes the member into it.
  VexaObjectHandle member = vexa_handle_new(nullptr, nullptr);
  int32_t position = 0;
  vexa_reflection_get_param_info_member_and_pos(obj, member, &position);
  VexaClass* mclass = class_of(*member);
  // The cast below needs a method or constructor record, so a parameter whose member is of another
  // kind, such as a property, is not accepted.
  vexa_assert(named(mclass, "RuntimeMethodInfo") || named(mclass, "RuntimeConstructorInfo"));
  return vexa_method_get_param_token(reinterpret_cast<VexaReflectionMethod*>(*member)->method, position);
}

}  // namespace

extern "C" {

uint32_t vexa_reflection_get_token_checked(VexaObjectHandle obj, VexaError* error) {
  error_init(error);
  VexaClass* klass = class_of(*obj);
  if (named(klass, "RuntimeType")) return type_token(*obj, error);
  // An inflated method answers with its definition's token: Add of List<int> gives the token of
  // Add of List<T>.
  if (named(klass, "RuntimeMethodInfo") || named(klass, "RuntimeConstructorInfo"))
    return method_definition(reinterpret_cast<VexaReflectionMethod*>(*obj)->method)->token;
  if (named(klass, "RuntimeFieldInfo"))
    return vexa_class_get_field_token(reinterpret_cast<VexaReflectionField*>(*obj)->field);
  if (named(klass, "RuntimePropertyInfo"))
    return vexa_class_get_property_token(reinterpret_cast<VexaReflectionProperty*>(*obj)->property);
  if (named(klass, "RuntimeEventInfo"))
    return vexa_class_get_event_token(reinterpret_cast<VexaReflectionEvent*>(*obj)->event);
  if (named(klass, "ParameterInfo") || named(klass, "RuntimeParameterInfo")) return param_token(obj);
  // The token was computed when the module object was built, so it is just read back.
  if (named(klass, "RuntimeModule")) return reinterpret_cast<VexaReflectionModule*>(*obj)->token;
  // The Assembly table has at most one row, so the token is a constant: table 0x20, row 1.
  if (named(klass, "RuntimeAssembly")) return 0x20000001u;
  vexa_error_set_not_built(error, "MetadataToken of a '%s.%s'", klass->name_space, klass->name);
  return 0;
}

// member_impl must be an existing handle slot, as its content is overwritten. Neither pinfo nor
// the object in it may be null.
void vexa_reflection_get_param_info_member_and_pos(VexaObjectHandle pinfo, VexaObjectHandle member_impl,
                                                   int32_t* out_position) {
  VexaClassField* member = param_field(member_field, "MemberImpl");
  VexaClassField* position = param_field(position_field, "PositionImpl");
  *member_impl = *field_address<VexaObject*>(*pinfo, member);
  *out_position = *field_address<int32_t>(*pinfo, position);
}

bool vexa_reflection_is_usertype(VexaObjectHandle type) {
  // Tests the class of the type object itself, not the type it describes. The type object of a
  // user's class is still a RuntimeType from the core library and gives false; an instance of a
  // user's subclass of System.Type gives true.
  VexaClass* klass = class_of(*type);
  return klass->image != vexa_defaults.corlib || named(klass, "TypeDelegator");
}

void vexa_reflection_set_user_type_not_built(VexaError* error) {
  vexa_error_set_not_built_unsupported(error, "A user-defined subclass of System.Type");
}

VexaClass* vexa_class_bind_generic_parameters(VexaClass* klass, int type_argc, VexaType** types, bool is_dynamic) {
  // Accepts just a generic type definition. The number of types is not compared with the
  // definition here; vexa_reflection_bind_generic_parameters does that before calling.
  vexa_assert(klass->class_kind == VEXA_CLASS_GTD);
  VexaGenericInst* inst = vexa_metadata_get_generic_inst(type_argc, types);
  return vexa_class_create_generic_inst(vexa_metadata_lookup_generic_class(klass, inst, is_dynamic));
}

VexaType* vexa_reflection_bind_generic_parameters(VexaObjectHandle type, int type_argc, VexaType** types,
                                                  VexaError* error) {
  error_init(error);
  // The loader lock covers the checks on the definition. An early return below must release it
  // first, or the lock stays held.
  vexa_loader_lock();
  // A type builder makes the instance dynamic; a generic instance of
  // builders is not a definition.
  VexaClass* reflection_class = class_of(*type);
  bool from_builder = vexa_is_sre_type_builder(reflection_class);
  if (vexa_is_sre_generic_instance(reflection_class)) {
    vexa_loader_unlock();
    vexa_error_set_argument(error, "type", "A generic instance of builders is not a generic type definition");
    return nullptr;
  }
  // A null definition returns with whatever error the lookup has set.
  VexaType* definition = vexa_reflection_type_handle_vexa_type(type, error);
  if (!definition) {
    vexa_loader_unlock();
    return nullptr;
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(definition);
  if (klass->class_kind != VEXA_CLASS_GTD) {
    vexa_loader_unlock();
    vexa_error_set_type_load_class(error, klass, "Cannot bind generic parameters of a non-generic type");
    return nullptr;
  }
  // The container needs no null test, since the class is known to be a generic type definition.
  // For Dictionary<,> expected is 2, so passing one type reports 2 needed and 1 given.
  int expected = (int)vexa_class_try_get_generic_container(klass)->type_argc;
  if (expected != type_argc) {
    vexa_loader_unlock();
    vexa_error_set_argument_format(error, "types",
                                   "The generic type definition needs %d type arguments, but was instantiated with %d ",
                                   expected, type_argc);
    return nullptr;
  }
  // The lock is released before the instance is made; from here on the code uses just local values
  // and the class record.
  vexa_loader_unlock();
  bool is_dynamic = from_builder || (klass->image && klass->image->is_dynamic);
  // The returned type is embedded in the instance's class record, so the caller must not free it.
  return &vexa_class_bind_generic_parameters(klass, type_argc, types, is_dynamic)->byval_arg;
}

VexaObjectHandle ves_icall_RuntimeMethodInfo_MakeGenericMethod_impl(VexaObjectHandle rmethod, VexaObjectHandle types,
                                                                   VexaError* error) {
  error_init(error);
  auto* info = reinterpret_cast<VexaReflectionMethod*>(*rmethod);
  VexaMethod* method = info->method;
  // A method that is already instantiated goes back to its declaring method, so the new arguments
  // replace the old ones instead of being applied on top.
  VexaMethod* def = vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)
                        ? reinterpret_cast<VexaMethodInflated*>(method)->declaring
                        : method;
  VexaMethodSignature* sig = vexa_method_signature_checked(def, error);
  if (!sig) return nullptr;
  auto* array = reinterpret_cast<VexaArray*>(*types);
  uintptr_t count = vexa_array_length(array);
  // The count comes from the definition's signature: a method with two type parameters given an
  // array of one fails here, before any element is read.
  if (count != sig->generic_param_count) {
    vexa_error_set_argument(error, "typeArguments", "Incorrect number of generic arguments");
    return nullptr;
  }
  std::vector<VexaType*> args(count);
  for (uintptr_t i = 0; i < count; i++) {
    VexaObject* arg = *reinterpret_cast<VexaObject**>(vexa_array_addr_with_size(array, sizeof(VexaObject*), i));
    if (!arg) {
      vexa_error_set_argument_null(error, "typeArguments", "%s", "");
      return nullptr;
    }
    // The read of the type below relies on the RuntimeType layout, so other Type subclasses,
    // builders included, are refused.
    if (!named(class_of(arg), "RuntimeType")) {
      vexa_error_set_not_supported(error, "%s", "Only runtime types can be type arguments");
      return nullptr;
    }
    args[i] = reinterpret_cast<VexaReflectionType*>(arg)->type;
  }
  VexaGenericContext context{};
  // Keeps the declaring type's own arguments. For ConvertAll on List<int> called with string,
  // class_inst holds int and method_inst holds string; without class_inst the list's T would stay
  // unbound.
  if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(method->klass))
    context.class_inst = gclass->context.class_inst;
  context.method_inst = vexa_metadata_get_generic_inst((int)count, args.data());
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(def, &context, error);
  vexa_assert(inflated && is_ok(error));
  // The check needs the finished instantiation, so it runs after inflation. A rejected one becomes
  // an argument error and no method object is made.
  if (!vexa_verifier_is_method_valid_generic_instantiation(inflated)) {
    vexa_error_set_argument(error, nullptr, "Invalid generic arguments");
    return nullptr;
  }
  // The new object keeps the reflected class of the one it was made from. construct_method sets
  // reftype on the objects it builds, so it can be read here without a test.
  VexaClass* refclass = vexa_class_from_vexa_type_internal(reinterpret_cast<VexaReflectionType*>(info->reftype)->type);
  return vexa_method_get_object_handle(inflated, refclass, error);
}

VexaType* vexa_reflection_type_get_type(VexaObject* reftype) {
  VexaType* type;
  // The managed object is read inside the GC-unsafe region, and the native type pointer is copied
  // out so that it can be returned after the region ends.
  VEXA_ENTER_GC_UNSAFE;
  vexa_assert(reftype);
  type = reinterpret_cast<VexaReflectionType*>(reftype)->type;
  vexa_assert(type);
  VEXA_EXIT_GC_UNSAFE;
  return type;
}

// Has no assertions, unlike vexa_reflection_type_get_type: the handle must already hold a type
// object.
VexaClass* vexa_class_from_vexa_type_handle(VexaObjectHandle reftype) {
  return vexa_class_from_vexa_type_internal(reinterpret_cast<VexaReflectionType*>(*reftype)->type);
}

}  // extern "C"
