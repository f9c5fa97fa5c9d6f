// The StructureToPtr and PtrToStructure wrappers: their IL against the
// golden file (a blittable structure as one block copy; a formatted class
// field by field with a string, a nested structure, a by-value array of
// non-blittable structures and a by-value string), and one wrapper per
// class and direction, kept in the class's native layout record.
#include "il-golden.h"
#include "marshal-fixture.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/types/method.h"

namespace {

using namespace marshal_test;

VexaClass* structs_class(const char* name) { return ts_test::find(fixture("Structs.dll"), name); }

TEST(StructWrappers, MatchTheirGolden) {
  std::string text;
  for (const char* name : {"Structs.Pair", "Structs.Record"}) {
    VexaClass* klass = structs_class(name);
    text += il_golden::render(vexa_marshal_get_struct_to_ptr(klass)) + "\n" +
            il_golden::render(vexa_marshal_get_ptr_to_struct(klass)) + "\n";
  }
  std::string path = std::string(MARSHAL_GOLDEN_DIR) + "/struct.golden";
  EXPECT_EQ(il_golden::compare_with_file(path, text), "");
}

TEST(StructWrappers, OnePerClassAndDirectionInItsLayoutRecord) {
  for (const char* name : {"Structs.Pair", "Structs.Record"}) {
    SCOPED_TRACE(name);
    VexaClass* klass = structs_class(name);
    VexaMethod* to_ptr = vexa_marshal_get_struct_to_ptr(klass);
    VexaMethod* to_struct = vexa_marshal_get_ptr_to_struct(klass);
    EXPECT_EQ(vexa_marshal_get_struct_to_ptr(klass), to_ptr);
    EXPECT_EQ(vexa_marshal_get_ptr_to_struct(klass), to_struct);
    EXPECT_NE(to_ptr, to_struct);
    VexaMarshalType* info = vexa_marshal_load_type_info(klass);
    EXPECT_EQ(info->str_to_ptr, to_ptr);
    EXPECT_EQ(info->ptr_to_str, to_struct);
    EXPECT_EQ(vexa_marshal_get_wrapper_info(to_ptr)->subtype, WRAPPER_SUBTYPE_STRUCTURE_TO_PTR);
    EXPECT_EQ(vexa_marshal_get_wrapper_info(to_struct)->subtype, WRAPPER_SUBTYPE_PTR_TO_STRUCTURE);
    EXPECT_EQ(vexa_method_signature(to_ptr)->param_count, 3);
    EXPECT_EQ(vexa_method_signature(to_struct)->param_count, 2);
    EXPECT_TRUE(to_ptr->flags & VEXA_METHOD_ATTR_STATIC);
  }
}

}  // namespace
