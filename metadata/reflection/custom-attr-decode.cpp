// Custom-attribute blob decoding (see custom-attr-decode.h).
//
// Every read goes through `inside` (n bytes at p before the end, computed
// without wrap-around) or the bounded compressed-integer reader. A declared
// type is first reduced to the code its value is encoded by: an enumeration
// to its underlying type, DateTime to 8 raw bytes. Array counts are checked
// against the bytes left before anything is allocated (each element takes at
// least its minimum encoded size), so a few bytes cannot ask for gigabytes;
// and values nested through OBJECT arrays stop at a fixed depth, so a blob
// cannot exhaust the native stack.
#include "metadata/reflection/custom-attr-decode.h"

#include <string.h>

#include "metadata/image/metadata-tables.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/element-types.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/reflection/type-name-lookup.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"

namespace {

// The outermost value is at depth 0, so values at depth 32 are still read and depth 33 is a format
// error.
constexpr int kMaxNesting = 32;
constexpr uint8_t kNamedField = 0x53, kNamedProperty = 0x54;
constexpr uint8_t kTagType = 0x50, kTagObject = 0x51, kTagEnum = 0x55;

// Compares the bytes left with `n` instead of forming `p + n`. With 3 bytes left, 4 fails and 3
// passes; `n` of 0 passes at the very end.
bool inside(const char* p, const char* end, size_t n) { return p && end && p <= end && (size_t)(end - p) >= n; }

bool fail_format(VexaError* error) {
  vexa_cattr_set_format_error(error);
  return false;
}

// Size of a raw value of encoding code `code`, 0 for codes that are not raw.
int raw_size(int code) {
  bool raw = (code >= VEXA_TYPE_BOOLEAN && code <= VEXA_TYPE_R8) || code == VEXA_TYPE_I || code == VEXA_TYPE_U;
  return raw ? vexa_element_type_info((uint32_t)code).size : 0;
}

bool is_datetime(VexaClass* klass) {
  return klass->image == vexa_defaults.corlib && !strcmp(m_class_get_name(klass), "DateTime") &&
         !strcmp(m_class_get_name_space(klass), "System");
}

// The code a value of declared type `t` is encoded by; 0 for a type that
// attribute blobs cannot hold.
int encoding_of(VexaType* t) {
  if (!t || t->byref__) return 0;
  switch (t->type) {
    case VEXA_TYPE_VALUETYPE: {
      VexaClass* klass = t->data.klass;
      if (m_class_is_enumtype(klass)) {
        // An enumeration over byte gives U1, so one byte is read; a base type that is not raw
        // makes the value undecodable.
        VexaType* base = vexa_class_enum_basetype_internal(klass);
        return base && raw_size(base->type) ? base->type : 0;
      }
      return is_datetime(klass) ? VEXA_TYPE_I8 : 0;
    }
    case VEXA_TYPE_GENERICINST: {
      // An enumeration nested in a generic class, such as `Outer<int>.Kind`, arrives as a generic
      // instance, so its definition is tested instead.
      VexaClass* gtd = vexa_class_get_generic_type_definition(vexa_class_from_vexa_type_internal(t));
      if (!gtd || !m_class_is_enumtype(gtd)) return 0;
      VexaType* base = vexa_class_enum_basetype_internal(gtd);
      return base && raw_size(base->type) ? base->type : 0;
    }
    // The decoders have a reader for each of these; CLASS is read as a type name whatever the
    // class is.
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_SZARRAY:
      return t->type;
    default:
      return raw_size(t->type) ? t->type : 0;
  }
}

// Fewest bytes one array element of encoding `code` takes.
size_t min_encoded_size(int code) {
  // A string or type name takes at least its length byte, an OBJECT its tag and one byte more, a
  // nested array its count. The 0 of an unsupported code makes `read_array_count` fail.
  switch (code) {
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
      return 1;
    case VEXA_TYPE_OBJECT:
      return 2;
    case VEXA_TYPE_SZARRAY:
      return 4;
    default:
      return (size_t)raw_size(code);
  }
}

// The element class of an OBJECT array's element-type byte that is neither an
// enumeration, a type nor an object: a primitive or the string class.
VexaClass* primitive_class(uint8_t code) {
  // Gives null for codes without a class here, among them I, U and SZARRAY, so an OBJECT value
  // cannot hold an array whose element byte is SZARRAY.
  switch (code) {
    case VEXA_TYPE_BOOLEAN: return vexa_defaults.boolean_class;
    case VEXA_TYPE_CHAR: return vexa_defaults.char_class;
    case VEXA_TYPE_I1: return vexa_defaults.sbyte_class;
    case VEXA_TYPE_U1: return vexa_defaults.byte_class;
    case VEXA_TYPE_I2: return vexa_defaults.int16_class;
    case VEXA_TYPE_U2: return vexa_defaults.uint16_class;
    case VEXA_TYPE_I4: return vexa_defaults.int32_class;
    case VEXA_TYPE_U4: return vexa_defaults.uint32_class;
    case VEXA_TYPE_I8: return vexa_defaults.int64_class;
    case VEXA_TYPE_U8: return vexa_defaults.uint64_class;
    case VEXA_TYPE_R4: return vexa_defaults.single_class;
    case VEXA_TYPE_R8: return vexa_defaults.double_class;
    case VEXA_TYPE_STRING: return vexa_defaults.string_class;
    default: return nullptr;
  }
}

bool read_counted(const char* p, const char* boundp, const char** text, uint32_t* len, const char** end);

// A type name (compressed length and text) at `p`, resolved.
VexaType* read_type_name(VexaImage* image, const char* p, const char* boundp, const char** end, bool is_enum,
                         uint32_t* slen, VexaError* error) {
  const char* text;
  if (!read_counted(p, boundp, &text, slen, end)) {
    fail_format(error);
    return nullptr;
  }
  // The name in the blob has no terminator, so the lookup gets a terminated copy, which is freed
  // whether or not the type is found.
  char* name = vexaeg_g_strndup(text, *slen);
  VexaType* t = cattr_type_from_name(name, image, is_enum, error);
  vexaeg_g_free(name);
  return t;
}

// The element class of an OBJECT value's array: its element-type byte (and
// an enumeration's name after 0x55) at `p`.
VexaClass* object_array_element_class(VexaImage* image, const char* p, const char* boundp, const char** end,
                                      VexaError* error) {
  if (!inside(p, boundp, 1)) {
    fail_format(error);
    return nullptr;
  }
  uint8_t elem = (uint8_t)*p++;
  *end = p;
  VexaClass* eclass;
  // Returns at once because this call sets its own error; passing on to the test below would
  // replace a load error with the format error.
  if (elem == kTagEnum) return load_cattr_enum_type(image, p, boundp, end, error);
  if (elem == kTagType)
    eclass = vexa_defaults.systemtype_class;
  else if (elem == kTagObject)
    eclass = vexa_defaults.object_class;
  else
    eclass = primitive_class(elem);
  if (!eclass) fail_format(error);
  return eclass;
}

// A compressed length and that many bytes at `p`.
bool read_counted(const char* p, const char* boundp, const char** text, uint32_t* len, const char** end) {
  const char* q;
  // `text` and `end` are written on success alone. The bytes 03 61 62 63 give length 3 and the
  // text `abc`; with the last byte gone the call fails.
  if (!vexa_metadata_decode_value_bounded(p, boundp, len, &q) || !inside(q, boundp, *len)) return false;
  *text = q;
  *end = q + *len;
  return true;
}

// A SerString: `*is_null` for the one-byte 0xFF form.
bool read_ser_string(const char* p, const char* boundp, bool* is_null, const char** text, uint32_t* len,
                     const char** end) {
  if (!inside(p, boundp, 1)) return false;
  *is_null = (uint8_t)*p == 0xFF;
  // 0xFF cannot begin a compressed length, so it is free to mean null. An empty string is the byte
  // 00: length 0 with a non-null `text`.
  if (*is_null) {
    *text = nullptr;
    *len = 0;
    *end = p + 1;
    return true;
  }
  return read_counted(p, boundp, text, len, end);
}

// Steps over a SerString; false with the format error when it leaves the blob.
bool skip_ser_string(const char* p, const char* boundp, bool* is_null, const char** end, VexaError* error) {
  // Native values point into the blob, so the text is checked and passed over but not copied.
  const char* text;
  uint32_t len;
  return read_ser_string(p, boundp, is_null, &text, &len, end) || fail_format(error);
}

void* read_raw(int code, const char* p, const char* boundp, const char** end, VexaError* error) {
  int size = raw_size(code);
  if (!inside(p, boundp, (size_t)size)) {
    fail_format(error);
    return nullptr;
  }
  // Copying avoids an unaligned read, as a value can start at an odd address in the blob. The
  // buffer belongs to the caller, and null from here means failure.
  void* buf = vexaeg_malloc((size_t)size);
  memcpy(buf, p, (size_t)size);
  *end = p + size;
  return buf;
}

// Reads the 32-bit count of an array with elements of `elem_code`: false on
// a bound or size failure; `*is_null` for 0xFFFFFFFF.
bool read_array_count(int elem_code, const char* p, const char* boundp, uint32_t* count, bool* is_null,
                      const char** end, VexaError* error) {
  if (!inside(p, boundp, 4)) return fail_format(error);
  memcpy(count, p, 4);
  p += 4;
  *end = p;
  *is_null = *count == 0xFFFFFFFFu;
  // Null is accepted before the element type is looked at, so a null array passes even when its
  // elements could not be decoded.
  if (*is_null) return true;
  size_t min_size = min_encoded_size(elem_code);
  // Must come before the division, which would otherwise be by zero.
  if (min_size == 0) return fail_format(error);
  // Dividing cannot overflow as a product could. With 10 bytes left and 4-byte elements, 10 / 4
  // allows 2, so a count of 3 fails; 0 passes.
  if ((size_t)*count > (size_t)(boundp - p) / min_size) return fail_format(error);
  return true;
}

// ---- Native decoding -------------------------------------------------------

VexaCustomAttrValue* new_value(void* value, uint8_t type, uint8_t tag) {
  // `type` and `tag` tell `free_value_contents` what `value` points to, so they must agree with
  // it. `tag` matters for OBJECT values and is 0 elsewhere.
  auto* v = vexaeg_new0(VexaCustomAttrValue, 1);
  v->value = value;
  v->type = type;
  v->tag = tag;
  return v;
}

void free_value_contents(VexaCustomAttrValue* v);

void free_array(VexaCustomAttrValueArray* arr) {
  if (!arr) return;
  // Walks `len` cells, not the allocated count, so a partly decoded array can be freed.
  for (int32_t i = 0; i < arr->len; i++) free_value_contents(&arr->values[i]);
  vexaeg_g_free(arr);
}

void free_value_contents(VexaCustomAttrValue* v) {
  switch (v->type) {
    // These point into the blob or to a runtime type, and neither belongs to the value.
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
      return;
    case VEXA_TYPE_SZARRAY:
      free_array(static_cast<VexaCustomAttrValueArray*>(v->value));
      return;
    case VEXA_TYPE_OBJECT:
      switch (v->tag) {
        case VEXA_TYPE_STRING:
        case kTagType:
          return;
        case VEXA_TYPE_SZARRAY:
          free_array(static_cast<VexaCustomAttrValueArray*>(v->value));
          return;
        // The other tags, primitives and enumerations, hold a nested value on the heap: first its
        // contents go, then the cell itself.
        default:
          if (v->value) free_value_contents(static_cast<VexaCustomAttrValue*>(v->value));
          vexaeg_g_free(v->value);
          return;
      }
    default:
      // What remains is a raw value with a buffer from `read_raw`; enumerations come here too,
      // under VALUETYPE or GENERICINST.
      vexaeg_g_free(v->value);
  }
}

void free_value(VexaCustomAttrValue* v) {
  if (!v) return;
  // Contents and cell are freed separately because array elements lie inside their array and have
  // no cell of their own to free.
  free_value_contents(v);
  vexaeg_g_free(v);
}

VexaCustomAttrValue* decode_native(VexaImage* image, VexaType* t, const char* p, const char* boundp,
                                   const char** end, VexaError* error, int depth);

// Elements of class `eclass` after the count; `*ok` false on error.
VexaCustomAttrValueArray* decode_native_array(VexaImage* image, VexaClass* eclass, const char* p, const char* boundp,
                                              const char** end, VexaError* error, int depth, bool* ok) {
  *ok = false;
  VexaType* etype = m_class_get_byval_arg(eclass);
  int code = encoding_of(etype);
  if (code == VEXA_TYPE_I || code == VEXA_TYPE_U) code = 0;
  uint32_t count;
  bool is_null;
  if (!read_array_count(code, p, boundp, &count, &is_null, &p, error)) return nullptr;
  *end = p;
  // A null array and a failure both return null, and `ok` is what tells them apart.
  if (is_null) {
    *ok = true;
    return nullptr;
  }
  // The count was checked against the bytes left, which bounds this allocation; zeroing starts
  // `len` at 0.
  auto* arr = static_cast<VexaCustomAttrValueArray*>(
      vexaeg_malloc0(sizeof(VexaCustomAttrValueArray) + (size_t)count * sizeof(VexaCustomAttrValue)));
  for (uint32_t i = 0; i < count; i++) {
    VexaCustomAttrValue* v = decode_native(image, etype, p, boundp, &p, error, depth + 1);
    if (!is_ok(error)) {
      free_array(arr);
      return nullptr;
    }
    // `len` grows with the decoded elements, so that `free_array` after a later failure visits the
    // finished ones alone.
    arr->len = (int32_t)(i + 1);
    if (v) {
      // The element moves into the array by a shallow copy; just the emptied cell is freed, since
      // its contents now belong to `arr`.
      arr->values[i] = *v;
      vexaeg_g_free(v);
    } else {
      // A null string or nested array leaves a zeroed cell, so the element's type is set by hand.
      arr->values[i].type = etype->type;
    }
  }
  *end = p;
  *ok = true;
  return arr;
}

VexaCustomAttrValue* decode_native_object(VexaImage* image, const char* p, const char* boundp, const char** end,
                                          VexaError* error, int depth) {
  if (!inside(p, boundp, 1)) {
    fail_format(error);
    return nullptr;
  }
  uint8_t tag = (uint8_t)*p++;
  // An int in an OBJECT becomes two cells: the outer one has type OBJECT and the tag I4, the inner
  // one has type I4 and owns the 4-byte buffer.
  if (raw_size(tag) && tag != VEXA_TYPE_I && tag != VEXA_TYPE_U) {
    VexaCustomAttrValue* inner = decode_native(image, m_class_get_byval_arg(primitive_class(tag)), p, boundp, end,
                                               error, depth + 1);
    return inner ? new_value(inner, VEXA_TYPE_OBJECT, tag) : nullptr;
  }
  switch (tag) {
    case VEXA_TYPE_STRING: {
      bool is_null;
      if (!skip_ser_string(p, boundp, &is_null, end, error)) return nullptr;
      // The pointer is to the length prefix, not to the text, so readers must decode the length
      // again. A null string still gets a cell, unlike a plain string parameter.
      return new_value(is_null ? nullptr : const_cast<char*>(p), VEXA_TYPE_OBJECT, tag);
    }
    case VEXA_TYPE_SZARRAY: {
      VexaClass* eclass = object_array_element_class(image, p, boundp, &p, error);
      if (!eclass) return nullptr;
      bool ok;
      VexaCustomAttrValueArray* arr = decode_native_array(image, eclass, p, boundp, end, error, depth, &ok);
      return ok ? new_value(arr, VEXA_TYPE_OBJECT, tag) : nullptr;
    }
    case kTagType: {
      uint32_t slen;
      // With no null marker allowed here, 0xFF is not a null type but a bad name length, and null
      // means an error.
      VexaType* type = load_cattr_type(image, false, p, boundp, end, error, &slen);
      return type ? new_value(type, VEXA_TYPE_OBJECT, tag) : nullptr;
    }
    case kTagEnum: {
      // The enumeration's name comes first and moves `p` to the value, which is then read with the
      // size of the underlying type.
      VexaClass* eclass = load_cattr_enum_type(image, p, boundp, &p, error);
      if (!eclass) return nullptr;
      VexaCustomAttrValue* inner = decode_native(image, m_class_get_byval_arg(eclass), p, boundp, end, error, depth + 1);
      return inner ? new_value(inner, VEXA_TYPE_OBJECT, tag) : nullptr;
    }
    default:
      fail_format(error);
      return nullptr;
  }
}

VexaCustomAttrValue* decode_native(VexaImage* image, VexaType* t, const char* p, const char* boundp,
                                   const char** end, VexaError* error, int depth) {
  // The error is cleared because null alone is ambiguous: a null string or array also returns
  // null, and callers go by `error`.
  error_init(error);
  if (!boundp || depth > kMaxNesting) {
    fail_format(error);
    return nullptr;
  }
  int code = encoding_of(t);
  if (raw_size(code)) {
    void* buf = read_raw(code, p, boundp, end, error);
    // The declared type is recorded, not the code: an enumeration over short owns 2 bytes and has
    // type VALUETYPE.
    return buf ? new_value(buf, (uint8_t)t->type, 0) : nullptr;
  }
  switch (code) {
    case VEXA_TYPE_STRING: {
      bool is_null;
      if (!skip_ser_string(p, boundp, &is_null, end, error)) return nullptr;
      return is_null ? nullptr : new_value(const_cast<char*>(p), VEXA_TYPE_STRING, 0);
    }
    case VEXA_TYPE_CLASS: {
      uint32_t slen;
      VexaType* type = load_cattr_type(image, true, p, boundp, end, error, &slen);
      // The null marker gives a null type without an error, and that becomes a cell with a null
      // value.
      return is_ok(error) ? new_value(type, VEXA_TYPE_CLASS, 0) : nullptr;
    }
    case VEXA_TYPE_OBJECT:
      return decode_native_object(image, p, boundp, end, error, depth);
    case VEXA_TYPE_SZARRAY: {
      bool ok;
      VexaCustomAttrValueArray* arr = decode_native_array(image, t->data.klass, p, boundp, end, error, depth, &ok);
      return arr ? new_value(arr, VEXA_TYPE_SZARRAY, 0) : nullptr;
    }
    default:
      fail_format(error);
      return nullptr;
  }
}

// ---- Managed decoding ------------------------------------------------------

VexaObject* decode_managed(VexaImage* image, VexaType* t, void** raw, const char* p, const char* boundp,
                           const char** end, VexaError* error, int depth);

VexaObject* type_object(VexaType* type, VexaError* error) {
  // Lets a null type from the 0xFF marker become a null reference without an error.
  return type ? vexa_type_get_object_checked(type, error) : nullptr;
}

VexaObject* managed_string(const char* p, const char* boundp, const char** end, VexaError* error) {
  bool is_null;
  const char* text;
  uint32_t len;
  if (!read_ser_string(p, boundp, &is_null, &text, &len, end)) {
    fail_format(error);
    return nullptr;
  }
  if (is_null) return nullptr;
  if (len == 0) return reinterpret_cast<VexaObject*>(vexa_string_empty_internal(vexa_get_root_domain()));
  return reinterpret_cast<VexaObject*>(vexa_string_new_wtf8_len_checked(text, len, error));
}

VexaObject* managed_array(VexaImage* image, VexaClass* eclass, const char* p, const char* boundp, const char** end,
                          VexaError* error, int depth) {
  VexaType* etype = m_class_get_byval_arg(eclass);
  int code = encoding_of(etype);
  if (code == VEXA_TYPE_I || code == VEXA_TYPE_U) code = 0;
  uint32_t count;
  bool is_null;
  if (!read_array_count(code, p, boundp, &count, &is_null, &p, error)) return nullptr;
  *end = p;
  if (is_null) return nullptr;
  VexaArray* made = vexa_array_new_checked(eclass, count, error);
  if (!made) return nullptr;
  int size = raw_size(code);
  if (size) {
    // Raw elements have the same width in the blob and in the array, enumerations included, so one
    // copy moves them: 3 shorts are 6 bytes. An empty array has no element 0 to take the address
    // of.
    if (count) memcpy(vexa_array_addr_with_size(made, size, 0), p, (size_t)count * (size_t)size);
    *end = p + (size_t)count * (size_t)size;
    return reinterpret_cast<VexaObject*>(made);
  }
  // Elements that are objects: the array stays in a handle while they are made.
  VexaHandleFrame frame;
  VexaObjectHandle arr = vexa_handle_new(reinterpret_cast<VexaObject*>(made), nullptr);
  for (uint32_t i = 0; i < count && is_ok(error); i++) {
    void* raw = nullptr;
    VexaObject* item = decode_managed(image, etype, &raw, p, boundp, &p, error, depth + 1);
    vexaeg_g_free(raw);
    if (!is_ok(error)) break;
    // Making the item allocates and can run the collector, so the array's address is taken from
    // the handle again before the store.
    VexaArray* a = reinterpret_cast<VexaArray*>(*arr);
    vexa_gc_wbarrier_set_arrayref(a, vexa_array_addr_with_size(a, sizeof(void*), i), item);
  }
  *end = p;
  return is_ok(error) ? *arr : nullptr;
}

VexaObject* box_raw(VexaClass* klass, void* buf, VexaError* error) {
  VexaObject* obj = vexa_value_box_checked(klass, buf, error);
  // The buffer is consumed whether or not boxing worked, so callers must not free it.
  vexaeg_g_free(buf);
  return obj;
}

VexaObject* managed_object(VexaImage* image, const char* p, const char* boundp, const char** end, VexaError* error,
                           int depth) {
  if (!inside(p, boundp, 1)) {
    fail_format(error);
    return nullptr;
  }
  uint8_t tag = (uint8_t)*p++;
  // The tag alone gives the type: 08 05 00 00 00 is the tag I4 and the value 5, and comes back as
  // a boxed Int32.
  if (raw_size(tag) && tag != VEXA_TYPE_I && tag != VEXA_TYPE_U) {
    void* buf = read_raw(tag, p, boundp, end, error);
    return buf ? box_raw(primitive_class(tag), buf, error) : nullptr;
  }
  switch (tag) {
    case VEXA_TYPE_STRING:
      return managed_string(p, boundp, end, error);
    case VEXA_TYPE_SZARRAY: {
      VexaClass* eclass = object_array_element_class(image, p, boundp, &p, error);
      if (!eclass) return nullptr;
      return managed_array(image, eclass, p, boundp, end, error, depth);
    }
    case kTagType: {
      uint32_t slen;
      VexaType* type = load_cattr_type(image, false, p, boundp, end, error, &slen);
      return type ? type_object(type, error) : nullptr;
    }
    case kTagEnum: {
      VexaClass* eclass = load_cattr_enum_type(image, p, boundp, &p, error);
      if (!eclass) return nullptr;
      // The size comes from the underlying type but the box is made of the enumeration's own
      // class, so managed code gets the enumeration, not its number.
      int code = encoding_of(m_class_get_byval_arg(eclass));
      if (!raw_size(code)) {
        fail_format(error);
        return nullptr;
      }
      void* buf = read_raw(code, p, boundp, end, error);
      return buf ? box_raw(eclass, buf, error) : nullptr;
    }
    default:
      fail_format(error);
      return nullptr;
  }
}

// Raw kinds go to `*raw` (a heap buffer), object kinds are returned.
VexaObject* decode_managed(VexaImage* image, VexaType* t, void** raw, const char* p, const char* boundp,
                           const char** end, VexaError* error, int depth) {
  *raw = nullptr;
  if (!boundp || depth > kMaxNesting) {
    fail_format(error);
    return nullptr;
  }
  int code = encoding_of(t);
  // Raw kinds return null with the value in `raw`, so callers look at `raw` before they take the
  // null as a result.
  if (raw_size(code)) {
    *raw = read_raw(code, p, boundp, end, error);
    return nullptr;
  }
  switch (code) {
    case VEXA_TYPE_STRING:
      return managed_string(p, boundp, end, error);
    case VEXA_TYPE_CLASS: {
      uint32_t slen;
      VexaType* type = load_cattr_type(image, true, p, boundp, end, error, &slen);
      return is_ok(error) ? type_object(type, error) : nullptr;
    }
    case VEXA_TYPE_OBJECT:
      return managed_object(image, p, boundp, end, error, depth);
    case VEXA_TYPE_SZARRAY:
      return managed_array(image, t->data.klass, p, boundp, end, error, depth);
    default:
      fail_format(error);
      return nullptr;
  }
}

// ---- Named arguments -------------------------------------------------------

// The member a named argument sets and the type of its value; false when the
// attribute class lacks it (or the property has no setter).
bool resolve_named_member(VexaClass* klass, uint8_t kind, const char* name, VexaCattrNamedArg* info, VexaError* error) {
  // A false result with `error` still clear means the member is missing or cannot be set; a type
  // that failed to load leaves its own error. Kinds other than field are treated as property, so
  // callers check the kind first.
  if (kind == kNamedField) {
    VexaClassField* field = vexa_class_get_field_from_name(klass, name);
    if (!field) return false;
    info->field = field;
    info->type = vexa_field_get_type_checked(field, error);
    return info->type != nullptr;
  }
  VexaProperty* prop = vexa_class_get_property_from_name_internal(klass, name);
  if (!prop || !prop->set) return false;
  info->type = vexa_cattr_property_value_type(prop, error);
  info->prop = prop;
  return info->type != nullptr;
}

// The fixed part of a blob: prolog checked, the constructor's signature, and
// the position after the prolog.
VexaMethodSignature* blob_start(VexaMethod* method, const char* data, uint32_t len, VexaError* error) {
  // The prolog is the bytes 01 00. A bad one returns null without an error, which the managed
  // caller passes on as empty outputs and the native caller turns into a format error.
  if (len < 2 || (uint8_t)data[0] != 1 || data[1] != 0) return nullptr;
  return vexa_method_signature_checked(method, error);
}

}  // namespace

extern "C" {

void vexa_cattr_set_format_error(VexaError* error) {
  vexa_error_set_generic_error(error, "System.Reflection", "CustomAttributeFormatException",
                               "Binary format of the specified custom attribute was invalid.");
}

// After SZARRAY an element byte follows, after an enumeration tag the
// enumeration's name; both are read and not used.
bool vexa_cattr_read_named_header(const char* p, const char* boundp, uint8_t* kind, char** name, const char** end) {
  if (!inside(p, boundp, 2)) return false;
  *kind = (uint8_t)p[0];
  uint8_t type = (uint8_t)p[1];
  p += 2;
  // The type is skipped because the member itself supplies it later. 54 0E 04 followed by `Name`
  // reads as a property, a string and the name `Name`.
  if (type == VEXA_TYPE_SZARRAY) {
    if (!inside(p, boundp, 1)) return false;
    type = (uint8_t)*p++;
  }
  const char* text;
  uint32_t len;
  if (type == kTagEnum && !read_counted(p, boundp, &text, &len, &p)) return false;
  // Overwrites the enumeration's name, if one was read, with the member's name. `name` is
  // allocated after the last check, so a failure leaves nothing to free.
  if (!read_counted(p, boundp, &text, &len, &p)) return false;
  *name = vexaeg_g_strndup(text, len);
  *end = p;
  return true;
}

VexaType* vexa_cattr_property_value_type(VexaProperty* prop, VexaError* error) {
  VexaMethodSignature* sig = vexa_method_signature_checked(prop->get ? prop->get : prop->set, error);
  if (!sig) return nullptr;
  if (prop->get) return sig->ret;
  // The value is the last parameter of a setter, after the index parameters of an indexer.
  return sig->param_count ? sig->params[sig->param_count - 1] : nullptr;
}

VexaType* cattr_type_from_name(char* name, VexaImage* image, bool is_enum, VexaError* error) {
  VexaError inner;
  error_init(&inner);
  VexaAssemblyLoadContext* alc = image && image->alc ? image->alc : vexa_alc_get_default();
  VexaType* t = vexa_reflection_type_from_name_checked(name, alc, image, &inner);
  if (t) return t;
  // A lookup that returns null without an error leaves an empty reason. `why` may point into
  // `inner`, so `inner` is cleaned up after the message is built.
  const char* why = is_ok(&inner) ? "" : vexa_error_get_plain_message(&inner);
  vexa_error_set_type_load_name(error, vexaeg_g_strdup(name), vexaeg_g_strdup(""),
                                "Could not load %s %s while decoding custom attribute: %s",
                                is_enum ? "enum type" : "type", name, why ? why : "");
  vexa_error_cleanup(&inner);
  return nullptr;
}

VexaType* load_cattr_type(VexaImage* image, bool has_null_marker, const char* p, const char* boundp,
                          const char** end, VexaError* error, uint32_t* slen) {
  error_init(error);
  *slen = 0;
  if (!inside(p, boundp, 1)) {
    fail_format(error);
    return nullptr;
  }
  // The marker counts where the declared type is a class; it returns null with the error clear and
  // `slen` at 0.
  if (has_null_marker && (uint8_t)*p == 0xFF) {
    *end = p + 1;
    return nullptr;
  }
  return read_type_name(image, p, boundp, end, false, slen, error);
}

VexaClass* load_cattr_enum_type(VexaImage* image, const char* p, const char* boundp, const char** end,
                                VexaError* error) {
  error_init(error);
  uint32_t slen;
  VexaType* t = read_type_name(image, p, boundp, end, true, &slen, error);
  if (!t) return nullptr;
  // A value "boxed as the enumeration" needs one.
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  if (!m_class_is_enumtype(klass)) {
    fail_format(error);
    return nullptr;
  }
  return klass;
}

void* load_cattr_value(VexaImage* image, VexaType* t, VexaObject** out_obj, const char* p, const char* boundp,
                       const char** end, VexaError* error) {
  error_init(error);
  if (out_obj) *out_obj = nullptr;
  void* raw = nullptr;
  // At most one of `raw` and `obj` is set, and both are null for a null reference. The caller owns
  // the returned buffer.
  VexaObject* obj = decode_managed(image, t, &raw, p, boundp, end, error, 0);
  if (!is_ok(error)) {
    vexaeg_g_free(raw);
    return nullptr;
  }
  if (out_obj) *out_obj = obj;
  return raw;
}

VexaObject* load_cattr_value_boxed(VexaImage* image, VexaType* t, const char* p, const char* boundp, const char** end,
                                   VexaError* error) {
  VexaObject* obj = nullptr;
  void* raw = load_cattr_value(image, t, &obj, p, boundp, end, error);
  if (!raw) return obj;
  // Boxing with the declared class keeps an enumeration or DateTime parameter in its own type.
  return box_raw(vexa_class_from_vexa_type_internal(t), raw, error);
}

VexaCustomAttrValue* load_cattr_value_noalloc(VexaImage* image, VexaType* t, const char* p, const char* boundp,
                                              const char** end, VexaError* error) {
  VexaCustomAttrValue* v = decode_native(image, t, p, boundp, end, error, 0);
  if (!is_ok(error)) {
    free_value(v);
    return nullptr;
  }
  return v;
}

void vexa_reflection_create_custom_attr_data_args(VexaImage* image, VexaMethod* method, const unsigned char* data,
                                                  uint32_t len, VexaObjectHandle typed_args,
                                                  VexaObjectHandle named_args, VexaCattrNamedArg** named_arg_info,
                                                  VexaError* error) {
  // The outputs are cleared before the first exit, so the caller can read them after a failure.
  error_init(error);
  *typed_args = nullptr;
  *named_args = nullptr;
  *named_arg_info = nullptr;
  VexaClass* attrklass = method->klass;
  if (!vexa_class_init_checked(attrklass, error)) return;
  const char* p = reinterpret_cast<const char*>(data);
  const char* boundp = p + len;
  VexaMethodSignature* sig = blob_start(method, p, len, error);
  if (!sig) return;
  p += 2;
  VexaArray* typed = vexa_array_new_checked(vexa_defaults.object_class, sig->param_count, error);
  if (!typed) return;
  *typed_args = reinterpret_cast<VexaObject*>(typed);
  for (uint16_t i = 0; i < sig->param_count; i++) {
    // `p` goes in as the start and comes back as the position after the value, so the arguments
    // must be read in signature order.
    VexaObject* obj = load_cattr_value_boxed(image, sig->params[i], p, boundp, &p, error);
    if (!is_ok(error)) return;
    VexaArray* a = reinterpret_cast<VexaArray*>(*typed_args);
    vexa_gc_wbarrier_set_arrayref(a, vexa_array_addr_with_size(a, sizeof(void*), i), obj);
  }
  if (!inside(p, boundp, 2)) {
    fail_format(error);
    return;
  }
  // Put together byte by byte, low byte first: 02 01 is 258.
  uint16_t num_named = (uint16_t)((uint8_t)p[0] | ((uint8_t)p[1] << 8));
  p += 2;
  VexaArray* named = vexa_array_new_checked(vexa_defaults.object_class, num_named, error);
  if (!named) return;
  *named_args = reinterpret_cast<VexaObject*>(named);
  VexaCattrNamedArg* info = vexaeg_new0(VexaCattrNamedArg, num_named ? num_named : 1);
  bool format_error = false;
  for (uint16_t j = 0; j < num_named && is_ok(error); j++) {
    uint8_t kind;
    char* name;
    if (!vexa_cattr_read_named_header(p, boundp, &kind, &name, &p)) {
      format_error = true;
      break;
    }
    if (kind != kNamedField && kind != kNamedProperty) {
      vexaeg_g_free(name);
      continue;
    }
    bool found = resolve_named_member(attrklass, kind, name, &info[j], error);
    vexaeg_g_free(name);
    if (!found) {
      // A missing member is a format error; a type that failed to load keeps its own error.
      format_error = is_ok(error);
      break;
    }
    VexaObject* obj = load_cattr_value_boxed(image, info[j].type, p, boundp, &p, error);
    if (!is_ok(error)) break;
    VexaArray* a = reinterpret_cast<VexaArray*>(*named_args);
    vexa_gc_wbarrier_set_arrayref(a, vexa_array_addr_with_size(a, sizeof(void*), j), obj);
  }
  if (format_error) fail_format(error);
  if (!is_ok(error)) {
    // On success the array passes to the caller, who must free it; on failure it is freed here.
    vexaeg_g_free(info);
    return;
  }
  *named_arg_info = info;
}

VexaDecodeCustomAttr* vexa_reflection_create_custom_attr_data_args_noalloc(VexaImage* image, VexaMethod* method,
                                                                          const char* data, uint32_t datalen,
                                                                          VexaError* error) {
  error_init(error);
  const char* p = data;
  const char* boundp = data + datalen;
  VexaMethodSignature* sig = blob_start(method, p, datalen, error);
  if (!sig) {
    if (is_ok(error)) fail_format(error);
    return nullptr;
  }
  p += 2;
  // The result holds pointers into `data` for its strings, so the blob must outlive it.
  auto* decoded = vexaeg_new0(VexaDecodeCustomAttr, 1);
  decoded->typed_args_num = sig->param_count;
  // The count is set before the values are read; cells not reached stay null, and `free_value`
  // ignores them.
  decoded->typed_args = vexaeg_new0(VexaCustomAttrValue*, sig->param_count ? sig->param_count : 1);
  for (uint16_t i = 0; i < sig->param_count; i++) {
    decoded->typed_args[i] = load_cattr_value_noalloc(image, sig->params[i], p, boundp, &p, error);
    // Leaves by break, not return, so that the common exit below frees what was decoded so far.
    if (!is_ok(error)) break;
  }
  uint16_t num_named = 0;
  if (is_ok(error)) {
    if (inside(p, boundp, 2)) {
      num_named = (uint16_t)((uint8_t)p[0] | ((uint8_t)p[1] << 8));
      p += 2;
    } else {
      fail_format(error);
    }
  }
  if (is_ok(error)) {
    // The count is set together with its arrays, so after an earlier failure it is still 0 and the
    // free function has no named cells to walk.
    decoded->named_args_num = num_named;
    decoded->named_args = vexaeg_new0(VexaCustomAttrValue*, num_named ? num_named : 1);
    decoded->named_args_info = vexaeg_new0(VexaCattrNamedArg, num_named ? num_named : 1);
  }
  for (uint16_t j = 0; j < num_named && is_ok(error); j++) {
    uint8_t kind;
    char* name;
    if (!vexa_cattr_read_named_header(p, boundp, &kind, &name, &p)) {
      fail_format(error);
      break;
    }
    if (kind != kNamedField && kind != kNamedProperty) {
      vexaeg_g_free(name);
      continue;
    }
    bool found = resolve_named_member(method->klass, kind, name, &decoded->named_args_info[j], error);
    vexaeg_g_free(name);
    if (!found) {
      if (is_ok(error)) fail_format(error);
      break;
    }
    decoded->named_args[j] =
        load_cattr_value_noalloc(image, decoded->named_args_info[j].type, p, boundp, &p, error);
  }
  if (!is_ok(error)) {
    vexa_reflection_free_custom_attr_data_args_noalloc(decoded);
    return nullptr;
  }
  return decoded;
}

void vexa_reflection_free_custom_attr_data_args_noalloc(VexaDecodeCustomAttr* decoded_args) {
  if (!decoded_args) return;
  for (int32_t i = 0; i < decoded_args->typed_args_num; i++)
    if (decoded_args->typed_args) free_value(decoded_args->typed_args[i]);
  for (int32_t i = 0; i < decoded_args->named_args_num; i++)
    if (decoded_args->named_args) free_value(decoded_args->named_args[i]);
  vexaeg_g_free(decoded_args->typed_args);
  vexaeg_g_free(decoded_args->named_args);
  // The info cells hold pointers to runtime records that are not owned here, so freeing the block
  // is enough.
  vexaeg_g_free(decoded_args->named_args_info);
  vexaeg_g_free(decoded_args);
}

}  // extern "C"
