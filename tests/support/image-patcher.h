// Malformed-image patcher for tests: rewrites one cell of a metadata table,
// or one byte of a blob, in the bytes of an assembled image, so a test can
// feed the runtime a damaged image built from a readable ILAsm fixture. The
// offsets come from the runtime's own reader (table bases, row sizes, column
// widths, heap positions).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace image_patcher {

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// Replaces cell (row 1-based, column) of a table; false when it does not exist.
bool patch_cell(std::vector<uint8_t>& bytes, int table, uint32_t row, int column, uint32_t value);
// Reads a cell (0 when it does not exist).
uint32_t read_cell(const std::vector<uint8_t>& bytes, int table, uint32_t row, int column);
// Replaces byte `offset` of the data of the blob at heap index `blob`.
bool patch_blob_byte(std::vector<uint8_t>& bytes, uint32_t blob, uint32_t offset, uint8_t value);

}  // namespace image_patcher
