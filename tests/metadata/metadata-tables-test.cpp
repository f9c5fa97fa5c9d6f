// Table schema, index widths, row decoding, heaps and compressed integers.
#include <gtest/gtest.h>

#include <string.h>

#include "image-fixture.h"
#include "metadata/image/image.h"
#include "utils/string-join.h"

namespace {

using namespace imagewriter;
using metadata_test::open_bytes;
using metadata_test::small_assembly;
using metadata_test::TestContext;

TEST(CompressedIntegers, UnsignedFormsAndBoundaries) {
  // Values up to 0x7F take one byte, up to 0x3FFF two bytes marked by the top bits 10, and up to
  // 0x1FFFFFFF four bytes marked by 110. So 0x2E57 becomes 0x2E | 0x80 = 0xAE, then 0x57. The
  // cases stand on both sides of each limit.
  struct Case { uint32_t value; std::vector<uint8_t> bytes; } cases[] = {
      {0x03, {0x03}},          {0x7F, {0x7F}},       {0x80, {0x80, 0x80}},
      {0x2E57, {0xAE, 0x57}},  {0x3FFF, {0xBF, 0xFF}}, {0x4000, {0xC0, 0x00, 0x40, 0x00}},
      {0x1FFFFFFF, {0xDF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    // Four bytes hold the longest form. The encoder reports the length only through end, which
    // points one past the last byte written.
    char buf[4];
    char* end = nullptr;
    vexa_metadata_encode_value(c.value, buf, &end);
    ASSERT_EQ((size_t)(end - buf), c.bytes.size()) << c.value;
    EXPECT_EQ(memcmp(buf, c.bytes.data(), c.bytes.size()), 0) << c.value;
    const char* next = nullptr;
    EXPECT_EQ(vexa_metadata_decode_value(reinterpret_cast<const char*>(c.bytes.data()), &next), c.value);
    EXPECT_EQ(next, reinterpret_cast<const char*>(c.bytes.data()) + c.bytes.size());
    // The bounded reader refuses every truncation of the value.
    uint32_t v = 0;
    const char* p = reinterpret_cast<const char*>(c.bytes.data());
    // The cuts start at 0, so an empty range is refused as well.
    for (size_t cut = 0; cut < c.bytes.size(); cut++)
      EXPECT_FALSE(vexa_metadata_decode_value_bounded(p, p + cut, &v, &next)) << c.value << " cut " << cut;
    EXPECT_TRUE(vexa_metadata_decode_value_bounded(p, p + c.bytes.size(), &v, &next));
    EXPECT_EQ(v, c.value);
  }
}

TEST(CompressedIntegers, SignedValuesSignExtendByTheBytesRead) {
  // ECMA-335 II.23.2's examples: the sign extension follows the form read,
  // so 0x80 0x01 is -8192 (not -64).
  struct Case { int32_t value; std::vector<uint8_t> bytes; } cases[] = {
      {3, {0x06}},
      {-3, {0x7B}},
      {64, {0x80, 0x80}},
      {-64, {0x01}},
      {63, {0x7E}},
      {8191, {0xBF, 0xFE}},
      {-8192, {0x80, 0x01}},
      {268435455, {0xDF, 0xFF, 0xFF, 0xFE}},
      {-268435456, {0xC0, 0x00, 0x00, 0x01}},
  };
  for (const auto& c : cases) {
    const char* p = reinterpret_cast<const char*>(c.bytes.data());
    const char* next = nullptr;
    // The sign is stored in the lowest bit and the rest is shifted up by one. For 0x7B, which is
    // 123, the shift gives 61, and the set sign bit of the one-byte form subtracts 64, which
    // leaves -3. One byte covers -64 to 63, so 64 already needs two.
    EXPECT_EQ(vexa_metadata_decode_signed_value(p, &next), c.value);
    EXPECT_EQ(next, p + c.bytes.size());
    int32_t v = 0;
    EXPECT_TRUE(vexa_metadata_decode_signed_value_bounded(p, p + c.bytes.size(), &v, &next));
    EXPECT_EQ(v, c.value);
    // The image writer's encoder is checked against the same bytes, so that writer and reader
    // agree on the form chosen for each value.
    EXPECT_EQ(compressed_signed(c.value), Bytes(c.bytes.begin(), c.bytes.end())) << c.value;
  }
}

TEST(TableNames, RuntimeNamesAndTokens) {
  EXPECT_STREQ(vexa_meta_table_name(0x00), "Module");
  EXPECT_STREQ(vexa_meta_table_name(0x06), "Method");
  EXPECT_STREQ(vexa_meta_table_name(0x10), "FieldLayoutt");
  EXPECT_STREQ(vexa_meta_table_name(0x1A), "Moduleref");
  EXPECT_STREQ(vexa_meta_table_name(0x31), "Methodbody");
  EXPECT_STREQ(vexa_meta_table_name(0x37), "CustomDebugInformation");
  // Numbers past the last table and negative ones give an empty string and not null, so callers
  // can print the result directly.
  EXPECT_STREQ(vexa_meta_table_name(0x38), "");
  EXPECT_STREQ(vexa_meta_table_name(-1), "");
  // The two low bits choose the table: 0 is TypeDef, 1 TypeRef and 2 TypeSpec. For example, (5 <<
  // 2) | 1 = 21 becomes row 5 of table 0x01.
  EXPECT_EQ(vexa_metadata_token_from_dor((5 << 2) | 0), 0x02000005u);
  EXPECT_EQ(vexa_metadata_token_from_dor((5 << 2) | 1), 0x01000005u);
  EXPECT_EQ(vexa_metadata_token_from_dor((5 << 2) | 2), 0x1B000005u);
}

// A bare image record with chosen row counts, for the width rules alone.
struct WidthImage {
  // Value initialisation leaves each table with no rows and each heap narrow, so a wide column can
  // only come from what the test sets.
  VexaImage image{};
  void rows(int table, uint32_t n) { image.tables[table].size_bitfield = n; }
  // The widths of all columns of a table come back packed in one integer, and the second call
  // extracts the width of the column asked for.
  uint32_t width(int table, int column) {
    uint32_t bits = 0;
    vexa_metadata_compute_size(&image, table, &bits);
    return vexa_metadata_table_size(bits, column);
  }
};

// An index with n tag bits fits in two bytes while each table it can refer to has fewer than 2^(16
// - n) rows. That gives 65536 for a plain index, 32768 for one tag bit, 16384 for two, 8192 for
// three and 2048 for five. The TypeDef id of an ExportedType has four bytes whatever the count.
TEST(IndexWidths, ThresholdsOfEveryIndexKind) {
  struct Case {
    const char* what;
    int rows_table;
    uint32_t rows;
    int table, column;
    uint32_t width;
  } cases[] = {
      {"TypeDef index", VEXA_TABLE_TYPEDEF, 65535, VEXA_TABLE_NESTEDCLASS, 0, 2},
      {"TypeDef index", VEXA_TABLE_TYPEDEF, 65536, VEXA_TABLE_NESTEDCLASS, 0, 4},
      {"Field list", VEXA_TABLE_FIELD, 65536, VEXA_TABLE_TYPEDEF, 4, 4},
      {"HasCustomAttribute", VEXA_TABLE_TYPEREF, 2047, VEXA_TABLE_CUSTOMATTRIBUTE, 0, 2},
      {"HasCustomAttribute", VEXA_TABLE_TYPEREF, 2048, VEXA_TABLE_CUSTOMATTRIBUTE, 0, 4},
      {"HasCustomAttribute", VEXA_TABLE_GENERICPARAMCONSTRAINT, 2048, VEXA_TABLE_CUSTOMATTRIBUTE, 0, 4},
      {"HasCustomDebugInformation", VEXA_TABLE_IMPORTSCOPE, 2048, VEXA_TABLE_CUSTOMDEBUGINFORMATION, 0, 4},
      {"MemberRefParent", VEXA_TABLE_MODULEREF, 8191, VEXA_TABLE_MEMBERREF, 0, 2},
      {"MemberRefParent", VEXA_TABLE_TYPESPEC, 8192, VEXA_TABLE_MEMBERREF, 0, 4},
      {"CustomAttributeType", VEXA_TABLE_MEMBERREF, 8192, VEXA_TABLE_CUSTOMATTRIBUTE, 1, 4},
      {"TypeDefOrRef", VEXA_TABLE_TYPESPEC, 16383, VEXA_TABLE_INTERFACEIMPL, 1, 2},
      {"TypeDefOrRef", VEXA_TABLE_TYPESPEC, 16384, VEXA_TABLE_INTERFACEIMPL, 1, 4},
      {"ResolutionScope", VEXA_TABLE_ASSEMBLYREF, 16384, VEXA_TABLE_TYPEREF, 0, 4},
      {"HasSemantics", VEXA_TABLE_PROPERTY, 32767, VEXA_TABLE_METHODSEMANTICS, 2, 2},
      {"HasSemantics", VEXA_TABLE_PROPERTY, 32768, VEXA_TABLE_METHODSEMANTICS, 2, 4},
      {"TypeOrMethodDef owner", VEXA_TABLE_METHOD, 32768, VEXA_TABLE_GENERICPARAM, 2, 4},
      {"MethodDefOrRef", VEXA_TABLE_MEMBERREF, 32767, VEXA_TABLE_METHODSPEC, 0, 2},
      {"ExportedType TypeDef id", VEXA_TABLE_TYPEDEF, 1, VEXA_TABLE_EXPORTEDTYPE, 1, 4},
  };
  for (const auto& c : cases) {
    // A new record for each case keeps the row counts of earlier cases from widening this one.
    WidthImage w;
    w.rows(c.rows_table, c.rows);
    EXPECT_EQ(w.width(c.table, c.column), c.width) << c.what << " with " << c.rows << " rows";
  }
}

TEST(IndexWidths, HeapSizeBitsAndPdbReferencedTables) {
  WidthImage w;
  w.image.idx_string_wide = 1;
  w.image.idx_blob_wide = 1;  // heap-size byte 0x05
  EXPECT_EQ(w.width(VEXA_TABLE_FIELD, 1), 4u);
  EXPECT_EQ(w.width(VEXA_TABLE_FIELD, 2), 4u);
  // The GUID bit is not set, so the GUID column of Module stays at two bytes.
  EXPECT_EQ(w.width(VEXA_TABLE_MODULE, 2), 2u);

  // A debug image has no Method table of its own, so the width must come from the row counts it
  // records for the referenced module: 70000 is more than 65535. The image only points to the
  // array, which must live as long as the width calls.
  WidthImage pdb;
  uint32_t referenced[64] = {};
  referenced[VEXA_TABLE_METHOD] = 70000;
  pdb.image.heap_pdb.size = 32;
  pdb.image.referenced_tables = 1ull << VEXA_TABLE_METHOD;
  pdb.image.referenced_table_rows = referenced;
  EXPECT_EQ(pdb.width(VEXA_TABLE_LOCALSCOPE, 0), 4u);
  EXPECT_EQ(pdb.width(VEXA_TABLE_STATEMACHINEMETHOD, 1), 4u);
  // In a minimal delta the index has four bytes even though TypeDef has no rows here.
  pdb.image.minimal_delta = 1;
  EXPECT_EQ(pdb.width(VEXA_TABLE_NESTEDCLASS, 0), 4u);
}

TEST(IndexWidths, WideCodedIndexReadsBackFromAWrittenImage) {
  TestContext ctx;
  ModuleBuilder mb = small_assembly();
  uint32_t asm_ref = make_token(kAssemblyRef, 1);
  uint32_t last = 0;
  // At least 2048 TypeRefs are present after this loop. The last row shifted by five tag bits is
  // then at least 2048 << 5 = 65536, which two bytes cannot hold.
  for (int i = 0; i < 2048; i++)
    last = mb.add_type_ref({asm_ref, string_join("T", std::to_string(i)), "Many"});
  uint32_t ctor = mb.add_member_ref({last, ".ctor", Bytes{0x20, 0, 1}});
  mb.add_custom_attribute({last, ctor, Bytes{1, 0, 0, 0}});
  Image img = mb.build();
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, img.bytes, &status);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  const VexaTableInfo* ca = &image->tables[VEXA_TABLE_CUSTOMATTRIBUTE];
  EXPECT_EQ(vexa_metadata_table_size(ca->column_sizes, 0), 4u);
  uint32_t cols[3];
  vexa_metadata_decode_row(ca, 0, cols, 3);
  // The mask removes the table byte from the token, and the row then moves up to make room for the
  // tag.
  EXPECT_EQ(cols[0], ((last & 0xFFFFFF) << 5) | 2);  // TypeRef tag
  EXPECT_EQ(cols[1], ((ctor & 0xFFFFFF) << 3) | 3);  // MemberRef tag
  vexa_image_close(image);
}

TEST(Rows, CheckedDecodingReportsBadImage) {
  TestContext ctx;
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, small_assembly().build().bytes, &status);
  ASSERT_NE(image, nullptr);
  uint32_t cols[VEXA_TYPEDEF_SIZE];
  VexaError error;
  error_init(&error);
  // Row indexes count from 0, so with two types index 2 is the first one out of range. After a
  // failure the error is cleaned up and initialised again before the next call uses it.
  EXPECT_FALSE(vexa_metadata_decode_row_checked(image, &image->tables[VEXA_TABLE_TYPEDEF], 2, cols,
                                                VEXA_TYPEDEF_SIZE, &error));
  EXPECT_EQ(error.error_code, VEXA_ERROR_BAD_IMAGE);
  EXPECT_NE(strstr(vexa_error_get_message(&error), "row index 2 out of bounds: 2 rows"), nullptr);
  vexa_error_cleanup(&error);

  error_init(&error);
  // The buffer size must match the column count exactly. Three is refused for a table with six
  // columns, instead of decoding only the first three.
  EXPECT_FALSE(vexa_metadata_decode_row_checked(image, &image->tables[VEXA_TABLE_TYPEDEF], 0, cols, 3, &error));
  EXPECT_NE(strstr(vexa_error_get_message(&error), "res_size 3 != count 6"), nullptr);
  vexa_error_cleanup(&error);

  error_init(&error);
  EXPECT_TRUE(vexa_metadata_decode_row_checked(image, &image->tables[VEXA_TABLE_TYPEDEF], 1, cols,
                                               VEXA_TYPEDEF_SIZE, &error));
  EXPECT_STREQ(vexa_metadata_string_heap(image, cols[VEXA_TYPEDEF_NAME]), "Program");

  // An index equal to the heap size is the first invalid one. The checked readers return null for
  // it and fill in the error.
  EXPECT_EQ(vexa_metadata_string_heap_checked(image, image->heap_strings.size, &error), nullptr);
  EXPECT_NE(strstr(vexa_error_get_message(&error), "string heap index"), nullptr);
  vexa_error_cleanup(&error);
  error_init(&error);
  EXPECT_EQ(vexa_metadata_blob_heap_checked(image, image->heap_blob.size, &error), nullptr);
  EXPECT_NE(strstr(vexa_error_get_message(&error), "blob heap index"), nullptr);
  vexa_error_cleanup(&error);
  vexa_image_close(image);
}

TEST(Heaps, GuidBoundCoversTheWholeEntry) {
  TestContext ctx;
  RawOverrides raw;
  raw.replace_streams.push_back({"#GUID", Bytes(24, 0x11)});  // one GUID and a partial one
  ModuleBuilder mb = small_assembly();
  Image img = mb.build({}, raw);
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, img.bytes, &status);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  // GUID indexes count from 1, and entry n covers the bytes from 16 * (n - 1) up to 16 * n.
  EXPECT_EQ(vexa_metadata_guid_heap(image, 1), image->heap_guid.data);
  const char* partial = vexa_metadata_guid_heap(image, 2);  // 16·2 > 24: not an entry
  EXPECT_NE(partial, image->heap_guid.data + 16);
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(partial[i], 0);
  // Index 0 means that there is no GUID. It too gives readable zero bytes, so callers need no null
  // check.
  const char* zero = vexa_metadata_guid_heap(image, 0);
  EXPECT_EQ(zero[0], 0);
  vexa_image_close(image);
}

TEST(Heaps, BoundedBlobAndUserStringReaders) {
  TestContext ctx;
  VexaImageOpenStatus status;
  Image img = small_assembly().build();
  VexaImage* image = open_bytes(ctx, img.bytes, &status);
  ASSERT_NE(image, nullptr);
  uint32_t len = 0;
  // Offset 0 holds the empty entry, so the first real string is at 1. The pointer returned is
  // already past the length prefix, which is why its first byte is the letter h.
  const char* s = vexa_metadata_user_string_bounded(image, 1, &len);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(len, 11u);  // "hello" in UTF-16 plus the final byte
  EXPECT_EQ(s[0], 'h');
  EXPECT_EQ(vexa_metadata_user_string_bounded(image, image->heap_us.size, &len), nullptr);
  uint32_t sig = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_METHOD], 0, VEXA_METHOD_SIGNATURE);
  // The length is that of the signature alone and does not count the prefix byte.
  const char* blob = vexa_metadata_blob_heap_bounded(image, sig, &len);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(len, 3u);
  vexa_image_close(image);
}

TEST(PointerTables, UncompressedTablesTranslateThroughPtrTables) {
  TestContext ctx;
  ModuleBuilder mb = small_assembly();
  uint32_t type = make_token(kTypeDef, 2);
  mb.add_field(type, {0x11, "a", Bytes{0x06, 0x08}});
  mb.add_field(type, {0x11, "b", Bytes{0x06, 0x08}});
  RawOverrides raw;
  raw.table_stream_name = "#-";
  // The pointer rows swap the two fields: logical field 1 is physical row 2, and field 2 is row 1.
  raw.append_rows.push_back({kFieldPtr, {RawValue(2)}});
  raw.append_rows.push_back({kFieldPtr, {RawValue(1)}});
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, mb.build({}, raw).bytes, &status);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  EXPECT_TRUE(image->uncompressed_tables);
  EXPECT_EQ(vexa_metadata_translate_token_index(image, VEXA_TABLE_FIELD, 1), 2u);
  // There is no pointer table for methods here, so the index comes back unchanged.
  EXPECT_EQ(vexa_metadata_translate_token_index(image, VEXA_TABLE_METHOD, 1), 1u);
  // This reader applies the translation itself and counts rows from 0, so row 0 leads to the
  // second field, b.
  uint32_t name = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_FIELD, 0, 1);
  EXPECT_STREQ(vexa_metadata_string_heap(image, name), "b");
  vexa_image_close(image);

  raw.append_rows.clear();  // "#-" with an empty FieldPtr: rows are read directly
  image = open_bytes(ctx, mb.build({}, raw).bytes, &status);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  name = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_FIELD, 0, 1);
  EXPECT_STREQ(vexa_metadata_string_heap(image, name), "a");
  // The check returns true when the index is out of range. It counts from 1, so with two fields 2
  // is the last valid index and 3 the first bad one.
  EXPECT_FALSE(vexa_metadata_table_bounds_check_slow(image, VEXA_TABLE_FIELD, 2));
  EXPECT_TRUE(vexa_metadata_table_bounds_check_slow(image, VEXA_TABLE_FIELD, 3));
  vexa_image_close(image);
}

TEST(Rows, ConstantTypeByteReadsBackUnsigned) {
  TestContext ctx;
  ModuleBuilder mb = small_assembly();
  uint32_t field = mb.add_field(make_token(kTypeDef, 2), {0x8051, "k", Bytes{0x06, 0x08}});
  // The type byte has its top bit set. Read through a signed char it would come back as 0xFFFFFF80
  // and not as 0x80.
  mb.add_constant({0x80, field, Bytes{1, 0, 0, 0}});
  VexaImageOpenStatus status;
  VexaImage* image = open_bytes(ctx, mb.build().bytes, &status);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  EXPECT_EQ(vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_CONSTANT], 0, 0), 0x80u);
  vexa_image_close(image);
}

}  // namespace
