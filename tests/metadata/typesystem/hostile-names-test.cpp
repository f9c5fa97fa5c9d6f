// Method signatures on hostile metadata: a blob with the calling convention of
// a generic instantiation (0x0A, no return type) is a bad image wherever a
// method signature is read, so no user of a signature meets one without its
// return type. The class or member concerned fails; the rest loads and
// prints.
#include <string.h>

#include <functional>

#include "metadata/image/metadata-tables.h"
#include "metadata/loader/signatures.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "tests/support/class-walk.h"
#include "tests/support/image-patcher.h"
#include "tests/support/temp-dir.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

constexpr uint8_t kInstantiation = 0x0A;

std::string fixture_path() { return std::string(TYPESYSTEM_FIXTURE_DIR) + "/HostileNames.dll"; }

VexaImage* open_bytes(const std::vector<uint8_t>& bytes) {
  TempDir dir("vexa-hostile-names");
  const std::string path = dir / "HostileNames.dll";
  image_patcher::write_file(path, bytes);
  VexaAssembly* assembly = fresh_assembly(path);
  return assembly ? assembly->image : nullptr;
}

// The first row of `table` whose string column `column` reads `name` (0 when none does).
uint32_t row_named(VexaImage* image, int table, int column, const char* name) {
  for (uint32_t row = 1; row <= vexa_image_get_table_rows(image, table); row++)
    if (!strcmp(vexa_metadata_string_heap(image, vexa_metadata_decode_table_row_col(image, table, (int)row - 1, column)),
                name))
      return row;
  return 0;
}

std::string taken(VexaError& error) {
  std::string message = is_ok(&error) ? "" : vexa_error_get_message(&error);
  if (!is_ok(&error) && vexa_error_get_error_code(&error) != VEXA_ERROR_BAD_IMAGE) message = "not a bad image: " + message;
  vexa_error_cleanup(&error);
  return message;
}

TEST(HostileNames, AnInstantiationBlobIsNoMethodSignature) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* clean = fixture("HostileNames.dll");
  ASSERT_NE(clean, nullptr);
  const uint32_t field = row_named(clean, VEXA_TABLE_FIELD, VEXA_FIELD_NAME, "target");
  const uint32_t equals = row_named(clean, VEXA_TABLE_MEMBERREF, VEXA_MEMBERREF_NAME, "Equals");
  ASSERT_TRUE(field && equals && vexa_image_get_table_rows(clean, VEXA_TABLE_STANDALONESIG) == 1);
  struct Case {
    const char* what;
    int table;
    uint32_t row;
    int column;
    uint32_t offset;  // of the calling convention within the blob
    // Reads the place; the message of its failure ("" when it reads).
    std::function<std::string(VexaImage*)> read;
    const char* failing_class;  // the one class that fails with it, or null
  } cases[] = {
      {"the stand-alone signature of a calli", VEXA_TABLE_STANDALONESIG, 1, VEXA_STANDALONESIG_SIGNATURE, 0,
       [](VexaImage* image) {
         VexaError error;
         VexaMethodSignature* sig = vexa_metadata_parse_signature_checked(image, 0x11000001u, &error);
         EXPECT_TRUE(!sig || sig->ret);
         return taken(error);
       },
       nullptr},
      {"a reference to a method of the core library", VEXA_TABLE_MEMBERREF, equals, VEXA_MEMBERREF_SIGNATURE, 0,
       [&](VexaImage* image) {
         VexaError error;
         VexaMethod* m = vexa_get_method_checked(image, 0x0A000000u | equals, nullptr, nullptr, &error);
         if (m) {
           EXPECT_STREQ(m->name, "Equals");
         }
         return taken(error);
       },
       nullptr},
      {"the function-pointer type of a field", VEXA_TABLE_FIELD, field, VEXA_FIELD_SIGNATURE, 2,
       [](VexaImage* image) {
         class_walk::Outcome outcome = class_walk::load_every_class(image);
         auto it = outcome.failed.find("Names.HasPointer");
         return it == outcome.failed.end() ? std::string() : it->second;
       },
       "Names.HasPointer"},
  };
  const std::vector<uint8_t> original = image_patcher::read_file(fixture_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.read(open_bytes(original)), "");
    std::vector<uint8_t> bytes = original;
    const uint32_t blob = image_patcher::read_cell(bytes, c.table, c.row, c.column);
    ASSERT_TRUE(image_patcher::patch_blob_byte(bytes, blob, c.offset, kInstantiation));
    VexaImage* image = open_bytes(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(c.read(image).find("calling convention of a generic instantiation"), std::string::npos);
    // Only the class concerned fails, and every method still prints.
    class_walk::Outcome outcome = class_walk::load_every_class(image);
    for (auto& [name, message] : outcome.failed)
      EXPECT_TRUE(c.failing_class && name == c.failing_class) << name << ": " << message;
    class_walk::print_every_method(image);
  }
}

// 64 modifiers is the most a signature may give a type: inflating a generic
// instance keeps them all, and the class holding one lays out.
TEST(HostileNames, TheMostCustomModifiersInflate) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* image = open_bytes(image_patcher::read_file(fixture_path()));
  ASSERT_NE(image, nullptr);
  class_walk::Outcome outcome = class_walk::load_every_class(image);
  for (auto& [name, message] : outcome.failed) ADD_FAILURE() << name << ": " << message;
  VexaClass* holder = find(image, "Names.HoldsModified");
  ASSERT_NE(holder, nullptr);
  VexaClass* instance = vexa_class_from_vexa_type_internal(vexa_field_get_type_internal(&holder->fields[0]));
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(text(vexa_type_get_name_full(&instance->byval_arg, VEXA_TYPE_NAME_FORMAT_REFLECTION)),
            "Names.Modified`1[System.Int64]");
  EXPECT_EQ(vexa_class_instance_size(instance), 24);  // the object header and the int64
  VexaClassField* x = &instance->fields[0];
  ASSERT_STREQ(x->name, "x");
  VexaType* type = vexa_field_get_type_internal(x);
  EXPECT_EQ(vexa_type_custom_modifier_count(type), 64);
  EXPECT_EQ(type->type, VEXA_TYPE_I8);
}

}  // namespace
