// Parameter objects and constant values. A method's RuntimeParameterInfo
// array is cached per (signature slot, reflected class) and built by running
// the managed 7-argument constructor once per parameter. A parameter's
// default value is its Constant row read as a boxed value (an enumeration's
// own boxed type for an enumeration parameter), null for a null-reference
// constant, else the sentinel: Missing.Value for an optional parameter,
// DBNull.Value for any other.
#include <atomic>
#include <string.h>
#include <vector>

#include "metadata/image/attribute-flags.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/marshal-descriptor.h"
#include "metadata/reflection/marshal-as-attribute.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-intern.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/reflection/reflection-internal.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

namespace {

// Lookups kept for the life of the process. In find_ctor and sentinel_value no lock guards the
// load and the store, so two threads may both find a slot empty, look the member up and store it.
std::atomic<VexaClass*> param_class{nullptr};
std::atomic<VexaMethod*> param_ctor{nullptr};
std::atomic<VexaClass*> dbnull_class{nullptr};
std::atomic<VexaClass*> missing_class{nullptr};
std::atomic<VexaClassField*> dbnull_value{nullptr};
std::atomic<VexaClassField*> missing_value{nullptr};

// The static "Value" of a sentinel class, its class initialised first.
VexaObjectHandle sentinel_value(std::atomic<VexaClass*>& class_slot, std::atomic<VexaClassField*>& field_slot,
                                const char* name_space, const char* name, VexaError* error) {
  VexaClass* klass = vexa_reflection_corlib_class(class_slot, name_space, name);
  VexaClassField* field = field_slot.load(std::memory_order_seq_cst);
  if (!field) {
    field = vexa_class_get_field_from_name_full(klass, "Value", nullptr);
    // A core library class without its "Value" field is treated as a fatal mismatch, not as an
    // error the caller could handle.
    vexa_assert(field);
    field_slot.store(field, std::memory_order_seq_cst);
  }
  VexaVTable* vt = vexa_class_vtable_checked(klass, error);
  // The class initialiser is what assigns the static field, so it has to run before the read;
  // otherwise the sentinel would come back as null.
  if (!vt || !vexa_runtime_class_init_full(vt, error)) return nullptr;
  VexaObject* value = nullptr;
  if (!vexa_field_static_get_value_checked(vt, field, &value, error)) return nullptr;
  return vexa_handle_new(value, nullptr);
}

VexaMethod* find_ctor(std::atomic<VexaMethod*>& slot, VexaClass* klass, int params, VexaError* error) {
  VexaMethod* ctor = slot.load(std::memory_order_seq_cst);
  if (!ctor) {
    ctor = vexa_class_get_method_from_name_checked(klass, ".ctor", params, 0, error);
    // A failed lookup leaves the slot empty, so the next call tries again.
    if (!ctor) return nullptr;
    slot.store(ctor, std::memory_order_seq_cst);
  }
  return ctor;
}

// The Constant blob and type of each parameter with a default, from the
// method's Param rows (indexed by position; null and 0 elsewhere).
void read_param_defaults(VexaMethod* method, uint32_t param_count, std::vector<const char*>& blobs,
                         std::vector<uint8_t>& types, VexaError* error) {
  VexaClass* klass = method->klass;
  if (!vexa_class_init_checked(klass, error)) return;
  VexaImage* image = klass->image;
  uint32_t row = vexa_method_get_index(method);
  // The Param rows are found through the method's own row, so the method must have one.
  // construct_params sees to this by passing only ordinary methods, and the generic definition in
  // place of an instantiation.
  vexa_assert(row != 0);
  uint32_t end = 0;
  uint32_t first = vexa_metadata_get_method_params(image, row, &end);
  const VexaTableInfo* constants = &image->tables[VEXA_TABLE_CONSTANT];
  uint32_t hint = 0;
  // `i` is a row number counted from 1, hence the - 1 when decoding; a first row of 0 ends the
  // loop at once.
  for (uint32_t i = first; i && i < end; i++) {
    uint32_t cols[3];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_PARAM, (int)i - 1, cols, 3);
    uint32_t flags = cols[0], seq = cols[1];
    // Sequence 0 is the return value and parameters start at 1, so sequence 2 fills index 1 of
    // both vectors. The upper bound keeps a row with a larger sequence from writing past their
    // end.
    if (!(flags & VEXA_PARAM_ATTR_HAS_DEFAULT) || seq == 0 || seq > param_count) continue;
    // 0x08 is the Param table, so the token names this row as the constant's parent. The Constant
    // table is sorted by parent, which makes the row after the last hit a good place to start
    // looking.
    uint32_t crow = vexa_metadata_get_constant_index(image, 0x08000000u | i, hint + 1);
    if (!crow) continue;
    hint = crow;
    types[seq - 1] = (uint8_t)vexa_metadata_decode_row_col(constants, (int)crow - 1, VEXA_CONSTANT_TYPE);
    uint32_t value = vexa_metadata_decode_row_col(constants, (int)crow - 1, VEXA_CONSTANT_VALUE);
    blobs[seq - 1] = vexa_metadata_blob_heap_checked(image, value, error);
    if (!is_ok(error)) return;
  }
}

// The type a parameter's constant blob is read as.
VexaType blob_type(uint8_t constant_type, VexaType* param_type) {
  VexaType type;
  memset(&type, 0, sizeof(type));
  type.type = constant_type;
  // The order of the tests matters: a null-reference constant is read as object whatever the
  // parameter's type is. An enumeration parameter takes its own class, so the value is boxed as
  // the enumeration and not as its underlying integer. In the remaining cases the constant's type
  // decides: an object parameter with an int constant boxes an Int32.
  if (constant_type == VEXA_TYPE_CLASS) {
    type.data.klass = vexa_defaults.object_class;
  } else if (param_type->type == VEXA_TYPE_VALUETYPE && vexa_class_is_enum(param_type->data.klass)) {
    type.type = VEXA_TYPE_VALUETYPE;
    type.data.klass = param_type->data.klass;
  } else {
    type.data.klass = vexa_class_from_vexa_type_internal(&type);
  }
  return type;
}

// Builds one RuntimeParameterInfo into `result` at `i`.
bool build_param(VexaObjectHandle result, uint32_t i, VexaMethodSignature* sig,
                 VexaObjectHandle member, const char* name, const char* blob, uint8_t constant_type, bool ordinary,
                 VexaClass* owner, VexaMarshalSpec* spec, VexaError* error) {
  VexaClass* klass = vexa_reflection_corlib_class(param_class, "System.Reflection", "RuntimeParameterInfo");
  VexaMethod* ctor = find_ctor(param_ctor, klass, 7, error);
  if (!ctor) return false;
  VexaObjectHandle obj = vexa_object_new_handle(klass, error);
  if (!is_ok(error)) return false;
  VexaType* ptype = sig->params[i];
  VexaObjectHandle type_obj = vexa_type_get_object_handle(ptype, error);
  if (!is_ok(error)) return false;
  VexaObjectHandle name_str = name ? vexa_string_new_handle(name, error) : vexa_handle_new(nullptr, nullptr);
  if (!is_ok(error)) return false;
  int32_t position = (int32_t)i;
  int32_t attrs = (int32_t)ptype->attrs;
  VexaObjectHandle value = vexa_handle_new(nullptr, nullptr);
  bool has_default = ordinary && (ptype->attrs & VEXA_PARAM_ATTR_HAS_DEFAULT);
  bool sentinel = !has_default;
  if (has_default) {
    VexaType type = blob_type(constant_type, ptype);
    // The result can be a null handle without an error, namely when the parameter has the flag but
    // no constant blob was found.
    VexaObjectHandle decoded = vexa_get_object_from_blob(&type, blob, vexa_handle_new(nullptr, nullptr), error);
    if (!is_ok(error)) return false;
    *value = vexa_handle_get(decoded);
    // A null value is a genuine default only for a null-reference constant; for any other constant
    // type it means nothing was decoded, and a sentinel takes its place.
    sentinel = !*value && constant_type != VEXA_TYPE_CLASS;
  }
  if (sentinel) {
    if (ptype->attrs & VEXA_PARAM_ATTR_OPTIONAL) {
      get_reflection_missing(value);
    } else {
      VexaObjectHandle dbnull = get_dbnull_object(error);
      if (!is_ok(error)) return false;
      *value = *dbnull;
    }
  }
  VexaObjectHandle marshal_as =
      spec ? vexa_reflection_marshal_as_attribute_from_marshal_spec(owner, spec, error) : vexa_handle_new(nullptr, nullptr);
  if (!is_ok(error)) return false;
  // The order must match the managed constructor's seven parameters. Objects are passed as they
  // are, while the two integers are passed by address, as runtime invocation expects for value
  // types.
  void* args[7] = {*name_str, *type_obj, &position, &attrs, *value, *member, *marshal_as};
  vexa_runtime_invoke_handle_void(ctor, obj, args, error);
  if (!is_ok(error)) return false;
  auto* array = reinterpret_cast<VexaArray*>(*result);
  // The element is stored through the write barrier so that the garbage collector learns of the
  // new reference from the array.
  vexa_gc_wbarrier_set_arrayref_internal(*result, vexa_array_addr_with_size(array, sizeof(VexaObject*), i), *obj);
  return true;
}

// The callback that vexa_param_get_objects_internal hands to the cache; `extra` is the method, and
// the unnamed argument is the cache key. One member object, made for the reflected class or else
// for the declaring one, is shared by all the parameters.
VexaObjectHandle construct_params(VexaClass* refclass, void*, void* extra, VexaError* error) {
  auto* method = static_cast<VexaMethod*>(extra);
  if (!refclass) refclass = method->klass;
  VexaObjectHandle member = vexa_method_get_object_handle(method, refclass, error);
  if (!is_ok(error)) return nullptr;
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) return nullptr;
  uint32_t count = sig->param_count;
  std::vector<const char*> names(count, nullptr);
  vexa_method_get_param_names_internal(method, names.data());
  VexaClass* klass = vexa_reflection_corlib_class(param_class, "System.Reflection", "RuntimeParameterInfo");
  VexaObjectHandle result = vexa_array_new_handle(klass, count, error);
  if (!is_ok(error)) return nullptr;
  // Defaults of ordinary methods only; a dynamic method's come with reflection emit.
  bool ordinary = vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE &&
                  !vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC);
  bool any_default = false;
  // Looking at the flags first saves the walk over the Param and Constant tables when no parameter
  // has a default.
  for (uint32_t i = 0; i < count; i++) any_default |= (sig->params[i]->attrs & VEXA_PARAM_ATTR_HAS_DEFAULT) != 0;
  std::vector<const char*> blobs(count, nullptr);
  std::vector<uint8_t> types(count, 0);
  if (ordinary && any_default) {
    // An inflated method has no metadata rows of its own, so the defaults are read from the
    // generic method it was made from.
    VexaMethod* def = vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)
                          ? reinterpret_cast<VexaMethodInflated*>(method)->declaring
                          : method;
    read_param_defaults(def, count, blobs, types, error);
    if (!is_ok(error)) return nullptr;
  }
  // Marshalling specifications: the return value's at 0, parameter i's at i + 1.
  std::vector<VexaMarshalSpec*> specs(count + 1u, nullptr);
  // Fetched after the last early return, so that each path from here on passes through the loop
  // that frees the specifications.
  vexa_method_get_marshal_info(method, specs.data());
  bool ok = true;
  for (uint32_t i = 0; ok && i < count; i++) {
    // Each parameter gets its own handle frame, so the handles made for one are released before
    // the next and a long list does not pile them up. `result` and `member` were created outside
    // and stay valid.
    VexaHandleFrame frame;
    ok = build_param(result, i, sig, member, names[i], blobs[i], types[i], ordinary, method->klass, specs[i + 1], error);
  }
  // Runs after a failed build as well, since the specifications belong to this function; the array
  // is returned only if every parameter was built.
  for (VexaMarshalSpec* spec : specs)
    if (spec) vexa_metadata_free_marshal_spec(spec);
  return ok ? result : nullptr;
}

}  // namespace

extern "C" {

VexaObjectHandle get_dbnull_object(VexaError* error) {
  error_init(error);
  return sentinel_value(dbnull_class, dbnull_value, "System", "DBNull", error);
}

VexaObjectHandle get_reflection_missing(VexaObjectHandle handle) {
  // A handle that already holds an object is returned unchanged. Otherwise the sentinel is written
  // into the caller's own slot, so the handle has to be a real one that points to null.
  if (!VEXA_HANDLE_IS_NULL(handle)) return handle;
  VexaError error;
  VexaObjectHandle missing = sentinel_value(missing_class, missing_value, "System.Reflection", "Missing", &error);
  vexa_assert(is_ok(&error));
  *handle = *missing;
  return handle;
}

VexaObjectHandle vexa_get_object_from_blob(VexaType* type, const char* blob, VexaObjectHandle string_handle,
                                           VexaError* error) {
  error_init(error);
  // No blob means no constant: a null handle with the error left clear, which a caller must tell
  // apart from a failure.
  if (!blob) return nullptr;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (vexa_class_is_valuetype(klass)) {
    VexaObjectHandle boxed = vexa_object_new_handle(klass, error);
    if (!is_ok(error)) return nullptr;
    // The constant reader needs a primitive element type, so an enumeration is read as its
    // underlying type: one based on byte is decoded as a byte and written straight after the
    // object header of the boxed enumeration.
    uint32_t element = vexa_class_is_enum(klass) ? vexa_class_enum_basetype_internal(klass)->type : type->type;
    void* payload = reinterpret_cast<char*>(*boxed) + sizeof(VexaObject);
    return vexa_metadata_read_constant_value(blob, element, payload, error) ? boxed : nullptr;
  }
  void* slot = nullptr;
  if (!vexa_metadata_read_constant_value(blob, type->type, &slot, error)) return nullptr;
  // A reference constant other than a string can only be null, so the answer is a handle to null.
  // `string_handle` is used for strings alone.
  if (type->type != VEXA_TYPE_STRING) return vexa_handle_new(nullptr, nullptr);
  // A length-prefixed UTF-16 text, made (pooled) in the string handle.
  return vexa_ldstr_metadata_sig(blob, string_handle, error) ? string_handle : nullptr;
}

VexaObjectHandle vexa_param_get_objects_internal(VexaMethod* method, VexaClass* refclass, VexaError* error) {
  error_init(error);
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) return nullptr;
  if (sig->param_count == 0) {
    // A method without parameters gets a new empty array on each call and bypasses the cache.
    VexaClass* klass = vexa_reflection_corlib_class(param_class, "System.Reflection", "RuntimeParameterInfo");
    return vexa_array_new_handle(klass, 0, error);
  }
  // The key is the address of the signature field inside the method, not the signature it points
  // to, so two methods that share one signature still keep separate arrays. On a miss,
  // construct_params receives the method as its `extra` argument.
  return vexa_reflection_check_or_construct(vexa_reflection_method_mem_manager(method), true, refclass, &method->signature, method, error, construct_params);
}

}  // extern "C"
