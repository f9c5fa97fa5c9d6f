// A small, independent reader of the images the writer produces: it walks the
// PE/COFF headers, the CLI header, the metadata root, the streams and the
// table stream with its own copy of the ECMA-335 schema, so that a mistake in
// the writer's schema or width rules shows up as a disagreement here.
#pragma once

#include <array>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <map>
#include <string>
#include <vector>

namespace minireader {

using Bytes = std::vector<uint8_t>;

// Little-endian read of width bytes, at most 4 since the result is 32 bits. The bounds test comes
// before the first access, so a truncated image throws instead of reading past the vector. Bytes
// 42 53 4A 42 give 0x424A5342.
inline uint32_t rd(const Bytes& b, size_t off, unsigned width) {
  if (off + width > b.size()) throw std::out_of_range("read past the image");
  uint32_t v = 0;
  for (unsigned i = 0; i < width; ++i) v |= static_cast<uint32_t>(b[off + i]) << (8 * i);
  return v;
}
// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
inline uint64_t rd64(const Bytes& b, size_t off) {
  return rd(b, off, 4) | (static_cast<uint64_t>(rd(b, off + 4, 4)) << 32);
}

// Column codes: '1','2','4' constants; 'S' string, 'G' guid, 'B' blob;
// '@xx' index into table xx (hex); lower-case letters are coded indexes.
inline const char* schema(unsigned t) {
  // The position in the array is the table number and the letters follow the column order on disk,
  // so one entry dropped or moved misplaces every later table. Empty strings hold the place of
  // numbers without a schema here.
  static const char* const s[0x38] = {
      "2SGGG", "rSS", "4SSd@04@06", "@04", "2SB", "@06", "422SB@08", "@08", "22S", "@02d",
      "pSB", "11hB", "ctB", "mB", "2xB", "24@02", "4@04", "B", "@02@14", "@14",
      "2Sd", "@02@17", "@17", "2SB", "2@06e", "@02oo", "S", "B", "2fS@1a", "4@04",
      "44", "4", "422224BSS", "4", "444", "22224BSSB", "4@23", "444@23", "4SB", "44SSi",
      "44Si", "@02@02", "22qS", "oB", "@2ad", "", "", "", "BGBG", "@30B",
      "@06@35@33@3444", "22S", "SB", "@35B", "@06@06", "zGB"};
  return t < 0x38 ? s[t] : "";
}

// bits is the size of the tag that shares the cell with the row number; tables lists the targets
// whose row counts decide the cell's width. Their order has no effect, as only the largest count
// is used.
struct CodedKind { unsigned bits; std::vector<int> tables; };
// A letter without an entry throws from at(), so a new code in the schema must be added here too.
inline const CodedKind& coded(char c) {
  static const std::vector<int> hca = {6, 4, 1, 2, 8, 9, 10, 0, 14, 23, 20, 17, 26, 27, 32, 35, 38, 39, 40, 42, 44, 43};
  static const std::map<char, CodedKind> m = {
      {'d', {2, {2, 1, 27}}}, {'h', {2, {4, 8, 23}}}, {'c', {5, hca}}, {'m', {1, {4, 8}}},
      {'x', {2, {2, 6, 32}}}, {'p', {3, {2, 1, 26, 6, 27}}}, {'e', {1, {20, 23}}}, {'o', {1, {6, 10}}},
      {'f', {1, {4, 6}}}, {'i', {2, {38, 35, 39}}}, {'t', {3, {6, 10}}}, {'r', {2, {0, 26, 35, 1}}},
      {'q', {1, {2, 6}}}, {'z', {5, [] { auto v = hca; for (int x : {0x30, 0x32, 0x33, 0x34, 0x35}) v.push_back(x); return v; }()}}};
  return m.at(c);
}

struct Stream { uint32_t offset = 0, size = 0; };

struct Image {
  Bytes b;
  bool metadata_only = false;
  struct Section { std::string name; uint32_t vsize, rva, raw, ptr; };
  std::vector<Section> sections;
  uint32_t pe = 0, opt = 0;
  uint16_t machine = 0, magic = 0, opt_size = 0, characteristics = 0;
  uint32_t cli = 0, md = 0;
  std::string version;
  std::vector<std::pair<std::string, Stream>> streams;
  uint8_t heap_sizes = 0;
  uint64_t valid = 0, sorted = 0;
  // 64 entries, one for each bit of valid, while the arrays below stop at the last table that has
  // a schema.
  std::array<uint32_t, 64> rows{};
  std::array<uint32_t, 0x38> table_off{};
  std::array<std::vector<unsigned>, 0x38> widths;
  std::array<uint32_t, 0x38> row_size{};

  // With md_only the bytes start at the metadata root: md stays 0 and the PE and CLI headers are
  // not read.
  explicit Image(Bytes bytes, bool md_only = false) : b(std::move(bytes)), metadata_only(md_only) {
    if (!md_only) {
      if (b.size() < 128 || b[0] != 'M' || b[1] != 'Z') throw std::runtime_error("no MZ");
      pe = rd(b, 60, 4);
      if (rd(b, pe, 4) != 0x00004550) throw std::runtime_error("no PE signature");
      machine = static_cast<uint16_t>(rd(b, pe + 4, 2));
      const unsigned nsec = rd(b, pe + 6, 2);
      opt_size = static_cast<uint16_t>(rd(b, pe + 20, 2));
      characteristics = static_cast<uint16_t>(rd(b, pe + 22, 2));
      opt = pe + 24;
      magic = static_cast<uint16_t>(rd(b, opt, 2));
      for (unsigned i = 0; i < nsec; ++i) {
        const uint32_t h = opt + opt_size + 40 * i;
        Section s;
        // A name of 8 characters has no terminator, hence the bounded length.
        s.name.assign(reinterpret_cast<const char*>(&b.at(h)), strnlen(reinterpret_cast<const char*>(&b[h]), 8));
        s.vsize = rd(b, h + 8, 4);
        s.rva = rd(b, h + 12, 4);
        s.raw = rd(b, h + 16, 4);
        s.ptr = rd(b, h + 20, 4);
        sections.push_back(s);
      }
      // The data directories start 16 bytes later in PE32+ (magic 0x20B) than in PE32. Entry 14, 8
      // bytes each, is the CLI header, whose metadata RVA is at offset 8.
      const uint32_t dirs = opt + (magic == 0x20B ? 112 : 96);
      cli = rva(rd(b, dirs + 14 * 8, 4));
      md = rva(rd(b, cli + 8, 4));
    }
    if (rd(b, md, 4) != 0x424A5342) throw std::runtime_error("no BSJB");
    const uint32_t vlen = rd(b, md + 12, 4);
    version.assign(reinterpret_cast<const char*>(&b.at(md + 16)), strnlen(reinterpret_cast<const char*>(&b[md + 16]), vlen));
    uint32_t p = md + 16 + vlen;
    const unsigned n = rd(b, p + 2, 2);
    p += 4;
    for (unsigned i = 0; i < n; ++i) {
      Stream s{rd(b, p, 4), rd(b, p + 4, 4)};
      std::string name(reinterpret_cast<const char*>(&b.at(p + 8)));
      // Offsets in the header count from the metadata root; adding md here lets the other methods
      // index b directly.
      streams.push_back({name, {md + s.offset, s.size}});
      // The name is stored with its terminator and padded to 4 bytes: "#~" takes (2 + 4) & ~3 = 4,
      // "#Strings" takes 12.
      p += 8 + static_cast<uint32_t>((name.size() + 4) & ~3u);
    }
    const Stream* ts = stream("#~");
    if (!ts) ts = stream("#-");
    // Without a table stream the row counts stay zero and the widths empty, but the headers and
    // streams can still be inspected.
    if (!ts) return;
    const uint32_t t = ts->offset;
    heap_sizes = b.at(t + 6);
    valid = rd64(b, t + 8);
    sorted = rd64(b, t + 16);
    uint32_t q = t + 24;
    // Counts are stored only for tables whose bit is set. All must be read before any width is
    // worked out, since an index may point to a later table, and q must end at the first row.
    for (unsigned i = 0; i < 64; ++i)
      if (valid >> i & 1) { rows[i] = rd(b, q, 4); q += 4; }
    for (unsigned i = 0; i < 0x38; ++i) {
      const char* s = schema(i);
      row_size[i] = 0;
      for (const char* c = s; *c; ++c) {
        unsigned w;
        if (*c >= '1' && *c <= '4') w = static_cast<unsigned>(*c - '0');
        else if (*c == 'S') w = heap_sizes & 1 ? 4 : 2;
        else if (*c == 'G') w = heap_sizes & 2 ? 4 : 2;
        else if (*c == 'B') w = heap_sizes & 4 ? 4 : 2;
        else if (*c == '@') {
          const unsigned tt = static_cast<unsigned>(std::stoul(std::string(c + 1, 2), nullptr, 16));
          // 65535 rows still fit a 2-byte index, 65536 need 4. The step of 2 passes over the hex
          // digits.
          w = rows[tt] < 65536 ? 2 : 4;
          c += 2;
        } else {
          const CodedKind& k = coded(*c);
          uint32_t mx = 0;
          for (int tt : k.tables) mx = std::max(mx, rows[tt]);
          // The tag takes bits from the 16: with a 2-bit tag, 16383 rows keep the cell at 2 bytes
          // and 16384 make it 4.
          w = mx < (1u << (16 - k.bits)) ? 2 : 4;
        }
        widths[i].push_back(w);
        row_size[i] += w;
      }
      // Tables follow one another without gaps in number order, so each start depends on the sizes
      // of all before it; an absent table adds nothing.
      table_off[i] = q;
      q += rows[i] * row_size[i];
    }
  }

  // Turns an RVA into a file offset: with a section at RVA 0x2000 and file pointer 0x200, 0x2008
  // becomes 0x208. The limit is the raw size, as only that part has bytes in the file.
  uint32_t rva(uint32_t r) const {
    if (metadata_only) return r;
    for (const Section& s : sections)
      if (r >= s.rva && r - s.rva < s.raw) return r - s.rva + s.ptr;
    throw std::runtime_error("unmapped RVA");
  }
  // The pointer refers into streams and lasts only while that vector is unchanged; null means no
  // such name.
  const Stream* stream(const std::string& name) const {
    for (const auto& [n, s] : streams)
      if (n == name) return &s;
    return nullptr;
  }
  // Rows count from 1, as in tokens, and columns from 0. A coded index comes back raw, its tag
  // still in the low bits.
  uint32_t cell(unsigned table, uint32_t row, unsigned col) const {
    uint32_t off = table_off[table] + (row - 1) * row_size[table];
    for (unsigned c = 0; c < col; ++c) off += widths[table][c];
    return rd(b, off, widths[table].at(col));
  }
  std::string str(uint32_t off) const {
    const Stream* s = stream("#Strings");
    return std::string(reinterpret_cast<const char*>(&b.at(s->offset + off)));
  }
  Bytes blob(uint32_t off) const {
    const Stream* s = stream("#Blob");
    uint32_t p = s->offset + off;
    // The top bits of the first byte give the length's form: 0 for one byte, 10 for two, otherwise
    // four, high byte first. 0x81 0x00 is 0x100, so 256 bytes follow.
    uint32_t len = b.at(p);
    if ((len & 0x80) == 0) p += 1;
    else if ((len & 0xC0) == 0x80) { len = ((len & 0x3F) << 8) | b.at(p + 1); p += 2; }
    else { len = ((len & 0x1F) << 24) | (b.at(p + 1) << 16) | (b.at(p + 2) << 8) | b.at(p + 3); p += 4; }
    return Bytes(b.begin() + p, b.begin() + p + len);
  }
  std::string cell_str(unsigned table, uint32_t row, unsigned col) const { return str(cell(table, row, col)); }
};

}  // namespace minireader
