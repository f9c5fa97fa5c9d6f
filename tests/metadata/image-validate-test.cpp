// Load-time validation of the tables: one damaged cell of each kind of check
// is refused with its message, and with several damaged cells the first one in
// row order is the one reported, whichever column is checked first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metadata/image-fixture.h"
#include "metadata/image/image.h"

namespace {

using namespace imagewriter;

constexpr uint8_t kModule = 0x00, kTypeDef = 0x02, kMethodDef = 0x06, kNestedClass = 0x29;

// The small assembly (Program: TypeDef row 2, MethodDef rows 1 and 2) with
// classes A (two methods), B (one) and S (nested in A, one method): TypeDef
// rows 3 to 5 with MethodList 3, 5 and 6; Object is TypeRef row 1.
Image build_image(const RawOverrides& raw) {
  ModuleBuilder mb = metadata_test::small_assembly("Validated");
  const uint32_t object = 0x01000001;
  const Bytes sig{0x00, 0x00, 0x01};  // static void ()
  uint32_t types[3];
  const char* names[3] = {"A", "B", "S"};
  int methods[3] = {2, 1, 1};
  for (int t = 0; t < 3; t++) {
    types[t] = mb.add_type_def({t == 2 ? 0x100002u : 0x100001u, names[t], t == 2 ? "" : "Ns", object});
    for (int m = 0; m < methods[t]; m++)
      mb.add_method(types[t], {0, 0x0096, "M" + std::to_string(m), sig, -1});
  }
  mb.add_nested_class({types[2], types[0]});
  return mb.build({}, raw);
}

// The small assembly with one more class of 11 methods that share Program's
// signature: 13 MethodDef rows, enough for the column checks to take several
// rows at a time, with rows left over.
constexpr uint32_t kWideMethods = 13;
Image build_wide_image(const RawOverrides& raw) {
  ModuleBuilder mb = metadata_test::small_assembly("Wide");
  uint32_t type = mb.add_type_def({0x100001u, "W", "Ns", 0x01000001});
  for (uint32_t m = 2; m < kWideMethods; m++)
    mb.add_method(type, {0, 0x0096, "M" + std::to_string(m), Bytes{0x00, 0x00, 0x01}, -1});
  return mb.build({}, raw);
}

std::string open_error(const RawOverrides& raw, Image (*build)(const RawOverrides&) = build_image) {
  metadata_test::TestContext ctx;
  VexaImageOpenStatus status;
  VexaImage* image = metadata_test::open_bytes(ctx, build(raw).bytes, &status);
  if (image) {
    vexa_image_close(image);
    return "";
  }
  return vexa_image_last_load_error();
}

TEST(ImageValidation, EachKindOfDamagedCellIsRefused) {
  ASSERT_EQ(open_error({}), "");
  struct {
    uint8_t table;
    uint32_t row, column, value;
    const char* error;
  } cases[] = {
      {kTypeDef, 3, 1, 0xfff0, "row 3 column 1: string offset 0xfff0 past the #Strings heap"},
      {kMethodDef, 2, 4, 0xfff0, "row 2 column 4: blob at 0xfff0 does not lie inside the #Blob heap"},
      {kModule, 1, 2, 0x7fff, "row 1 column 2: GUID index 32767 past the #GUID heap"},
      {kTypeDef, 2, 3, (50 << 2) | 1, "row 2 column 3: coded index 0xc9 names no existing row"},
      {kTypeDef, 4, 3, (1 << 2) | 3, "row 4 column 3: coded index 0x7 names no existing row"},  // unused tag
      {kTypeDef, 4, 5, 0, "row 4 column 5: list start 0 out of order or past its table (limit 7)"},
      {kTypeDef, 5, 5, 8, "row 5 column 5: list start 8 out of order or past its table (limit 7)"},
      {kNestedClass, 1, 0, 6, "row 1 column 0: index 6 past its table (5 rows)"},
      {kNestedClass, 1, 1, 0, "row 1 column 1: names no class"},
  };
  for (const auto& c : cases) {
    RawOverrides raw;
    raw.set_cells.push_back({c.table, c.row, c.column, RawValue(c.value)});
    EXPECT_NE(open_error(raw).find(c.error), std::string::npos) << c.error << "\ngot: " << open_error(raw);
  }
}

TEST(ImageValidation, FirstDamagedCellInRowOrderIsReported) {
  RawOverrides raw;
  raw.set_cells.push_back({kTypeDef, 4, 1, RawValue(0xfff0)});  // a string column, before the list column
  raw.set_cells.push_back({kTypeDef, 3, 5, RawValue(9)});       // but in an earlier row
  EXPECT_NE(open_error(raw).find("row 3 column 5: list start 9"), std::string::npos) << open_error(raw);
}

// A damaged cell in any row of a longer table is found, wherever the row falls
// among the rows checked together, inside a run of rows sharing one blob too.
TEST(ImageValidation, DamagedCellInAnyRowOfALongTableIsRefused) {
  ASSERT_EQ(open_error({}, build_wide_image), "");
  struct {
    uint32_t column, value, first_row;
    const char* error;
  } cases[] = {
      {3, 0xfff0, 1, "column 3: string offset 0xfff0 past the #Strings heap"},
      {4, 0xfff0, 1, "column 4: blob at 0xfff0 does not lie inside the #Blob heap"},
      {5, 0, 2, "column 5: list start 0 out of order"},  // row 1 may start at 0: nothing before it
  };
  for (const auto& c : cases)
    for (uint32_t row = c.first_row; row <= kWideMethods; row++) {
      RawOverrides raw;
      raw.set_cells.push_back({kMethodDef, row, c.column, RawValue(c.value)});
      std::string expected = "Method row " + std::to_string(row) + " " + c.error;
      std::string error = open_error(raw, build_wide_image);
      EXPECT_NE(error.find(expected), std::string::npos) << expected << "\ngot: " << error;
    }
}

}  // namespace
