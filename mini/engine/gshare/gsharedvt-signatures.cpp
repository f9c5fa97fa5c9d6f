// Normalisation of signatures to shared wrapper types, so that one
// transition wrapper serves every signature that travels the same way: an
// enum and its base type, two reference types, or two small structs with
// fields of the same shared types.
#include <mutex>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace {

// Reduces a type to its shared wrapper type by mutual recursion. get_wrapper_shared_type_full
// picks a canonical class by type kind and hands structs to get_wrapper_shared_vtype, which sends
// each instance field back through it and builds a value tuple from the results. A struct that
// cannot be packed stays as it is, so callers must accept either form. The signature function
// applies this to the return type and every parameter, and its result serves as the key of the
// wrapper caches.
constexpr int kMaxTupleFields = 7;

VexaType* byval(VexaClass* klass) { return &klass->byval_arg; }

// "Vexa.ValueTuple" (no fields) and "Vexa.ValueTuple`1" ... "`7" of the core
// library, each looked up once.
VexaClass* tuple_class(int field_count) {
  // Slot 0 is the tuple without fields, hence the extra element; field_count must lie in 0 to
  // kMaxTupleFields. The plain read after call_once is sound because call_once makes the finished
  // write visible to every caller.
  static VexaClass* classes[kMaxTupleFields + 1];
  static std::once_flag once[kMaxTupleFields + 1];
  std::call_once(once[field_count], [field_count] {
    char* name = field_count ? vexaeg_g_strdup_printf("ValueTuple`%d", field_count) : vexaeg_g_strdup("ValueTuple");
    classes[field_count] = vexa_class_load_from_name(vexa_defaults.corlib, "Vexa", name);
    vexaeg_g_free(name);
  });
  vexa_assert_text(classes[field_count], "tuple_class");
  return classes[field_count];
}

// A context may lack its class or method arguments, and a null instance stays null. The bound
// keeps the recursive results inside the local array.
VexaGenericInst* normalized_inst(VexaGenericInst* inst) {
  if (!inst)
    return nullptr;
  vexa_assert_text(inst->type_argc < 16, "inst->type_argc < 16");
  VexaType* args[16];
  for (uint32_t i = 0; i < inst->type_argc; ++i)
    args[i] = get_wrapper_shared_type_full(inst->type_argv[i]);
  return vexa_metadata_get_generic_inst((int)inst->type_argc, args);
}

// Callers have no error path, so a failed inflation ends in the assertion instead of a null type.
VexaType* inflate_checked(VexaClass* definition, VexaGenericContext* context) {
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_inflate_generic_class_checked(definition, context, &error);
  vexa_assert_text(is_ok(&error) && klass, "is_ok (error)");
  return byval(klass);
}

// A by-reference type is excluded first: it is only an address, whatever struct it points to.
bool is_byreflike(VexaType* type) {
  return !type->byref__ && vexa_class_test_flag(vexa_class_from_vexa_type_internal(type), VEXA_CLASS_IS_BYREFLIKE);
}

VexaType* vtype_or_self(VexaType* type) {
  VexaType* packed = get_wrapper_shared_vtype(type);
  return packed ? packed : type;
}

}  // namespace

extern "C" {

VexaType* get_wrapper_shared_vtype(VexaType* type) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if ((vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK) == VEXA_TYPE_ATTR_EXPLICIT_LAYOUT)
    return nullptr;
  // Fields must be set up before they are counted or read, and the failure flag is tested only
  // afterwards because the set-up itself can discover a broken class.
  vexa_class_setup_fields(klass);
  if (vexa_class_test_flag2(klass, VEXA_CLASS_HAS_FAILURE))
    return nullptr;
  if (klass->type_token && vexa_metadata_packing_from_typedef(klass->image, klass->type_token, nullptr, nullptr))
    return nullptr;

  VexaType* args[kMaxTupleFields];
  int count = 0;
  int field_count = vexa_class_num_fields(klass);
  for (int i = 0; i < field_count; ++i) {
    VexaClassField* field = &klass->fields[i];
    // Static fields are not part of an instance, so they are skipped before the limit is checked:
    // seven instance fields and two static ones still qualify.
    if (vexa_field_get_flags(field) & (VEXA_FIELD_ATTR_STATIC | VEXA_FIELD_ATTR_HAS_FIELD_RVA))
      continue;
    // Tested before the store, so an eighth instance field rejects the struct instead of
    // overrunning args.
    if (count == kMaxTupleFields)
      return nullptr;
    // A by-ref-like field keeps the struct as it is, whether or not the
    // field's own struct could be packed.
    VexaType* declared = field->type.load();
    // Nested structs are packed from the inside out: an int followed by a struct of two bytes
    // becomes ValueTuple`2<int, ValueTuple`2<byte, byte>>. The recursion ends because a struct
    // cannot contain itself by value.
    VexaType* shared = get_wrapper_shared_type_full(declared);
    if (is_byreflike(declared) || is_byreflike(shared))
      return nullptr;
    // A by-reference field travels as the address it holds.
    args[count++] = shared->byref__ ? byval(vexa_defaults.int_class) : shared;
  }
  VexaClass* tuple = tuple_class(count);
  // The tuple without fields is not generic, so there is nothing to inflate.
  if (count == 0)
    return byval(tuple);
  VexaGenericContext context{vexa_metadata_get_generic_inst(count, args), nullptr};
  return inflate_checked(tuple, &context);
}

VexaType* get_wrapper_shared_type_full(VexaType* type) {
  // The pointed-to type is dropped, so ref int and ref string share one type.
  if (type->byref__)
    return &vexa_defaults.int_class->this_arg;
  type = mini_type_get_underlying_type(type);
  switch (type->type) {
    case VEXA_TYPE_I1: return byval(vexa_defaults.sbyte_class);
    case VEXA_TYPE_U1: return byval(vexa_defaults.byte_class);
    case VEXA_TYPE_I2: return byval(vexa_defaults.int16_class);
    case VEXA_TYPE_U2: return byval(vexa_defaults.uint16_class);
    case VEXA_TYPE_I4: return byval(vexa_defaults.int32_class);
    case VEXA_TYPE_U4: return byval(vexa_defaults.uint32_class);
    // Merging the 64-bit and native integers relies on pointers being 64 bits wide. Signed and
    // unsigned stay apart.
    case VEXA_TYPE_I8: case VEXA_TYPE_I: return byval(vexa_defaults.int_class);
    case VEXA_TYPE_U8: case VEXA_TYPE_U: return byval(vexa_defaults.uint64_class);
    case VEXA_TYPE_R4: return byval(vexa_defaults.single_class);
    case VEXA_TYPE_R8: return byval(vexa_defaults.double_class);
    case VEXA_TYPE_PTR: case VEXA_TYPE_CLASS: case VEXA_TYPE_OBJECT: case VEXA_TYPE_STRING: case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_SZARRAY:
      return byval(vexa_defaults.object_class);
    case VEXA_TYPE_GENERICINST: {
      // An instance of a generic class is just a reference, so its type arguments do not matter.
      if (!vexa_type_is_struct(type))
        return byval(vexa_defaults.object_class);
      VexaGenericClass* gclass = type->data.generic_class;
      // Arguments are normalised before the fields are examined: a Pair<string, int> holding one
      // field of each becomes Pair<object, int>, then ValueTuple`2<object, int>. If packing fails,
      // the result is still the instance over shared arguments, not the original type.
      VexaGenericContext context{normalized_inst(gclass->context.class_inst),
                                 normalized_inst(gclass->context.method_inst)};
      return vtype_or_self(inflate_checked(gclass->container_class, &context));
    }
    case VEXA_TYPE_VALUETYPE:
      return vtype_or_self(type);
    default:
      // Void must pass through unchanged, since the wrapper builders test the normalised return
      // type for it.
      return type;
  }
}

// Works on a duplicate, so sig keeps its own types. On a cache hit cached_wrapper frees the copy;
// on a miss the new wrapper's info refers to it, so it must stay alive.
VexaMethodSignature* mini_get_gsharedvt_normalized_sig(VexaMethodSignature* sig) {
  VexaMethodSignature* copy = vexa_metadata_signature_dup(sig);
  copy->ret = get_wrapper_shared_type_full(sig->ret);
  for (uint16_t i = 0; i < sig->param_count; ++i)
    copy->params[i] = get_wrapper_shared_type_full(sig->params[i]);
  copy->generic_param_count = 0;
  copy->is_inflated = 0;
  return copy;
}

}  // extern "C"
