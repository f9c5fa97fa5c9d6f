// FieldMarshal blobs and the choice of native type for marshalling.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// These values are read straight from the first byte of a blob and are also what
// vexa_type_to_unmanaged returns, so they belong to the file format and must not be renumbered.
typedef enum {
  VEXA_NATIVE_BOOLEAN = 0x02,
  VEXA_NATIVE_I1 = 0x03,
  VEXA_NATIVE_U1 = 0x04,
  VEXA_NATIVE_I2 = 0x05,
  VEXA_NATIVE_U2 = 0x06,
  VEXA_NATIVE_I4 = 0x07,
  VEXA_NATIVE_U4 = 0x08,
  VEXA_NATIVE_I8 = 0x09,
  VEXA_NATIVE_U8 = 0x0a,
  VEXA_NATIVE_R4 = 0x0b,
  VEXA_NATIVE_R8 = 0x0c,
  VEXA_NATIVE_BSTR = 0x13,
  VEXA_NATIVE_LPSTR = 0x14,
  VEXA_NATIVE_LPWSTR = 0x15,
  VEXA_NATIVE_LPTSTR = 0x16,
  VEXA_NATIVE_BYVALTSTR = 0x17,
  VEXA_NATIVE_IUNKNOWN = 0x19,
  VEXA_NATIVE_IDISPATCH = 0x1a,
  VEXA_NATIVE_STRUCT = 0x1b,
  VEXA_NATIVE_INTERFACE = 0x1c,
  VEXA_NATIVE_SAFEARRAY = 0x1d,
  VEXA_NATIVE_BYVALARRAY = 0x1e,
  VEXA_NATIVE_INT = 0x1f,
  VEXA_NATIVE_UINT = 0x20,
  VEXA_NATIVE_VBBYREFSTR = 0x22,
  VEXA_NATIVE_ANSIBSTR = 0x23,
  VEXA_NATIVE_TBSTR = 0x24,
  VEXA_NATIVE_VARIANTBOOL = 0x25,
  VEXA_NATIVE_FUNC = 0x26,
  VEXA_NATIVE_ASANY = 0x28,
  VEXA_NATIVE_LPARRAY = 0x2a,
  VEXA_NATIVE_LPSTRUCT = 0x2b,
  VEXA_NATIVE_CUSTOM = 0x2c,
  VEXA_NATIVE_UTF8STR = 0x30,
  // The value is below 0x80, so it survives the signed-byte cast that the parser applies to
  // element types.
  VEXA_NATIVE_MAX = 0x50,  // none given
} VexaMarshalNative;

// Names read source first, then target. vexa_type_to_unmanaged yields only the managed-to-native
// direction; the reverse and FREE entries are not among its results.
typedef enum {
  VEXA_MARSHAL_CONV_INVALID = -1,  // no conversion exists for the combination
  // Also reported when the native type is CUSTOM, where the marshaller named in the spec does the
  // work.
  VEXA_MARSHAL_CONV_NONE = 0,
  VEXA_MARSHAL_CONV_BOOL_VARIANTBOOL = 1,
  VEXA_MARSHAL_CONV_BOOL_I4 = 2,
  VEXA_MARSHAL_CONV_STR_BSTR = 3,
  VEXA_MARSHAL_CONV_STR_LPSTR = 4,
  VEXA_MARSHAL_CONV_LPSTR_STR = 5,
  VEXA_MARSHAL_CONV_LPTSTR_STR = 6,
  VEXA_MARSHAL_CONV_STR_LPWSTR = 7,
  VEXA_MARSHAL_CONV_LPWSTR_STR = 8,
  VEXA_MARSHAL_CONV_STR_LPTSTR = 9,
  VEXA_MARSHAL_CONV_STR_ANSIBSTR = 10,
  VEXA_MARSHAL_CONV_STR_TBSTR = 11,
  VEXA_MARSHAL_CONV_STR_BYVALSTR = 12,
  VEXA_MARSHAL_CONV_STR_BYVALWSTR = 13,
  VEXA_MARSHAL_CONV_SB_LPSTR = 14,
  VEXA_MARSHAL_CONV_SB_LPTSTR = 15,
  VEXA_MARSHAL_CONV_SB_LPWSTR = 16,
  VEXA_MARSHAL_CONV_LPSTR_SB = 17,
  VEXA_MARSHAL_CONV_LPTSTR_SB = 18,
  VEXA_MARSHAL_CONV_LPWSTR_SB = 19,
  VEXA_MARSHAL_CONV_ARRAY_BYVALARRAY = 20,
  VEXA_MARSHAL_CONV_ARRAY_BYVALCHARARRAY = 21,
  VEXA_MARSHAL_CONV_ARRAY_SAVEARRAY = 22,
  VEXA_MARSHAL_CONV_ARRAY_LPARRAY = 23,
  VEXA_MARSHAL_FREE_LPARRAY = 24,
  VEXA_MARSHAL_CONV_OBJECT_INTERFACE = 25,
  VEXA_MARSHAL_CONV_OBJECT_IDISPATCH = 26,
  VEXA_MARSHAL_CONV_OBJECT_IUNKNOWN = 27,
  VEXA_MARSHAL_CONV_OBJECT_STRUCT = 28,
  VEXA_MARSHAL_CONV_DEL_FTN = 29,
  VEXA_MARSHAL_CONV_FTN_DEL = 30,
  VEXA_MARSHAL_FREE_ARRAY = 31,
  VEXA_MARSHAL_CONV_BSTR_STR = 32,
  VEXA_MARSHAL_CONV_SAFEHANDLE = 33,
  VEXA_MARSHAL_CONV_HANDLEREF = 34,
  VEXA_MARSHAL_CONV_STR_UTF8STR = 35,
  VEXA_MARSHAL_CONV_SB_UTF8STR = 36,
  VEXA_MARSHAL_CONV_UTF8STR_STR = 37,
  VEXA_MARSHAL_CONV_UTF8STR_SB = 38,
  // 39 is not used.
  VEXA_MARSHAL_CONV_ANSIBSTR_STR = 40,
  VEXA_MARSHAL_CONV_TBSTR_STR = 41,
} VexaMarshalConv;

// Native types are kept as plain integers: blobs may carry any byte.
typedef struct {
  // Selects the live union member: array_data for LPARRAY, BYVALTSTR and BYVALARRAY, custom_data
  // for CUSTOM, safearray_data for SAFEARRAY. For other kinds the parser leaves the union zeroed.
  uint32_t native;
  union {
    struct {
      int32_t elem_type;
      // When the blob gives no count, this is -1 for LPARRAY but 0 for the two by-value kinds.
      int32_t num_elem;
      // The parser sets this and elem_mult only for LPARRAY, with -1 for absent; in by-value specs
      // both stay 0.
      int16_t param_num;
      int16_t elem_mult;
    } array_data;
    struct {
      // Both strings are terminated copies that share the spec's home, either the image pool or
      // the heap.
      char* custom_name;
      char* cookie;
      // The image whose blob was parsed; not owned by the spec.
      VexaImage* image;
    } custom_data;
    struct {
      int32_t elem_type;
      int32_t num_elem;
    } safearray_data;
  } data;
} VexaMarshalSpec;

// The index is zero-based, and the result may be null, so check it before parsing.
const char* vexa_metadata_get_marshal_info(VexaImage* meta, uint32_t idx, int is_field);
VexaMarshalSpec* vexa_metadata_parse_marshal_spec(VexaImage* image, const char* ptr);
// Null when the blob is malformed (a custom item that leaves the blob).
VexaMarshalSpec* vexa_metadata_parse_marshal_spec_full(VexaImage* image, VexaImage* parent_image, const char* ptr);
// Accepts null. Pass only specs that were parsed without an allocation image.
void vexa_metadata_free_marshal_spec(VexaMarshalSpec* spec);
// conv may be null when the caller wants only the native type; as_field has no effect on the
// result. Combinations that cannot be marshalled end in a fatal error, not in a return value.
uint32_t vexa_type_to_unmanaged(VexaType* type, VexaMarshalSpec* mspec, int as_field, int unicode,
                                VexaMarshalConv* conv);

#ifdef __cplusplus
}
#endif
