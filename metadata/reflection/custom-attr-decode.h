// Custom-attribute blobs decoded against the attribute constructor's
// signature.
//
// A blob is the prolog 0x0001, one value per constructor parameter (encoded by
// the parameter's declared type), a 16-bit count and that many named field or
// property values. Blobs come from images and are untrusted: every read is
// checked against the blob's end and a bad one gives
// CustomAttributeFormatException. Two decoders share the walk: one makes
// managed objects (strings, RuntimeTypes, boxes, arrays) for
// CustomAttributeData, the other plain native records for the type system,
// the loader and marshalling, without touching the managed heap.
#pragma once

#include <stdint.h>

#include "metadata/objects/handles.h"
#include "metadata/types/class-record.h"
#include "utils/error.h"

extern "C" {

typedef struct VexaClassField VexaClassField;
typedef struct VexaProperty VexaProperty;

// The member a named argument sets and the type its value was decoded by.
typedef struct VexaCattrNamedArg {
  VexaType* type;
  VexaClassField* field;  // the field, or null
  VexaProperty* prop;     // the property, or null
} VexaCattrNamedArg;

// One natively decoded value. `type` is the declared element-type code. What
// `value` points to, by that code:
// - primitives, enumerations (code VALUETYPE), DateTime, I, U: a heap buffer
//   with the raw 1, 2, 4 or 8 bytes;
// - STRING: the string's position in the blob (its length prefix), undecoded;
// - CLASS: the VexaType (null for a null type);
// - SZARRAY: a VexaCustomAttrValueArray;
// - OBJECT: as `tag` says: a boxed primitive or enumeration is a nested
//   VexaCustomAttrValue, a string its blob position, an array its array
//   record, a type its VexaType. `tag` is the OBJECT value's tag byte (0 for
//   other codes); it is what freeing needs to know what `value` owns.
typedef struct VexaCustomAttrValue {
  void* value;
  uint8_t type;
  uint8_t tag;
} VexaCustomAttrValue;

// An array value: `len` element records. A null string or null array element
// is a record with a null value and the element's type code.
typedef struct VexaCustomAttrValueArray {
  int32_t len;
  VexaCustomAttrValue values[];
} VexaCustomAttrValueArray;

// A natively decoded blob. A null string or null array argument has a null
// pointer in `typed_args` / `named_args`.
typedef struct VexaDecodeCustomAttr {
  int32_t typed_args_num;
  int32_t named_args_num;
  VexaCustomAttrValue** typed_args;
  VexaCustomAttrValue** named_args;
  VexaCattrNamedArg* named_args_info;
} VexaDecodeCustomAttr;

// Value decoding at `p` (bound `boundp`, the address just past the blob) by
// the declared type `t`. Primitive kinds give a heap buffer with the raw
// value (vexaeg_g_free); strings, types, boxed values and arrays go to `out_obj`
// (may be null) and give null. `*end` gets the position after the value.
void* load_cattr_value(VexaImage* image, VexaType* t, VexaObject** out_obj, const char* p, const char* boundp,
                       const char** end, VexaError* error);
// The same, as one object: primitive, enumeration, DateTime, I and U values
// are boxed as the declared type's class.
VexaObject* load_cattr_value_boxed(VexaImage* image, VexaType* t, const char* p, const char* boundp, const char** end,
                                   VexaError* error);
// A type name at `p` resolved in the image's load context (the core library
// as fallback). With `has_null_marker`, a first byte 0xFF is a null type (no
// error). `*slen` gets the name's length.
VexaType* load_cattr_type(VexaImage* image, bool has_null_marker, const char* p, const char* boundp, const char** end,
                          VexaError* error, uint32_t* slen);
// An enumeration's type name at `p` (compressed length and name).
VexaClass* load_cattr_enum_type(VexaImage* image, const char* p, const char* boundp, const char** end,
                                VexaError* error);
// Resolves `name`; not found gives the type-load error of attribute decoding.
VexaType* cattr_type_from_name(char* name, VexaImage* image, bool is_enum, VexaError* error);
// Native value decoding; null for a null string or array, and on error.
VexaCustomAttrValue* load_cattr_value_noalloc(VexaImage* image, VexaType* t, const char* p, const char* boundp,
                                              const char** end, VexaError* error);

// Managed decoding of a whole blob: `typed_args` and `named_args` (handles
// the caller made) receive object arrays, `named_arg_info` a heap array of
// records (vexaeg_g_free). A blob shorter than 2 bytes or with another prolog gives
// nothing and no error.
void vexa_reflection_create_custom_attr_data_args(VexaImage* image, VexaMethod* method, const unsigned char* data,
                                                  uint32_t len, VexaObjectHandle typed_args,
                                                  VexaObjectHandle named_args, VexaCattrNamedArg** named_arg_info,
                                                  VexaError* error);
// Native decoding of a whole blob; null with the error on any failure.
VexaDecodeCustomAttr* vexa_reflection_create_custom_attr_data_args_noalloc(VexaImage* image, VexaMethod* method,
                                                                          const char* data, uint32_t datalen,
                                                                          VexaError* error);
void vexa_reflection_free_custom_attr_data_args_noalloc(VexaDecodeCustomAttr* decoded_args);

// Pieces shared with the constructing of attribute objects: the format
// error; the header of one named argument (kind byte, type bytes, member
// name copied into `*name`, to be freed), false when it leaves the blob; the
// type a named property's value is encoded by (its getter's return type,
// else its setter's last parameter).
void vexa_cattr_set_format_error(VexaError* error);
bool vexa_cattr_read_named_header(const char* p, const char* boundp, uint8_t* kind, char** name, const char** end);
VexaType* vexa_cattr_property_value_type(VexaProperty* prop, VexaError* error);

}  // extern "C"
