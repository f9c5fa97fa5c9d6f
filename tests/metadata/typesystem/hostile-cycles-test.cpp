// Types that lead back to themselves: value types that contain themselves
// fail with a type-load error, bounded in size, while references, pointers,
// arrays and statics that lead back to their own type load; TypeSpecs whose
// signatures name themselves or each other fail the classes that use them.
#include <string.h>
#include <algorithm>
#include <functional>
#include <vector>

#include "expected-failures.h"
#include "metadata/image/metadata-tables.h"
#include "tests/support/class-walk.h"
#include "tests/support/image-patcher.h"
#include "tests/support/temp-dir.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

std::string fixture_path() { return std::string(TYPESYSTEM_FIXTURE_DIR) + "/HostileCycles.dll"; }

// Opens (damaged) bytes of the fixture as a new assembly, from a folder of its own.
VexaImage* open_bytes(const std::vector<uint8_t>& bytes) {
  TempDir dir("vexa-cycles");
  const std::string path = dir / "HostileCycles.dll";
  image_patcher::write_file(path, bytes);
  VexaAssembly* assembly = fresh_assembly(path);
  return assembly ? assembly->image : nullptr;
}

bool is_bad(const std::string& name) { return name.rfind("Bad.", 0) == 0; }

TEST(HostileCycles, ValueTypesThatContainThemselvesFailAndTheOthersLoad) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* image = open_bytes(image_patcher::read_file(fixture_path()));
  ASSERT_NE(image, nullptr);
  class_walk::Outcome outcome = class_walk::load_every_class(image);
  const ExpectedFailure expected[] = {
      {"Bad.ClassAsValue", "Bad.ClassAsValue contains itself through field inline"},
      {"Bad.ViaArgument", "Value type Bad.ViaArgument contains itself through field t"},
      {"Bad.GenericSelf`1", "Bad.GenericSelf`1[T] contains itself through field f"},
      {"Bad.UsesGenericSelf", "caused by Bad.GenericSelf`1[System.Int32]"},
      {"Bad.ArrayExpand`1", "nest too deeply"},
      {"Bad.ExpandEnum`1", "base type is invalid"},
  };
  expect_failures(outcome, expected);
  // Only the malformed classes fail; the well-formed ones that lead back to themselves load.
  for (auto& [name, message] : outcome.failed) EXPECT_TRUE(is_bad(name)) << name << ": " << message.substr(0, 300);
  struct Size {
    const char* klass;
    int32_t instance_size;
    bool references;
  } sizes[] = {
      {"Ok.StaticSelf", 20, false},
      {"Ok.PointerAndArray", 32, true},
      {"Ok.UsesRefExpand", 32, true},
      {"Ok.WrapsItsArray", 24, true},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.klass);
    VexaClass* k = find(image, s.klass);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->instance_size, s.instance_size);
    EXPECT_EQ(vexa_class_test_flag2(k, VEXA_CLASS_HAS_REFERENCES), s.references);
  }
}

// struct G<T> { G<G<T>> f; } fails a chain of ever deeper instances, each
// quoting the failure below it under a longer name: every message stays
// short, and keeps what failed and the innermost cause.
TEST(HostileCycles, AChainOfFailuresKeepsEachMessageShort) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* image = open_bytes(image_patcher::read_file(fixture_path()));
  ASSERT_NE(image, nullptr);
  const std::string name =
      "Bad.Expanding_name_long_enough_that_a_chain_of_failures_that_quotes_every_deeper_instance_of_the_struct_grows_"
      "very_large_unless_each_message_is_bounded`1";
  VexaClass* k = find_even_failed(image, name);
  ASSERT_NE(k, nullptr);
  vexa_class_init_internal(k);
  ASSERT_TRUE(vexa_class_has_failure(k));
  const std::string message = failure(k);
  EXPECT_LE(message.size(), 4096u);
  EXPECT_EQ(message.rfind("Invalid type " + name + "[" + name + "[T]] for instance field " + name + "[T]:f", 0), 0u)
      << message.substr(0, 300);
  EXPECT_NE(message.find(" ... "), std::string::npos);
  EXPECT_NE(message.find("nest too deeply)"), std::string::npos) << message.substr(message.size() - 300);
}

// The TypeSpec row whose blob starts with `prefix` (0 when none does).
uint32_t typespec_row(VexaImage* image, const std::vector<uint8_t>& prefix, uint32_t* blob_index) {
  for (uint32_t row = 1; row <= vexa_image_get_table_rows(image, VEXA_TABLE_TYPESPEC); row++) {
    uint32_t blob = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPESPEC, (int)row - 1, 0);
    uint32_t len = 0;
    const char* data = vexa_metadata_blob_heap_bounded(image, blob, &len);
    if (!data || len < prefix.size() || memcmp(data, prefix.data(), prefix.size()) != 0) continue;
    *blob_index = blob;
    return row;
  }
  return 0;
}

uint32_t typedef_row(VexaImage* image, const std::string& full) {
  for (uint32_t row = 1; row <= vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF); row++)
    if (class_walk::class_key(image, row) == full) return row;
  return 0;
}

// A TypeSpec whose element type is a TypeSpec (one-byte coded index) parses
// through it; naming itself or a TypeSpec that names it back never ends.
TEST(HostileCycles, TypeSpecsThatNameThemselvesFailTheirClasses) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* clean = fixture("HostileCycles.dll");
  ASSERT_NE(clean, nullptr);
  const uint32_t box = typedef_row(clean, "Spec.Box`1"), small = typedef_row(clean, "Spec.Small");
  ASSERT_TRUE(box && small);
  // GENERICINST CLASS Box`1 <1> SZARRAY|PTR VALUETYPE Small: byte 5 names Small.
  uint32_t array_blob = 0, pointer_blob = 0;
  const uint32_t array_spec =
      typespec_row(clean, {0x15, 0x12, (uint8_t)(box << 2), 0x01, 0x1d, 0x11, (uint8_t)(small << 2)}, &array_blob);
  const uint32_t pointer_spec =
      typespec_row(clean, {0x15, 0x12, (uint8_t)(box << 2), 0x01, 0x0f, 0x11, (uint8_t)(small << 2)}, &pointer_blob);
  ASSERT_TRUE(array_spec && pointer_spec);
  auto spec_index = [](uint32_t row) { return (uint8_t)((row << 2) | 2); };
  struct Case {
    const char* what;
    std::function<bool(std::vector<uint8_t>&)> damage;
    std::vector<const char*> failing;
  } cases[] = {
      {"an array of itself",
       [&](std::vector<uint8_t>& bytes) {
         return image_patcher::patch_blob_byte(bytes, array_blob, 6, spec_index(array_spec));
       },
       {"Spec.OverArray"}},
      {"a pointer to itself",
       [&](std::vector<uint8_t>& bytes) {
         return image_patcher::patch_blob_byte(bytes, pointer_blob, 6, spec_index(pointer_spec));
       },
       {"Spec.OverPointer"}},
      {"two TypeSpecs naming each other",
       [&](std::vector<uint8_t>& bytes) {
         return image_patcher::patch_blob_byte(bytes, array_blob, 6, spec_index(pointer_spec)) &&
                image_patcher::patch_blob_byte(bytes, pointer_blob, 6, spec_index(array_spec));
       },
       {"Spec.OverArray", "Spec.OverPointer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = image_patcher::read_file(fixture_path());
    ASSERT_TRUE(c.damage(bytes));
    VexaImage* image = open_bytes(bytes);
    ASSERT_NE(image, nullptr);
    class_walk::Outcome outcome = class_walk::load_every_class(image);
    for (const char* klass : c.failing) {
      auto it = outcome.failed.find(klass);
      ASSERT_NE(it, outcome.failed.end()) << klass;
      EXPECT_NE(it->second.find("refers to itself or nests too deeply"), std::string::npos) << it->second;
    }
    for (auto& [name, message] : outcome.failed) {
      const bool named = std::find_if(c.failing.begin(), c.failing.end(),
                                      [&](const char* k) { return name == k; }) != c.failing.end();
      EXPECT_TRUE(is_bad(name) || named) << name << ": " << message.substr(0, 300);
    }
  }
}

}  // namespace
