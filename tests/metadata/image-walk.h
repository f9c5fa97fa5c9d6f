// Reads everything an opened image offers through the runtime's unchecked
// accessors: every cell of every table, every heap entry the cells name, the
// header questions and each method body's bytes. On an image the reader
// accepted, none of this may leave the image data; the hostile-image suite and
// the fuzz target run it under the address sanitizer.
#pragma once

#include <string.h>

#include "metadata/image/image.h"

namespace metadata_test {

inline uint64_t walk_image(VexaImage* image) {
  uint64_t sum = 0;
  for (int t = 0; t < VEXA_TABLE_NUM; t++) {
    const VexaTableInfo* info = &image->tables[t];
    uint32_t rows = vexa_table_info_get_rows(info);
    const uint8_t* schema = vexa_metadata_table_schema(t);
    int ncols = (int)vexa_metadata_table_count(info->column_sizes);
    // The unused table numbers have no columns: their rows, however many the
    // header claims, hold nothing to read.
    if (ncols == 0) continue;
    for (uint32_t r = 0; r < rows; r++) {
      uint32_t cells[16];
      vexa_metadata_decode_row(info, (int)r, cells, ncols);
      for (int c = 0; c < ncols; c++) {
        sum += cells[c];
        switch (schema[c]) {
        case VEXA_MT_STRING_IDX:
          sum += strlen(vexa_metadata_string_heap(image, cells[c]));
          break;
        case VEXA_MT_BLOB_IDX: {
          const char* blob = vexa_metadata_blob_heap_null_ok(image, cells[c]);
          if (blob) {
            const char* data = nullptr;
            uint32_t len = vexa_metadata_decode_blob_size(blob, &data);
            for (uint32_t i = 0; i < len; i++)
              sum += (uint8_t)data[i];
          }
          break;
        }
        case VEXA_MT_GUID_IDX:
          if (cells[c])
            sum += (uint8_t)vexa_metadata_guid_heap(image, cells[c])[15];
          break;
        default:
          break;
        }
      }
    }
  }
  // List columns stay within their targets: walk the ranges they describe.
  uint32_t types = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF);
  uint32_t methods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t t = 0; t < types; t++) {
    uint32_t first = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_TYPEDEF], (int)t, VEXA_TYPEDEF_METHOD_LIST);
    uint32_t last = t + 1 < types
                        ? vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_TYPEDEF], (int)t + 1, VEXA_TYPEDEF_METHOD_LIST)
                        : methods + 1;
    for (uint32_t m = first; m >= 1 && m < last && m <= methods; m++)
      sum += vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)m - 1, VEXA_METHOD_NAME);
  }
  for (uint32_t m = 0; m < methods; m++) {
    uint32_t rva = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_METHOD], (int)m, VEXA_METHOD_RVA);
    uint32_t available = 0;
    const char* body = rva ? vexa_image_rva_map_bounded(image, rva, &available) : nullptr;
    for (uint32_t i = 0; body && i < available && i < 64; i++)
      sum += (uint8_t)body[i];
  }
  vexa_image_check_for_module_cctor(image);
  uint32_t size = 0;
  if (const char* key = vexa_image_get_public_key(image, &size))
    for (uint32_t i = 0; i < size; i++)
      sum += (uint8_t)key[i];
  for (uint32_t offset = 0; offset < 64; offset += 4)
    if (const char* res = vexa_image_get_resource(image, offset, &size))
      for (uint32_t i = 0; i < size; i++)
        sum += (uint8_t)res[i];
  sum += vexa_image_get_entry_point(image);
  return sum;
}

}  // namespace metadata_test
