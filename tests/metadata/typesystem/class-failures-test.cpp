// Failure recording and the malformed metadata that must end in a load
// failure: the property bag and first-failure-wins, damaged images from the
// patcher, and a parent chain far deeper than native recursion could follow.
#include <stdlib.h>
#include <unistd.h>

#include "metadata/image/metadata-tables.h"
#include "tests/support/image-patcher.h"
#include "tools/imagewriter/image-writer.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// A class record of its own for the record-level tests.
VexaClass* scratch_class() {
  VexaError error;
  VexaClass* k = vexa_class_get_checked(fixture("Types.dll"), find(fixture("Types.dll"), "Fixtures.Plain")->type_token, &error);
  return k;
}

TEST(ClassRecord, PropertyBagKeepsTagsSortedAndTheFirstItem) {
  VexaPropertyBag bag{};
  VexaPropertyBagItem items[4] = {};
  items[0].tag = 5;
  items[1].tag = 1;
  items[2].tag = 3;
  items[3].tag = 3;
  for (auto& item : items) vexa_property_bag_add(&bag, &item);
  std::vector<uint32_t> order;
  for (VexaPropertyBagItem* it = bag.head.load(); it; it = it->next.load()) order.push_back(it->tag);
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 3, 5}));
  EXPECT_EQ(vexa_property_bag_get(&bag, 3), &items[2]);
  EXPECT_EQ(vexa_property_bag_get(&bag, 2), nullptr);
  EXPECT_EQ(vexa_property_bag_get(&bag, 9), nullptr);
}

TEST(ClassRecord, KindAwareAccessors) {
  VexaClass* i4 = find(corlib(), "System.Int32");
  // An array class no other test uses: the count written here is its own.
  VexaClass* vec = vexa_class_create_array(find(fixture("Types.dll"), "Fixtures.Wide"), 7);
  EXPECT_EQ(vexa_class_get_field_count(vec), 0u);
  vexa_class_set_method_count(vec, 7);
  EXPECT_EQ(vexa_class_get_method_count(vec), 7u);
  VexaClass* gparam = vexa_class_from_vexa_type_internal(
      &vexa_class_create_generic_parameter(&vexa_class_get_generic_container(find(fixture("Types.dll"), "Fixtures.Generic`1"))->type_params[0])->byval_arg);
  vexa_class_set_method_count(gparam, 0);
  EXPECT_DEATH(vexa_class_set_method_count(gparam, 1), "count == 0");
  EXPECT_EQ(vexa_class_get_generic_container(i4), nullptr);
  EXPECT_EQ(vexa_class_get_context(i4), nullptr);
  EXPECT_DEATH(vexa_class_get_flags(vexa_class_create_array_fill_type()), "unexpected GC filler class");
  VexaClass* filler = vexa_class_create_array_fill_type();
  EXPECT_EQ(filler, vexa_class_create_array_fill_type());
  EXPECT_EQ(filler->element_class, vexa_defaults.int64_class);
  EXPECT_EQ(filler->instance_size, 32);
}

TEST(ClassRecord, FirstFailureWins) {
  VexaImage* image = fixture("Types.dll");
  // A record of its own, so that the test leaves no failure on a shared class.
  auto* k = static_cast<VexaClass*>(vexa_image_alloc0(image, sizeof(VexaClassDef)));
  k->class_kind = VEXA_CLASS_DEF;
  k->image = image;
  k->name = "Scratch";
  k->name_space = "";
  EXPECT_TRUE(vexa_class_set_type_load_failure(k, "first %d", 1));
  EXPECT_FALSE(vexa_class_set_type_load_failure(k, "second"));
  EXPECT_EQ(failure(k), "first 1");
  EXPECT_DEATH(vexa_class_set_failure(k, nullptr), "boxed_error != NULL");
  (void)scratch_class;
}

// A depth that no longer fits the 16-bit `idepth` fails the class instead of wrapping.
TEST(ClassFailures, SupertypeDepthIsCheckedBeforeNarrowing) {
  VexaImage* image = fixture("Types.dll");
  auto record = [&](const char* name, VexaClass* parent) {
    auto* k = static_cast<VexaClass*>(vexa_image_alloc0(image, sizeof(VexaClassDef)));
    k->class_kind = VEXA_CLASS_DEF;
    k->image = image;
    k->name = name;
    k->name_space = "";
    k->parent = parent;
    return k;
  };
  VexaClass* deepest = record("Deepest", nullptr);
  // Pretend the parent already sits at the largest depth the field holds.
  std::vector<VexaClass*> table(UINT16_MAX, deepest);
  auto** stored = static_cast<VexaClass**>(vexa_image_alloc0(image, UINT16_MAX * sizeof(VexaClass*)));
  memcpy(stored, table.data(), table.size() * sizeof(VexaClass*));
  deepest->idepth = UINT16_MAX;
  deepest->supertypes.store(stored);
  VexaClass* child = record("TooDeep", deepest);
  vexa_class_setup_supertypes(child);
  EXPECT_EQ(failure(child), "Type hierarchy of .TooDeep is too deep");
  EXPECT_EQ(child->idepth, UINT16_MAX);
  EXPECT_EQ(child->supertypes.load()[UINT16_MAX - 1], child);
}

// A second name-cache entry for the same type is a warning, and the newer entry is used.
TEST(ClassFailures, NameCacheOverwriteWarnsAndKeepsGoing) {
  VexaImage* image = fixture("Types.dll");
  vexa_image_add_to_name_cache(image, "Scratch.Ns", "Twice", find(image, "Fixtures.Plain")->type_token & 0xFFFFFF);
  vexa_image_add_to_name_cache(image, "Scratch.Ns", "Twice", find(image, "Fixtures.Leaf")->type_token & 0xFFFFFF);
  EXPECT_EQ(find(image, "Scratch.Ns.Twice"), find(image, "Fixtures.Leaf"));
}

std::string temp_dir() {
  char templ[] = "/tmp/vexa-types-XXXXXX";
  return mkdtemp(templ) ? templ : "/tmp";
}

// Removes a file written by a test and its temporary folder.
void remove_temp(const std::string& path) {
  unlink(path.c_str());
  rmdir(path.substr(0, path.rfind('/')).c_str());
}

TEST(ClassFailures, DamagedImagesFailWithClearErrors) {
  ASSERT_NE(corlib(), nullptr);
  std::vector<uint8_t> bytes = image_patcher::read_file(std::string(TYPESYSTEM_FIXTURE_DIR) + "/Malformed.dll");
  ASSERT_FALSE(bytes.empty());
  // The nested TypeRef (DebuggingModes, scope = the TypeRef of its enclosing class) is made to name itself.
  uint32_t nested = 0;
  for (uint32_t row = 1; row <= 16; row++) {
    uint32_t scope = image_patcher::read_cell(bytes, VEXA_TABLE_TYPEREF, row, VEXA_TYPEREF_SCOPE);
    if ((scope & 3) == 3) nested = row;
  }
  ASSERT_NE(nested, 0u);
  ASSERT_TRUE(image_patcher::patch_cell(bytes, VEXA_TABLE_TYPEREF, nested, VEXA_TYPEREF_SCOPE, (nested << 2) | 3));
  // The enum's only field signature starts with 0x07 instead of 0x06.
  uint32_t sig = image_patcher::read_cell(bytes, VEXA_TABLE_FIELD, 1, 2);
  ASSERT_TRUE(image_patcher::patch_blob_byte(bytes, sig, 0, 0x07));
  std::string path = temp_dir() + "/Malformed.dll";
  image_patcher::write_file(path, bytes);
  VexaImageOpenStatus status;
  VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
  ASSERT_NE(assembly, nullptr);
  VexaImage* image = assembly->image;

  VexaError error;
  EXPECT_EQ(vexa_class_get_checked(image, 0x01000000u | nested, &error), nullptr);
  char expected[96];
  snprintf(expected, sizeof expected, "Image with self-referencing typeref token %08x.", 0x01000000u | nested);
  EXPECT_STREQ(vexa_error_get_message(&error), expected);
  vexa_error_cleanup(&error);

  VexaClass* bad = find_even_failed(image, "Damaged.BadSig");
  ASSERT_NE(bad, nullptr);
  snprintf(expected, sizeof expected, "Invalid field signature %x, expected 0x6 but got 7", sig);
  EXPECT_EQ(failure(bad), expected);
  remove_temp(path);
}

// An assembly whose classes C0 … Cn-1 each extend the next; Cn-1 extends System.Object.
std::vector<uint8_t> chain_assembly(int n, const std::string& name) {
  using namespace imagewriter;
  ModuleBuilder mb(name + ".dll");
  AssemblyRow a;
  a.name = name;
  a.major = 1;
  mb.set_assembly(a);
  AssemblyRefRow corlib_ref;
  corlib_ref.name = "System.Private.CoreLib";
  corlib_ref.major = 1;
  uint32_t object = mb.intern_type_ref({mb.add_assembly_ref(corlib_ref), "Object", "System"});
  // TypeDef rows are numbered from 2 (row 1 is <Module>); C_i is row i + 2.
  for (int i = 0; i < n; i++) {
    uint32_t parent = i + 1 < n ? make_token(0x02, (uint32_t)(i + 3)) : object;
    mb.add_type_def({0x100001, "C" + std::to_string(i), "Deep", parent});
  }
  return mb.build().bytes;
}

TEST(ClassFailures, ParentChainTensOfThousandsDeepFailsWithoutRecursion) {
  ASSERT_NE(corlib(), nullptr);
  std::string path = temp_dir() + "/DeepChain.dll";
  image_patcher::write_file(path, chain_assembly(30000, "DeepChain"));
  VexaAssembly* assembly = fresh_assembly(path);  // its classes are created by this run
  ASSERT_NE(assembly, nullptr);
  VexaError error;
  VexaClass* top = vexa_class_from_name_checked(assembly->image, "Deep", "C0", &error);
  EXPECT_EQ(top, nullptr);
  EXPECT_FALSE(is_ok(&error));
  vexa_error_cleanup(&error);
  top = find(assembly->image, "Deep.C0");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(vexa_class_has_failure(top));
  EXPECT_NE(failure(top).find("nest too deeply"), std::string::npos) << failure(top);
  // Created from the root upwards, the same chain loads, and its supertype
  // table is filled without recursion.
  std::string path2 = temp_dir() + "/ShallowChain.dll";
  image_patcher::write_file(path2, chain_assembly(3000, "ShallowChain"));
  VexaAssembly* shallow = fresh_assembly(path2);
  ASSERT_NE(shallow, nullptr);
  VexaClass* k = nullptr;
  for (int i = 2999; i >= 0; i--) k = find(shallow->image, "Deep.C" + std::to_string(i));
  ASSERT_NE(k, nullptr);
  EXPECT_FALSE(vexa_class_has_failure(k)) << failure(k);
  vexa_class_setup_supertypes(k);
  ASSERT_EQ(k->idepth, 3001);
  EXPECT_EQ(k->supertypes.load()[0], vexa_defaults.object_class);
  EXPECT_EQ(k->supertypes.load()[3000], k);
  remove_temp(path);
  remove_temp(path2);
}

}  // namespace
