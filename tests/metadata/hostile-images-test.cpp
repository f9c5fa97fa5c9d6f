// Hostile images: deterministic mutations of good images (header fields at
// zero, at their maximum and off by one; truncations; stream, table and heap
// extents; every table cell pushed past its target) are opened and, when the
// reader accepts them, read in full through the unchecked accessors. The
// suite passes when nothing crashes and the sanitizers stay silent: a
// mutation must either be refused as an invalid image or be harmless.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "image-fixture.h"
#include "image-walk.h"

namespace {

using namespace imagewriter;
using metadata_test::TestContext;

// The layout inside the image tells the mutators where each structure lies. The metadata-only flag
// must also be passed when opening the bytes, and it turns off the mutations of PE headers.
struct Fixture {
  std::string name;
  Image image;
  bool metadata_only;
};

std::vector<Fixture> fixtures() {
  std::vector<Fixture> out;
  // The added rows fill more tables, which gives the cell mutations more kinds of column to work
  // on. The same builder then writes all four variants, so they differ only in their write options
  // and overrides.
  ModuleBuilder mb = metadata_test::small_assembly();
  uint32_t type = make_token(kTypeDef, 2);
  uint32_t field = mb.add_field(type, {0x11, "f", Bytes{0x06, 0x08}});
  mb.add_constant({0x08, field, Bytes{1, 0, 0, 0}});
  mb.add_param(make_token(kMethodDef, 1), {0, 1, "p"});
  uint32_t ctor = mb.add_member_ref({make_token(kTypeRef, 1), ".ctor", Bytes{0x20, 0, 1}});
  mb.add_custom_attribute({type, ctor, Bytes{1, 0, 0, 0}});
  mb.add_resource("r", 1, Bytes{'a', 'b'});
  mb.add_file({0, "Part.netmodule", Bytes{1, 2}});
  mb.tables().assembly->public_key = Bytes(16, 0);
  mb.set_entry_point(make_token(kMethodDef, 1));
  out.push_back({"pe32", mb.build(), false});
  WriteOptions plus;
  plus.pe32plus = true;
  out.push_back({"pe32plus", mb.build(plus), false});
  WriteOptions meta;
  meta.metadata_only = true;
  out.push_back({"metadata_only", mb.build(meta), true});
  // The uncompressed table stream may contain pointer tables. The two method pointer rows hold 2
  // and then 1, so a reader that ignored the indirection would reach a different method row.
  RawOverrides uncompressed;
  uncompressed.table_stream_name = "#-";
  uncompressed.append_rows.push_back({kFieldPtr, {RawValue(1)}});
  uncompressed.append_rows.push_back({kMethodPtr, {RawValue(2)}});
  uncompressed.append_rows.push_back({kMethodPtr, {RawValue(1)}});
  out.push_back({"uncompressed", mb.build({}, uncompressed), false});
  return out;
}

// Each mutation owns a full copy of the image, so changes never add up. The text names the change
// in the failure trace.
struct Mutation {
  std::string what;
  Bytes bytes;
};

// Writes the low byte first and stops at the end of the buffer. With width 2, the value 0x1234
// becomes 0x34 and then 0x12; higher bits are dropped, so an original of 0 minus 1 is written as
// 0xFFFF.
void put(Bytes& b, uint32_t offset, uint32_t width, uint64_t value) {
  for (uint32_t i = 0; i < width && offset + i < b.size(); i++)
    b[offset + i] = (uint8_t)(value >> (8 * i));
}
// The inverse of put: bytes past the end count as zero. Each byte is widened before the shift,
// since shifts go up to 56 bits.
uint64_t get(const Bytes& b, uint32_t offset, uint32_t width) {
  uint64_t v = 0;
  for (uint32_t i = 0; i < width && offset + i < b.size(); i++)
    v |= (uint64_t)b[offset + i] << (8 * i);
  return v;
}

// Field at offset/width set to 0, the maximum, and the original value ± 1.
void field_mutations(const Bytes& base, const std::string& what, uint32_t offset, uint32_t width,
                     std::vector<Mutation>& out) {
  // A field that doesn't fit in the file is skipped without a mutation.
  if (offset + width > base.size())
    return;
  // Width 8 is a separate case because shifting a 64-bit value by 64 is undefined.
  uint64_t max = width >= 8 ? ~0ull : (1ull << (8 * width)) - 1;
  uint64_t orig = get(base, offset, width);
  // The fifth value has only the top bit set, which is negative when read as signed. For a
  // two-byte field holding 5 the values are 0, 65535, 6, 4 and 32768. One of them can equal the
  // original, which leaves the image unchanged.
  for (uint64_t v : {(uint64_t)0, max, orig + 1, orig - 1, max / 2 + 1}) {
    Mutation m{what + "=" + std::to_string(v & max), base};
    put(m.bytes, offset, width, v);
    out.push_back(std::move(m));
  }
}

std::vector<Mutation> mutations(const Fixture& f) {
  const Bytes& base = f.image.bytes;
  const Layout& l = f.image.layout;
  std::vector<Mutation> out;
  auto field = [&](const std::string& what, uint32_t offset, uint32_t width) {
    field_mutations(base, what, offset, width, out);
  };

  // A metadata-only image has no PE or CLI headers to change.
  if (!f.metadata_only) {
    field("e_lfanew", 60, 4);
    field("pe signature", l.pe_signature.offset, 4);
    field("machine", l.coff_header.offset, 2);
    field("section count", l.coff_header.offset + 2, 2);
    field("optional header size", l.coff_header.offset + 16, 2);
    field("magic", l.optional_header.offset, 2);
    // Each directory entry is 8 bytes, the address and then the size, so entry 14, the CLI
    // header's, starts at byte 112.
    for (uint32_t d = 0; d < 16; d++) {
      field("datadir rva " + std::to_string(d), l.data_directories.offset + 8 * d, 4);
      field("datadir size " + std::to_string(d), l.data_directories.offset + 8 * d + 4, 4);
    }
    for (const SectionLayout& s : l.sections) {
      field(s.name + " virtual address", s.header_offset + 12, 4);
      field(s.name + " raw size", s.header_offset + 16, 4);
      field(s.name + " raw pointer", s.header_offset + 20, 4);
    }
    for (uint32_t o = 0; o < 72; o += 4)
      field("cli header +" + std::to_string(o), l.cli_header.offset + o, 4);
  }
  uint32_t root = l.metadata_root;
  field("root signature", root, 4);
  field("version length", root + 12, 4);
  // The version string is padded to a multiple of four: a length of 9 takes 12 bytes, so the next
  // field starts at root + 28. Two bytes of flags come before the stream count.
  uint32_t after_version = root + 16 + ((get(base, root + 12, 4) + 3) & ~3u);
  field("stream count", after_version + 2, 2);
  for (const StreamLayout& s : l.streams) {
    field(s.name + " offset", s.header_offset, 4);
    field(s.name + " size", s.header_offset + 4, 4);
    field(s.name + " name", s.header_offset + 8, 1);
    // The heap's last bytes: a #Strings heap must end in NUL, blob prefixes
    // must stay inside.
    if (s.data.size)
      field(s.name + " last byte", s.data.offset + s.data.size - 1, 1);
    // In these heaps the early bytes include length prefixes, and a changed prefix can make an
    // entry claim more bytes than the heap has. Byte 0 is skipped, as it is the empty entry.
    if (s.name == "#Blob" || s.name == "#US")
      for (uint32_t o = 1; o < s.data.size && o < 24; o++)
        field(s.name + " byte " + std::to_string(o), s.data.offset + o, 1);
  }
  // This byte selects the width of heap indexes, so changing it alters row sizes and moves the
  // tables that follow.
  field("heap sizes", l.heap_sizes_offset, 1);
  for (uint32_t o = 0; o < 8; o++)
    field("valid byte " + std::to_string(o), l.valid_offset + o, 1);
  // Row counts are stored only for tables that are present, so i advances separately from t. If
  // tables 0, 1, 2 and 4 have rows, the count of table 4 is at index 3.
  for (uint32_t t = 0, i = 0; t < 64; t++) {
    if (!l.tables[t].row_count)
      continue;
    field(std::string("row count of ") + vexa_meta_table_name((int)t), l.row_counts_offset + 4 * i++, 4);
    const TableLayout& tl = l.tables[t];
    for (uint32_t r = 1; r <= tl.row_count; r++)
      for (uint32_t c = 0; c < tl.column_widths.size(); c++)
        field(std::string(vexa_meta_table_name((int)t)) + " row " + std::to_string(r) + " col " + std::to_string(c),
              tl.cell_offset(r, c), tl.column_widths[c]);
  }
  for (const Range& body : l.method_bodies)
    if (body.size)
      field("method body header", body.offset, 1);

  // Truncations at every structure boundary and at regular steps.
  std::vector<uint32_t> cuts = {0, 1, 2, 59, 63, 64, 127, 128};
  // The steps stop at 47 of 48, so none of these cuts keeps the whole file.
  for (uint32_t step = 1; step < 48; step++)
    cuts.push_back((uint32_t)(base.size() * step / 48));
  for (const StreamLayout& s : l.streams) {
    cuts.push_back(s.data.offset);
    cuts.push_back(s.data.offset + s.data.size - 1);
  }
  cuts.push_back(l.cli_header.offset + 135);
  cuts.push_back(l.metadata.offset + l.metadata.size - 1);
  // A cut at or past the end would remove nothing or copy beyond the buffer, so it is dropped.
  for (uint32_t cut : cuts)
    if (cut < base.size())
      out.push_back({"truncated to " + std::to_string(cut), Bytes(base.begin(), base.begin() + cut)});
  return out;
}

// Mutations of an assembled fixture, aimed with the reader's own view of it:
// the PE and CLI header words, the stream headers, the table stream header
// and every table cell.
std::vector<Mutation> mutations_of_file(TestContext& ctx, const Bytes& base) {
  std::vector<Mutation> out;
  VexaImageOpenStatus status;
  VexaImage* image = metadata_test::open_bytes(ctx, base, &status);
  // An empty result doesn't pass unnoticed: the caller requires more than 100 mutations for each
  // file.
  if (!image)
    return out;
  // This works only for pointers into the image's own buffer and only while the image is open. The
  // offsets are then applied to the base bytes, which outlive it.
  auto offset_of = [&](const void* p) { return (uint32_t)((const char*)p - image->raw_data); };
  auto field = [&](const std::string& what, uint32_t offset, uint32_t width) {
    field_mutations(base, what, offset, width, out);
  };
  uint32_t pe = (uint32_t)get(base, 60, 4);
  for (uint32_t o = 0; o < 248; o += 4)
    field("pe header +" + std::to_string(o), pe + o, 4);
  uint32_t sections = pe + 248;
  // A section header is 40 bytes long, and its first 8 hold the name, which is left alone.
  for (int i = 0; i < image->image_info->cli_section_count; i++)
    for (uint32_t o = 8; o < 40; o += 4)
      field("section " + std::to_string(i) + " +" + std::to_string(o), sections + 40 * i + o, 4);
  uint32_t root = offset_of(image->raw_metadata);
  for (uint32_t o = 0; o < 20; o += 4)
    field("root +" + std::to_string(o), root + o, 4);
  const VexaStreamHeader* heaps[] = {&image->heap_strings, &image->heap_us, &image->heap_blob, &image->heap_guid,
                                     &image->heap_tables};
  // A heap that is absent or empty has no last byte, and size - 1 would wrap around.
  for (const VexaStreamHeader* h : heaps)
    if (h->data && h->size)
      field("heap end", offset_of(h->data) + h->size - 1, 1);
  // From the start of the stream to the first table row, the header is changed byte by byte, which
  // includes the row counts.
  uint32_t tables = offset_of(image->heap_tables.data);
  for (uint32_t o = 0; o < (uint32_t)(image->tables_base - image->heap_tables.data); o++)
    field("table header +" + std::to_string(o), tables + o, 1);
  for (int t = 0; t < VEXA_TABLE_NUM; t++) {
    const VexaTableInfo* info = &image->tables[t];
    uint32_t rows = vexa_table_info_get_rows(info);
    int ncols = (int)vexa_metadata_table_count(info->column_sizes);
    for (uint32_t r = 0; r < rows; r++) {
      // The cell offset starts at the row and grows by each column's width. It is computed inside
      // the row loop, so the base of a table without rows is never used.
      uint32_t cell = offset_of(info->base) + r * vexa_table_info_get_row_size(info);
      for (int c = 0; c < ncols; c++) {
        uint32_t width = vexa_metadata_table_size(info->column_sizes, c);
        field(std::string(vexa_meta_table_name(t)) + " row " + std::to_string(r + 1) + " col " + std::to_string(c),
              cell, width);
        cell += width;
      }
    }
  }
  // The image can be closed only here, because the heaps and tables used above point into it.
  vexa_image_close(image);
  for (uint32_t step = 1; step < 32; step++)
    out.push_back({"truncated", Bytes(base.begin(), base.begin() + base.size() * step / 32)});
  return out;
}

Bytes read_file(const std::string& path) {
  Bytes bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f)
    return bytes;
  // The result stays an int so that the byte 0xFF can be told apart from the end of the file.
  int c;
  while ((c = fgetc(f)) != EOF)
    bytes.push_back((uint8_t)c);
  fclose(f);
  return bytes;
}

TEST(HostileImages, MutationsOfAssembledFixtures) {
  TestContext ctx;
  size_t total = 0;
  for (const char* name : {"Basic.dll", "BasicPlus.dll", "Bodies.dll", "Manifest.dll"}) {
    Bytes base = read_file(std::string(METADATA_FIXTURE_DIR) + "/" + name);
    ASSERT_FALSE(base.empty()) << name;
    std::vector<Mutation> all = mutations_of_file(ctx, base);
    // Without this minimum, a fixture that failed to open would produce no mutations and the test
    // would pass without checking anything.
    ASSERT_GT(all.size(), 100u) << name;
    for (const Mutation& m : all) {
      SCOPED_TRACE(std::string(name) + ": " + m.what);
      VexaImageOpenStatus status;
      VexaImage* image = metadata_test::open_bytes(ctx, m.bytes, &status);
      total++;
      if (!image) {
        EXPECT_EQ(status, VEXA_IMAGE_INVALID);
        continue;
      }
      // The walk has no result to check; reading everything in an accepted image without a crash
      // or a sanitizer report is the test.
      metadata_test::walk_image(image);
      vexa_image_close(image);
    }
  }
  printf("%zu mutations of assembled fixtures\n", total);
}

TEST(HostileImages, MutationsAreRefusedOrHarmless) {
  TestContext ctx;
  size_t total = 0, accepted = 0;
  for (const Fixture& f : fixtures()) {
    VexaImageOpenStatus status;
    // The unchanged fixture must open and survive the walk first, so that a later refusal or crash
    // can be put down to the mutation.
    VexaImage* good = metadata_test::open_bytes(ctx, f.image.bytes, &status, f.metadata_only);
    ASSERT_NE(good, nullptr) << f.name << ": " << vexa_image_last_load_error();
    metadata_test::walk_image(good);
    vexa_image_close(good);

    for (const Mutation& m : mutations(f)) {
      SCOPED_TRACE(f.name + ": " + m.what);
      total++;
      VexaImage* image = metadata_test::open_bytes(ctx, m.bytes, &status, f.metadata_only);
      if (!image) {
        EXPECT_TRUE(status == VEXA_IMAGE_INVALID) << status;
        continue;
      }
      accepted++;
      EXPECT_EQ(status, VEXA_IMAGE_OK);
      metadata_test::walk_image(image);
      vexa_image_close(image);
    }
  }
  printf("%zu mutations, %zu accepted\n", total, accepted);
  // These bounds keep the test meaningful: too few mutations would mean the generator broke, and a
  // reader that accepted everything or refused everything would otherwise pass.
  EXPECT_GT(total, 1000u);
  EXPECT_GT(accepted, 0u);  // harmless changes (a time stamp, a flag) still open
  EXPECT_LT(accepted, total);
}

}  // namespace
