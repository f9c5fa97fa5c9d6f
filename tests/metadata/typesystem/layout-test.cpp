// Field layout over the layout fixture: offsets, sizes and alignment of auto,
// sequential and explicit layout with packing, nested structs and inline
// arrays; the layouts that must fail, including sizes and offsets past the
// 32-bit limit (which must fail rather than wrap); static storage; RVA data
// that is read only within its section, and constants only within their
// blob.
#include <string.h>

#include <string>
#include <vector>

#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/image/metadata-tables.h"
#include "tests/support/image-patcher.h"
#include "typesystem-fixture.h"
#include "support/temp-dir.h"

namespace {

using namespace ts_test;

VexaImage* layout() { return fixture("Layout.dll"); }

struct Field {
  const char* name;
  int32_t offset;
};

struct Case {
  const char* klass;
  int32_t instance_size;  // ignored for failures
  int min_align;
  std::vector<Field> fields;
  const char* failure;  // prefix of the failure message, or null
};

const Case cases[] = {
    // A value type is laid out in one pass; a reference type puts references first.
    {"Layout.AutoStruct", 40, 8, {{"a", 16}, {"o", 24}, {"b", 32}}, nullptr},
    {"Layout.AutoClass", 32, 8, {{"a", 24}, {"o", 16}, {"b", 25}}, nullptr},
    {"Layout.AutoDerived", 40, 8, {{"c", 32}}, nullptr},
    {"Layout.SeqStruct", 32, 8, {{"a", 16}, {"b", 24}}, nullptr},
    {"Layout.Packed1", 21, 1, {{"a", 16}, {"b", 17}}, nullptr},
    {"Layout.Packed2", 26, 2, {{"a", 16}, {"b", 18}}, nullptr},
    {"Layout.Pack17", 24, 8, {{"a", 16}}, nullptr},
    {"Layout.Nested", 48, 8, {{"p", 16}, {"s", 24}, {"c", 40}}, nullptr},
    {"Layout.WithEnum", 20, 2, {{"a", 16}, {"k", 18}}, nullptr},
    {"Layout.Union", 24, 4, {{"i", 16}, {"f", 16}, {"h", 20}}, nullptr},
    {"Layout.ExplicitSized", 28, 4, {{"i", 16}}, nullptr},
    {"Layout.TwoObjects", 24, 8, {{"a", 16}, {"b", 16}}, nullptr},
    {"Layout.Private", 16, 1, {}, nullptr},
    {"Layout.PrivateAndMore", 24, 4, {{"$PRIVATE$", 16}, {"other", 20}}, nullptr},
    {"Layout.OneMegabyte", 1048592, 1, {}, nullptr},
    {"Layout.Four", 32, 4, {{"first", 16}}, nullptr},
    {"Layout.SelfStatic", 20, 4, {{"x", 16}}, nullptr},
    {"Layout.Pack256", 0, 0, {}, "Could not load struct 'Pack256' with packing size 256 >= 256"},
    {"Layout.ObjectOverInt", 0, 0, {},
     "Could not load type 'ObjectOverInt' because it contains an object field at offset 16 that is incorrectly "
     "aligned or overlapped by a non-object field."},
    {"Layout.NestedOverlap", 0, 0, {}, "Could not load type 'NestedOverlap' because it contains an object field at offset 16"},
    // A value-type cycle: the nested fields never fit the outer extent.
    {"Layout.LoopA", 0, 0, {}, "Could not load type 'LoopA' because it contains an object field at offset 24"},
    {"Layout.MisalignedObject", 0, 0, {}, "Reference typed field 'o' has explicit offset that is not pointer-size aligned."},
    {"Layout.OverOneMegabyte", 0, 0, {}, "Value type instance size (1048593) cannot be zero, negative, or bigger than 1Mb"},
    {"Layout.Zero", 0, 0, {}, "Inline array length property must be positive."},
    // Offsets and sizes past the limit fail instead of wrapping.
    {"Layout.FarOffset", 0, 0, {}, "Size of type Layout.FarOffset exceeds the layout limit"},
    {"Layout.HugeOffset", 0, 0, {}, "Field 'i' has a negative offset -16"},
    {"Layout.HugeSize", 0, 0, {}, "Size of type Layout.HugeSize exceeds the layout limit"},
};

VexaClassField* field_named(VexaClass* k, const char* name) {
  for (uint32_t i = 0; i < vexa_class_get_field_count(k); i++)
    if (!strcmp(k->fields[i].name, name)) return &k->fields[i];
  return nullptr;
}

TEST(FieldLayout, TableOfLayouts) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.klass);
    VexaClass* k = find(layout(), c.klass);
    ASSERT_NE(k, nullptr);
    const bool ok = vexa_class_init_internal(k);
    if (c.failure) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(failure(k).rfind(c.failure, 0), 0u) << failure(k);
      continue;
    }
    ASSERT_TRUE(ok) << failure(k);
    EXPECT_EQ(k->instance_size, c.instance_size);
    EXPECT_EQ(k->min_align, c.min_align);
    for (const Field& f : c.fields) {
      VexaClassField* field = field_named(k, f.name);
      ASSERT_NE(field, nullptr) << f.name;
      EXPECT_EQ(field->offset, f.offset) << f.name;
    }
  }
}

TEST(FieldLayout, FactsOfTheLayout) {
  VexaClass* pack17 = find(layout(), "Layout.Pack17");
  ASSERT_TRUE(vexa_class_init_internal(pack17));
  // Every packing below 256 reads back.
  EXPECT_EQ(pack17->packing_size, 17);
  EXPECT_TRUE(vexa_class_test_flag(pack17, VEXA_CLASS_BLITTABLE));
  VexaClass* autoclass = find(layout(), "Layout.AutoClass");
  vexa_class_init_internal(autoclass);
  EXPECT_TRUE(m_class_has_references(autoclass));  // the compiler's reading of the fact
  EXPECT_FALSE(vexa_class_test_flag(autoclass, VEXA_CLASS_BLITTABLE));
  EXPECT_FALSE(m_class_has_references(find(layout(), "Layout.Packed1")));
  EXPECT_EQ(vexa_class_value_size(find(layout(), "Layout.OneMegabyte"), nullptr), 1048576);
  // Static storage: 1 byte, then 8-aligned int64 and object; literals take none.
  VexaClass* statics = find(layout(), "Layout.Statics");
  EXPECT_EQ(vexa_class_data_size(statics), 24);
  EXPECT_TRUE(vexa_class_test_flag2(statics, VEXA_CLASS_HAS_STATIC_REFS));
  EXPECT_EQ(field_named(statics, "b")->offset, 8);
  EXPECT_EQ(vexa_class_instance_size(statics), 16);
  // Element sizes of arrays.
  EXPECT_EQ(vexa_class_array_element_size(find(corlib(), "System.Char")), 2);
  EXPECT_EQ(vexa_class_array_element_size(find(layout(), "Layout.Kind")), 2);
  EXPECT_EQ(vexa_class_array_element_size(find(layout(), "Layout.SeqStruct")), 16);
  EXPECT_EQ(vexa_array_element_size(vexa_class_create_array(find(layout(), "Layout.Packed1"), 1)), 5);
}

TEST(FieldLayout, GenericInstancesLayOutTheirArguments) {
  VexaClass* uses = find(layout(), "Layout.UsesBoxes");
  ASSERT_TRUE(vexa_class_init_internal(uses));
  VexaClass* box_long = vexa_class_from_vexa_type_internal(vexa_field_get_type_internal(field_named(uses, "l")));
  VexaClass* box_byte = vexa_class_from_vexa_type_internal(vexa_field_get_type_internal(field_named(uses, "b")));
  ASSERT_TRUE(vexa_class_init_internal(box_long));
  ASSERT_TRUE(vexa_class_init_internal(box_byte));
  EXPECT_EQ(field_named(box_long, "value")->offset, 24);
  EXPECT_EQ(box_long->instance_size, 32);
  EXPECT_EQ(field_named(box_byte, "value")->offset, 17);
  EXPECT_EQ(box_byte->instance_size, 18);
}

TEST(FieldLayout, RvaDataAndConstantsAreReadWithinTheirSectionAndBlob) {
  VexaClass* rva = find(layout(), "Layout.Rva");
  ASSERT_TRUE(vexa_class_init_internal(rva));
  VexaClassField* ten = field_named(rva, "ten");
  const char* raw = vexa_field_get_rva(ten, 1);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw[9], 0x0A);
  // Swizzle 4 copies whole 4-byte elements: 8 of the 10 bytes.
  const char* copy = vexa_field_get_rva(ten, 4);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[7], 0x08);
  EXPECT_EQ(copy[8], 0);
  EXPECT_EQ(copy[9], 0);

  // The same field whose type claims more bytes than its section holds, and a
  // constant whose blob is shorter than its type.
  std::vector<uint8_t> bytes = image_patcher::read_file(std::string(TYPESYSTEM_FIXTURE_DIR) + "/Layout.dll");
  const uint32_t tenbytes_row = find(layout(), "Layout.TenBytes")->type_token & 0xFFFFFF;
  bool patched = false;
  for (uint32_t row = 1; row <= vexa_image_get_table_rows(layout(), VEXA_TABLE_CLASSLAYOUT); row++) {
    if (image_patcher::read_cell(bytes, VEXA_TABLE_CLASSLAYOUT, row, VEXA_CLASSLAYOUT_PARENT) != tenbytes_row) continue;
    patched = image_patcher::patch_cell(bytes, VEXA_TABLE_CLASSLAYOUT, row, VEXA_CLASSLAYOUT_CLASS_SIZE, 0x80000);
  }
  ASSERT_TRUE(patched);
  // The int32 constant's value pointing at the 2-byte blob of the int16 one.
  uint32_t int32_row = 0, int16_blob = 0;
  for (uint32_t row = 1; row <= vexa_image_get_table_rows(layout(), VEXA_TABLE_CONSTANT); row++) {
    const uint32_t type = image_patcher::read_cell(bytes, VEXA_TABLE_CONSTANT, row, VEXA_CONSTANT_TYPE);
    if (type == 0x08) int32_row = row;
    if (type == 0x06) int16_blob = image_patcher::read_cell(bytes, VEXA_TABLE_CONSTANT, row, VEXA_CONSTANT_VALUE);
  }
  ASSERT_TRUE(int32_row && int16_blob);
  ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_CONSTANT, int32_row, VEXA_CONSTANT_VALUE, int16_blob));
  // A name of its own ("TenBytes", from the string heap), so that it loads beside the fixture.
  ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_ASSEMBLY, 1, VEXA_ASSEMBLY_NAME,
                                        image_patcher::read_cell(bytes, VEXA_TABLE_TYPEDEF, tenbytes_row, VEXA_TYPEDEF_NAME)));
  std::string dir = process_temp_dir() / "layout-XXXXXX";  // removed when the process exits
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string path = dir + "/Layout.dll";
  image_patcher::write_file(path, bytes);
  VexaImageOpenStatus status;
  VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
  ASSERT_NE(assembly, nullptr);
  VexaImage* image = assembly->image;
  ASSERT_NE(image, layout());
  VexaClass* big = find(image, "Layout.Rva");
  ASSERT_TRUE(vexa_class_init_internal(big)) << failure(big);
  EXPECT_EQ(vexa_field_get_rva(field_named(big, "ten"), 1), nullptr);
  EXPECT_EQ(vexa_field_get_rva(field_named(big, "ten"), 8), nullptr);
  VexaClass* statics = find(image, "Layout.Statics");
  ASSERT_TRUE(vexa_class_init_internal(statics)) << failure(statics);
  int def_type = 0;
  EXPECT_EQ(vexa_class_get_field_default_value(field_named(statics, "constant"), &def_type), nullptr);
}

TEST(FieldLayout, ConstantsReadTheirBlob) {
  VexaClass* statics = find(layout(), "Layout.Statics");
  ASSERT_TRUE(vexa_class_init_internal(statics));
  int def_type = 0;
  const char* blob = vexa_class_get_field_default_value(field_named(statics, "constant"), &def_type);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(def_type, 0x08);  // int32
  EXPECT_EQ(blob[0], 4);      // the length prefix, then the little-endian value
  EXPECT_EQ(blob[1], 7);
}

// Swizzles other than 2, 4 and 8 share the table of swizzle 1: whichever
// comes first, a 4-byte field gives its bytes as they are, to it and to the
// later readers of the unswizzled data.
TEST(FieldLayout, RvaDataWithAnUnlistedSwizzleIsTheUnswizzledData) {
  const std::string fixture_path = std::string(TYPESYSTEM_FIXTURE_DIR) + "/Statics.dll";
  VexaImage* statics = fixture("Statics.dll");
  // Each case opens a copy of its own, named after one of its types (a name
  // from the string heap), so that no earlier read has filled the table.
  const struct {
    int swizzle;
    const char* name_from;
  } cases[] = {{0, "S.Sized"}, {3, "S.OnlyThreadStatic"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.swizzle);
    std::vector<uint8_t> bytes = image_patcher::read_file(fixture_path);
    const uint32_t row = find(statics, c.name_from)->type_token & 0xFFFFFF;
    ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_ASSEMBLY, 1, VEXA_ASSEMBLY_NAME,
                                          image_patcher::read_cell(bytes, VEXA_TABLE_TYPEDEF, row, VEXA_TYPEDEF_NAME)));
    std::string dir = process_temp_dir() / "swizzle-XXXXXX";  // removed when the process exits
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/Statics.dll";
    image_patcher::write_file(path, bytes);
    VexaImageOpenStatus status;
    VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
    ASSERT_NE(assembly, nullptr);
    ASSERT_NE(assembly->image, statics);
    VexaClass* holder = find(assembly->image, "S.Holder");
    ASSERT_TRUE(vexa_class_init_internal(holder)) << failure(holder);
    VexaClassField* rva = field_named(holder, "rva");
    const char* data = vexa_field_get_rva(rva, c.swizzle);
    ASSERT_NE(data, nullptr);
    int32_t value = 0;
    memcpy(&value, data, sizeof value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(vexa_field_get_rva(rva, 1), data);
    EXPECT_EQ(vexa_field_get_data(rva), data);
  }
}

}  // namespace
