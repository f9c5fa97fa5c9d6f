// Tokens of a dynamic image resolved through its registry: the registered
// object turned into the runtime item it stands for (interned string, class,
// method, field, signature) and the class of the handle an `ldtoken` of it
// gives. Emitted IL may carry any token, so a token with nothing behind it is
// an error of the image, never a stop of the process.
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/objects/string-intern.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/builder-types.h"
#include "metadata/reflection/dynamic-token-lookup.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

// Turns a metadata token of a dynamic image into the runtime item it names. The token lookup
// fetches the registered object, and vexa_reflection_resolve_object picks a resolver by the
// object's class; the resolver returns the item and, except for signatures, sets the handle class.
// A generic context is applied only to types, methods and fields given as runtime reflection
// objects. Class names are matched only within the core library, so a user class with the same
// name is not cast to the wrong layout. Call-site signatures take a separate path through the
// image's vararg table.
bool named(VexaClass* klass, const char* name) {
  return klass->image == vexa_defaults.corlib && strcmp(klass->name, name) == 0;
}

// With a context, type parameters are replaced first: `T[]` with T bound to int resolves to the
// class of `int[]`. Without one the type is used as it stands.
void* resolve_type(VexaObject* obj, VexaClass** handle_class, VexaGenericContext* context, VexaError* error) {
  VexaType* type = reinterpret_cast<VexaReflectionType*>(obj)->type;
  if (context) {
    type = vexa_class_inflate_generic_type_checked(type, context, error);
    if (!type) return nullptr;
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  // The class is initialised before it is handed out. A failure may be recorded on the class
  // alone, so the error is filled from there unless it is already set.
  if (!vexa_class_init_checked(klass, error)) {
    if (is_ok(error)) vexa_error_set_for_class_failure(error, klass);
    return nullptr;
  }
  *handle_class = vexa_defaults.typehandle_class;
  return klass;
}

void* resolve_method(VexaObject* obj, VexaClass** handle_class, VexaGenericContext* context, VexaError* error) {
  VexaMethod* method = reinterpret_cast<VexaReflectionMethod*>(obj)->method;
  // A failed inflation gives null with the error set. The handle class is stored all the same, so
  // callers have to go by the result or the error.
  if (context) method = vexa_class_inflate_generic_method_checked(method, context, error);
  *handle_class = vexa_defaults.methodhandle_class;
  return method;
}

void* resolve_field(VexaObject* obj, VexaClass** handle_class, VexaGenericContext* context, VexaError* error) {
  VexaClassField* field = reinterpret_cast<VexaReflectionField*>(obj)->field;
  VexaClass* parent = vexa_field_parent(field);
  // Fields of a dynamic class are refused until its type builder has been completed, the same flag
  // that resolve_builder tests.
  if (parent->image && parent->image->is_dynamic && !vexa_class_test_flag(parent, VEXA_CLASS_WASTYPEBUILDER)) {
    vexa_error_set_invalid_operation(error, "%s", "The field's type is not complete");
    return nullptr;
  }
  if (context) {
    VexaType* inflated = vexa_class_inflate_generic_type_checked(&parent->byval_arg, context, error);
    if (!inflated) return nullptr;
    VexaClass* klass = vexa_class_from_vexa_type_internal(inflated);
    // The inflated class has field records of its own, so the matching one is found by name rather
    // than by reusing the field of the generic definition.
    field = vexa_class_get_field_from_name_full(klass, field->name, nullptr);
  }
  *handle_class = vexa_defaults.fieldhandle_class;
  return field;
}

// The first method of the parent's class with the array method's name.
void* resolve_array_method(VexaObject* obj, VexaClass** handle_class, VexaError* error) {
  auto* am = reinterpret_cast<VexaReflectionArrayMethod*>(obj);
  VexaType* parent = vexa_reflection_type_get_handle(am->parent, error);
  if (!parent) return nullptr;
  // A UTF-8 copy owned by this function. It is freed only after the error message, which still
  // prints it.
  char* name = vexa_string_handle_to_utf8(vexa_handle_new(reinterpret_cast<VexaObject*>(am->name), nullptr), error);
  if (!name) return nullptr;
  VexaClass* klass = vexa_class_from_vexa_type_internal(parent);
  // Methods are built on demand, so this has to come before the method array and count are read.
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  VexaMethod* found = nullptr;
  // Only the name is compared, not the signature, and the search stops at the first match. A null
  // method array skips the loop and ends in the same error as an unknown name.
  for (uint32_t i = 0; methods && i < vexa_class_get_method_count(klass) && !found; i++)
    if (strcmp(methods[i]->name, name) == 0) found = methods[i];
  if (!found) vexa_error_set_execution_engine(error, "%s has no method %s", klass->name, name);
  vexaeg_g_free(name);
  *handle_class = vexa_defaults.methodhandle_class;
  return found;
}

// A stand-alone signature from a SignatureHelper, in the image's memory.
void* resolve_signature(VexaImage* image, VexaObject* obj, VexaError* error) {
  auto* helper = reinterpret_cast<VexaReflectionSigHelper*>(obj);
  VexaMethodSignature* sig = parameters_to_signature(image, helper->arguments, nullptr, nullptr, error);
  if (!sig) return nullptr;
  // The flags come from the helper's bits. A call_conv of 0x22 gives hasthis = 1, explicit_this =
  // 0 and, without an unmanaged convention, VEXA_CALL_VARARG because bit 0x02 is set.
  sig->explicit_this = (helper->call_conv & 0x40) ? 1 : 0;
  sig->hasthis = (helper->call_conv & 0x20) ? 1 : 0;
  if (helper->unmanaged_call_conv) {
    // The unmanaged convention is stored one too high so that 0 can mean there is none: a value of
    // 2 becomes convention 1. In this branch bit 0x02 of call_conv is ignored.
    sig->call_convention = (uint32_t)(helper->unmanaged_call_conv - 1) & 0x3F;
    sig->pinvoke = 1;
  } else {
    sig->call_convention = (helper->call_conv & 0x02) ? VEXA_CALL_VARARG : VEXA_CALL_DEFAULT;
  }
  // A helper without a return type leaves `ret` null.
  sig->ret = helper->return_type ? reinterpret_cast<VexaReflectionType*>(helper->return_type)->type : nullptr;
  return sig;
}

// A DynamicMethod stands for its runtime method, which exists once it is created.
void* resolve_dynamic_method(VexaObject* obj, VexaClass** handle_class, VexaError* error) {
  void* method = reinterpret_cast<VexaReflectionDynamicMethod*>(obj)->mhandle;
  // Null comes back together with the error here, although the handle class is set either way.
  if (!method) vexa_error_set_invalid_operation(error, "%s", "The dynamic method has not been created");
  *handle_class = vexa_defaults.methodhandle_class;
  return method;
}

// Builders stand for what completion made of them, which a token may name
// only once the builder's class is complete.
void* resolve_builder(VexaObject* obj, VexaClass* klass, VexaClass** handle_class, VexaError* error) {
  // Type builders are handled apart because their result is a class that must carry the completion
  // flag. The other builders only need a non-null item.
  if (vexa_is_sre_type_builder(klass)) {
    VexaType* type = reinterpret_cast<VexaReflectionTypeBuilder*>(obj)->type;
    VexaClass* tclass = type ? vexa_class_from_vexa_type_internal(type) : nullptr;
    if (!tclass || !vexa_class_test_flag(tclass, VEXA_CLASS_WASTYPEBUILDER)) {
      vexa_error_set_invalid_operation(error, "%s", "The type builder's type has not been created");
      return nullptr;
    }
    *handle_class = vexa_defaults.typehandle_class;
    return tclass;
  }
  // The last branch takes the object for a field builder without testing it, so the caller must
  // let only the four builder kinds through.
  void* item = nullptr;
  if (vexa_is_sre_method_builder(klass)) {
    item = reinterpret_cast<VexaReflectionMethodBuilder*>(obj)->mhandle;
    *handle_class = vexa_defaults.methodhandle_class;
  } else if (vexa_is_sre_ctor_builder(klass)) {
    item = reinterpret_cast<VexaReflectionCtorBuilder*>(obj)->mhandle;
    *handle_class = vexa_defaults.methodhandle_class;
  } else {
    item = reinterpret_cast<VexaReflectionFieldBuilder*>(obj)->handle;
    *handle_class = vexa_defaults.fieldhandle_class;
  }
  if (!item) vexa_error_set_invalid_operation(error, "%s", "The builder's type has not been created");
  return item;
}

}  // namespace

extern "C" {

// Expects a non-null `obj`. `handle_class` may be null, and it stays null for signatures and for
// unsupported objects.
void* vexa_reflection_resolve_object(VexaImage* image, VexaObject* obj, VexaClass** handle_class,
                                     VexaGenericContext* context, VexaError* error) {
  error_init(error);
  VexaClass* local = nullptr;
  // Points at a local when the caller does not want the class, so the resolvers can store through
  // it without a test.
  if (!handle_class) handle_class = &local;
  *handle_class = nullptr;
  VexaClass* klass = vexa_object_get_class(obj);
  if (klass == vexa_defaults.string_class) {
    // String tokens answer the interned object, so equal literals registered under different
    // tokens give the same string.
    VexaObjectHandle interned = vexa_string_is_interned_lookup(vexa_handle_new(obj, nullptr), true, error);
    *handle_class = vexa_defaults.string_class;
    return vexa_handle_get(interned);
  }
  if (named(klass, "RuntimeType")) return resolve_type(obj, handle_class, context, error);
  if (vexa_class_is_reflection_method_or_constructor(klass)) return resolve_method(obj, handle_class, context, error);
  if (named(klass, "RuntimeFieldInfo")) return resolve_field(obj, handle_class, context, error);
  if (is_sre_array_method(klass)) return resolve_array_method(obj, handle_class, error);
  if (is_sre_signature_helper(klass)) return resolve_signature(image, obj, error);
  if (named(klass, "DynamicMethod")) return resolve_dynamic_method(obj, handle_class, error);
  // Anything that passes here is one of the kinds resolve_builder can tell apart; other classes
  // fall through to the error.
  if (vexa_is_sre_type_builder(klass) || vexa_is_sre_method_builder(klass) || vexa_is_sre_ctor_builder(klass) ||
      vexa_is_sre_field_builder(klass))
    return resolve_builder(obj, klass, handle_class, error);
  vexa_error_set_not_supported(error, "Tokens of %s objects are not resolved", klass->name);
  return nullptr;
}

// `image` must be a dynamic image, as it is cast to one unchecked. The registry lock is held only
// for the lookup, so the resolvers run without it.
void* vexa_reflection_lookup_dynamic_token(VexaImage* image, uint32_t token, bool valid_token,
                                           VexaClass** handle_class, VexaGenericContext* context, VexaError* error) {
  error_init(error);
  VexaObject* obj = vexa_dynamic_image_lookup_token_raw(reinterpret_cast<VexaDynamicImage*>(image), token);
  if (!obj) {
    // `valid_token` does not change the lookup, only the error of a miss: bad image when the
    // caller took the token for valid, otherwise an execution engine error.
    if (valid_token)
      vexa_error_set_bad_image(error, image, "Could not find required dynamic token 0x%08x", token);
    else
      vexa_error_set_execution_engine(error, "Could not find dynamic token 0x%08x", token);
    return nullptr;
  }
  return vexa_reflection_resolve_object(image, obj, handle_class, context, error);
}

// A vararg call site can pass more arguments than the method declares, so its own signature,
// stored under the MemberRef token, comes first. Without such an entry the method's declared
// signature is used.
VexaMethodSignature* vexa_reflection_lookup_signature(VexaImage* image, VexaMethod* method, uint32_t token,
                                                      VexaError* error) {
  error_init(error);
  vexa_assert_text(image->is_dynamic, "the image is dynamic");
  auto* dynamic = reinterpret_cast<VexaDynamicImage*>(image);
  auto* sig = static_cast<VexaMethodSignature*>(
      vexaeg_g_hash_table_lookup(dynamic->vararg_aux_hash, (void*)(uintptr_t)token));
  return sig ? sig : vexa_method_signature_checked(method, error);
}

}  // extern "C"
