// The pieces of a portable PDB and of the image's debug directory that do not
// depend on the table layout: sequence-point blobs, document-name parts, the
// #Pdb stream, the debug-directory entry data, SHA-256 and raw deflate.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/imagewriter/blob-encoders.h"

namespace imagewriter {

constexpr uint32_t kHiddenLine = 0xFEEFEE;

// The SequencePoints blob of one method (local signature row, then the
// records). `document_row` gives the Document row of a name. When every point
// names one document, *document_column receives its row and the blob names
// no initial document; otherwise it receives 0. Points are taken in IL-offset
// order; of several at one offset the last is kept.
Bytes sequence_points_blob(std::vector<SequencePoint> points, uint32_t locals_row,
                           const std::function<uint32_t(const std::string&)>& document_row,
                           uint32_t* document_column);

// A document name split on "/" (an empty part where two separators meet or
// at either end).
std::vector<std::string> document_name_parts(const std::string& name);

// The #Pdb stream with a zero id: id (20), entry point, referenced-table
// mask and the row counts of those tables.
Bytes pdb_stream(uint32_t entry_point, uint64_t referenced_tables, const std::array<uint32_t, 64>& rows);

using Sha256 = std::array<uint8_t, 32>;
Sha256 sha256(const Bytes& data);
Bytes raw_deflate(const Bytes& data);

// Debug-directory entry data.
Bytes codeview_data(const uint8_t* guid16, uint32_t age, const std::string& path);
Bytes embedded_pdb_data(const Bytes& pdb);
Bytes pdb_checksum_data(const Sha256& hash);

}  // namespace imagewriter
