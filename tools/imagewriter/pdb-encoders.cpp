// Portable PDB pieces: the sequence-point record stream of a method, document
// name parts, the #Pdb stream header and the debug-directory entry data
// (CodeView "RSDS", embedded "MPDB" with zlib raw deflate, SHA-256 checksum).
//
// Sequence-point records: δIL (the first absolute), then for a visible point
// δLines (unsigned), δColumns (unsigned when δLines is 0, else signed) and the
// start line and column (absolute for the first visible point, signed deltas
// from the previous visible one after it); a hidden point is δLines = δColumns
// = 0. A document switch is δIL = 0 followed by the Document row.
#include "tools/imagewriter/pdb-encoders.h"

#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>

namespace imagewriter {

Bytes sequence_points_blob(std::vector<SequencePoint> points, uint32_t locals_row,
                           const std::function<uint32_t(const std::string&)>& document_row,
                           uint32_t* document_column) {
  std::stable_sort(points.begin(), points.end(),
                   [](const SequencePoint& a, const SequencePoint& b) { return a.il_offset < b.il_offset; });
  std::vector<SequencePoint> kept;
  for (SequencePoint& p : points) {
    if (!kept.empty() && kept.back().il_offset == p.il_offset) kept.back() = std::move(p);
    else kept.push_back(std::move(p));
  }
  bool one_document = true;
  for (const SequencePoint& p : kept) one_document = one_document && p.document == kept.front().document;
  Bytes out;
  put_compressed(out, locals_row);
  uint32_t current = kept.empty() ? 0 : document_row(kept.front().document);
  *document_column = one_document ? current : 0;
  if (!one_document) put_compressed(out, current);
  uint32_t prev_il = 0;
  bool first = true, have_visible = false;
  uint32_t prev_line = 0, prev_col = 0;
  for (const SequencePoint& p : kept) {
    const uint32_t doc = document_row(p.document);
    if (doc != current) {
      put_compressed(out, 0);
      put_compressed(out, doc);
      current = doc;
    }
    put_compressed(out, first ? p.il_offset : p.il_offset - prev_il);
    first = false;
    prev_il = p.il_offset;
    if (p.start_line == kHiddenLine) {
      put_compressed(out, 0);
      put_compressed(out, 0);
      continue;
    }
    const uint32_t dlines = p.end_line - p.start_line;
    put_compressed(out, dlines);
    if (dlines == 0) put_compressed(out, p.end_column - p.start_column);
    else put_compressed_signed(out, static_cast<int32_t>(p.end_column - p.start_column));
    if (!have_visible) {
      put_compressed(out, p.start_line);
      put_compressed(out, p.start_column);
    } else {
      put_compressed_signed(out, static_cast<int32_t>(p.start_line - prev_line));
      put_compressed_signed(out, static_cast<int32_t>(p.start_column - prev_col));
    }
    have_visible = true;
    prev_line = p.start_line;
    prev_col = p.start_column;
  }
  return out;
}

std::vector<std::string> document_name_parts(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

Bytes pdb_stream(uint32_t entry_point, uint64_t referenced_tables, const std::array<uint32_t, 64>& rows) {
  Bytes out(20, 0);
  put_u32(out, entry_point);
  put_u64(out, referenced_tables);
  for (uint32_t t = 0; t < 64; ++t)
    if (referenced_tables & (uint64_t{1} << t)) put_u32(out, rows[t]);
  return out;
}

Sha256 sha256(const Bytes& data) {
  Sha256 h;
  SHA256(data.data(), data.size(), h.data());
  return h;
}

Bytes raw_deflate(const Bytes& data) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw Error("deflate cannot start");
  Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw Error("deflate did not finish");
  return out;
}

Bytes codeview_data(const uint8_t* guid16, uint32_t age, const std::string& path) {
  Bytes out;
  put_u32(out, 0x53445352);  // "RSDS"
  out.insert(out.end(), guid16, guid16 + 16);
  put_u32(out, age);
  out.insert(out.end(), path.begin(), path.end());
  out.push_back(0);
  return out;
}

Bytes embedded_pdb_data(const Bytes& pdb) {
  Bytes out;
  put_u32(out, 0x4244504D);  // "MPDB"
  put_u32(out, static_cast<uint32_t>(pdb.size()));
  const Bytes packed = raw_deflate(pdb);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

Bytes pdb_checksum_data(const Sha256& hash) {
  static const char kName[] = "SHA256";
  Bytes out(sizeof kName + hash.size());
  auto after_name = std::copy(kName, kName + sizeof kName, out.begin());  // with its NUL
  std::copy(hash.begin(), hash.end(), after_name);
  return out;
}

}  // namespace imagewriter
