// Custom-attribute blobs, constants and SignatureHelper signatures written
// for emit. Every value the encoders read comes from managed objects that user
// code filled: a value that does not fit what its declared type needs is an
// error, never a read past the object.
#include "eglib/glib.h"
#include "metadata/reflection/emit-encoding.h"

#include <string.h>

#include <string>

#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/builder-tokens.h"
#include "metadata/reflection/builder-types.h"
#include "metadata/reflection/custom-attr-decode.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "utils/error.h"

namespace {

VexaClass* class_of(VexaObject* obj) { return vexa_object_get_class(obj); }

// A null array counts as empty, so callers can pass null for absent argument or member lists and
// their loops simply do not run.
uint32_t array_length(VexaArray* array) { return array ? (uint32_t)array->max_length : 0; }

// The index is not checked and the array must not be null. Callers compare it with array_length
// first, and the elements must be references, not inline values.
VexaObject* array_ref(VexaArray* array, uint32_t i) { return reinterpret_cast<VexaObject**>(array->vector)[i]; }

bool is_type_object(VexaObject* obj) {
  return vexa_class_is_subclass_of_internal(class_of(obj), vexa_defaults.systemtype_class, 0);
}

bool is_enum_class(VexaClass* klass) { return klass && vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE); }

// The blob under construction.
struct Blob {
  // Used as a byte buffer: zero bytes are ordinary content, so the length comes from size() and
  // never from a terminator.
  std::string bytes;
  void byte(uint8_t b) { bytes.push_back((char)b); }
  void raw(const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); }
  // Appends a number in the variable-length form of metadata. The encoder moves `end` past what it
  // wrote, so only those bytes of the scratch buffer are copied.
  void value(uint32_t v) {
    char buf[8];
    char* end;
    vexa_metadata_encode_value(v, buf, &end);
    bytes.append(buf, (size_t)(end - buf));
  }
  void counted(const char* text, size_t n) {
    value((uint32_t)n);
    raw(text, n);
  }
  // Always four bytes, unlike value(). Array counts use it because the null-array marker
  // 0xFFFFFFFF needs the full width.
  void u32(uint32_t v) { raw(&v, 4); }
};

// The name a custom attribute gives a type: assembly-qualified for types of
// ordinary assemblies; within a dynamic assembly the full name for generic
// definitions and instances, else the reflection name.
std::string type_name_for_attribute(VexaType* type) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  VexaTypeNameFormat format = VEXA_TYPE_NAME_FORMAT_REFLECTION;
  // With no class the reflection format stays. A class without an assembly is treated like one
  // from an ordinary assembly and gets the assembly-qualified name.
  if (klass) {
    VexaAssembly* assembly = klass->image ? klass->image->assembly : nullptr;
    if (!assembly || !assembly->dynamic)
      format = VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED;
    else if (klass->class_kind == VEXA_CLASS_GTD || klass->class_kind == VEXA_CLASS_GINST)
      format = VEXA_TYPE_NAME_FORMAT_FULL_NAME;
  }
  char* name = vexa_type_get_name_full(type, format);
  // The name is copied so that the C string can be released at once. A null name becomes an empty
  // string, which the callers write as a zero count.
  std::string out = name ? name : "";
  vexaeg_g_free(name);
  return out;
}

// Null is the single byte 0xFF with no count, while an empty string is a count of zero, so a
// reader can tell the two apart.
bool write_string(Blob& blob, VexaObject* str, VexaError* error) {
  if (!str) {
    blob.byte(0xFF);
    return true;
  }
  char* text = vexa_string_handle_to_utf8(vexa_handle_new(str, nullptr), error);
  if (!text) return false;
  blob.counted(text, strlen(text));
  vexaeg_g_free(text);
  return true;
}

// The object must not be null. Both callers deal with null before they come here, each with its
// own marker.
bool write_type_name(Blob& blob, VexaObject* type_obj, VexaError* error) {
  if (!is_type_object(type_obj)) {
    vexa_error_set_argument(error, "value", "A type argument must be a System.Type");
    return false;
  }
  VexaType* type = vexa_reflection_type_get_handle(type_obj, error);
  if (!type) return false;
  std::string name = type_name_for_attribute(type);
  blob.counted(name.data(), name.size());
  return true;
}

// The type of a named member or of an object value's elements.
void encode_field_or_prop_type(Blob& blob, VexaType* type) {
  // An enum carries its name because the marker alone does not tell a reader which underlying
  // type, and so how many bytes, the value has.
  if (type->type == VEXA_TYPE_VALUETYPE && is_enum_class(type->data.klass)) {
    blob.byte(0x55);
    std::string name = type_name_for_attribute(type);
    blob.counted(name.data(), name.size());
  } else if (type->type == VEXA_TYPE_CLASS) {
    // Any class type gets the marker of System.Type. This fits encode_value, which accepts nothing
    // but a System.Type object or null for a declared class type.
    blob.byte(0x50);
  } else if (type->type == VEXA_TYPE_OBJECT) {
    blob.byte(0x51);
  } else {
    blob.value(type->type);
    // An array type is its own code followed by its element type, so an array of Int32 gives
    // VEXA_TYPE_SZARRAY then VEXA_TYPE_I4, and an array of enums ends with the enum's name.
    if (type->type == VEXA_TYPE_SZARRAY) encode_field_or_prop_type(blob, &type->data.klass->byval_arg);
  }
}

// Doubles as the test for a primitive: zero means the code has no fixed size here, and
// encode_value and vexa_dynimage_encode_constant then try their other cases.
size_t primitive_size(int code) {
  switch (code) {
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1: return 1;
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2: return 2;
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_R4: return 4;
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_R8: return 8;
    default: return 0;
  }
}

// Declared early because the encoders call each other: arrays and object values encode their
// contents through encode_value, which in turn hands such types back to them.
bool encode_value(Blob& blob, VexaType* type, VexaObject* arg, const uint8_t* raw, VexaError* error);

// The value bytes of a boxed argument, when the box holds at least `size`
// bytes.
const uint8_t* boxed_data(VexaObject* arg, size_t size, VexaError* error) {
  uint32_t align;
  // The check covers null, reference types and size, but not the exact type: a boxed UInt32 passes
  // for an Int32 parameter because both hold four bytes. A boxed Int16 fails there, since copying
  // four bytes would run past its two.
  if (!arg || !class_of(arg)->byval_arg.type || !vexa_class_is_valuetype(class_of(arg)) ||
      (size_t)vexa_class_value_size(class_of(arg), &align) < size) {
    vexa_error_set_argument(error, "value", "An attribute value does not match its parameter's type");
    return nullptr;
  }
  // The result points into the box itself, just after the object header. Nothing is allocated, so
  // there is nothing to free.
  return reinterpret_cast<const uint8_t*>(arg) + VEXA_OBJECT_HEADER_SIZE;
}

// Writes a four-byte count and then the elements without a separator. A null array is the count
// 0xFFFFFFFF, an empty one the count 0. `type` is the declared array type, whose element class may
// differ from that of the actual array.
bool encode_array(Blob& blob, VexaType* type, VexaObject* arg, VexaError* error) {
  if (!arg) {
    blob.u32(0xFFFFFFFFu);
    return true;
  }
  VexaClass* aklass = class_of(arg);
  if (aklass->byval_arg.type != VEXA_TYPE_SZARRAY) {
    vexa_error_set_argument(error, "value", "An array attribute value must be a single-dimensional array");
    return false;
  }
  auto* array = reinterpret_cast<VexaArray*>(arg);
  uint32_t count = array_length(array);
  // The count goes out before the elements are checked. That is harmless because a failure
  // anywhere makes the outermost caller drop the whole blob.
  blob.u32(count);
  VexaClass* eclass = type->data.klass ? type->data.klass : vexa_defaults.object_class;
  VexaClass* fclass = aklass->element_class;
  bool e_value = vexa_class_is_valuetype(eclass), f_value = vexa_class_is_valuetype(fclass);
  // Value-type elements lie inline in the array, so they are read by address rather than as
  // objects. When the declared element is object, the actual element class decides how they are
  // read.
  if ((eclass == vexa_defaults.object_class && f_value) || (e_value && f_value)) {
    VexaClass* by = e_value ? eclass : fclass;
    int32_t step = vexa_class_array_element_size(by);
    // The elements are stepped through with the declared size, so the sizes must agree. Three
    // Int32 elements take 12 bytes, and reading them as Int64 would cover 24. Types of equal size,
    // such as Int32 and UInt32, pass.
    if (step != vexa_class_array_element_size(fclass)) {
      vexa_error_set_argument(error, "value", "An attribute array's elements do not match its element type");
      return false;
    }
    for (uint32_t i = 0; i < count; i++)
      if (!encode_value(blob, &by->byval_arg, nullptr, array->vector + (size_t)i * step, error)) return false;
    return true;
  }
  // At this point the actual elements are references, which have no inline bytes to copy for a
  // declared value type.
  if (e_value) {
    vexa_error_set_argument(error, "value", "An attribute array's elements do not match its element type");
    return false;
  }
  // Elements are references here. Each goes through encode_value with the declared element type,
  // so a null or an element of the wrong kind is handled there one by one.
  for (uint32_t i = 0; i < count; i++)
    if (!encode_value(blob, &eclass->byval_arg, array_ref(array, i), nullptr, error)) return false;
  return true;
}

// A value declared as object has no type a reader could know beforehand, so a type tag comes first
// and the value follows. A boxed Int32 is VEXA_TYPE_I4 and then its four bytes.
bool encode_object_value(Blob& blob, VexaObject* arg, VexaError* error) {
  if (!arg) {
    // Null has no class to take a tag from, so it is written as a null string: the string tag and
    // then 0xFF.
    blob.byte(VEXA_TYPE_STRING);
    blob.byte(0xFF);
    return true;
  }
  VexaClass* klass = class_of(arg);
  if (is_type_object(arg)) {
    blob.byte(0x50);
    return write_type_name(blob, arg, error);
  }
  // Must come before the range test below, because an enum's own type code is a value type and
  // would be refused there. encode_value later finds the underlying type.
  if (is_enum_class(klass)) {
    blob.byte(0x55);
    std::string name = type_name_for_attribute(&klass->byval_arg);
    blob.counted(name.data(), name.size());
    return encode_value(blob, &klass->byval_arg, arg, nullptr, error);
  }
  if (klass == vexa_defaults.string_class) {
    blob.byte(VEXA_TYPE_STRING);
    return write_string(blob, arg, error);
  }
  if (klass->byval_arg.type == VEXA_TYPE_SZARRAY) {
    blob.byte(VEXA_TYPE_SZARRAY);
    // The element type is part of the tag. For an object array it is 0x51, and each element then
    // brings its own tag when encode_array reaches it.
    encode_field_or_prop_type(blob, &klass->element_class->byval_arg);
    return encode_array(blob, &klass->byval_arg, arg, error);
  }
  int code = klass->byval_arg.type;
  // The codes from Boolean to R8 are the primitives, each with a size in primitive_size. What is
  // left outside them, such as structs and plain objects, cannot be stored in an attribute.
  if (code < VEXA_TYPE_BOOLEAN || code > VEXA_TYPE_R8) {
    vexa_error_set_not_supported(error, "%s", "unhandled type in custom attr");
    return false;
  }
  blob.byte((uint8_t)code);
  return encode_value(blob, &klass->byval_arg, arg, nullptr, error);
}

// One value of declared type `type`: from `raw` when given, else from the
// argument object.
bool encode_value(Blob& blob, VexaType* type, VexaObject* arg, const uint8_t* raw, VexaError* error) {
  // Exactly one source is used: `raw` is set only for inline array elements, while arguments,
  // named values and reference elements come in as `arg`. The declared type, not the argument's
  // class, picks the format.
  int code = type->type;
  if (code == VEXA_TYPE_VALUETYPE) {
    VexaClass* klass = type->data.klass;
    if (!is_enum_class(klass)) {
      vexa_error_set_not_supported(error, "generic valuetype %s not handled in custom attr value decoding",
                                   klass->name);
      return false;
    }
    // An enum is written as its underlying integer. Both sources are passed on unchanged, since
    // the bytes in the box or array are already those of that integer.
    return encode_value(blob, vexa_class_enum_basetype(klass), arg, raw, error);
  }
  if (size_t size = primitive_size(code)) {
    // The box is checked only when no raw address was given. For inline elements encode_array has
    // already compared the sizes.
    if (!raw && !(raw = boxed_data(arg, size, error))) return false;
    blob.raw(raw, size);
    return true;
  }
  switch (code) {
    case VEXA_TYPE_STRING:
      // The class must match exactly, which loses nothing as strings cannot be derived from. Null
      // passes this test and gets its marker from write_string.
      if (arg && class_of(arg) != vexa_defaults.string_class) {
        vexa_error_set_argument(error, "value", "A string attribute value must be a string");
        return false;
      }
      return write_string(blob, arg, error);
    case VEXA_TYPE_CLASS:
      if (!arg) {
        blob.byte(0xFF);
        return true;
      }
      return write_type_name(blob, arg, error);
    case VEXA_TYPE_OBJECT: return encode_object_value(blob, arg, error);
    case VEXA_TYPE_SZARRAY: return encode_array(blob, type, arg, error);
    default:
      vexa_error_set_not_built_unsupported(error, "Encoding a custom attribute value of type 0x%02x", code);
      return false;
  }
}

// Order matters: type, name, value, after the kind byte from encode_named. An Int32 property
// "Size" set to 3 becomes 0x54, the code of I4, a count of 4, the letters of "Size" and then the
// four bytes of 3.
bool encode_named_val(Blob& blob, VexaType* type, const char* name, VexaObject* value, VexaError* error) {
  encode_field_or_prop_type(blob, type);
  blob.counted(name, strlen(name));
  return encode_value(blob, type, value, nullptr, error);
}

// Name and value type of a named property: a property builder or a runtime property.
bool property_member(VexaObject* prop, char** name, VexaType** type, VexaError* error) {
  // `*name` is allocated in both branches and belongs to the caller, who must free it even when
  // the result is false, because the type is looked up after the name in the builder branch.
  VexaClass* klass = class_of(prop);
  if (vexa_is_sre_property_builder(klass)) {
    auto* pb = reinterpret_cast<VexaReflectionPropertyBuilder*>(prop);
    *name = vexa_string_handle_to_utf8(vexa_handle_new(reinterpret_cast<VexaObject*>(pb->name), nullptr), error);
    if (!*name) return false;
    *type = pb->type ? vexa_reflection_type_get_handle(pb->type, error) : nullptr;
    return *type != nullptr;
  }
  if (vexa_is_sr_vexa_property(klass)) {
    VexaProperty* p = reinterpret_cast<VexaReflectionProperty*>(prop)->property;
    *type = vexa_cattr_property_value_type(p, error);
    if (!*type) return false;
    *name = vexaeg_g_strdup(p->name);
    return true;
  }
  vexa_error_set_argument(error, "namedProperties", "A named property must be a property of a type");
  return false;
}

bool field_member(VexaObject* field, char** name, VexaType** type, VexaError* error) {
  VexaClass* klass = class_of(field);
  if (vexa_is_sre_field_builder(klass)) {
    auto* fb = reinterpret_cast<VexaReflectionFieldBuilder*>(field);
    *name = vexa_string_handle_to_utf8(vexa_handle_new(reinterpret_cast<VexaObject*>(fb->name), nullptr), error);
    if (!*name) return false;
    *type = fb->type ? vexa_reflection_type_get_handle(fb->type, error) : nullptr;
    return *type != nullptr;
  }
  // The image is compared as well as the name, so that a class of the same name from another
  // assembly is not cast to the runtime's field layout.
  if (strcmp(klass->name, "RuntimeFieldInfo") == 0 && klass->image == vexa_defaults.corlib) {
    VexaClassField* f = reinterpret_cast<VexaReflectionField*>(field)->field;
    *type = vexa_field_get_type_checked(f, error);
    if (!*type) return false;
    *name = vexaeg_g_strdup(f->name);
    return true;
  }
  vexa_error_set_argument(error, "namedFields", "A named field must be a field of a type");
  return false;
}

// `kind` is 0x54 for properties and 0x53 for fields, and is repeated before every member. `values`
// must be as long as `members`, which encode_blob checks beforehand.
bool encode_named(Blob& blob, uint8_t kind, VexaArray* members, VexaArray* values, VexaError* error) {
  for (uint32_t i = 0; i < array_length(members); i++) {
    // Both are reset for each member, so the free below sees null, not the previous name, when a
    // lookup fails before setting one.
    char* name = nullptr;
    VexaType* type = nullptr;
    VexaObject* member = array_ref(members, i);
    // A null member skips the lookup, which would read its class. The error for it is set on the
    // line after.
    bool ok = member && (kind == 0x54 ? property_member(member, &name, &type, error)
                                      : field_member(member, &name, &type, error));
    if (!member) vexa_error_set_argument_null(error, kind == 0x54 ? "namedProperties" : "namedFields", "%s", "");
    if (ok) {
      blob.byte(kind);
      ok = encode_named_val(blob, type, name, array_ref(values, i), error);
    }
    vexaeg_g_free(name);
    if (!ok) return false;
  }
  return true;
}

// Lays out the blob as two fixed bytes, the constructor arguments, a two-byte count of named
// members, the properties and last the fields. A constructor without parameters or named members
// gives 01 00 00 00.
bool encode_blob(Blob& blob, VexaMethodSignature* sig, VexaArray* ctor_args, VexaArray* properties,
                 VexaArray* prop_values, VexaArray* fields, VexaArray* field_values, VexaError* error) {
  // All lengths are compared before anything is read, because the loops further down index the
  // value arrays by the length of the other side.
  if (array_length(ctor_args) != sig->param_count) {
    vexa_error_set_argument(error, "constructorArgs", "The constructor arguments do not match its parameters");
    return false;
  }
  if (array_length(properties) != array_length(prop_values) || array_length(fields) != array_length(field_values)) {
    vexa_error_set_argument(error, "namedProperties", "Each named member needs one value");
    return false;
  }
  uint32_t named = array_length(properties) + array_length(fields);
  // The count has to fit two bytes. It is stored low byte first, so 300 members, 0x012C, are
  // written as 2C 01.
  if (named > 0xFFFF) {
    vexa_error_set_argument(error, "namedProperties", "Too many named members");
    return false;
  }
  blob.byte(0x01);
  blob.byte(0x00);
  // Constructor arguments carry no tags, as a reader takes their types from the constructor's
  // signature. Only the named members state theirs.
  for (uint16_t i = 0; i < sig->param_count; i++)
    if (!encode_value(blob, sig->params[i], array_ref(ctor_args, i), nullptr, error)) return false;
  blob.byte((uint8_t)(named & 0xFF));
  blob.byte((uint8_t)(named >> 8));
  return encode_named(blob, 0x54, properties, prop_values, error) &&
         encode_named(blob, 0x53, fields, field_values, error);
}

// Copies the bytes into a new managed array, so the caller can release its buffer afterwards. A
// failed allocation gives a null handle with the error set.
VexaObjectHandle byte_array(const void* data, size_t len, VexaError* error) {
  VexaArray* array = vexa_array_new_checked(vexa_defaults.byte_class, len, error);
  if (!array) return vexa_new_null();
  memcpy(array->vector, data, len);
  return vexa_handle_new(&array->obj, nullptr);
}

}  // namespace

extern "C" {

VexaArray* vexa_reflection_get_custom_attrs_blob_checked(VexaObject* assembly, VexaObject* ctor, VexaArray* ctor_args,
                                                         VexaArray* properties, VexaArray* prop_values,
                                                         VexaArray* fields, VexaArray* field_values,
                                                         VexaError* error) {
  (void)assembly;
  error_init(error);
  VexaClass* cklass = ctor ? class_of(ctor) : nullptr;
  VexaMethodSignature* sig = nullptr;
  // Set only for a constructor builder, whose signature is allocated for this call and freed
  // below. The signature of a runtime constructor belongs to its method and must not be freed.
  VexaMethodSignature* heap_sig = nullptr;
  if (cklass && vexa_class_is_reflection_method_or_constructor(cklass) && strcmp(cklass->name, "RuntimeConstructorInfo") == 0) {
    sig = vexa_method_signature_checked(reinterpret_cast<VexaReflectionMethod*>(ctor)->method, error);
  } else if (cklass && vexa_is_sre_ctor_builder(cklass)) {
    sig = heap_sig = ctor_builder_to_signature_raw(nullptr, reinterpret_cast<VexaReflectionCtorBuilder*>(ctor), error);
  } else {
    vexa_error_set_argument(error, "con", "An attribute needs a constructor");
  }
  Blob blob;
  bool ok = sig && encode_blob(blob, sig, ctor_args, properties, prop_values, fields, field_values, error);
  // The signature is needed until encode_blob returns and is freed on success and failure alike.
  // Freeing null does nothing, which covers the runtime constructor.
  vexaeg_g_free(heap_sig);
  if (!ok) return nullptr;
  VexaObjectHandle result = byte_array(blob.bytes.data(), blob.bytes.size(), error);
  return reinterpret_cast<VexaArray*>(vexa_handle_get(result));
}

VexaObjectHandle ves_icall_CustomAttributeBuilder_GetBlob(VexaObjectHandle assembly, VexaObjectHandle ctor,
                                                          VexaObjectHandle ctor_args, VexaObjectHandle properties,
                                                          VexaObjectHandle prop_values, VexaObjectHandle fields,
                                                          VexaObjectHandle field_values, VexaError* error) {
  auto arr = [](VexaObjectHandle h) { return reinterpret_cast<VexaArray*>(vexa_handle_get(h)); };
  VexaArray* blob = vexa_reflection_get_custom_attrs_blob_checked(
      vexa_handle_get(assembly), vexa_handle_get(ctor), arr(ctor_args), arr(properties), arr(prop_values),
      arr(fields), arr(field_values), error);
  // A null result stays a null handle. Taking the address of `obj` through a null array pointer is
  // avoided.
  return vexa_handle_new(blob ? &blob->obj : nullptr, nullptr);
}

// Stores the constant in the image's blob heap and reports its element type in `*type`. Null
// becomes VEXA_TYPE_CLASS with four zero bytes. Unsupported values return 0 with the error set.
uint32_t vexa_dynimage_encode_constant(VexaDynamicImage* image, VexaObject* value, uint32_t* type, VexaError* error) {
  error_init(error);
  static const uint8_t zeros[4] = {};
  const uint8_t* data = zeros;
  uint32_t len = 4;
  *type = VEXA_TYPE_CLASS;
  if (value) {
    VexaClass* klass = class_of(value);
    // Right for every boxed value. The string case below replaces it, because its characters start
    // elsewhere.
    data = reinterpret_cast<const uint8_t*>(value) + VEXA_OBJECT_HEADER_SIZE;
    VexaType* t = &klass->byval_arg;
    *type = t->type;
    // Each turn either finishes or replaces the type with a simpler one. An enum over Int32 starts
    // as a value type, becomes I4 on the second turn and ends with a length of 4, while `data`
    // still points at the same box.
    for (;;) {
      if (size_t size = primitive_size((int)*type)) {
        len = (uint32_t)size;
        break;
      }
      if (*type == VEXA_TYPE_STRING) {
        auto* str = reinterpret_cast<VexaString*>(value);
        data = reinterpret_cast<const uint8_t*>(str->chars);
        // Two bytes for each UTF-16 unit and no terminator, so "abc" has a length of 6.
        len = (uint32_t)str->length * 2;
        break;
      }
      if (*type == VEXA_TYPE_VALUETYPE) {
        VexaClass* vklass = t->data.klass;
        if (is_enum_class(vklass)) {
          t = vexa_class_enum_basetype(vklass);
          *type = t->type;
          continue;
        }
        if (vklass->image == vexa_defaults.corlib && strcmp(vklass->name_space, "System") == 0 &&
            strcmp(vklass->name, "DateTime") == 0) {
          // A DateTime is stored as its eight raw bytes, and `*type` stays the value type code.
          len = 8;
          break;
        }
        vexa_error_set_not_supported(error, "A constant cannot be a value of type %s", vklass->name);
        return 0;
      }
      if (*type == VEXA_TYPE_GENERICINST) {
        // Goes on with the generic definition, whose own type code is then examined by the next
        // turn. `data` is left as it is.
        t = &t->data.generic_class->container_class->byval_arg;
        *type = t->type;
        continue;
      }
      vexa_error_set_not_built_unsupported(error, "Encoding a constant of type 0x%02x", *type);
      return 0;
    }
  }
  char prefix[8];
  char* end;
  // The length prefix is built apart from the data, and both are handed over together, so the
  // value need not be copied into a joined buffer.
  vexa_metadata_encode_value(len, prefix, &end);
  return vexa_dynamic_image_add_to_blob_cached(image, prefix, (uint32_t)(end - prefix), data, len);
}

// `buf` is the start, `p` the next byte to write and `end` the limit. The bytes used so far are
// always p - buf, and sigbuffer_free must release the storage.
void sigbuffer_init(SigBuffer* buf, uint32_t size) {
  buf->buf = static_cast<char*>(vexaeg_malloc(size));
  buf->p = buf->buf;
  buf->end = buf->buf + size;
}

void sigbuffer_free(SigBuffer* buf) {
  vexaeg_g_free(buf->buf);
  // With all three pointers cleared, a second free does nothing and no stale address is kept.
  buf->buf = buf->p = buf->end = nullptr;
}

static void sigbuffer_make_room(SigBuffer* buf, uint32_t size) {
  if ((uint32_t)(buf->end - buf->p) >= size) return;
  // Kept as an offset because the reallocation may move the storage, after which the old `p` would
  // be invalid.
  size_t used = (size_t)(buf->p - buf->buf);
  // The extra 32 bytes spare a reallocation on each small write. A full buffer of 32 bytes asked
  // for 6 more grows to 70.
  size_t new_size = (size_t)(buf->end - buf->buf) + size + 32;
  buf->buf = static_cast<char*>(vexaeg_realloc(buf->buf, new_size));
  buf->p = buf->buf + used;
  buf->end = buf->buf + new_size;
}

void sigbuffer_add_value(SigBuffer* buf, uint32_t value) {
  // Room is made before the write since the encoder does not know the limit. Six bytes exceed the
  // longest compressed value, which takes four.
  sigbuffer_make_room(buf, 6);
  vexa_metadata_encode_value(value, buf->p, &buf->p);
}

void sigbuffer_add_byte(SigBuffer* buf, uint8_t value) {
  sigbuffer_make_room(buf, 1);
  *buf->p++ = (char)value;
}

// Writes the instance marker, whether the definition is a class or value type, its token, the
// argument count and each argument. A list of Int32 thus ends with 1 and I4. Arguments may be
// generic instances themselves, handled through encode_type.
bool encode_generic_class(VexaDynamicImage* image, VexaGenericClass* gclass, SigBuffer* buf, VexaError* error) {
  vexa_assert(gclass);
  VexaClass* definition = gclass->container_class;
  sigbuffer_add_value(buf, VEXA_TYPE_GENERICINST);
  sigbuffer_add_value(buf, definition->byval_arg.type);
  sigbuffer_add_value(buf, vexa_dynimage_encode_typedef_or_ref_full(image, &definition->byval_arg, false));
  VexaGenericInst* inst = gclass->context.class_inst;
  sigbuffer_add_value(buf, inst->type_argc);
  for (uint32_t i = 0; i < inst->type_argc; i++)
    if (!encode_type(image, inst->type_argv[i], buf, error)) return false;
  return true;
}

bool encode_type(VexaDynamicImage* image, VexaType* type, SigBuffer* buf, VexaError* error) {
  // The by-reference marker is a prefix, so it must precede whatever the type itself writes.
  if (type->byref__) sigbuffer_add_value(buf, VEXA_TYPE_BYREF);
  switch (type->type) {
    case VEXA_TYPE_VOID:
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2:
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_R4:
    case VEXA_TYPE_R8:
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_TYPEDBYREF:
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
    case VEXA_TYPE_OBJECT: sigbuffer_add_value(buf, type->type); return true;
    case VEXA_TYPE_PTR:
      sigbuffer_add_value(buf, VEXA_TYPE_PTR);
      // Each pointer level adds one marker, so a pointer to a pointer to Int32 is PTR, PTR, I4.
      return encode_type(image, type->data.type, buf, error);
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_CLASS: {
      VexaClass* klass = type->data.klass;
      // A bare generic definition is written as an instance over its own parameters, so `List<>`
      // comes out as `List<T>`.
      if (klass->class_kind == VEXA_CLASS_GTD) {
        VexaGenericContainer* container = vexa_class_try_get_generic_container(klass);
        VexaGenericClass* open = vexa_metadata_lookup_generic_class(klass, container->context.class_inst, true);
        return encode_generic_class(image, open, buf, error);
      }
      sigbuffer_add_value(buf, klass->byval_arg.type);
      sigbuffer_add_value(buf, vexa_dynimage_encode_typedef_or_ref_full(image, &klass->byval_arg, true));
      return true;
    }
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      sigbuffer_add_value(buf, type->type);
      // Only the position is stored. The code before it tells whether the number counts the type's
      // parameters or the method's.
      sigbuffer_add_value(buf, type->data.generic_param->num);
      return true;
    case VEXA_TYPE_ARRAY:
      sigbuffer_add_value(buf, VEXA_TYPE_ARRAY);
      // The element type comes before the shape. A two-dimensional Int32 array is ARRAY, I4, 2, 0,
      // 0.
      if (!encode_type(image, &type->data.array->eklass->byval_arg, buf, error)) return false;
      sigbuffer_add_value(buf, type->data.array->rank);
      sigbuffer_add_value(buf, 0);  // no sizes
      sigbuffer_add_value(buf, 0);  // no lower bounds
      return true;
    case VEXA_TYPE_GENERICINST: return encode_generic_class(image, type->data.generic_class, buf, error);
    case VEXA_TYPE_SZARRAY:
      sigbuffer_add_value(buf, VEXA_TYPE_SZARRAY);
      return encode_type(image, &type->data.klass->byval_arg, buf, error);
    default:
      vexa_error_set_not_supported(error, "need to encode type %x", type->type);
      return false;
  }
}

// A null entry stands for void and is not an error. Otherwise the object is resolved to its
// runtime type, and a failed lookup stops before anything is written for it.
bool encode_reflection_types(VexaDynamicImage* image, VexaArray* types, uint32_t i, SigBuffer* buf, VexaError* error) {
  VexaObject* type_obj = array_ref(types, i);
  if (!type_obj) {
    sigbuffer_add_value(buf, VEXA_TYPE_VOID);
    return true;
  }
  VexaType* type = vexa_reflection_type_get_handle(type_obj, error);
  return type && encode_type(image, type, buf, error);
}

static VexaObjectHandle signature_bytes(VexaObjectHandle sig_obj, uint8_t kind, VexaError* error) {
  error_init(error);
  auto* helper = reinterpret_cast<VexaReflectionSigHelper*>(*sig_obj);
  VexaDynamicImage* image = helper->module ? helper->module->dynamic_image : nullptr;
  // A field signature is nothing without its type, and encoding a type needs an image to take
  // tokens from.
  if (kind == VEXA_CALL_FIELD && !image) {
    vexa_error_set_argument(error, "module", "A field signature needs the module it belongs to");
    return vexa_new_null();
  }
  uint32_t count = array_length(helper->arguments);
  SigBuffer buf;
  sigbuffer_init(&buf, 32);
  sigbuffer_add_value(&buf, kind);
  // Local signatures state how many types follow. A field signature goes straight from its kind to
  // the type.
  if (kind == VEXA_CALL_LOCAL_SIG) sigbuffer_add_value(&buf, count);
  bool ok = true;
  // Stops at the first type that fails, leaving its error in place. The partly filled buffer is
  // then dropped and the result is a null handle.
  for (uint32_t i = 0; ok && image && i < count; i++)
    ok = encode_reflection_types(image, helper->arguments, i, &buf, error);
  // The managed copy has to be made before the buffer is freed on the next line.
  VexaObjectHandle result = ok ? byte_array(buf.buf, (size_t)(buf.p - buf.buf), error) : vexa_new_null();
  sigbuffer_free(&buf);
  return result;
}

VexaObjectHandle ves_icall_SignatureHelper_get_signature_local(VexaObjectHandle sig, VexaError* error) {
  return signature_bytes(sig, VEXA_CALL_LOCAL_SIG, error);
}

VexaObjectHandle ves_icall_SignatureHelper_get_signature_field(VexaObjectHandle sig, VexaError* error) {
  return signature_bytes(sig, VEXA_CALL_FIELD, error);
}

}  // extern "C"
