// See image-patcher.h. The image is opened from a copy of the bytes in a
// private registry only to learn where things are; the patch is applied to
// the caller's bytes.
#include "tests/support/image-patcher.h"

#include <stdio.h>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/loaded-images.h"
#include "metadata/image/metadata-tables.h"

namespace image_patcher {
namespace {

// Runs `fn(image)` over a temporary image of the bytes.
template <typename Fn>
auto with_image(const std::vector<uint8_t>& bytes, Fn fn) -> decltype(fn(static_cast<VexaImage*>(nullptr))) {
  VexaAssemblyLoadContext alc{};
  VexaLoadedImages registry{};
  vexa_images_init();
  alc.loaded_images = &registry;
  vexa_loaded_images_init(&registry, &alc);
  // The image is opened over this copy, which stays in scope until after the close below, so the
  // caller's vector is not touched here.
  std::vector<uint8_t> copy = bytes;
  VexaImageOpenStatus status;
  VexaImage* image = vexa_image_open_from_data_internal(&alc, reinterpret_cast<char*>(copy.data()), (uint32_t)copy.size(),
                                                        1, &status, 0, nullptr, nullptr);
  // `fn` also runs when the open failed and then gets null. Its result must be plain values, since
  // the image is closed before the result is returned.
  auto result = fn(image);
  if (image) vexa_image_close(image);
  vexaeg_g_hash_table_destroy(registry.loaded_images_hash);
  vexaeg_g_hash_table_destroy(registry.loaded_images_by_name_hash);
  return result;
}

// Byte offset and width of a cell, or width 0.
std::pair<size_t, int> locate(VexaImage* image, int table, uint32_t row, int column) {
  if (!image) return {0, 0};
  const VexaTableInfo* t = vexa_image_get_table_info(image, table);
  // Rows count from 1. Row 0 has to be refused here, because `row - 1` below would wrap to a huge
  // unsigned number.
  if (!t || row == 0 || row > vexa_table_info_get_rows(t)) return {0, 0};
  // The cast turns a negative column into a large number, so this one test refuses both ends of
  // the range.
  if ((uint32_t)column >= vexa_metadata_table_count(t->column_sizes)) return {0, 0};
  // The offset is relative to the start of the image, so it holds for the caller's bytes too. With
  // 10-byte rows, row 3 starts 20 bytes after the table base; column 2 after columns of 2 and 4
  // bytes adds 6 more.
  size_t offset = (size_t)(t->base - image->raw_data) + (size_t)(row - 1) * vexa_table_info_get_row_size(t);
  for (int c = 0; c < column; c++) offset += vexa_metadata_table_size(t->column_sizes, c);
  return {offset, (int)vexa_metadata_table_size(t->column_sizes, column)};
}

}  // namespace

std::vector<uint8_t> read_file(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    uint8_t buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
  }
  return bytes;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (FILE* f = fopen(path.c_str(), "wb")) {
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
}

bool patch_cell(std::vector<uint8_t>& bytes, int table, uint32_t row, int column, uint32_t value) {
  auto [offset, width] = with_image(bytes, [&](VexaImage* image) { return locate(image, table, row, column); });
  if (!width) return false;
  // Cells are little-endian: 0x1234 in a 2-byte cell is written as 0x34, 0x12. Bits of `value`
  // above the cell's width are dropped.
  for (int i = 0; i < width; i++) bytes[offset + i] = (uint8_t)(value >> (8 * i));
  return true;
}

uint32_t read_cell(const std::vector<uint8_t>& bytes, int table, uint32_t row, int column) {
  auto [offset, width] = with_image(bytes, [&](VexaImage* image) { return locate(image, table, row, column); });
  uint32_t value = 0;
  // A missing cell has width 0, so the loop does not run and 0 is returned.
  for (int i = 0; i < width; i++) value |= (uint32_t)bytes[offset + i] << (8 * i);
  return value;
}

bool patch_blob_byte(std::vector<uint8_t>& bytes, uint32_t blob, uint32_t offset, uint8_t value) {
  // Offset 0 can stand for "not found" because an image begins with its header, so no blob byte
  // lies there.
  size_t at = with_image(bytes, [&](VexaImage* image) -> size_t {
    uint32_t len = 0;
    const char* data = image ? vexa_metadata_blob_heap_bounded(image, blob, &len) : nullptr;
    if (!data || offset >= len) return 0;
    return (size_t)(data - image->raw_data) + offset;
  });
  if (!at) return false;
  bytes[at] = value;
  return true;
}

}  // namespace image_patcher
