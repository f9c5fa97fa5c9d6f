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
//     table rows and both classes of a NestedClass row must name a row), every
//     list column against the row count + 1 (and that list columns never
//     decrease), and every coded index's tag and row.
// It allocates nothing. Each table is first checked a column at a time, with a
// loop per kind of check and cell width that only tells whether some cell is
// wrong; only then is it walked row by row, to report the first wrong cell of
// the table in row order. For portable PDB images the
// tables that live in the type-system image are checked against the row
// counts the #Pdb stream gives for them.
#include <string.h>

#include <algorithm>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-schema.h"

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

// What to check in a column of `width` bytes, from its kind in the schema.
void setup_check(const VexaImage* image, const vexa::schema::Column& column, uint8_t width, ColumnCheck* c) {
  c->width = width;
  c->kind = CHECK_NONE;
  switch (column.kind) {
  case vexa::schema::STRING: c->kind = CHECK_STRING; break;
  case vexa::schema::BLOB: c->kind = CHECK_BLOB; break;
  case vexa::schema::GUID: c->kind = CHECK_GUID; break;
  case vexa::schema::CODED: setup_coded(image, c, column.target); break;
  case vexa::schema::INDEX:
    c->kind = CHECK_INDEX;
    c->limit = referenced_rows(image, column.target);
    break;
  case vexa::schema::POINTER:
    c->kind = CHECK_POINTER;
    c->limit = referenced_rows(image, column.target);
    break;
  case vexa::schema::LIST: {
    // In "#-" metadata a list column counts rows of the Ptr table when that
    // table is the longer one.
    uint32_t limit = referenced_rows(image, column.target);
    int ptr = vexa::schema::pointer_table_of(column.target);
    if (ptr >= 0 && image->uncompressed_tables) {
      uint32_t ptr_rows = vexa_table_info_get_rows(&image->tables[ptr]);
      if (ptr_rows > limit)
        limit = ptr_rows;
    }
    c->kind = CHECK_LIST;
    c->limit = limit + 1;
    break;
  }
  default: break;  // constants, and ExportedType's TypeDef id: a hint into another module
  }
}

bool blob_entry_ok(const VexaStreamHeader* heap, uint32_t offset) {
  if (offset >= heap->size)
    return false;
  const char* end = heap->data + heap->size;
  uint32_t len = 0;
  const char* data = nullptr;
  return vexa_metadata_decode_value_bounded(heap->data + offset, end, &len, &data) && len <= (uint64_t)(end - data);
}

const char empty_string_heap[1] = {0};

// Whether no cell of a column is bad: bad(p) tells it for the cell at p. Four
// rows per step, each into its own flag, so that the cells' checks overlap
// instead of waiting on one chain of flag updates. first is the first row
// checked (bad may look at the row before it).
template <typename Bad>
bool no_bad_cell(const uint8_t* cells, uint32_t first, uint32_t rows, uint32_t stride, Bad bad) {
  uint32_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
  uint32_t r = first;
  const uint8_t* p = cells + (size_t)r * stride;
  for (; r < rows && rows - r >= 4; r += 4, p += 4 * (size_t)stride) {
    b0 |= bad(p);
    b1 |= bad(p + stride);
    b2 |= bad(p + 2 * (size_t)stride);
    b3 |= bad(p + 3 * (size_t)stride);
  }
  for (; r < rows; r++, p += stride)
    b0 |= bad(p);
  return (b0 | b1 | b2 | b3) == 0;
}

// Whether every cell of one column of W bytes lies in [lo, hi]; one unsigned
// compare per cell.
template <int W>
bool column_in_range(const uint8_t* cells, uint32_t rows, uint32_t stride, uint32_t lo, uint32_t hi) {
  if (hi < lo)
    return false;
  uint32_t span = hi - lo;
  return no_bad_cell(cells, 0, rows, stride,
                     [lo, span](const uint8_t* p) { return (uint32_t)(vexa_metadata_read_cell(p, W) - lo > span); });
}

// Whether every cell of one column of W bytes passes its check; cells holds
// the column's cell of the first row, rows apart by stride bytes.
template <int W>
bool column_ok(const VexaImage* image, int t, const ColumnCheck& c, const uint8_t* cells, uint32_t rows,
               uint32_t stride) {
  switch (c.kind) {
  case CHECK_NONE: return true;
  case CHECK_STRING: return column_in_range<W>(cells, rows, stride, 0, image->heap_strings.size - 1);
  case CHECK_GUID: return column_in_range<W>(cells, rows, stride, 0, image->heap_guid.size / 16);
  case CHECK_INDEX:
  case CHECK_POINTER:
    if (c.kind == CHECK_POINTER || t == VEXA_TABLE_NESTEDCLASS)
      return column_in_range<W>(cells, rows, stride, 1, c.limit);
    return column_in_range<W>(cells, rows, stride, 0, c.limit);
  case CHECK_LIST: {
    // Non-decreasing, so only the last cell can pass the limit.
    if (vexa_metadata_read_cell(cells + (size_t)(rows - 1) * stride, W) > c.limit)
      return false;
    return no_bad_cell(cells, 1, rows, stride, [stride](const uint8_t* p) {
      return (uint32_t)(vexa_metadata_read_cell(p, W) < vexa_metadata_read_cell(p - stride, W));
    });
  }
  case CHECK_CODED: {
    // An unused tag, or one past the count, has the limit 0: only a null
    // reference passes it.
    uint32_t limits[32] = {0};
    std::copy(c.tag_limits, c.tag_limits + c.tag_count, limits);
    uint32_t bits = c.tag_bits;
    uint32_t mask = (1u << bits) - 1;
    return no_bad_cell(cells, 0, rows, stride, [&limits, bits, mask](const uint8_t* p) {
      uint32_t v = vexa_metadata_read_cell(p, W);
      return (uint32_t)((v >> bits) > limits[v & mask]);
    });
  }
  case CHECK_BLOB: {
    const VexaStreamHeader* blob = &image->heap_blob;
    const uint8_t* end = cells + (size_t)rows * stride;
    uint32_t previous = 0;
    for (const uint8_t* p = cells; p != end; p += stride) {
      // Runs of rows sharing the previous blob are passed four at a time.
      while (p != cells && (size_t)(end - p) >= 4 * (size_t)stride &&
             ((vexa_metadata_read_cell(p, W) ^ previous) | (vexa_metadata_read_cell(p + stride, W) ^ previous) |
              (vexa_metadata_read_cell(p + 2 * (size_t)stride, W) ^ previous) |
              (vexa_metadata_read_cell(p + 3 * (size_t)stride, W) ^ previous)) == 0)
        p += 4 * (size_t)stride;
      if (p == end)
        break;
      uint32_t v = vexa_metadata_read_cell(p, W);
      if ((v == 0 && blob->size == 0) || (v == previous && p != cells))
        continue;
      previous = v;
      if (!blob_entry_ok(blob, v))
        return false;
    }
    return true;
  }
  }
  return false;
}

bool table_ok(const VexaImage* image, int t, const ColumnCheck* checks, int ncols, const uint8_t* base, uint32_t rows,
              uint32_t row_size) {
  uint32_t offset = 0;
  for (int col = 0; col < ncols; col++) {
    const ColumnCheck& c = checks[col];
    bool ok = c.width == 1   ? column_ok<1>(image, t, c, base + offset, rows, row_size)
              : c.width == 2 ? column_ok<2>(image, t, c, base + offset, rows, row_size)
                             : column_ok<4>(image, t, c, base + offset, rows, row_size);
    if (!ok)
      return false;
    offset += c.width;
  }
  return true;
}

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
    const vexa::schema::Table& schema = vexa::schema::kTables[t];
    ColumnCheck checks[vexa::schema::kMaxColumns];
    int ncols = schema.column_count;
    for (int col = 0; col < ncols; col++)
      setup_check(image, schema.columns[col], (uint8_t)vexa_metadata_table_size(info->column_sizes, col), &checks[col]);

    uint32_t row_size = vexa_table_info_get_row_size(info);
    if (table_ok(image, t, checks, ncols, (const uint8_t*)info->base, rows, row_size))
      continue;
    uint32_t previous[vexa::schema::kMaxColumns] = {0};
    const uint8_t* row = (const uint8_t*)info->base;
    for (uint32_t r = 0; r < rows; r++, row += row_size) {
      const uint8_t* cell = row;
      for (int col = 0; col < ncols; col++) {
        const ColumnCheck* c = &checks[col];
        uint32_t v = vexa_metadata_read_cell(cell, c->width);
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
          // A NestedClass row pairs two classes; neither may be missing.
          if (v == 0 && t == VEXA_TABLE_NESTEDCLASS)
            REJECT("%s row %u column %d: names no class", vexa_meta_table_name(t), r + 1, col);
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
