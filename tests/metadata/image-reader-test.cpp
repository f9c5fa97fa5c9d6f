// The PE loader and metadata reader on images built with the image writer:
// header layouts, stream parsing, table stream header, RVA mapping and the
// small questions answered from the headers.
#include <gtest/gtest.h>

#include <string.h>

#include "image-fixture.h"
#include "metadata/image/image.h"

namespace {

using namespace imagewriter;
using metadata_test::open_bytes;
using metadata_test::small_assembly;
using metadata_test::TestContext;

// Writes in the host's byte order, which matches the file's fields on a little-endian host.
// Nothing checks the range: offset + 4 must not pass b.size().
void put32(Bytes& b, uint32_t offset, uint32_t v) { memcpy(&b[offset], &v, 4); }
void put16(Bytes& b, uint32_t offset, uint16_t v) { memcpy(&b[offset], &v, 2); }

struct LayoutCase {
  const char* name;
  WriteOptions options;
};

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, OpensAndReadsTheSmallAssembly) {
  TestContext ctx;
  Image img = small_assembly().build(GetParam().options);
  VexaImageOpenStatus status = VEXA_IMAGE_FILE_ERROR;
  VexaImage* image = open_bytes(ctx, img.bytes, &status, GetParam().options.metadata_only);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  EXPECT_EQ(status, VEXA_IMAGE_OK);
  EXPECT_STREQ(image->assembly_name, "Small");
  EXPECT_STREQ(image->module_name, "Small.dll");
  EXPECT_STREQ(image->version, "v4.0.30319");
  // Two rows for one added type: row 1 is the module's own type, put in by the builder, and
  // Program is row 2.
  EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF), 2u);
  EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_METHOD), 2u);
  EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLYREF), 1u);
  EXPECT_EQ(strlen(image->guid), 36u);
  if (!GetParam().options.metadata_only) {
    EXPECT_EQ(image->image_info->cli_header.pe.pe_magic, GetParam().options.pe32plus ? 0x20B : 0x10B);
    EXPECT_EQ(image->image_info->cli_header.nt.pe_image_base, 0x400000u);
    EXPECT_EQ(image->image_info->cli_header.nt.pe_data_dir_count, 16u);
    EXPECT_GE(image->image_info->cli_section_count, 1);
    // The method body is reachable through its RVA.
    uint32_t rva = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_METHOD], 0, VEXA_METHOD_RVA);
    const char* body = vexa_image_rva_map(image, rva);
    ASSERT_NE(body, nullptr);
    // ldstr with its four-byte token, pop and ret make 7 bytes; the size sits above the two format
    // bits, so the byte is 0x1E.
    EXPECT_EQ((uint8_t)body[0], (7 << 2) | 2);  // tiny header, 7 bytes of code
  }
  uint32_t name = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_TYPEDEF], 1, VEXA_TYPEDEF_NAME);
  EXPECT_STREQ(vexa_metadata_string_heap(image, name), "Program");
  vexa_image_close(image);
}

INSTANTIATE_TEST_SUITE_P(Image, Layouts,
                         ::testing::Values(LayoutCase{"pe32", WriteOptions{}},
                                           LayoutCase{"pe32plus", [] { WriteOptions o; o.pe32plus = true; return o; }()},
                                           LayoutCase{"metadata_only",
                                                      [] { WriteOptions o; o.metadata_only = true; return o; }()}),
                         [](const auto& info) { return std::string(info.param.name); });

// The context is static because a returned image stays in its registry until closed; a local one
// would be gone before the caller's vexa_image_close. Callers share it, so they must close what
// they get.
VexaImage* open_or_null(const Bytes& bytes, VexaImageOpenStatus* status) {
  static TestContext ctx;
  return open_bytes(ctx, bytes, status);
}

TEST(ImageHeaders, BoundaryCasesOfThePEHeaders) {
  Image img = small_assembly().build();
  VexaImageOpenStatus status;

  Bytes tiny(127, 0);
  tiny[0] = 'M';
  tiny[1] = 'Z';
  EXPECT_EQ(open_or_null(tiny, &status), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);

  Bytes wrong_size = img.bytes;  // PE32 magic with the PE32+ optional-header size
  // SizeOfOptionalHeader lies 16 bytes into the COFF header. With 16 data directories PE32 needs
  // 224 and PE32+ 240, so the size now contradicts the magic.
  put16(wrong_size, img.layout.coff_header.offset + 16, 240);
  EXPECT_EQ(open_or_null(wrong_size, &status), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);

  Bytes not_pe = img.bytes;
  not_pe[0] = 'Z';
  EXPECT_EQ(open_or_null(not_pe, &status), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);
}

// Copies the CLI header to the end of the file, extends the last section over
// it, points directory 14 at the copy and keeps `tail` bytes of it.
Bytes cli_header_at_end(const Image& img, uint32_t tail) {
  Bytes b = img.bytes;
  const SectionLayout& last = img.layout.sections.back();
  uint32_t new_offset = (uint32_t)b.size();
  // The copy can run past the CLI header's own 72 bytes; the rest is whatever follows it in the
  // image, so img must hold at least tail bytes from that offset.
  b.insert(b.end(), img.bytes.begin() + img.layout.cli_header.offset,
           img.bytes.begin() + img.layout.cli_header.offset + tail);
  // The section's raw data must now reach the new end of the file. With the section at 0x600, a
  // file of 0x800 bytes and a tail of 136 (0x88), the size is 0x800 + 0x88 - 0x600 = 0x288.
  uint32_t raw_size = new_offset + tail - last.file_offset;
  // SizeOfRawData is 16 bytes into the section header. VirtualSize keeps its old value, which
  // works because the loader bounds a section by its raw size.
  put32(b, last.header_offset + 16, raw_size);
  // Directory entries are 8 bytes, RVA first; the size field stays as it was. In the example above
  // the copy lies 0x200 past the section's RVA.
  put32(b, img.layout.data_directories.offset + 14 * 8, last.rva + (new_offset - last.file_offset));
  return b;
}

// The two opens differ by one byte at the end of the file. The first has to succeed, or the
// refusal of the second could be due to the patched section or directory instead.
TEST(ImageHeaders, CliHeaderNeeds136BytesBeforeTheEnd) {
  Image img = small_assembly().build();
  VexaImageOpenStatus status;
  VexaImage* ok = open_or_null(cli_header_at_end(img, 136), &status);
  ASSERT_NE(ok, nullptr) << vexa_image_last_load_error();
  vexa_image_close(ok);
  EXPECT_EQ(open_or_null(cli_header_at_end(img, 135), &status), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);
}

TEST(ImageStreams, UnknownStreamsAreSkippedAndLaterOnesStillRead) {
  TestContext ctx;
  RawOverrides raw;
  raw.extra_streams.push_back({"#Unknown", Bytes{1, 2, 3, 4}});
  raw.extra_streams.push_back({"#GUID", Bytes(32, 0xAB)});  // a later stream of a known name wins
  Image img = small_assembly().build({}, raw);
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, img.bytes, &status);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  // A size of 32 is that of the extra stream alone: it replaces the earlier heap and is not added
  // to it. Its equal bytes make the text below independent of the GUID's byte order.
  EXPECT_EQ(image->heap_guid.size, 32u);
  EXPECT_STREQ(image->guid, "ABABABAB-ABAB-ABAB-ABAB-ABABABABABAB");
  vexa_image_close(image);
}

TEST(ImageStreams, TrailingNulsOfTheStringHeapAreTrimmedToOne) {
  TestContext ctx;
  Image plain = small_assembly().build();
  RawOverrides raw;
  raw.strings_trailing_nuls = 4;
  Image padded = small_assembly().build({}, raw);
  VexaImageOpenStatus status;
  VexaImage* a = open_bytes(ctx, plain.bytes, &status);
  VexaImage* b = open_bytes(ctx, padded.bytes, &status);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->heap_strings.size, b->heap_strings.size);
  EXPECT_EQ(b->heap_strings.data[b->heap_strings.size - 1], 0);
  // A nonzero byte before the final NUL shows that exactly one is left: trimming fewer would leave
  // a second, and trimming all would cut the last string's terminator.
  EXPECT_NE(b->heap_strings.data[b->heap_strings.size - 2], 0);
  EXPECT_LT(b->heap_strings.size, padded.layout.stream("#Strings")->data.size);
  vexa_image_close(a);
  vexa_image_close(b);
}

TEST(ImageStreams, ValidBitsAbove0x37AreSkippedWithTheirRowCounts) {
  TestContext ctx;
  RawOverrides raw;
  raw.extra_valid_bits = 1ull << 0x38;
  // Row counts follow the Valid mask, one 32-bit number per set bit, and the rows start right
  // after them. If the reader ignored this bit without stepping over its count, it would look for
  // the first table 4 bytes too early and Program's name would decode wrongly.
  raw.extra_row_counts[0x38] = 7;
  Image img = small_assembly().build({}, raw);
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, img.bytes, &status);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  uint32_t name = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_TYPEDEF], 1, VEXA_TYPEDEF_NAME);
  EXPECT_STREQ(vexa_metadata_string_heap(image, name), "Program");
  vexa_image_close(image);
}

TEST(ImageRva, TheRawSizeBoundsASection) {
  TestContext ctx;
  Image img = small_assembly().build();
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, img.bytes, &status);
  ASSERT_NE(image, nullptr);
  const SectionLayout& text = img.layout.sections.front();
  uint32_t last = text.rva + text.raw_size - 1;
  EXPECT_EQ(vexa_image_rva_map(image, last), image->raw_data + text.file_offset + text.raw_size - 1);
  EXPECT_EQ(vexa_cli_rva_image_map(image, last), text.file_offset + text.raw_size - 1);
  // The next address may belong to another section, and then it maps properly; a refusal is
  // expected only when no section's half-open range holds it.
  bool other_holds_next = false;
  for (const SectionLayout& s : img.layout.sections)
    other_holds_next |= s.rva <= last + 1 && last + 1 < s.rva + s.raw_size;
  if (!other_holds_next) {
    EXPECT_EQ(vexa_image_rva_map(image, last + 1), nullptr);
    EXPECT_EQ(vexa_cli_rva_image_map(image, last + 1), 0xFFFFFFFFu);
  }
  uint32_t available = 0;
  EXPECT_NE(vexa_image_rva_map_bounded(image, text.rva, &available), nullptr);
  EXPECT_EQ(available, text.raw_size);
  vexa_image_close(image);
}

TEST(ImageQuestions, ResourcesPublicKeyEntryPointAndModuleCctor) {
  TestContext ctx;
  ModuleBuilder mb = small_assembly();
  mb.tables().assembly->public_key = Bytes(16, 0);
  // The one nonzero byte fixes the position: a pointer left on the blob's length prefix would show
  // a 0 at index 8.
  mb.tables().assembly->public_key[8] = 4;
  mb.add_resource("first", 1, Bytes{'a', 'b', 'c'});
  mb.add_resource("second", 1, Bytes{'x'});
  mb.set_entry_point(make_token(kMethodDef, 1));
  Image img = mb.build();
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, img.bytes, &status);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();

  uint32_t size = 0;
  const char* res = vexa_image_get_resource(image, 0, &size);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(memcmp(res, "abc", 3), 0);
  // Resources are asked for by offset from the start of the resource data, while the layout
  // records file offsets; hence the subtraction.
  uint32_t second = img.layout.resource_entries.at(1).offset - img.layout.resources.offset;
  res = vexa_image_get_resource(image, second, &size);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(vexa_image_get_resource(image, img.layout.resources.size, &size), nullptr);

  const char* key = vexa_image_get_public_key(image, &size);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(key[8], 4);
  // The build may renumber method rows, so the token given to the builder is translated before
  // comparing.
  EXPECT_EQ(vexa_image_get_entry_point(image), img.final_token(make_token(kMethodDef, 1)));

  // The answer is left in two fields: checked set and present clear means the search was made and
  // found nothing.
  vexa_image_check_for_module_cctor(image);
  EXPECT_TRUE(image->module_cctor_checked);
  EXPECT_FALSE(image->module_cctor_present);
  vexa_image_close(image);

  ModuleBuilder with_cctor = small_assembly();
  MethodBody ret;
  ret.il = {0x2A};
  // TypeDef row 1 is the module's own type; a .cctor on Program would be a type initializer, not
  // the module's.
  with_cctor.add_method(make_token(kTypeDef, 1), {0, 0x1811, ".cctor", Bytes{0, 0, 1}, with_cctor.add_method_body(ret)});
  image = open_bytes(ctx, with_cctor.build().bytes, &status);
  ASSERT_NE(image, nullptr);
  vexa_image_check_for_module_cctor(image);
  EXPECT_TRUE(image->module_cctor_present);
  vexa_image_close(image);
}

TEST(ImageQuestions, MetadataOnlyGuidComesFromTheModuleRow) {
  TestContext ctx;
  ModuleBuilder mb = small_assembly();
  Guid mvid{};
  for (int i = 0; i < 16; i++)
    mvid[i] = (uint8_t)(i + 1);
  mb.tables().module.mvid = mvid;
  WriteOptions o;
  o.metadata_only = true;
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, mb.build(o).bytes, &status, true);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  // The first three groups are little-endian numbers, so bytes 01 02 03 04 print as 04030201, 05
  // 06 as 0605 and 07 08 as 0807; the last eight bytes print in order.
  EXPECT_STREQ(image->guid, "04030201-0605-0807-090A-0B0C0D0E0F10");
  vexa_image_close(image);
}

}  // namespace

namespace {

TEST(ImageProperties, InsertLookupAndRemoveUnderTheImageLock) {
  TestContext ctx;
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, small_assembly().build().bytes, &status);
  ASSERT_NE(image, nullptr);
  int subject = 0, other = 0;
  vexa_image_property_insert(image, &subject, 1, (void*)0x10);
  vexa_image_property_insert(image, &subject, 2, (void*)0x20);
  vexa_image_property_insert(image, &other, 1, (void*)0x30);
  EXPECT_EQ(vexa_image_property_lookup(image, &subject, 2), (void*)0x20);
  // Takes no property number: the subject loses its entry while the same number under the other
  // object stays.
  vexa_image_property_remove(image, &subject);
  EXPECT_EQ(vexa_image_property_lookup(image, &subject, 1), nullptr);
  EXPECT_EQ(vexa_image_property_lookup(image, &other, 1), (void*)0x30);
  void* block = vexa_image_alloc0(image, 24);
  EXPECT_EQ(((char*)block)[23], 0);
  EXPECT_STREQ(vexa_image_strdup(image, "pool"), "pool");
  GSList* list = vexa_g_slist_append_image(image, nullptr, (void*)1);
  list = vexa_g_slist_append_image(image, list, (void*)2);
  EXPECT_EQ(list->next->data, (void*)2);
  GList* dlist = vexa_g_list_prepend_image(image, nullptr, (void*)1);
  dlist = vexa_g_list_prepend_image(image, dlist, (void*)2);
  EXPECT_EQ(dlist->data, (void*)2);
  EXPECT_EQ(dlist->next->prev, dlist);
  vexa_image_close(image);
}

}  // namespace
