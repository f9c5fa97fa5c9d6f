// Metadata table schema, row decoding, heaps and compressed integers.
//
// The schema is one byte list per table (column codes, 0-terminated),
// generated at compile time from metadata-tables.def. Widths of index columns
// depend on row counts and heap-size bits and are computed once per image by
// vexa_metadata_compute_table_bases, which lays the tables out one after
// another from `tables_base`. Row reads use the packed widths.
#include "metadata/image/metadata-tables.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-schema.h"
#include "metadata/image/metadata-update.h"
#include "utils/error.h"
#include "utils/packed-strings.h"

// ---------------------------------------------------------------------------
// Schema: generated from metadata-tables.def (through metadata-schema.h)

namespace {

using vexa::schema::kTables;

// Counts one byte per column plus one terminator per table. The array below takes its size from
// this, so it has to count entries the same way the Schemas constructor writes them.
constexpr int kSchemaBytes = [] {
  int n = 0;
  for (const auto& t : kTables)
    n += t.column_count + 1;
  return n;
}();

// The column codes of every table, each list ending in VEXA_MT_END
// (`TableSchemas`), with each table's first code (`table_description`).
struct Schemas {
  uint8_t codes[kSchemaBytes];
  // Offsets into codes rather than pointers. They are 16 bits wide, so the combined schema has to
  // stay below 65536 bytes.
  uint16_t first[VEXA_TABLE_NUM];
  // Runs during constant evaluation, where a write past the end of codes is a compile error, so a
  // mismatch with kSchemaBytes cannot reach run time. If table 0 has 5 columns, its codes fill
  // positions 0 to 4, the terminator goes to 5, and first[1] becomes 6.
  constexpr Schemas() : codes{}, first{} {
    int pos = 0;
    for (int t = 0; t < VEXA_TABLE_NUM; t++) {
      first[t] = (uint16_t)pos;
      for (int c = 0; c < kTables[t].column_count; c++)
        codes[pos++] = vexa::schema::column_code(kTables[t].columns[c]);
      codes[pos++] = VEXA_MT_END;
    }
  }
};
constexpr Schemas TableSchemas{};

// The runtime's own table names.
constexpr auto kRuntimeNameOf = [](int t) { return kTables[t].runtime_name; };
// The same lambda is used twice: once to work out how much storage the names need and once to fill
// it. Both passes must see identical strings for the size to fit.
constexpr auto table_names =
    vexa_packed_strings<VEXA_TABLE_NUM, vexa_packed_strings_size(VEXA_TABLE_NUM, kRuntimeNameOf)>(kRuntimeNameOf);

}  // namespace

// An unknown number gives an empty string instead of null, so the result can go straight into a
// message.
const char* vexa_meta_table_name(int table) {
  if (table < 0 || table >= VEXA_TABLE_NUM)
    return "";
  return table_names.get(table);
}

// An out-of-range number falls back to the list of VEXA_TABLE_UNUSED8, so a caller that walks to
// VEXA_MT_END still finds a terminator. The pointer leads into static storage and must not be
// freed.
const uint8_t* vexa_metadata_table_schema(int table) {
  if (table < 0 || table >= VEXA_TABLE_NUM)
    return TableSchemas.codes + TableSchemas.first[VEXA_TABLE_UNUSED8];
  return TableSchemas.codes + TableSchemas.first[table];
}

// Returns the number of entries in the tables array, or 0 for a number that is not a coded kind.
// In that case neither output is written, so test the result before reading them.
int vexa_metadata_coded_index_info(int kind, int* tag_bits, const int8_t** tables) {
  if (kind < VEXA_CODED_HAS_CONSTANT || kind > VEXA_CODED_TYPE_OR_METHOD_DEF)
    return 0;
  const vexa::schema::CodedKind& k = vexa::schema::coded_kind(kind);
  *tag_bits = k.tag_bits;
  *tables = k.tables;
  return k.count;
}

// Table that a code-7 column points into; -1 for the ExportedType TypeDef id
// (a hint into another module, always 4 bytes) and -2 for the GenericParam
// owner (a TypeOrMethodDef coded index). Any other column is not an index.
int vexa_metadata_table_idx_target(int table, int column) {
  if (table >= 0 && table < VEXA_TABLE_NUM && column >= 0 && column < kTables[table].column_count) {
    const vexa::schema::Column& c = kTables[table].columns[column];
    switch (c.kind) {
    case vexa::schema::INDEX:
    case vexa::schema::LIST:
    case vexa::schema::POINTER: return c.target;
    case vexa::schema::TYPEDEF_ID: return -1;
    case vexa::schema::CODED:
      // TypeOrMethodDef is the one coded kind stored under the plain index code, so it is the one
      // that can be answered here. Other coded columns carry their own kind number as their code
      // and fall through to the error.
      if (c.target == VEXA_CODED_TYPE_OR_METHOD_DEF)
        return -2;
      break;
    default: break;
    }
  }
  vexaeg_g_error("Can't handle VEXA_MT_TABLE_IDX for table %d element %d", table, column);
  return -3;
}

// ---------------------------------------------------------------------------
// Row sizes and table bases

// Row count of table `t` as index widths see it: a portable PDB takes the
// tables it marks as referenced from the type-system image's counts.
static uint32_t rows_for_width(const VexaImage* image, int t) {
  // The t < 64 test keeps the shift inside the 64-bit mask, since a larger shift count would be
  // undefined.
  if (image->heap_pdb.size && image->referenced_table_rows && t < 64 &&
      (image->referenced_tables & (1ULL << t)))
    return image->referenced_table_rows[t];
  return vexa_table_info_get_rows(&image->tables[t]);
}

// A coded index keeps its tag in the low bits, which leaves 16 - tag_bits bits for the row number
// in a two-byte cell. The largest target table decides. With 2 tag bits the limit is 16384: 16383
// rows still give 2 bytes, 16384 rows give 4. A minimal delta uses 4 bytes whatever the counts.
static uint32_t coded_width(const VexaImage* image, int kind) {
  if (image->minimal_delta)
    return 4;
  const vexa::schema::CodedKind& k = vexa::schema::coded_kind(kind);
  uint32_t max_rows = 0;
  for (int i = 0; i < k.count; i++) {
    // Unused tags are marked by a negative table number and must be skipped before the number is
    // used as an array index.
    if (k.tables[i] < 0)
      continue;
    uint32_t rows = rows_for_width(image, k.tables[i]);
    if (rows > max_rows)
      max_rows = rows;
  }
  return max_rows < (1u << (16 - k.tag_bits)) ? 2 : 4;
}

// Walks the schema codes, adding up the row size and packing each width as width minus one in two
// bits. Widths of 4 and 2 bytes give 3 | (1 << 2) = 7, with the count 2 on top: 0x02000007, and a
// row size of 6. The count starts at bit 24, so at most 12 columns fit. The heap width flags and
// the row counts of the target tables must be set beforehand.
uint32_t vexa_metadata_compute_size(VexaImage* image, int tableindex, uint32_t* result_bitfield) {
  const uint8_t* description = vexa_metadata_table_schema(tableindex);
  uint32_t bitfield = 0;
  uint32_t size = 0;
  int i = 0;
  for (; description[i] != VEXA_MT_END; i++) {
    uint32_t field_size = 0;
    switch (description[i]) {
    case VEXA_MT_UINT32: field_size = 4; break;
    case VEXA_MT_UINT16: field_size = 2; break;
    case VEXA_MT_UINT8: field_size = 1; break;
    case VEXA_MT_BLOB_IDX: field_size = image->idx_blob_wide ? 4 : 2; break;
    case VEXA_MT_STRING_IDX: field_size = image->idx_string_wide ? 4 : 2; break;
    case VEXA_MT_GUID_IDX: field_size = image->idx_guid_wide ? 4 : 2; break;
    case VEXA_MT_TABLE_IDX: {
      int target = vexa_metadata_table_idx_target(tableindex, i);
      if (target == -1)
        field_size = 4;
      else if (target == -2)
        field_size = coded_width(image, VEXA_CODED_TYPE_OR_METHOD_DEF);
      else if (image->minimal_delta)
        field_size = 4;
      else
        field_size = rows_for_width(image, target) < 65536 ? 2 : 4;
      break;
    }
    default:
      // The remaining codes are coded kinds, and the column code itself is the kind number, so it
      // is passed on without translation.
      field_size = coded_width(image, description[i]);
      break;
    }
    bitfield |= (field_size - 1) << (i * 2);
    size += field_size;
  }
  *result_bitfield = ((uint32_t)i << 24) | bitfield;
  return size;
}

// The row counts of all tables must be in place before this runs, because the width of a column in
// one table can depend on a table laid out later. Changing a row count afterwards would leave
// widths and bases stale.
void vexa_metadata_compute_table_bases(VexaImage* image) {
  const char* base = image->tables_base;
  for (int i = 0; i < VEXA_TABLE_NUM; i++) {
    VexaTableInfo* table = &image->tables[i];
    uint32_t rows = vexa_table_info_get_rows(table);
    // An empty table takes no space in the stream. Its base and column_sizes are left as they
    // were, so check the row count before using them.
    if (rows == 0)
      continue;
    uint32_t row_size = vexa_metadata_compute_size(image, i, &table->column_sizes);
    // Only the high byte gains new information. The count stays in the low 24 bits, so later calls
    // to rows_for_width still read it correctly. Three rows of 6 bytes give 0x06000003 and move
    // the next base on by 18. The row size has to fit in 8 bits.
    table->size_bitfield = (row_size << 24) | rows;
    table->base = base;
    base += (size_t)rows * row_size;
  }
}

// ---------------------------------------------------------------------------
// Rows and cells

void vexa_metadata_decode_row(const VexaTableInfo* t, int idx, uint32_t* res, int res_size) {
  // With the hot-reload flag set, the component may point t at another table that holds this row.
  // This has to come before column_sizes, the row count or the base is read, or they would
  // describe the wrong table.
  if (G_UNLIKELY(vexa_metadata_update_data_private))
    vexa_image_effective_table_slow(&t, idx);
  uint32_t bitfield = t->column_sizes;
  int count = (int)vexa_metadata_table_count(bitfield);
  // The unsigned cast turns a negative idx into a huge number, so one comparison covers both ends.
  // The return keeps the loop from running should the error call come back.
  if ((uint32_t)idx >= vexa_table_info_get_rows(t) || count != res_size) {
    vexaeg_g_error("row %d out of range or wrong column count %d", idx, res_size);
    return;
  }
  const uint8_t* data = (const uint8_t*)t->base + (size_t)idx * vexa_table_info_get_row_size(t);
  for (int i = 0; i < count; i++) {
    uint32_t n = vexa_metadata_table_size(bitfield, i);
    res[i] = vexa_metadata_read_cell(data, n);
    data += n;
  }
}

// Reports failure through error and a 0 result, and reads the table it is given without asking the
// hot-reload component. On a bad cell width, res may already hold the cells before it, so ignore
// res after a failure.
int vexa_metadata_decode_row_checked(const VexaImage* image, const VexaTableInfo* t, int idx, uint32_t* res,
                                     int res_size, VexaError* error) {
  const char* image_name = image && image->name ? image->name : "unknown image";
  uint32_t bitfield = t->column_sizes;
  int count = (int)vexa_metadata_table_count(bitfield);
  uint32_t rows = vexa_table_info_get_rows(t);
  if (idx < 0 || (uint32_t)idx >= rows) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "row index %d out of bounds: %d rows: %s", idx, (int)rows,
                                     image_name);
    return 0;
  }
  if (count != res_size) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "res_size %d != count %d: %s", res_size, count,
                                     image_name);
    return 0;
  }
  const uint8_t* data = (const uint8_t*)t->base + (size_t)idx * vexa_table_info_get_row_size(t);
  for (int i = 0; i < count; i++) {
    uint32_t n = vexa_metadata_table_size(bitfield, i);
    // The two-bit field can express a width of 3, which vexa_metadata_compute_size does not
    // produce. It would mean the packed widths are damaged, and read_cell would treat it as a
    // four-byte cell.
    if (n == 3) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "unexpected table [%d] size %d: %s", i, (int)n,
                                       image_name);
      return 0;
    }
    res[i] = vexa_metadata_read_cell(data, n);
    data += n;
  }
  return 1;
}

bool vexa_metadata_try_decode_table_row(VexaImage* image, int table, uint32_t row0, uint32_t* cols, int ncols) {
  // An unknown table number counts as 0 rows, so this also stops a null table pointer from
  // reaching the decoder. Row counts have 24 bits, so a row0 that passes stays positive when cast
  // to int.
  if (row0 >= vexa_image_get_table_rows(image, table))
    return false;
  VexaError error;
  error_init(&error);
  int ok = vexa_metadata_decode_row_checked(image, vexa_image_get_table_info(image, table), (int)row0, cols, ncols,
                                            &error);
  // The error lives only in this call, so whatever the decoder stored in it has to be released
  // here.
  vexa_error_cleanup(&error);
  return ok != 0;
}

uint32_t vexa_metadata_decode_row_col(const VexaTableInfo* t, int idx, unsigned col) {
  if (G_UNLIKELY(vexa_metadata_update_data_private))
    vexa_image_effective_table_slow(&t, idx);
  uint32_t bitfield = t->column_sizes;
  if ((uint32_t)idx >= vexa_table_info_get_rows(t) || col >= vexa_metadata_table_count(bitfield)) {
    vexaeg_g_error("cell (%d, %u) out of range", idx, col);
    return 0;
  }
  const uint8_t* data = (const uint8_t*)t->base + (size_t)idx * vexa_table_info_get_row_size(t);
  // Cells have no stored offsets, so the widths of the preceding columns are added up. With widths
  // 4, 2 and 2, column 2 starts at byte 6.
  for (unsigned i = 0; i < col; i++)
    data += vexa_metadata_table_size(bitfield, (int)i);
  return vexa_metadata_read_cell(data, vexa_metadata_table_size(bitfield, (int)col));
}

// Takes and returns row numbers that start at 1. In an image with uncompressed tables, a pointer
// table may stand between a list and the real rows: if its third row holds 7, index 3 becomes 7.
// Index 0, an index past the pointer table, or a table without a pointer table comes back
// unchanged.
uint32_t vexa_metadata_translate_token_index(VexaImage* image, int table, uint32_t idx) {
  if (!image->uncompressed_tables)
    return idx;
  int ptr = vexa::schema::pointer_table_of(table);
  if (ptr < 0)
    return idx;
  const VexaTableInfo* t = &image->tables[ptr];
  uint32_t rows = vexa_table_info_get_rows(t);
  if (rows == 0 || idx == 0 || idx > rows)
    return idx;
  return vexa_metadata_decode_row_col(t, (int)idx - 1, 0);
}

// Here idx starts at 0 while the translation works from 1, hence the + 1 and - 1. Using the
// example of a third pointer row holding 7, idx 2 is looked up as 3 and decodes row 6.
void vexa_metadata_decode_table_row(VexaImage* image, int table, int idx, uint32_t* res, int res_size) {
  if (image->uncompressed_tables)
    idx = (int)vexa_metadata_translate_token_index(image, table, (uint32_t)idx + 1) - 1;
  vexa_metadata_decode_row(&image->tables[table], idx, res, res_size);
}

uint32_t vexa_metadata_decode_table_row_col(VexaImage* image, int table, int idx, unsigned col) {
  if (image->uncompressed_tables)
    idx = (int)vexa_metadata_translate_token_index(image, table, (uint32_t)idx + 1) - 1;
  return vexa_metadata_decode_row_col(&image->tables[table], idx, col);
}

// Returns 0 when the token is in range and nonzero when it is not. token_index starts at 1, so 0
// is out of range for the base table. The component is asked only after the base table has failed
// and the image has updates.
int vexa_metadata_table_bounds_check_slow(VexaImage* image, int table_index, int token_index) {
  if (token_index >= 1 && (uint32_t)token_index <= vexa_table_info_get_rows(&image->tables[table_index]))
    return 0;
  if (image->has_updates)
    return vexa_metadata_update_table_bounds_check(image, table_index, token_index);
  return 1;
}

uint32_t vexa_image_get_table_rows(const VexaImage* image, int table_id) {
  if (table_id < 0 || table_id >= VEXA_TABLE_NUM)
    return 0;
  return vexa_table_info_get_rows(&image->tables[table_id]);
}

const VexaTableInfo* vexa_image_get_table_info(const VexaImage* image, int table_id) {
  if (table_id < 0 || table_id >= VEXA_TABLE_NUM)
    return nullptr;
  return &image->tables[table_id];
}

// ---------------------------------------------------------------------------
// Heaps

namespace {

// Indexed directly by VexaHeapKind, so the order here must follow the values of that enum.
constexpr VexaStreamHeader VexaImage::*kHeapOf[] = {&VexaImage::heap_strings, &VexaImage::heap_us,
                                                   &VexaImage::heap_blob, &VexaImage::heap_guid};

// The address of `index` in one of the image's heaps or, for an image with
// hot-reload updates, in the delta image that holds it; null when none does.
const char* heap_lookup(VexaImage* meta, VexaHeapKind kind, uint32_t index) {
  const VexaStreamHeader& heap = meta->*kHeapOf[kind];
  // The base heap is tried first, and the component sees only indexes beyond its end. The index it
  // hands back is relative to the delta image's own heap, not to the base image.
  if (index < heap.size)
    return heap.data + index;
  if (meta->has_updates) {
    VexaImage* dmeta = nullptr;
    uint32_t dindex = 0;
    if (vexa_metadata_update_delta_heap_lookup(meta, kind, index, &dmeta, &dindex))
      return (dmeta->*kHeapOf[kind]).data + dindex;
  }
  return nullptr;
}

}  // namespace

// The result points into the heap data and is not a copy, so it must not be freed or used after
// that data is gone.
const char* vexa_metadata_string_heap(VexaImage* meta, uint32_t index) {
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_STRINGS, index))
    return entry;
  vexaeg_g_error("string heap index %u out of bounds %u: %s", index, meta->heap_strings.size, meta->name);
  return nullptr;
}

const char* vexa_metadata_string_heap_checked(VexaImage* meta, uint32_t index, VexaError* error) {
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_STRINGS, index))
    return entry;
  if (meta->has_updates)
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "string heap index %ud out bounds %u: %s, also checked delta images",
                         index, meta->heap_strings.size, meta->name);
  else
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "string heap index %ud out bounds %u: %s", index,
                         meta->heap_strings.size, meta->name);
  return nullptr;
}

// The pointer leads to the entry's compressed length, not to its first character. The caller
// decodes the length first, which also yields the start of the data.
const char* vexa_metadata_user_string(VexaImage* meta, uint32_t index) {
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_US, index))
    return entry;
  vexaeg_g_error("user string heap index %u out of bounds %u: %s", index, meta->heap_us.size, meta->name);
  return nullptr;
}

const char* vexa_metadata_blob_heap(VexaImage* meta, uint32_t index) {
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_BLOB, index))
    return entry;
  vexaeg_g_error("blob heap index %u out of bounds %u: %s", index, meta->heap_blob.size, meta->name);
  return nullptr;
}

// Index 0 in an image without a blob heap means there is no blob and gives null quietly. Any other
// index into an empty heap still goes through the normal lookup and its error report.
const char* vexa_metadata_blob_heap_null_ok(VexaImage* meta, uint32_t index) {
  if (index == 0 && meta->heap_blob.size == 0)
    return nullptr;
  return vexa_metadata_blob_heap(meta, index);
}

// Null has two meanings here: index 0 with an empty blob heap returns it without setting error,
// while a failed lookup sets error. Callers have to look at error to tell them apart.
const char* vexa_metadata_blob_heap_checked(VexaImage* meta, uint32_t index, VexaError* error) {
  if (index == 0 && meta->heap_blob.size == 0)
    return nullptr;
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_BLOB, index))
    return entry;
  if (meta->has_updates)
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE,
                         "Could not find token=0x%08x in blob heap of assembly=%s and its delta images", index,
                         meta->name);
  else
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "blob heap index %u out of bounds %u: %s", index,
                         meta->heap_blob.size, meta->name);
  return nullptr;
}

// Looks only in the heap it is given, so delta images are not consulted, unlike heap_lookup.
// length is written on success alone. In a 10-byte heap, an entry at offset 6 with prefix 0x03 has
// its data at 7 and just fits, while prefix 0x04 gives null.
static const char* heap_entry_bounded(const VexaStreamHeader* heap, uint32_t index, uint32_t* length) {
  if (!heap->data || index >= heap->size)
    return nullptr;
  const char* end = heap->data + heap->size;
  uint32_t len = 0;
  const char* data = nullptr;
  if (!vexa_metadata_decode_value_bounded(heap->data + index, end, &len, &data))
    return nullptr;
  // Compares the length with the bytes left instead of adding it to data, which could form a
  // pointer beyond the heap.
  if ((uint64_t)(end - data) < len)
    return nullptr;
  if (length)
    *length = len;
  return data;
}

const char* vexa_metadata_blob_heap_bounded(VexaImage* meta, uint32_t index, uint32_t* length) {
  return heap_entry_bounded(&meta->heap_blob, index, length);
}

const char* vexa_metadata_user_string_bounded(VexaImage* meta, uint32_t index, uint32_t* length) {
  return heap_entry_bounded(&meta->heap_us, index, length);
}

static const char zero_guid[16] = {0};

const char* vexa_metadata_guid_heap(VexaImage* meta, uint32_t index) {
  // Entry i occupies bytes 16(i-1) .. 16i-1, so the whole entry must fit:
  // 16·i ≤ size (a partial last GUID is not an entry).
  if (index == 0 || (uint64_t)index * 16 > meta->heap_guid.size) {
    vexaeg_g_critical("%s:%d: assertion '%s' failed\n", __FILE__, __LINE__, "index < meta->heap_guid.size");
    return zero_guid;
  }
  // Entries are numbered from 1, so index 2 starts at byte 16.
  return meta->heap_guid.data + (size_t)(index - 1) * 16;
}

// ---------------------------------------------------------------------------
// Compressed integers (ECMA-335 II.23.2)

uint32_t vexa_metadata_decode_value(const char* _ptr, const char** rptr) {
  const uint8_t* ptr = (const uint8_t*)_ptr;
  uint8_t b = ptr[0];
  uint32_t len;
  if ((b & 0x80) == 0) {
    len = b;
    ++ptr;
  } else if ((b & 0x40) == 0) {
    len = ((uint32_t)(b & 0x3f) << 8) | ptr[1];
    ptr += 2;
  } else {
    len = ((uint32_t)(b & 0x1f) << 24) | ((uint32_t)ptr[1] << 16) | ((uint32_t)ptr[2] << 8) | ptr[3];
    ptr += 4;
  }
  if (rptr)
    *rptr = (const char*)ptr;
  return len;
}

uint32_t vexa_metadata_decode_blob_size(const char* xptr, const char** rptr) {
  return vexa_metadata_decode_value(xptr, rptr);
}

// Signed values are rotated left by one with the sign in bit 0 and stored in
// the smallest form; the sign extension goes by the number of bytes read
// (7, 14 or 29 significant bits), so 0x80 0x01 is -8192 as in ECMA-335's own
// examples.
static int32_t rotate_signed(uint32_t u, int nbytes) {
  if ((u & 1) == 0)
    return (int32_t)(u >> 1);
  // An odd value is negative, and subtracting a bias that fits the stored width restores its sign.
  // One byte 0x7B is 123, which shifts to 61, and 61 - 64 = -3.
  switch (nbytes) {
  case 1: return (int32_t)(u >> 1) - 0x40;
  case 2: return (int32_t)(u >> 1) - 0x2000;
  default: return (int32_t)(u >> 1) - 0x10000000;
  }
}

// Must test the same bits as vexa_metadata_decode_value, because the bounded readers rely on this
// length before they let that function read.
static int compressed_length(uint8_t b) {
  if ((b & 0x80) == 0)
    return 1;
  if ((b & 0x40) == 0)
    return 2;
  return 4;
}

// The byte count is needed besides the value, because the same raw number means different things
// at different widths: a raw 1 is -64 in one byte and -8192 in two.
int32_t vexa_metadata_decode_signed_value(const char* ptr, const char** rptr) {
  int nbytes = compressed_length((uint8_t)ptr[0]);
  uint32_t u = vexa_metadata_decode_value(ptr, rptr);
  return rotate_signed(u, nbytes);
}

// Succeeds with 1. On failure it returns 0 and leaves both value and rptr untouched, so callers
// must not advance by rptr without testing the result.
int vexa_metadata_decode_value_bounded(const char* ptr, const char* end, uint32_t* value, const char** rptr) {
  if (!ptr || ptr >= end)
    return 0;
  int n = compressed_length((uint8_t)ptr[0]);
  // In addresses, not pointer differences: `end` may be the "extent unknown" mark.
  if ((uintptr_t)end - (uintptr_t)ptr < (uintptr_t)n)
    return 0;
  *value = vexa_metadata_decode_value(ptr, rptr);
  return 1;
}

int vexa_metadata_decode_signed_value_bounded(const char* ptr, const char* end, int32_t* value, const char** rptr) {
  uint32_t u = 0;
  if (!vexa_metadata_decode_value_bounded(ptr, end, &u, rptr))
    return 0;
  *value = rotate_signed(u, compressed_length((uint8_t)ptr[0]));
  return 1;
}

// Writes the shortest form, so buf needs room for up to four bytes. 0x7F stays one byte, 0x80
// becomes 0x80 0x80, and 0x4000 becomes 0xC0 0x00 0x40 0x00. The longest form holds 29 bits, so
// value must be below 0x20000000. No terminator is added, and endbuf may be null.
void vexa_metadata_encode_value(uint32_t value, char* buf, char** endbuf) {
  char* p = buf;
  if (value < 0x80) {
    *p++ = (char)value;
  } else if (value < 0x4000) {
    p[0] = (char)(0x80 | (value >> 8));
    p[1] = (char)(value & 0xff);
    p += 2;
  } else {
    p[0] = (char)(((value >> 24) & 0x1f) | 0xc0);
    p[1] = (char)((value >> 16) & 0xff);
    p[2] = (char)((value >> 8) & 0xff);
    p[3] = (char)(value & 0xff);
    p += 4;
  }
  if (endbuf)
    *endbuf = p;
}

// The low two bits choose the table byte of the token and the rest is the row number. 0x49 has tag
// 1 and row 0x12, giving 0x01000012. Tag 3 has no table and yields 0. The row must fit in 24 bits,
// or it would run into the table byte.
uint32_t vexa_metadata_token_from_dor(uint32_t dor_index) {
  uint32_t table = dor_index & 0x03;
  uint32_t idx = dor_index >> 2;
  switch (table) {
  case 0: return 0x02000000 | idx;
  case 1: return 0x01000000 | idx;
  case 2: return 0x1B000000 | idx;
  default: return 0;
  }
}
