// The core library assembled from managed/System.Private.CoreLib opens through
// the image reader with its own identity, references no other assembly, and
// declares every well-known class with the namespace and kind the runtime
// looks it up by, laid out sequentially where the runtime reads its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "metadata/loader/assembly-name.h"
#include "metadata/loader/domain.h"
#include "metadata/image-fixture.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/image/metadata-tables.h"

namespace {

// Checks the built core library by reading its raw metadata tables. SetUp opens the image and
// turns the TypeDef rows into TypeInfo values keyed by full name; the tests look types up in that
// map and use the row ranges it holds to count fields or list methods. The image is opened anew
// for each test and has to stay open while methods() runs, because that reads the tables and heaps
// again. Looking up a missing name with types.at throws, which fails the test.
struct TypeInfo {
  // One-based, as metadata counts rows, so that 0 can mean "no row".
  uint32_t row;
  uint32_t flags;
  uint32_t extends;  // TypeDefOrRef coded index
  // One-based half-open ranges: a type that owns no rows has first equal to end.
  uint32_t field_first, field_end;
  uint32_t method_first, method_end;
};

class CoreLibrary : public ::testing::Test {
 protected:
  metadata_test::TestContext ctx;
  VexaImage* image = nullptr;
  std::map<std::string, TypeInfo> types;  // "Namespace.Name"

  void SetUp() override {
    VexaImageOpenStatus status;
    // A null result fails the assertion below, which ends SetUp; gtest then skips the test body
    // but still runs TearDown.
    image = vexa_image_open_a_lot(ctx.alc(), VEXA_CORLIB_PATH, &status, nullptr);
    ASSERT_NE(image, nullptr) << VEXA_CORLIB_PATH;
    uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF);
    uint32_t nfields = vexa_image_get_table_rows(image, VEXA_TABLE_FIELD);
    uint32_t nmethods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
    // The decode calls take a zero-based row, while the lists inside the tables and TypeInfo::row
    // are one-based; hence the i + 1 below.
    for (uint32_t i = 0; i < rows; i++) {
      uint32_t cols[VEXA_TYPEDEF_SIZE];
      vexa_metadata_decode_table_row(image, VEXA_TABLE_TYPEDEF, (int)i, cols, VEXA_TYPEDEF_SIZE);
      std::string ns = vexa_metadata_string_heap(image, cols[VEXA_TYPEDEF_NAMESPACE]);
      std::string name = vexa_metadata_string_heap(image, cols[VEXA_TYPEDEF_NAME]);
      // A TypeDef row stores just the start of its lists. The ends set here are right for the last
      // type, whose lists run to the end of the tables: with 200 field rows, field_end is 201.
      TypeInfo t{i + 1, cols[VEXA_TYPEDEF_FLAGS], cols[VEXA_TYPEDEF_EXTENDS], cols[VEXA_TYPEDEF_FIELD_LIST],
                 nfields + 1, cols[VEXA_TYPEDEF_METHOD_LIST], nmethods + 1};
      // For the other types the list ends where the next row's list starts, so the two defaults
      // are replaced.
      if (i + 1 < rows) {
        t.field_end = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)i + 1, VEXA_TYPEDEF_FIELD_LIST);
        t.method_end =
            vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)i + 1, VEXA_TYPEDEF_METHOD_LIST);
      }
      // A type without a namespace is keyed by its bare name, with no leading dot. Should two rows
      // give the same key, the later one replaces the earlier.
      types[ns.empty() ? name : ns + "." + name] = t;
    }
  }
  void TearDown() override {
    // Still null when the open failed in SetUp.
    if (image) vexa_image_close(image);
  }

  // The TypeDefOrRef coded index of a local type.
  uint32_t typedef_index(const std::string& full) { return types.at(full).row << 2; }

  // Lists the methods a type declares itself, in table order; inherited ones are not included.
  // Overloads with the same parameter count give equal strings.
  std::vector<std::string> methods(const std::string& full) {
    std::vector<std::string> out;
    const TypeInfo& t = types.at(full);
    for (uint32_t m = t.method_first; m < t.method_end; m++) {
      uint32_t name = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)m - 1, VEXA_METHOD_NAME);
      uint32_t sig = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)m - 1, VEXA_METHOD_SIGNATURE);
      uint32_t len = 0;
      // In a non-generic method's signature the first byte is the calling convention and the
      // second the parameter count, which fits in one byte up to 127. A missing or too short
      // signature gives 255, which matches none of the counts asked for.
      const char* blob = vexa_metadata_blob_heap_bounded(image, sig, &len);
      // Name and parameter count ("Setup/3").
      out.push_back(std::string(vexa_metadata_string_heap(image, name)) + "/" +
                    std::to_string(blob && len > 1 ? (uint8_t)blob[1] : 255));
    }
    return out;
  }
};

TEST_F(CoreLibrary, HasTheCoreLibraryIdentityAndNoReferences) {
  VexaAssemblyName name{};
  ASSERT_TRUE(vexa_assembly_fill_assembly_name(image, &name));
  EXPECT_STREQ(name.name, "System.Private.CoreLib");
  EXPECT_STREQ(name.culture, "");
  EXPECT_EQ(name.public_key, nullptr);
  EXPECT_STREQ(image->assembly_name, "System.Private.CoreLib");
  EXPECT_STREQ(image->module_name, "System.Private.CoreLib.dll");
  // With no AssemblyRef and no TypeRef rows, a base class cannot be named through another
  // assembly, so the kind checks can compare `extends` with local TypeDef indexes.
  EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLYREF), 0u);
  EXPECT_EQ(vexa_image_get_table_rows(image, VEXA_TABLE_TYPEREF), 0u);
  VexaAssemblyName wanted{};
  ASSERT_TRUE(vexa_assembly_name_parse("System.Private.CoreLib, Version=0.0.0.0", &wanted));
  EXPECT_TRUE(vexa_assembly_check_name_match(&wanted, &name));
  vexa_assembly_name_free_internal(&wanted);
}

TEST_F(CoreLibrary, DeclaresEveryWellKnownClassWithItsKind) {
  // The low two bits of a TypeDefOrRef index are the table tag, 0 for TypeDef, so row 5 is encoded
  // as 20 and compares directly with `extends`.
  uint32_t value_type = typedef_index("System.ValueType");
  for (size_t i = 0; i < vexa_defaults_class_table_size; i++) {
    const VexaDefaultsClassEntry& e = vexa_defaults_class_table[i];
    std::string full = std::string(e.name_space) + "." + e.name;
    SCOPED_TRACE(full);
    auto it = types.find(full);
    // Fatal, because the iterator is dereferenced next; the first missing class ends the whole
    // test.
    ASSERT_NE(it, types.end());
    const TypeInfo& t = it->second;
    switch (e.kind) {
      case VEXA_DEFAULTS_KIND_INTERFACE:
        EXPECT_NE(t.flags & VEXA_TYPE_ATTR_INTERFACE, 0u);
        break;
      // The parent has to be ValueType itself, so an enum, whose parent is System.Enum, would not
      // pass as a struct.
      case VEXA_DEFAULTS_KIND_STRUCT:
        EXPECT_EQ(t.flags & VEXA_TYPE_ATTR_INTERFACE, 0u);
        EXPECT_EQ(t.extends, value_type);
        // The layout is a multi-bit field, so it is masked and compared as a whole instead of
        // tested as one flag.
        EXPECT_EQ(t.flags & VEXA_TYPE_ATTR_LAYOUT_MASK, VEXA_TYPE_ATTR_SEQUENTIAL_LAYOUT);
        break;
      default:
        EXPECT_EQ(t.flags & VEXA_TYPE_ATTR_INTERFACE, 0u);
        if (full != "System.Enum") {  // Enum is a class below ValueType
          EXPECT_NE(t.extends, value_type);
        }
        break;
    }
  }
  // System.Object has no parent; System.Array declares no instance field.
  EXPECT_EQ(types.at("System.Object").extends, 0u);
  // An empty range means no field rows at all, which rules out static fields and constants too.
  EXPECT_EQ(types.at("System.Array").field_first, types.at("System.Array").field_end);
}

// Thread: the thirty fields of the runtime's record, then its start delegate.
TEST_F(CoreLibrary, FixedLayoutsAreSequentialWithTheirFieldCounts) {
  struct Case {
    const char* type;
    uint32_t instance_fields;
  } cases[] = {
      {"System.String", 2},         {"System.Exception", 13},           {"System.Delegate", 13},
      {"System.MulticastDelegate", 1}, {"System.Threading.Thread", 31}, {"System.Diagnostics.VexaStackFrame", 9},
      {"System.TypedReference", 3}, {"System.Nullable`1", 2},           {"System.Type", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeInfo& t = types.at(c.type);
    EXPECT_EQ(t.flags & VEXA_TYPE_ATTR_LAYOUT_MASK, VEXA_TYPE_ATTR_SEQUENTIAL_LAYOUT);
    uint32_t instance = 0;
    // Column 0 of a Field row is its flags and 0x10 the static bit, so a static field or constant
    // adds 0 and an instance field adds 1.
    for (uint32_t f = t.field_first; f < t.field_end; f++)
      instance += (vexa_metadata_decode_table_row_col(image, VEXA_TABLE_FIELD, (int)f - 1, 0) & 0x10) == 0;
    EXPECT_EQ(instance, c.instance_fields);
  }
}

TEST_F(CoreLibrary, MethodsTheLoaderAndStartUpCallByName) {
  // Matches name and parameter count but not parameter types, so one overload of the right length
  // is enough.
  auto has = [&](const std::string& type, const std::string& method) {
    std::vector<std::string> m = methods(type);
    return std::find(m.begin(), m.end(), method) != m.end();
  };
  EXPECT_TRUE(has("System.AppContext", "Setup/3"));
  EXPECT_TRUE(has("System.Object", "Finalize/0"));
  for (const char* exc : {"System.OutOfMemoryException", "System.NullReferenceException",
                          "System.StackOverflowException"}) {
    EXPECT_TRUE(has(exc, ".ctor/0")) << exc;
    EXPECT_TRUE(has(exc, ".ctor/1")) << exc;
  }
  EXPECT_TRUE(has("System.Runtime.Loader.AssemblyLoadContext", "VexaResolveUsingLoad/2"));
  EXPECT_TRUE(has("System.Runtime.Loader.AssemblyLoadContext", "VexaResolveUsingResolveSatelliteAssembly/2"));
  EXPECT_TRUE(has("System.Runtime.Loader.AssemblyLoadContext", "VexaResolveUnmanagedDll/3"));
  EXPECT_TRUE(has("System.Runtime.Loader.AssemblyLoadContext", "VexaResolveUnmanagedDllUsingEvent/4"));
  EXPECT_TRUE(has("System.Runtime.InteropServices.NativeLibrary", "VexaLoadLibraryCallbackStub/5"));
  for (const char* exc : {"System.DllNotFoundException", "System.EntryPointNotFoundException",
                          "System.BadImageFormatException", "System.IO.FileNotFoundException"})
    EXPECT_TRUE(has(exc, ".ctor/1")) << exc;
  // Presence alone is checked for these three; count() on a map gives 0 or 1.
  EXPECT_TRUE(types.count("System.AppDomainUnloadedException"));
  EXPECT_TRUE(types.count("System.Runtime.CompilerServices.InternalsVisibleToAttribute"));
  EXPECT_TRUE(types.count("System.Diagnostics.DebuggableAttribute"));
}

}  // namespace
