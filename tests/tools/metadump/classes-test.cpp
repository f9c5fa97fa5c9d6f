// metadump --classes on damaged images: NestedClass rows that form cycles or
// name no enclosing class, a class that fails after its fields were read, and
// a class derived from an array.
// Each ends in a report (or a bad-image error) for the classes concerned; the
// tool itself never recurses without end or reads what a failed class lacks.
// Also the signature report on array shapes the runtime refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/imagewriter/image-writer.h"

namespace {

using namespace imagewriter;

struct Result {
  int status;
  std::string out;
};

// Writes the image to a folder of its own and runs metadump on it with the
// build's core library.
Result run_metadump(const Bytes& image, const std::string& args) {
  char tmpl[] = "/tmp/metadump-test-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::ofstream(dir + "/Damaged.dll", std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                               (std::streamsize)image.size());
  std::string cmd = "VEXA_PATH='" VEXA_CORLIB_DIR "' '" METADUMP_EXE "' " + args + " '" + dir +
                    "/Damaged.dll' > '" + dir + "/out' 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream in(dir + "/out");
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::system(("rm -rf '" + dir + "'").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// An assembly with classes A, B and S (TypeDef rows 2 to 4) and the core
// library's Object as their parent.
ModuleBuilder three_classes() {
  ModuleBuilder mb("Damaged.dll");
  AssemblyRow a;
  a.name = "Damaged";
  mb.set_assembly(a);
  AssemblyRefRow corlib;
  corlib.name = "System.Private.CoreLib";
  uint32_t object = mb.intern_type_ref({mb.add_assembly_ref(corlib), "Object", "System"});
  mb.add_type_def({0x100001, "A", "Ns", object});
  mb.add_type_def({0x100002, "B", "", object});
  mb.add_type_def({0x100002, "S", "", object});
  return mb;
}

TEST(MetadumpClasses, NestedClassCyclesAreNamedNotFollowed) {
  RawOverrides raw;
  // A in B, B in A, S in itself (sorted by the nested class).
  raw.append_rows.push_back({kNestedClass, {RawValue(2), RawValue(3)}});
  raw.append_rows.push_back({kNestedClass, {RawValue(3), RawValue(2)}});
  raw.append_rows.push_back({kNestedClass, {RawValue(4), RawValue(4)}});
  Result r = run_metadump(three_classes().build({}, raw).bytes, "--classes");
  ASSERT_EQ(r.status, 0) << r.out;
  // The class that closes a cycle fails to load; the names stop at the cycle.
  for (const char* line : {"failed <cycle>/B/A: Cycle found in the enclosing types", "class <cycle>/Ns.A/B : ",
                           "failed <cycle>/S: Cycle found in the enclosing types"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(MetadumpClasses, ANestedClassRowWithoutItsEnclosingClassIsABadImage) {
  for (int column : {0, 1}) {
    RawOverrides raw;
    raw.append_rows.push_back({kNestedClass, {RawValue(column == 0 ? 0 : 3), RawValue(column == 0 ? 2 : 0)}});
    Result r = run_metadump(three_classes().build({}, raw).bytes, "--json --classes");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("\"errors\": [\"NestedClass row 1 column " + std::to_string(column) + ": names no class\"]"),
              std::string::npos)
        << r.out;
  }
}

TEST(MetadumpClasses, AFailedClassIsDescribedWithoutItsFields) {
  ModuleBuilder mb = three_classes();
  uint32_t a = make_token(kTypeDef, 2);
  mb.add_field(a, {0x0001, "x", Bytes{0x06, 0x08}});
  mb.add_field(a, {0x0001, "y", Bytes{0x06, 0x0E}});
  // A implements A[]: making the array class needs A, which is being made.
  uint32_t spec = mb.add_type_spec({Bytes{0x1D, 0x12, 0x08}});
  mb.add_interface_impl({a, spec});
  Result r = run_metadump(mb.build().bytes, "--json --classes");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"class_failures\": [{\"name\": \"Ns.A\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{\"name\": \"Ns.A\", \"kind\": \"class\", \"parent\": null, \"instance_size\": 0, "
                       "\"min_align\": 0, \"fields\": [], \"vtable\": [], \"interfaces\": []}"),
            std::string::npos)
      << r.out;
}

TEST(MetadumpClasses, AClassDerivedFromAnArrayOfReferencesIsReported) {
  // The array's vtable holds the store wrapper the marshalling layer builds.
  ModuleBuilder mb("Damaged.dll");
  AssemblyRow a;
  a.name = "Damaged";
  mb.set_assembly(a);
  AssemblyRefRow corlib;
  corlib.name = "System.Private.CoreLib";
  mb.intern_type_ref({mb.add_assembly_ref(corlib), "Object", "System"});
  uint32_t objects = mb.add_type_spec({Bytes{0x1D, 0x1C}});
  mb.add_type_def({0x100001, "FromArray", "Ns", objects});
  Result r = run_metadump(mb.build().bytes, "--classes");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("Assertion"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Ns.FromArray"), std::string::npos) << r.out;
}

TEST(MetadumpSignatures, ArrayRanksTheRuntimeRefusesAreReportedNotExpanded) {
  // void M(int32[rank]) with no sizes and no lower bounds; the rank is a compressed integer.
  const struct { Bytes rank; std::string expected; } cases[] = {
      {{0x00}, ": error: Invalid array rank"},
      {{0x81, 0x00}, ": error: Invalid array rank"},                // 0x100
      {{0xDF, 0xFF, 0xFF, 0xFF}, ": error: Invalid array rank"},    // 0x1FFFFFFF: once a 512 MB name
      {{0x02}, ": default void (int32[,])"},
      {{0x80, 0xFF}, ": default void (int32[" + std::string(254, ',') + "])"},
  };
  for (const auto& c : cases) {
    ModuleBuilder mb = three_classes();
    Bytes sig{0x00, 0x01, 0x01, 0x14, 0x08};
    sig.insert(sig.end(), c.rank.begin(), c.rank.end());
    sig.insert(sig.end(), {0x00, 0x00});
    mb.add_method(make_token(kTypeDef, 2), {0, 0x16, "M", sig});
    Result r = run_metadump(mb.build().bytes, "");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("method 0x06000001 M" + c.expected), std::string::npos)
        << c.expected << "\n" << r.out;
  }
}

}  // namespace
