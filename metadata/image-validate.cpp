// Load-time validation of an image's tables and heaps.
//
// The table and heap accessors read straight from the image bytes without
// checks, because they run on the hottest paths of the runtime. That is safe
// only if every value stored in the tables has been checked once: this pass
// runs when the table bases are known, before the image is used, and
//   - requires the rows of all tables to lie inside the table stream;
//   - requires a non-empty #Strings heap to end in NUL (an absent heap reads as
//     the empty heap);
//   - checks every string, GUID and blob column against its heap (for blobs
//     also the entry's length prefix and bytes);
//   - checks every simple index against its target table's row count (Ptr
//     table rows must name a row), every
//     list column against the row count + 1 (and that list columns never
//     decrease), and every coded index's tag and row.
// It allocates nothing and touches each cell once. For portable PDB images the
// tables that live in the type-system image are checked against the row
// counts the #Pdb stream gives for them.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image.h"

namespace {

enum CheckKind : uint8_t {
  CHECK_NONE,
  CHECK_STRING,
  CHECK_BLOB,
  CHECK_GUID,
  CHECK_INDEX,  // value <= limit
  CHECK_POINTER,  // 1 <= value <= limit (a Ptr table row names a real row)
  CHECK_LIST,   // value <= limit (rows + 1), non-decreasing over the rows
  CHECK_CODED,
};

struct ColumnCheck {
  CheckKind kind;
  uint8_t width;
  uint8_t tag_bits;
  uint8_t tag_count;
  uint32_t limit;
  uint32_t tag_limits[32];  // row limit of each tag's table (0: unused tag)
};

uint32_t referenced_rows(const VexaImage* image, int t) {
  if (image->heap_pdb.size && image->referenced_table_rows && (image->referenced_tables & (1ULL << t)))
    return image->referenced_table_rows[t];
  return vexa_table_info_get_rows(&image->tables[t]);
}

bool is_list_column(int table, int column) {
  switch (table) {
  case VEXA_TABLE_TYPEDEF: return column == 4 || column == 5;
  case VEXA_TABLE_METHOD: return column == 5;
  case VEXA_TABLE_EVENTMAP:
  case VEXA_TABLE_PROPERTYMAP: return column == 1;
  case VEXA_TABLE_LOCALSCOPE: return column == 2 || column == 3;
  default: return false;
  }
}

int pointer_table_for(int table) {
  switch (table) {
  case VEXA_TABLE_FIELD: return VEXA_TABLE_FIELD_POINTER;
  case VEXA_TABLE_METHOD: return VEXA_TABLE_METHOD_POINTER;
  case VEXA_TABLE_PARAM: return VEXA_TABLE_PARAM_POINTER;
  case VEXA_TABLE_EVENT: return VEXA_TABLE_EVENT_POINTER;
  case VEXA_TABLE_PROPERTY: return VEXA_TABLE_PROPERTY_POINTER;
  default: return -1;
  }
}

void setup_coded(const VexaImage* image, ColumnCheck* c, int kind) {
  int bits = 0;
  const int8_t* tables = nullptr;
  int count = vexa_metadata_coded_index_info(kind, &bits, &tables);
  c->kind = CHECK_CODED;
  c->tag_bits = (uint8_t)bits;
  c->tag_count = (uint8_t)count;
  for (int i = 0; i < count; i++)
    c->tag_limits[i] = tables[i] < 0 ? 0 : referenced_rows(image, tables[i]);
}

inline uint32_t read_cell(const uint8_t* p, uint32_t width) {
  switch (width) {
  case 1: return p[0];
  case 2: return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
  default: return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
  }
}

bool blob_entry_ok(const VexaStreamHeader* heap, uint32_t offset) {
  if (offset >= heap->size)
    return false;
  const uint8_t* p = (const uint8_t*)heap->data + offset;
  uint32_t room = heap->size - offset;
  uint8_t b = p[0];
  uint32_t len, prefix;
  if ((b & 0x80) == 0) {
    len = b;
    prefix = 1;
  } else if ((b & 0x40) == 0) {
    if (room < 2)
      return false;
    len = ((uint32_t)(b & 0x3f) << 8) | p[1];
    prefix = 2;
  } else {
    if (room < 4)
      return false;
    len = ((uint32_t)(b & 0x1f) << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
    prefix = 4;
  }
  return (uint64_t)prefix + len <= room;
}

const char empty_string_heap[1] = {0};

}  // namespace

#define REJECT(...)                          \
  do {                                       \
    vexa_image_set_load_error(__VA_ARGS__);  \
    return 0;                                \
  } while (0)

int vexa_image_validate_metadata(VexaImage* image) {
  if (image->heap_strings.size == 0) {
    image->heap_strings.data = empty_string_heap;
    image->heap_strings.size = 1;
  } else if (image->heap_strings.data[image->heap_strings.size - 1] != 0) {
    REJECT("#Strings heap does not end in NUL");
  }

  // Table extents, in 64-bit arithmetic.
  const char* stream_end = image->heap_tables.data + image->heap_tables.size;
  uint64_t room = (uint64_t)(stream_end - image->tables_base);
  uint64_t total = 0;
  for (int t = 0; t < VEXA_TABLE_NUM; t++) {
    const VexaTableInfo* info = &image->tables[t];
    total += (uint64_t)vexa_table_info_get_rows(info) * vexa_table_info_get_row_size(info);
  }
  if (total > room)
    REJECT("table rows need %llu bytes but the table stream holds %llu", (unsigned long long)total,
           (unsigned long long)room);

  const VexaStreamHeader* blob = &image->heap_blob;
  for (int t = 0; t < VEXA_TABLE_NUM; t++) {
    const VexaTableInfo* info = &image->tables[t];
    uint32_t rows = vexa_table_info_get_rows(info);
    if (rows == 0)
      continue;
    const uint8_t* schema = vexa_metadata_table_schema(t);
    ColumnCheck checks[9];
    int ncols = 0;
    for (; schema[ncols] != VEXA_MT_END; ncols++) {
      ColumnCheck* c = &checks[ncols];
      c->width = (uint8_t)vexa_metadata_table_size(info->column_sizes, ncols);
      c->kind = CHECK_NONE;
      switch (schema[ncols]) {
      case VEXA_MT_UINT32:
      case VEXA_MT_UINT16:
      case VEXA_MT_UINT8: break;
      case VEXA_MT_STRING_IDX:
        c->kind = CHECK_STRING;
        break;
      case VEXA_MT_BLOB_IDX:
        c->kind = CHECK_BLOB;
        break;
      case VEXA_MT_GUID_IDX:
        c->kind = CHECK_GUID;
        break;
      case VEXA_MT_TABLE_IDX: {
        int target = vexa_metadata_table_idx_target(t, ncols);
        if (target == -1)
          break;  // ExportedType TypeDef id: a hint into another module
        if (target == -2) {
          setup_coded(image, c, VEXA_CODED_TYPE_OR_METHOD_DEF);
          break;
        }
        uint32_t limit = referenced_rows(image, target);
        if (is_list_column(t, ncols)) {
          int ptr = pointer_table_for(target);
          if (ptr >= 0 && image->uncompressed_tables) {
            uint32_t ptr_rows = vexa_table_info_get_rows(&image->tables[ptr]);
            if (ptr_rows > limit)
              limit = ptr_rows;
          }
          c->kind = CHECK_LIST;
          c->limit = limit + 1;
        } else {
          bool pointer_table = t == VEXA_TABLE_FIELD_POINTER || t == VEXA_TABLE_METHOD_POINTER ||
                               t == VEXA_TABLE_PARAM_POINTER || t == VEXA_TABLE_EVENT_POINTER ||
                               t == VEXA_TABLE_PROPERTY_POINTER;
          c->kind = pointer_table ? CHECK_POINTER : CHECK_INDEX;
          c->limit = limit;
        }
        break;
      }
      default:
        setup_coded(image, c, schema[ncols]);
        break;
      }
    }

    uint32_t row_size = vexa_table_info_get_row_size(info);
    uint32_t previous[9] = {0};
    const uint8_t* row = (const uint8_t*)info->base;
    for (uint32_t r = 0; r < rows; r++, row += row_size) {
      const uint8_t* cell = row;
      for (int col = 0; col < ncols; col++) {
        const ColumnCheck* c = &checks[col];
        uint32_t v = read_cell(cell, c->width);
        cell += c->width;
        switch (c->kind) {
        case CHECK_NONE: break;
        case CHECK_STRING:
          if (v >= image->heap_strings.size)
            REJECT("%s row %u column %d: string offset 0x%x past the #Strings heap (%u bytes)", vexa_meta_table_name(t),
                   r + 1, col, v, image->heap_strings.size);
          break;
        case CHECK_BLOB:
          // Neighbouring rows often share a blob (signatures): check it once.
          if ((v == 0 && blob->size == 0) || (v == previous[col] && r > 0))
            break;
          previous[col] = v;
          if (!blob_entry_ok(blob, v))
            REJECT("%s row %u column %d: blob at 0x%x does not lie inside the #Blob heap (%u bytes)",
                   vexa_meta_table_name(t), r + 1, col, v, blob->size);
          break;
        case CHECK_GUID:
          if (v != 0 && (uint64_t)v * 16 > image->heap_guid.size)
            REJECT("%s row %u column %d: GUID index %u past the #GUID heap (%u bytes)", vexa_meta_table_name(t), r + 1,
                   col, v, image->heap_guid.size);
          break;
        case CHECK_INDEX:
          if (v > c->limit)
            REJECT("%s row %u column %d: index %u past its table (%u rows)", vexa_meta_table_name(t), r + 1, col, v,
                   c->limit);
          break;
        case CHECK_POINTER:
          if (v == 0 || v > c->limit)
            REJECT("%s row %u: pointer %u names no row of its table (%u rows)", vexa_meta_table_name(t), r + 1, v,
                   c->limit);
          break;
        case CHECK_LIST:
          if (v > c->limit || v < previous[col])
            REJECT("%s row %u column %d: list start %u out of order or past its table (limit %u)",
                   vexa_meta_table_name(t), r + 1, col, v, c->limit);
          previous[col] = v;
          break;
        case CHECK_CODED: {
          uint32_t target_row = v >> c->tag_bits;
          if (target_row == 0)
            break;
          uint32_t tag = v & ((1u << c->tag_bits) - 1);
          if (tag >= c->tag_count || target_row > c->tag_limits[tag])
            REJECT("%s row %u column %d: coded index 0x%x names no existing row", vexa_meta_table_name(t), r + 1, col,
                   v);
          break;
        }
        }
      }
    }
  }
  return 1;
}
