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
#include "utils/little-endian.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaImage VexaImage;

// Table numbers, VEXA_TABLE_<ID> (metadata-tables.def).
typedef enum {
#define VEXA_TABLE(number, id, ecma_name, runtime_name, columns) VEXA_TABLE_##id = number,
#include "metadata/image/metadata-tables.def"
  VEXA_TABLE_NUM = 0x38,
  VEXA_TABLE_LAST = VEXA_TABLE_CUSTOMDEBUGINFORMATION,
} VexaMetaTableEnum;

// Column numbers of every table, VEXA_<TABLE>_<COLUMN>, and each table's
// column count, VEXA_<TABLE>_SIZE.
#define VEXA_COLUMN(table, column, kind, target) VEXA_##table##_##column,
#define VEXA_TABLE(number, id, ecma_name, runtime_name, columns) \
  enum { VEXA_METADATA_UNPAREN columns VEXA_##id##_SIZE };
#define VEXA_METADATA_UNPAREN(...) __VA_ARGS__
#include "metadata/image/metadata-tables.def"
#undef VEXA_METADATA_UNPAREN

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

// One table cell of `width` (1, 2 or 4) bytes, little-endian.
static inline uint32_t vexa_metadata_read_cell(const uint8_t* p, uint32_t width) {
  return width == 1 ? p[0] : width == 2 ? vexa_read16(p) : vexa_read32(p);
}

uint32_t vexa_metadata_compute_size(VexaImage* image, int tableindex, uint32_t* result_bitfield);
void vexa_metadata_compute_table_bases(VexaImage* image);

void vexa_metadata_decode_row(const VexaTableInfo* t, int idx, uint32_t* res, int res_size);
int vexa_metadata_decode_row_checked(const VexaImage* image, const VexaTableInfo* t, int idx, uint32_t* res,
                                     int res_size, VexaError* error);
// Decodes row `row0` (from 0) of a table of an image; false, with no error
// kept, when the row is out of range or its cells are damaged.
bool vexa_metadata_try_decode_table_row(VexaImage* image, int table, uint32_t row0, uint32_t* cols, int ncols);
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

// Coded-index kinds (metadata-tables.def). A kind's number is the column
// code the schema stores for it (8-20); TypeOrMethodDef (21), the
// GenericParam owner, is stored with the index code VEXA_MT_TABLE_IDX.
typedef enum {
#define VEXA_CODED_INDEX(id, name, number, tag_bits, tables) VEXA_CODED_##id = number,
#include "metadata/image/metadata-tables.def"
} VexaCodedIndexKind;

// Column codes of the schema below the coded kinds.
enum {
  VEXA_MT_END = 0,
  VEXA_MT_UINT32 = 1,
  VEXA_MT_UINT16 = 2,
  VEXA_MT_UINT8 = 3,
  VEXA_MT_BLOB_IDX = 4,
  VEXA_MT_STRING_IDX = 5,
  VEXA_MT_GUID_IDX = 6,
  VEXA_MT_TABLE_IDX = 7,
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
