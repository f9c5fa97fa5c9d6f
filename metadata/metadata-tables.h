// Metadata tables, heaps and compressed integers.
//
// Every table of an image is an array of fixed-size rows whose cells are 1, 2
// or 4 bytes wide. The widths depend on the heap-size bits and on the row
// counts of the tables an index may point into; they are computed once when
// the image is read (vexa_metadata_compute_table_bases) and packed into each
// table's VexaTableInfo. Row and cell reads are then a few loads and shifts.
//
// The plain accessors trust their arguments. They are safe on every image this
// runtime accepts because the load-time validation pass (image-validate.cpp)
// has checked every index, coded index, list column and heap offset stored in
// the tables. Values that do not come from validated table cells (tokens in
// IL, offsets inside blobs) go through the `_checked` forms or the end-bounded
// readers declared below.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaImage VexaImage;

typedef enum {
  VEXA_TABLE_MODULE = 0x00,
  VEXA_TABLE_TYPEREF = 0x01,
  VEXA_TABLE_TYPEDEF = 0x02,
  VEXA_TABLE_FIELD_POINTER = 0x03,
  VEXA_TABLE_FIELD = 0x04,
  VEXA_TABLE_METHOD_POINTER = 0x05,
  VEXA_TABLE_METHOD = 0x06,
  VEXA_TABLE_PARAM_POINTER = 0x07,
  VEXA_TABLE_PARAM = 0x08,
  VEXA_TABLE_INTERFACEIMPL = 0x09,
  VEXA_TABLE_MEMBERREF = 0x0A,
  VEXA_TABLE_CONSTANT = 0x0B,
  VEXA_TABLE_CUSTOMATTRIBUTE = 0x0C,
  VEXA_TABLE_FIELDMARSHAL = 0x0D,
  VEXA_TABLE_DECLSECURITY = 0x0E,
  VEXA_TABLE_CLASSLAYOUT = 0x0F,
  VEXA_TABLE_FIELDLAYOUT = 0x10,
  VEXA_TABLE_STANDALONESIG = 0x11,
  VEXA_TABLE_EVENTMAP = 0x12,
  VEXA_TABLE_EVENT_POINTER = 0x13,
  VEXA_TABLE_EVENT = 0x14,
  VEXA_TABLE_PROPERTYMAP = 0x15,
  VEXA_TABLE_PROPERTY_POINTER = 0x16,
  VEXA_TABLE_PROPERTY = 0x17,
  VEXA_TABLE_METHODSEMANTICS = 0x18,
  VEXA_TABLE_METHODIMPL = 0x19,
  VEXA_TABLE_MODULEREF = 0x1A,
  VEXA_TABLE_TYPESPEC = 0x1B,
  VEXA_TABLE_IMPLMAP = 0x1C,
  VEXA_TABLE_FIELDRVA = 0x1D,
  VEXA_TABLE_ENCLOG = 0x1E,
  VEXA_TABLE_ENCMAP = 0x1F,
  VEXA_TABLE_ASSEMBLY = 0x20,
  VEXA_TABLE_ASSEMBLYPROCESSOR = 0x21,
  VEXA_TABLE_ASSEMBLYOS = 0x22,
  VEXA_TABLE_ASSEMBLYREF = 0x23,
  VEXA_TABLE_ASSEMBLYREFPROCESSOR = 0x24,
  VEXA_TABLE_ASSEMBLYREFOS = 0x25,
  VEXA_TABLE_FILE = 0x26,
  VEXA_TABLE_EXPORTEDTYPE = 0x27,
  VEXA_TABLE_MANIFESTRESOURCE = 0x28,
  VEXA_TABLE_NESTEDCLASS = 0x29,
  VEXA_TABLE_GENERICPARAM = 0x2A,
  VEXA_TABLE_METHODSPEC = 0x2B,
  VEXA_TABLE_GENERICPARAMCONSTRAINT = 0x2C,
  VEXA_TABLE_UNUSED8 = 0x2D,
  VEXA_TABLE_UNUSED9 = 0x2E,
  VEXA_TABLE_UNUSED10 = 0x2F,
  VEXA_TABLE_DOCUMENT = 0x30,
  VEXA_TABLE_METHODBODY = 0x31,
  VEXA_TABLE_LOCALSCOPE = 0x32,
  VEXA_TABLE_LOCALVARIABLE = 0x33,
  VEXA_TABLE_LOCALCONSTANT = 0x34,
  VEXA_TABLE_IMPORTSCOPE = 0x35,
  VEXA_TABLE_STATEMACHINEMETHOD = 0x36,
  VEXA_TABLE_CUSTOMDEBUGINFORMATION = 0x37,
  VEXA_TABLE_NUM = 0x38,
  VEXA_TABLE_LAST = VEXA_TABLE_CUSTOMDEBUGINFORMATION,
} VexaMetaTableEnum;

// Column numbers of the tables the image layer reads itself.
enum { VEXA_MODULE_GENERATION, VEXA_MODULE_NAME, VEXA_MODULE_MVID, VEXA_MODULE_ENC, VEXA_MODULE_ENCBASE, VEXA_MODULE_SIZE };
enum { VEXA_TYPEREF_SCOPE, VEXA_TYPEREF_NAME, VEXA_TYPEREF_NAMESPACE, VEXA_TYPEREF_SIZE };
enum {
  VEXA_TYPEDEF_FLAGS, VEXA_TYPEDEF_NAME, VEXA_TYPEDEF_NAMESPACE, VEXA_TYPEDEF_EXTENDS,
  VEXA_TYPEDEF_FIELD_LIST, VEXA_TYPEDEF_METHOD_LIST, VEXA_TYPEDEF_SIZE
};
enum {
  VEXA_METHOD_RVA, VEXA_METHOD_IMPLFLAGS, VEXA_METHOD_FLAGS, VEXA_METHOD_NAME, VEXA_METHOD_SIGNATURE,
  VEXA_METHOD_PARAMLIST, VEXA_METHOD_SIZE
};
enum { VEXA_STAND_ALONE_SIGNATURE, VEXA_STAND_ALONE_SIGNATURE_SIZE };
enum {
  VEXA_ASSEMBLY_HASH_ALG, VEXA_ASSEMBLY_MAJOR_VERSION, VEXA_ASSEMBLY_MINOR_VERSION, VEXA_ASSEMBLY_BUILD_NUMBER,
  VEXA_ASSEMBLY_REV_NUMBER, VEXA_ASSEMBLY_FLAGS, VEXA_ASSEMBLY_PUBLIC_KEY, VEXA_ASSEMBLY_NAME,
  VEXA_ASSEMBLY_CULTURE, VEXA_ASSEMBLY_SIZE
};
enum {
  VEXA_ASSEMBLYREF_MAJOR_VERSION, VEXA_ASSEMBLYREF_MINOR_VERSION, VEXA_ASSEMBLYREF_BUILD_NUMBER,
  VEXA_ASSEMBLYREF_REV_NUMBER, VEXA_ASSEMBLYREF_FLAGS, VEXA_ASSEMBLYREF_PUBLIC_KEY, VEXA_ASSEMBLYREF_NAME,
  VEXA_ASSEMBLYREF_CULTURE, VEXA_ASSEMBLYREF_HASH_VALUE, VEXA_ASSEMBLYREF_SIZE
};
enum { VEXA_FILE_FLAGS, VEXA_FILE_NAME, VEXA_FILE_HASH_VALUE, VEXA_FILE_SIZE };
enum { VEXA_ENCMAP_TOKEN, VEXA_ENCMAP_SIZE };

// One table of an image. `size_bitfield` packs the row count (low 24 bits) and
// the row size in bytes (high 8 bits); `column_sizes` packs each column's width
// minus one in bits 2i..2i+1 and the column count in bits 24..31.
typedef struct {
  const char* base;
  uint32_t size_bitfield;
  uint32_t column_sizes;
} VexaTableInfo;

// A heap or the table stream: a pointer into the image data and its size.
typedef struct {
  const char* data;
  uint32_t size;
} VexaStreamHeader;

static inline uint32_t vexa_table_info_get_rows(const VexaTableInfo* t) {
  return t->size_bitfield & 0xFFFFFF;
}
static inline uint32_t vexa_table_info_get_row_size(const VexaTableInfo* t) {
  return t->size_bitfield >> 24;
}
static inline uint32_t vexa_metadata_table_count(uint32_t column_sizes) {
  return column_sizes >> 24;
}
static inline uint32_t vexa_metadata_table_size(uint32_t column_sizes, int col) {
  return ((column_sizes >> (col * 2)) & 3) + 1;
}

uint32_t vexa_metadata_compute_size(VexaImage* image, int tableindex, uint32_t* result_bitfield);
void vexa_metadata_compute_table_bases(VexaImage* image);

void vexa_metadata_decode_row(const VexaTableInfo* t, int idx, uint32_t* res, int res_size);
int vexa_metadata_decode_row_checked(const VexaImage* image, const VexaTableInfo* t, int idx, uint32_t* res,
                                     int res_size, VexaError* error);
uint32_t vexa_metadata_decode_row_col(const VexaTableInfo* t, int idx, unsigned col);
void vexa_metadata_decode_table_row(VexaImage* image, int table, int idx, uint32_t* res, int res_size);
uint32_t vexa_metadata_decode_table_row_col(VexaImage* image, int table, int idx, unsigned col);
uint32_t vexa_metadata_translate_token_index(VexaImage* image, int table, uint32_t idx);
int vexa_metadata_table_bounds_check_slow(VexaImage* image, int table_index, int token_index);

// Row count of a table of an image (no delta images are ever applied here).
uint32_t vexa_image_get_table_rows(const VexaImage* image, int table_id);
const VexaTableInfo* vexa_image_get_table_info(const VexaImage* image, int table_id);

const char* vexa_metadata_string_heap(VexaImage* meta, uint32_t index);
const char* vexa_metadata_string_heap_checked(VexaImage* meta, uint32_t index, VexaError* error);
const char* vexa_metadata_user_string(VexaImage* meta, uint32_t index);
const char* vexa_metadata_blob_heap(VexaImage* meta, uint32_t index);
const char* vexa_metadata_blob_heap_null_ok(VexaImage* meta, uint32_t index);
const char* vexa_metadata_blob_heap_checked(VexaImage* meta, uint32_t index, VexaError* error);
const char* vexa_metadata_guid_heap(VexaImage* meta, uint32_t index);

// End-bounded heap readers for values that did not come from validated table
// cells. They return the entry's data (after its compressed length) and its
// length, or null when the offset, the length prefix or the data leave the heap.
const char* vexa_metadata_blob_heap_bounded(VexaImage* meta, uint32_t index, uint32_t* length);
const char* vexa_metadata_user_string_bounded(VexaImage* meta, uint32_t index, uint32_t* length);

uint32_t vexa_metadata_decode_value(const char* ptr, const char** rptr);
uint32_t vexa_metadata_decode_blob_size(const char* ptr, const char** rptr);
int32_t vexa_metadata_decode_signed_value(const char* ptr, const char** rptr);
void vexa_metadata_encode_value(uint32_t value, char* buf, char** endbuf);

// End-bounded compressed-integer readers: false when the value's bytes do not
// all lie before `end` (nothing is read past it).
int vexa_metadata_decode_value_bounded(const char* ptr, const char* end, uint32_t* value, const char** rptr);
int vexa_metadata_decode_signed_value_bounded(const char* ptr, const char* end, int32_t* value, const char** rptr);

uint32_t vexa_metadata_token_from_dor(uint32_t dor_index);
const char* vexa_meta_table_name(int table);

// Coded-index kinds in the schema's column-code numbering (8..20), plus the
// TypeOrMethodDef kind that the GenericParam owner uses.
typedef enum {
  VEXA_CODED_HAS_CONSTANT = 8,
  VEXA_CODED_HAS_CUSTOM_ATTRIBUTE = 9,
  VEXA_CODED_CUSTOM_ATTRIBUTE_TYPE = 10,
  VEXA_CODED_HAS_DECL_SECURITY = 11,
  VEXA_CODED_IMPLEMENTATION = 12,
  VEXA_CODED_HAS_FIELD_MARSHAL = 13,
  VEXA_CODED_MEMBER_FORWARDED = 14,
  VEXA_CODED_TYPEDEF_OR_REF = 15,
  VEXA_CODED_MEMBERREF_PARENT = 16,
  VEXA_CODED_METHODDEF_OR_REF = 17,
  VEXA_CODED_HAS_SEMANTICS = 18,
  VEXA_CODED_RESOLUTION_SCOPE = 19,
  VEXA_CODED_HAS_CUSTOM_DEBUG_INFORMATION = 20,
  VEXA_CODED_TYPE_OR_METHOD_DEF = 21,
} VexaCodedIndexKind;

// Column codes of the schema.
enum {
  VEXA_MT_END = 0,
  VEXA_MT_UINT32 = 1,
  VEXA_MT_UINT16 = 2,
  VEXA_MT_UINT8 = 3,
  VEXA_MT_BLOB_IDX = 4,
  VEXA_MT_STRING_IDX = 5,
  VEXA_MT_GUID_IDX = 6,
  VEXA_MT_TABLE_IDX = 7,
  VEXA_MT_CONST_IDX = 8,
  VEXA_MT_HASCAT_IDX = 9,
  VEXA_MT_CAT_IDX = 10,
  VEXA_MT_HASDEC_IDX = 11,
  VEXA_MT_IMPL_IDX = 12,
  VEXA_MT_HFM_IDX = 13,
  VEXA_MT_MF_IDX = 14,
  VEXA_MT_TDOR_IDX = 15,
  VEXA_MT_MRP_IDX = 16,
  VEXA_MT_MDOR_IDX = 17,
  VEXA_MT_HS_IDX = 18,
  VEXA_MT_RS_IDX = 19,
  VEXA_MT_HASCUSTDEBUG_IDX = 20,
};

// Schema introspection used by the validation pass and by tools: the column
// codes of a table (terminated by VEXA_MT_END), the table a code-7 column
// points into, and the tables of a coded kind (-1 for an unused tag).
const uint8_t* vexa_metadata_table_schema(int table);
int vexa_metadata_table_idx_target(int table, int column);
int vexa_metadata_coded_index_info(int kind, int* tag_bits, const int8_t** tables);

#ifdef __cplusplus
}
#endif
