// Tests of the IL assembler: images are read back with the image writer's independent mini reader (its own
// ECMA-335 schema), so a disagreement between the assembler's output and the standard layout shows up here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cilasm-test-support.h"

namespace {

using namespace cilasm_test;

class Features : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    img_ = new Image(assemble({"-o", dir_->file("features.dll"), source("features.il")}));
  }
  static void TearDownTestSuite() {
    delete img_;
    delete dir_;
  }
  static TempDir* dir_;
  static Image* img_;
};
TempDir* Features::dir_;
Image* Features::img_;

TEST_F(Features, HeadersAndStreams) {
  const Image& img = *img_;
  EXPECT_EQ(img.machine, 0x14C);
  EXPECT_EQ(img.magic, 0x10B);
  // Fixed offsets in the CLI header: its size at 0, the runtime version 2.5 as two 16-bit halves
  // at 4 and 6, flags at 16, the entry point at 20 and the strong-name directory at 32.
  EXPECT_EQ(minireader::rd(img.b, img.cli, 4), 72u);
  EXPECT_EQ(minireader::rd(img.b, img.cli + 4, 2), 2u);
  EXPECT_EQ(minireader::rd(img.b, img.cli + 6, 2), 5u);
  EXPECT_EQ(minireader::rd(img.b, img.cli + 16, 4) & 1, 1u);  // ILONLY
  // A metadata token holds the table number in its top byte and the row below it: Main in
  // MethodDef row 5 would be 0x06000005.
  EXPECT_EQ(minireader::rd(img.b, img.cli + 20, 4), 0x06000000u | method_row(img, "Impl", "Main"));
  EXPECT_NE(minireader::rd(img.b, img.cli + 32, 4), 0u);  // strong-name slot: a public key is given
  EXPECT_EQ(img.version, "v4.0.30319");
  std::vector<std::string> names;
  for (auto& s : img.streams) names.push_back(s.first);
  // The comparison includes the order of the streams, not just their presence.
  EXPECT_EQ(names, (std::vector<std::string>{"#~", "#Strings", "#US", "#GUID", "#Blob"}));
}

TEST_F(Features, RowCounts) {
  const Image& img = *img_;
  // Exact counts, so a row that is dropped or written twice shows up even where no other test
  // looks at it. A new construct in features.il needs its counts updated here. TypeRef, MemberRef
  // and TypeSpec are not in the list.
  const std::pair<unsigned, uint32_t> expected[] = {
      {kTypeDef, 12},      {kField, 21},          {kMethodDef, 27},    {kParam, 18},        {kInterfaceImpl, 3},
      {kConstant, 13},     {kCustomAttribute, 7}, {kFieldMarshal, 3},  {kDeclSecurity, 3},  {kClassLayout, 1},
      {kFieldLayout, 2},   {kStandAloneSig, 3},   {kEvent, 1},         {kProperty, 2},      {kMethodSemantics, 4},
      {kMethodImpl, 4},    {kModuleRef, 1},       {kImplMap, 2},       {kFieldRVA, 2},      {kAssembly, 1},
      {kAssemblyRef, 2},   {kFile, 1},            {kExportedType, 3},  {kManifestResource, 2},
      {kNestedClass, 2},   {kGenericParam, 7},    {kMethodSpec, 1},    {kGenericParamConstraint, 2}};
  for (auto [table, n] : expected) {
    EXPECT_EQ(img.rows[table], n) << "table 0x" << std::hex << table;
  }
}

TEST_F(Features, TypesNestingAndLayout) {
  const Image& img = *img_;
  uint32_t point = find_row(img, kTypeDef, 1, "Point");
  ASSERT_NE(point, 0u);
  EXPECT_EQ(img.cell_str(kTypeDef, point, 2), "Ns");
  // The whole flags word is compared (0x100109), so a stray extra bit fails too. The HasSecurity
  // check below masks its one bit instead.
  EXPECT_EQ(img.cell(kTypeDef, point, 0), 0x1u | 0x8 | 0x100 | 0x100000);  // public sequential sealed beforefieldinit
  uint32_t dotted = find_row(img, kTypeDef, 1, "Name");
  // A dotted name is split at its last dot: Ns.Dotted.Name is stored as the name "Name" in the
  // namespace "Ns.Dotted".
  EXPECT_EQ(img.cell_str(kTypeDef, dotted, 2), "Ns.Dotted");
  EXPECT_EQ(img.cell(kTypeDef, dotted, 0) & 0x40000, 0x40000u);  // HasSecurity
  // The ClassLayout columns are packing size, class size and the type they belong to.
  EXPECT_EQ(img.cell(kClassLayout, 1, 0), 4u);
  EXPECT_EQ(img.cell(kClassLayout, 1, 1), 16u);
  EXPECT_EQ(img.cell(kClassLayout, 1, 2), point);
  // Nested types follow their encloser; NestedClass is sorted by the nested type.
  uint32_t shape = find_row(img, kTypeDef, 1, "Shape"), inner = find_row(img, kTypeDef, 1, "Inner"),
           deeper = find_row(img, kTypeDef, 1, "Deeper");
  EXPECT_LT(shape, inner);
  EXPECT_LT(inner, deeper);
  // A nested type has no namespace of its own; it is reached through its encloser.
  EXPECT_EQ(img.cell_str(kTypeDef, inner, 2), "");
  EXPECT_EQ(img.cell(kTypeDef, inner, 0) & 7, 2u);   // nested public
  EXPECT_EQ(img.cell(kTypeDef, deeper, 0) & 7, 3u);  // nested private
  EXPECT_EQ(img.cell(kNestedClass, 1, 0), inner);
  EXPECT_EQ(img.cell(kNestedClass, 1, 1), shape);
  EXPECT_EQ(img.cell(kNestedClass, 2, 0), deeper);
  EXPECT_EQ(img.cell(kNestedClass, 2, 1), inner);
  // Shape extends a generic instance: a TypeSpec (tag 2 of TypeDefOrRef).
  EXPECT_EQ(img.cell(kTypeDef, shape, 3) & 3, 2u);
}

TEST_F(Features, GenericParameters) {
  const Image& img = *img_;
  // GenericParam is sorted by owner; in one owner by number.
  std::vector<std::pair<std::string, uint32_t>> seen;
  // Rows run from 1 to the row count inclusive. The columns read are 3 for the name, 1 for the
  // flags and 2 for the coded owner; neighbours may have equal owners, since several parameters
  // can belong to one type or method.
  for (uint32_t r = 1; r <= img.rows[kGenericParam]; r++) {
    seen.push_back({img.cell_str(kGenericParam, r, 3), img.cell(kGenericParam, r, 1)});
    if (r > 1) {
      EXPECT_LE(img.cell(kGenericParam, r - 1, 2), img.cell(kGenericParam, r, 2));
    }
  }
  uint32_t u = find_row(img, kGenericParam, 3, "U");
  // Numbers start at 0, so U is the second parameter of its owner.
  EXPECT_EQ(img.cell(kGenericParam, u, 0), 1u);
  EXPECT_EQ(img.cell(kGenericParam, u, 1), 0x4u | 0x10);  // class .ctor
  uint32_t covariant = 0, contravariant = 0;
  for (auto& [n, f] : seen) {
    // The name T is used by more than one owner, so a lookup by name would give just the first.
    // Each comparison adds 0 or 1: exactly one T must be covariant (flag 1) and one contravariant
    // (flag 2).
    covariant += n == "T" && f == 1;
    contravariant += n == "T" && f == 2;
  }
  EXPECT_EQ(covariant, 1u);
  EXPECT_EQ(contravariant, 1u);
  EXPECT_EQ(img.rows[kGenericParamConstraint], 2u);
  // Id<valuetype .ctor (IComparable) T>: constraint on a TypeRef.
  Bytes spec = img.blob(img.cell(kMethodSpec, 1, 1));
  EXPECT_EQ(spec, (Bytes{0x0A, 0x01, 0x08}));  // GENERICINST 1 int32
}

TEST_F(Features, SignatureBlobs) {
  const Image& img = *img_;
  // Builds the coded TypeDefOrRef index as a signature stores it: the row shifted left by two,
  // with tag 1 for TypeRef, so row 5 gives 21. One byte is enough up to row 31 (125); row 32 would
  // give 129, which the compressed form spreads over two bytes, and the expected blobs would no
  // longer match.
  auto typeref = [&](const char* name) { return (uint8_t)((find_row(img, kTypeRef, 1, name) << 2) | 1); };
  auto member = [&](const char* name) { return find_row(img, kMemberRef, 1, name); };
  // A MemberRef's parent keeps its tag in the low three bits and the row above them: 20 is tag 4,
  // row 2. The blob returned is the signature of that TypeSpec, the constructed type the member is
  // called on.
  auto parent_spec = [&](uint32_t mr) {
    uint32_t parent = img.cell(kMemberRef, mr, 0);
    EXPECT_EQ(parent & 7, 4u);  // TypeSpec
    return img.blob(img.cell(kTypeSpec, parent >> 3, 0));
  };
  // List`1<int32>::Add(!0): GENERICINST CLASS List`1 1 int32; HASTHIS 1 void VAR 0.
  uint32_t add = member("Add");
  EXPECT_EQ(parent_spec(add), (Bytes{0x15, 0x12, typeref("List`1"), 0x01, 0x08}));
  EXPECT_EQ(img.blob(img.cell(kMemberRef, add, 2)), (Bytes{0x20, 0x01, 0x01, 0x13, 0x00}));
  // int32[0...,0...]::Get(int32, int32): ARRAY int32 rank 2, no sizes, two lower bounds 0.
  uint32_t get = member("Get");
  EXPECT_EQ(parent_spec(get), (Bytes{0x14, 0x08, 0x02, 0x00, 0x02, 0x00, 0x00}));
  EXPECT_EQ(img.blob(img.cell(kMemberRef, get, 2)), (Bytes{0x20, 0x02, 0x08, 0x08, 0x08}));
  // A vararg call site of a local method: MemberRef on the MethodDef, with the sentinel.
  uint32_t va = member("VA");
  // Tag 3 of the parent is MethodDef: the call site refers back to the local method instead of
  // naming its type.
  EXPECT_EQ(img.cell(kMemberRef, va, 0), (method_row(img, "Shape", "VA") << 3) | 3);
  // 0x05 is the vararg convention and 2 the number of arguments at this call, including the one
  // after the sentinel 0x41. Void and the fixed int32 come before the sentinel, the extra int32
  // after it.
  EXPECT_EQ(img.blob(img.cell(kMemberRef, va, 2)), (Bytes{0x05, 0x02, 0x01, 0x08, 0x41, 0x08}));
  // modreq precedes the type it modifies.
  EXPECT_EQ(img.blob(img.cell(kField, find_row(img, kField, 1, "Vol"), 2)),
            (Bytes{0x06, 0x1F, typeref("IsVolatile"), 0x08}));
  // Generic method definition: GENERIC 1, 1 param, MVAR 0 MVAR 0.
  EXPECT_EQ(img.blob(img.cell(kMethodDef, method_row(img, "Shape", "Id"), 4)), (Bytes{0x10, 0x01, 0x01, 0x1E, 0x00, 0x1E, 0x00}));
}

TEST_F(Features, ConstantsAndFieldData) {
  const Image& img = *img_;
  // Finds a field's row in Constant through the coded parent, whose low two bits are 0 for a
  // field: field row 3 is stored as 12. A field without a constant gives type 0 and an empty blob,
  // which matches none of the cases below.
  auto constant_of_field = [&](const char* name) -> std::pair<uint32_t, Bytes> {
    uint32_t f = find_row(img, kField, 1, name);
    for (uint32_t r = 1; r <= img.rows[kConstant]; r++)
      if (img.cell(kConstant, r, 2) == ((f << 2) | 0)) return {img.cell(kConstant, r, 0), img.blob(img.cell(kConstant, r, 3))};
    return {0, {}};
  };
  // Values are little-endian and as wide as their type: 1.5 is eight bytes as a double (F) and
  // four as a float (G), -1 as an int64 is eight bytes of 0xFF, and -2 as an int8 is 0xFE. Strings
  // are UTF-16 without a length or terminator. A null reference (N) is four zero bytes under the
  // class type, and BA shows a string constant given by its raw bytes.
  const struct { const char* field; uint32_t type; Bytes value; } cases[] = {
      {"Red", 0x08, {0, 0, 0, 0}},
      {"Name", 0x0E, {'s', 0, 'h', 0, 'a', 0, 'p', 0, 'e', 0}},
      {"F", 0x0D, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {"G", 0x0C, {0, 0, 0xC0, 0x3F}},
      {"Flag", 0x02, {1}},
      {"C", 0x03, {65, 0}},
      {"L", 0x0A, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"N", 0x12, {0, 0, 0, 0}},
      {"I8", 0x04, {0xFE}},
      {"U16", 0x07, {0xFF, 0xFF}},
      {"BA", 0x0E, {0x41, 0x00}},
  };
  for (auto& c : cases) {
    auto [type, value] = constant_of_field(c.field);
    EXPECT_EQ(type, c.type) << c.field;
    EXPECT_EQ(value, c.value) << c.field;
  }
  // GlobalField at D1: the data bytes sit at the field's RVA.
  uint32_t gf = find_row(img, kField, 1, "GlobalField");
  // Without this flag the test would pass when the field had no FieldRVA row at all, since the
  // loop would compare nothing.
  bool found = false;
  for (uint32_t r = 1; r <= img.rows[kFieldRVA]; r++) {
    if (img.cell(kFieldRVA, r, 1) != gf) continue;
    // The row holds an address in the loaded image; img.rva turns it into an offset in the file's
    // bytes.
    uint32_t off = img.rva(img.cell(kFieldRVA, r, 0));
    EXPECT_EQ(Bytes(img.b.begin() + off, img.b.begin() + off + 4), (Bytes{1, 2, 3, 4}));
    found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(img.cell(kField, find_row(img, kField, 1, "Text"), 0) & 0x1000, 0x1000u);  // HasFieldMarshal
  EXPECT_EQ(img.blob(img.cell(kField, find_row(img, kField, 1, "Vol"), 2)).at(1), 0x1F);  // modreq first
}

TEST_F(Features, MembersPinvokeAndSemantics) {
  const Image& img = *img_;
  uint32_t getpid = find_row(img, kImplMap, 2, "getpid");
  ASSERT_NE(getpid, 0u);
  // ImplMap is searched by the imported name (column 2); column 0 holds the flags, and column 3 is
  // the row of the library in ModuleRef.
  EXPECT_EQ(img.cell(kImplMap, getpid, 0), 0x200u | 0x40);  // cdecl lasterr
  EXPECT_EQ(img.cell_str(kModuleRef, img.cell(kImplMap, getpid, 3), 0), "libc.so");
  uint32_t sleep = find_row(img, kImplMap, 2, "Sleep");
  EXPECT_EQ(img.cell(kImplMap, sleep, 0), 0x100u);
  uint32_t gp = method_row(img, "Shape", "GetPid");
  EXPECT_EQ(img.cell(kMethodDef, gp, 1), 0x80u);  // preservesig
  EXPECT_EQ(img.cell(kMethodDef, gp, 0), 0u);     // no body
  EXPECT_EQ(img.cell(kMethodDef, method_row(img, "Shape", "Internal"), 1), 0x1000u);
  EXPECT_EQ(img.cell(kMethodDef, method_row(img, "Shape", "Runtime"), 1), 0x3u);
  // Synchronized, noinlining, aggressiveinlining and forwardref together, 0x138: several
  // implementation attributes on one method have to be combined, not replaced by the last.
  EXPECT_EQ(img.cell(kMethodDef, method_row(img, "Shape", "Sync"), 1), 0x20u | 0x8 | 0x100 | 0x10);
  // Params: [in] a, [out] b, [opt] c with a default, d with marshal; the return value row first (sequence 0).
  uint32_t params = method_row(img, "Shape", "Params");
  // Column 5 of a method is its first Param row. Here that is the row of the return value, so
  // argument i sits at p + 1 + i with sequence number i + 1.
  uint32_t p = img.cell(kMethodDef, params, 5);
  EXPECT_EQ(img.cell(kParam, p, 1), 0u);
  // 0x1000 and 0x2000 are not written in the source as attributes: they record that a Constant or
  // a FieldMarshal row belongs to the parameter.
  const uint32_t flags[] = {0x1, 0x2, 0x10 | 0x1000, 0x2000};
  for (uint32_t i = 0; i < 4; i++) {
    EXPECT_EQ(img.cell(kParam, p + 1 + i, 1), i + 1);
    EXPECT_EQ(img.cell(kParam, p + 1 + i, 0), flags[i]) << i;
  }
  EXPECT_EQ(img.cell_str(kParam, p + 1, 2), "a");
  // Semantics: getter 2, setter 1, addon 8, removeon 0x10.
  std::vector<uint32_t> sems;
  for (uint32_t r = 1; r <= img.rows[kMethodSemantics]; r++) sems.push_back(img.cell(kMethodSemantics, r, 0));
  // The rows follow the property or event they belong to, not the kind of accessor, so the kinds
  // are sorted before they are compared.
  std::sort(sems.begin(), sems.end());
  EXPECT_EQ(sems, (std::vector<uint32_t>{1, 2, 8, 0x10}));
  // MethodImpl is sorted by class.
  for (uint32_t r = 2; r <= img.rows[kMethodImpl]; r++) {
    // Equal neighbours are allowed, since one class can have several explicit overrides.
    EXPECT_LE(img.cell(kMethodImpl, r - 1, 0), img.cell(kMethodImpl, r, 0));
  }
}

TEST_F(Features, Manifest) {
  const Image& img = *img_;
  EXPECT_EQ(img.cell_str(kAssembly, 1, 7), "Features");
  // Columns 1 to 4 are the four parts of the version, here 1:2:3:4; column 0 is the hash
  // algorithm.
  for (unsigned c = 0; c < 4; c++) {
    EXPECT_EQ(img.cell(kAssembly, 1, 1 + c), c + 1);
  }
  EXPECT_EQ(img.cell(kAssembly, 1, 5), 1u);  // PublicKey
  uint32_t other = find_row(img, kAssemblyRef, 6, "Other");
  // The flags are a full public key (0x1) and retargetable (0x100).
  EXPECT_EQ(img.cell(kAssemblyRef, other, 4), 0x101u);
  EXPECT_EQ(img.cell_str(kAssemblyRef, other, 7), "fr");
  EXPECT_EQ(img.cell(kFile, 1, 0), 1u);
  EXPECT_EQ(img.cell_str(kFile, 1, 1), "data.bin");
  uint32_t fwd = find_row(img, kExportedType, 2, "Outer");
  EXPECT_EQ(img.cell(kExportedType, fwd, 0), 0x200000u);
  uint32_t nested = find_row(img, kExportedType, 2, "Inner");
  // The nested type names its encloser's row instead of an assembly: with Outer in row 1 the value
  // is (1 << 2) | 2 = 6.
  EXPECT_EQ(img.cell(kExportedType, nested, 4), (fwd << 2) | 2);  // Implementation: ExportedType
  uint32_t res = find_row(img, kManifestResource, 2, "res.txt");
  ASSERT_NE(res, 0u);
  // A resource is found in two steps: the CLI header (offset 24) gives the start of the resource
  // area, and the row adds its offset within it. There a 4-byte length comes before the content,
  // so the 15 bytes of text run from at + 4 up to at + 19.
  uint32_t at = img.rva(minireader::rd(img.b, img.cli + 24, 4)) + img.cell(kManifestResource, res, 0);
  EXPECT_EQ(minireader::rd(img.b, at, 4), 15u);
  EXPECT_EQ(std::string(img.b.begin() + at + 4, img.b.begin() + at + 19), "resource bytes\n");
  EXPECT_EQ(img.cell(kManifestResource, find_row(img, kManifestResource, 2, "inline.bin"), 1), 2u);  // private
}

TEST(Cilasm, InstructionEncodingAndBranches) {
  TempDir dir;
  std::string il = dir.write("br.il", R"(.assembly extern System.Private.CoreLib {}
.assembly Br {}
.class public C extends [System.Private.CoreLib]System.Object {
  .method public static int32 Br(int32 a) {
    ldarg.0
    brtrue.s L1
    ldc.i4.s -5
    ret
  L1:
    ldarg a
    switch (L1, L2)
  L2:
    ldc.i4 1000
    br L1
  }
  .method public static void Eh() {
    .maxstack 1
    .try {
      nop
      leave.s END
    } catch [System.Private.CoreLib]System.Exception {
      pop
      leave.s END
    }
  END: ret
  }
  .method public static void Far() {
    br.s L
    .locals init (int32 x)
    nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop
    nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop
    nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop
    nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop nop
    nop nop nop nop nop nop nop
  L: ret
  }
}
)");
  Image img = assemble({"-o", dir.file("br.dll"), il});
  // Tiny header (33 << 2 | 2); "ldarg a" is the long form 0xFE 0x09 with a 2-byte index.
  Bytes br = method_body(img, method_row(img, "C", "Br"), 34);
  // Branches count from the end of their instruction. brtrue.s ends at 3 and L1 is at 6, hence 3.
  // The switch ends at 23 after its count and two targets, and both targets count from there: L1
  // is 6 - 23 = -17 (0xEF...), L2 is 0. The final br ends at 33, so L1 is 6 - 33 = -27 (0xE5...).
  EXPECT_EQ(br, (Bytes{0x86, 0x02, 0x2D, 0x03, 0x1F, 0xFB, 0x2A, 0xFE, 0x09, 0x00, 0x00, 0x45, 0x02, 0x00, 0x00, 0x00, 0xEF,
                       0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x20, 0xE8, 0x03, 0x00, 0x00, 0x38, 0xE5, 0xFF, 0xFF, 0xFF}));
  // Fat header with a small exception section after the 4-byte aligned code.
  uint32_t exc = find_row(img, kTypeRef, 1, "Exception");
  Bytes eh = method_body(img, method_row(img, "C", "Eh"), 36);
  // The header's flags are fat (3) and more sections (8), without init locals because there are
  // none; its code size is 7. One byte of padding takes the code to 8, so the section starts on a
  // 4-byte boundary. The section's size 0x10 is its 4-byte head plus one 12-byte clause. The
  // clause ends with the TypeRef token of the caught class, whose row has to fit in one byte here.
  Bytes expect{0x0B, 0x30, 0x01, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // header
               0x00, 0xDE, 0x03, 0x26, 0xDE, 0x00, 0x2A, 0x00,                          // code + pad
               0x01, 0x10, 0x00, 0x00,                                                  // small section
               0x00, 0x00, 0x00, 0x00, 0x03, 0x03, 0x00, 0x03,                          // catch 0+3, 3+3
               (uint8_t)exc, 0x00, 0x00, 0x01};
  EXPECT_EQ(eh, expect);
  // 127 is the farthest a short branch reaches; locals make the header fat and init.
  Bytes far = method_body(img, method_row(img, "C", "Far"), 14);
  EXPECT_EQ(far[0], 0x13);  // fat, init locals
  // The code starts after the 12-byte fat header. The br.s is followed by 127 nops, so its
  // displacement is 0x7F; the error cases below try 128. The .locals after the branch still counts
  // for the whole method.
  EXPECT_EQ(far[12], 0x2B);
  EXPECT_EQ(far[13], 0x7F);
}

TEST(Cilasm, CustomAttributeAndMarshalBlobs) {
  TempDir dir;
  // The attribute uses each form once: plain arguments, a type, an array, a boxed value, and named
  // arguments that are a field, a null string and an enum. The constructor's body also has a .line
  // and a #line directive, which must be accepted for the run to succeed.
  std::string il = dir.write("blobs.il", R"(.assembly extern System.Private.CoreLib {}
.assembly extern Other {}
.assembly Blobs {}
.class public C extends [System.Private.CoreLib]System.Object {
  .custom instance void C::.ctor(string, int32, class [System.Private.CoreLib]System.Type, int32[], object) = {
    string('x') int32(5) type([Other]N.T/U) int32[](1 2) object(int16(3))
    field bool F = bool(true)
    property string P = string(nullref)
    property enum [Other]N.E Q = int32(7)
  }
  .method public specialname rtspecialname instance void .ctor(string s, int32 i,
      class [System.Private.CoreLib]System.Type t, int32[] a, object o) {
    .line 12:3 'source.cs'
    #line 4 "other.cs"
    ret
  }
  .field public marshal(int32[]) int32[] A1
  .field public marshal(int32[5]) int32[] A2
  .field public marshal(int32[+1]) int32[] A3
  .field public marshal(fixed sysstring[8]) string S
  .field public marshal(custom("Mine", "cookie")) object Cu
  .field public marshal(lpstr) string L
}
)");
  Image img = assemble({"-o", dir.file("blobs.dll"), il});
  ASSERT_EQ(img.rows[kCustomAttribute], 1u);
  // The arguments follow the prolog 01 00 with no types, as the constructor's signature gives
  // them; the boxed int16 is the exception and carries its type byte 0x06. A type is written as
  // text, here the 12 characters "N.T+U, Other": the slash of a nested type becomes a plus and the
  // assembly is added. The enum's type is named the same way, in 10 characters.
  Bytes expect{0x01, 0x00, 0x01, 'x', 0x05, 0x00, 0x00, 0x00, 0x0C, 'N', '.', 'T', '+', 'U', ',', ' ', 'O', 't', 'h',
               'e', 'r', 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x03, 0x00,
               0x03, 0x00,                                  // three named arguments
               0x53, 0x02, 0x01, 'F', 0x01,                 // field bool F = true
               0x54, 0x0E, 0x01, 'P', 0xFF,                 // property string P = null
               0x54, 0x55, 0x0A, 'N', '.', 'E', ',', ' ', 'O', 't', 'h', 'e', 'r', 0x01, 'Q', 0x07, 0x00, 0x00, 0x00};
  EXPECT_EQ(img.blob(img.cell(kCustomAttribute, 1, 2)), expect);
  // A plain count [5] is written as parameter index 0 followed by the count 5, while [+1] is
  // parameter index 1 with no count. The custom marshaler starts with two empty strings, then its
  // type name and its cookie, each behind its length.
  const struct { const char* field; Bytes native; } cases[] = {
      {"A1", {0x2A, 0x07}},
      {"A2", {0x2A, 0x07, 0x00, 0x05}},
      {"A3", {0x2A, 0x07, 0x01}},
      {"S", {0x17, 0x08}},
      {"Cu", {0x2C, 0x00, 0x00, 0x04, 'M', 'i', 'n', 'e', 0x06, 'c', 'o', 'o', 'k', 'i', 'e'}},
      {"L", {0x14}},
  };
  for (auto& c : cases) {
    uint32_t f = find_row(img, kField, 1, c.field);
    Bytes got;
    // The parent is coded with one tag bit, 0 for a field, so field row 3 is stored as 6. `got`
    // stays empty when no row matches, and none of the expected blobs is empty.
    for (uint32_t r = 1; r <= img.rows[kFieldMarshal]; r++)
      if (img.cell(kFieldMarshal, r, 0) == f << 1) got = img.blob(img.cell(kFieldMarshal, r, 1));
    EXPECT_EQ(got, c.native) << c.field;
  }
}

TEST(Cilasm, ErrorsArePositionedAndLeaveNoOutput) {
  const char* head = ".assembly extern System.Private.CoreLib {}\n.assembly A {}\n"
                     ".class public C extends [System.Private.CoreLib]System.Object {\n";
  // The positions are those of the offending word, not of the statement: in "M(class Nope x)" it
  // is Nope, at column 29. Errors of one source are reported together in source order, and a bad
  // signature does not bring further errors from the calls that use it. The 128 nops put the label
  // one byte beyond the reach of a short branch.
  const struct { const char* what; std::string body; std::vector<std::string> errors; } cases[] = {
      {"unknown opcode", ".method static void M() {\n  nop\n  frob.x 1\n  ret }\n}\n",
       {"bad.il:6:3: error: unknown instruction 'frob.x'"}},
      {"undefined label", ".method static void M() {\n  br.s NOWHERE\n  ret }\n}\n",
       {"bad.il:5:8: error: undefined label 'NOWHERE'"}},
      {"short branch out of range",
       ".method static void M() {\n  br.s L\n" +
           [] { std::string s; for (int i = 0; i < 128; i++) s += "  nop\n"; return s; }() + "L: ret }\n}\n",
       {"bad.il:5:3: error: short branch to 'L' is out of range (displacement 128); use the long form"}},
      {"duplicate label", ".method static void M() {\nL: nop\n  L: ret }\n}\n",
       {"bad.il:6:3: error: duplicate label 'L'"}},
      {"unknown type in a signature", ".method static void M(class Nope x) { ret }\n}\n",
       {"bad.il:4:29: error: unknown type 'Nope'"}},
      {"unterminated string", ".method static void M() {\n  ldstr \"abc\n  pop ret }\n}\n",
       {"bad.il:5:9: error: unterminated string"}},
      {"bad directive", ".frobnicate 3\n.method static void M() { ret }\n}\n",
       {"bad.il:4:1: error: unknown directive '.frobnicate' in .class"}},
      {"unknown assembly", ".field static class [Nowhere]X f\n}\n",
       {"bad.il:4:21: error: unknown assembly 'Nowhere' (no .assembly extern)"}},
      {"semantic errors, no cascade",
       ".method static void M(class Nope x) { ret }\n.method static void N() {\n  call void C::M(class Nope)\n"
       "  br MISSING\n  ret }\n}\n",
       {"bad.il:4:29: error: unknown type 'Nope'", "bad.il:6:24: error: unknown type 'Nope'",
        "bad.il:7:6: error: undefined label 'MISSING'"}},
      {"syntax errors, each once",
       ".method static void M() {\n  ldc.i4 1 bogus\n  ret }\n.method static void N() {\n  ldc.i4 zz\n  ret }\n}\n",
       {"bad.il:5:12: error: unknown instruction 'bogus'", "bad.il:8:10: error: expected an integer, found 'zz'"}},
      // One parameter or generic parameter a line: the first that its two-byte number column cannot hold is
      // shown, rather than a row that repeats an earlier number.
      {"more parameters than numbers",
       [] {
         std::string s = ".method static void M(\n";
         for (int i = 0; i < 65536; i++) s += "  int32,\n";
         return s + "  int32) { ret }\n}\n";
       }(),
       {"bad.il:65540:3: error: too many parameters (more than 65535)"}},
      {"more generic parameters than numbers",
       [] {
         std::string s = ".method static void M<\n";
         for (int i = 0; i < 65537; i++) s += "  T" + std::to_string(i) + ",\n";
         return s + "  U>() { ret }\n}\n";
       }(),
       {"bad.il:65541:3: error: too many generic parameters (more than 65536)"}},
  };
  for (auto& c : cases) {
    TempDir dir;
    std::string out = dir.file("bad.dll");
    std::ofstream(out) << "stale";  // an earlier image must not survive a failed run
    dir.write("bad.il", head + c.body);
    // Run from the folder so that messages name "bad.il".
    std::string cmd = "cd '" + dir.file("") + "' && '" + CILASM_EXE + "' -o bad.dll bad.il 2> stderr";
    int status = std::system(cmd.c_str());
    Bytes e = read_file(dir.file("stderr"));
    std::string text(e.begin(), e.end());
    // WIFEXITED comes first so that a crash by a signal does not pass as an ordinary failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.what;
    std::string expected;
    for (auto& l : c.errors) expected += l + "\n";
    // The whole text is compared, so a repeated or additional message fails the case as well.
    EXPECT_EQ(text, expected) << c.what;
    EXPECT_FALSE(exists(out)) << c.what;
  }
}

TEST(Cilasm, CommandLine) {
  TempDir dir;
  dir.write("lib.il", ".assembly Lib {}\n.class public C {}\n");
  dir.write("prog.il", ".assembly Prog {}\n.method static void Main() { .entrypoint ret }\n");
  // Where no -o is given, the output takes the input's name, with the extension chosen by the
  // entry point unless --dll or --exe decides it. `output` is also filled for failing runs, as the
  // file that must not appear.
  const struct { std::string args; int status; std::string output, error; } cases[] = {
      {"lib.il", 0, "lib.dll", ""},                    // a library beside its source
      {"prog.il", 0, "prog.exe", ""},                  // an entry point makes an executable
      {"--dll prog.il", 0, "prog.dll", ""},
      {"--exe lib.il", 1, "lib.exe", "cilasm: error: an executable needs an .entrypoint\n"},
      {"--frob lib.il", 1, "lib.dll", "cilasm: error: unknown option '--frob'\n"},
      {"", 1, "", "cilasm: error: no input files\n"},
      {"missing.il", 1, "missing.dll", "cilasm: error: cannot read 'missing.il': No such file or directory\n"},
      // A folder opens like a file, but its size is no length of text.
      {"--dll -o folder.dll .", 1, "folder.dll", "cilasm: error: cannot read '.': Is a directory\n"},
  };
  for (auto& c : cases) {
    // The cases share one folder, so images of the previous case are removed first; otherwise a
    // failing run could seem to have written one.
    std::string cmd = "cd '" + dir.file("") + "' && rm -f *.dll *.exe && '" + CILASM_EXE + "' " + c.args + " 2> stderr";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << c.args;
    Bytes e = read_file(dir.file("stderr"));
    std::string text(e.begin(), e.end());
    // Only the start has to match, and an empty `error` leaves the text unchecked.
    EXPECT_EQ(text.substr(0, c.error.size()), c.error) << c.args;
    if (!c.output.empty()) {
      // The file must exist exactly when the run succeeded.
      EXPECT_EQ(exists(dir.file(c.output)), c.status == 0) << c.args;
    }
  }
}

TEST(Cilasm, DeterministicAndSameAsBuildTimeFixture) {
  TempDir dir;
  std::string err;
  ASSERT_EQ(run_exe("-o '" + dir.file("a.dll") + "' '" + source("features.il") + "'", err, dir), 0) << err;
  ASSERT_EQ(run_exe("-o '" + dir.file("b.dll") + "' '" + source("features.il") + "'", err, dir), 0) << err;
  Bytes a = read_file(dir.file("a.dll"));
  // read_file gives an empty result for a missing file, so two missing images would otherwise
  // compare equal.
  EXPECT_FALSE(a.empty());
  // The two runs differ in their output name, so neither that name nor anything that changes from
  // run to run may enter the image.
  EXPECT_EQ(a, read_file(dir.file("b.dll")));
  EXPECT_EQ(a, read_file(CILASM_FIXTURE));  // written by add_cil_assembly at build time
}

TEST(Cilasm, MultipleInputsCorlibAndPe32Plus) {
  TempDir dir;
  // The core library itself: its own types are local, nothing refers outside.
  std::string core1 = dir.write("core1.il", R"(.assembly System.Private.CoreLib { .ver 1:0:0:0 }
.class public System.Object { .method public instance void .ctor() { ret } }
.class public abstract System.ValueType extends [System.Private.CoreLib]System.Object {}
)");
  std::string core2 = dir.write("core2.il", R"(.class public sealed System.Int32 extends System.ValueType { .field int32 m_value }
.class public System.String {
  .method public static object Make() { newobj instance void System.Object::.ctor() ret }
})");
  // The two files form one assembly: core2 extends and calls types that core1 defines. core1 even
  // refers to its own assembly by name in brackets, which has to resolve to the local type and
  // leave no reference rows.
  Image core = assemble({"--pe32plus", "-o", dir.file("core.dll"), core1, core2});
  EXPECT_EQ(core.magic, 0x20B);
  EXPECT_EQ(core.rows[kTypeRef], 0u);
  EXPECT_EQ(core.rows[kAssemblyRef], 0u);
  EXPECT_EQ(core.rows[kMemberRef], 0u);
  // The root class has no base, which is written as 0.
  EXPECT_EQ(core.cell(kTypeDef, find_row(core, kTypeDef, 1, "Object"), 3), 0u);
  uint32_t string = find_row(core, kTypeDef, 1, "String");
  // String names no base in the source and gets the local Object. Tag 0 is TypeDef, so an Object
  // in row 2 is stored as 8.
  EXPECT_EQ(core.cell(kTypeDef, string, 3), (find_row(core, kTypeDef, 1, "Object") << 2) | 0);
  // An assembly on another core library: the implicit base class refers to it by name.
  std::string app = dir.write("app.il", ".assembly App {}\n.class public C {}\n.class public value V {}\n");
  // App declares no external assembly, so the reference to MyCore comes from the option and the
  // implicit base classes alone.
  Image img = assemble({"--corlib", "MyCore", "-o", dir.file("app.dll"), app});
  EXPECT_EQ(img.cell_str(kAssemblyRef, 1, 6), "MyCore");
  EXPECT_NE(find_row(img, kTypeRef, 1, "ValueType"), 0u);
  EXPECT_EQ(img.cell(kTypeDef, find_row(img, kTypeDef, 1, "V"), 0) & 0x100, 0x100u);  // value types are sealed
}

TEST(Cilasm, LargeModuleGetsWideIndexes) {
  TempDir dir;
  // More than 65535 methods are needed to make indexes into MethodDef four bytes wide. Their names
  // are seven bytes each with the terminator, about 462,000 bytes in all, which takes #Strings
  // past 64 KiB as well.
  const int n = 66000;
  std::string il = ".assembly extern System.Private.CoreLib {}\n.assembly Big {}\n"
                   ".class public C extends [System.Private.CoreLib]System.Object {\n";
  char line[160];
  for (int i = 0; i < n; i++) {
    // Each method calls the next, which is not yet defined at that point, and the last one wraps
    // around to M00000.
    std::snprintf(line, sizeof line,
                  ".method public static void M%05d() { call void C::M%05d() ret }\n",
                  i, (i + 1) % n);
    il += line;
  }
  il += "}\n";
  Image img = assemble({"-o", dir.file("big.dll"), dir.write("big.il", il)});
  EXPECT_EQ(img.rows[kMethodDef], (uint32_t)n);
  EXPECT_EQ(img.heap_sizes & 1, 1);  // #Strings over 64 KiB
  EXPECT_GT(img.stream("#Strings")->size, 65536u);
  // Column 5 of TypeDef is an index into MethodDef and column 1 one into #Strings, so the two
  // checks cover the two reasons for a wide column.
  EXPECT_EQ(img.widths[kTypeDef][5], 4u);  // MethodList indexes more than 65535 rows
  EXPECT_EQ(img.widths[kTypeDef][1], 4u);
  uint32_t last = method_row(img, "C", "M65998");
  Bytes body = method_body(img, last, 7);
  EXPECT_EQ(body[1], 0x28);
  // M65998 is in row 65999 and calls the method in row 66000, a number that does not fit in 16
  // bits. The body is a one-byte header, the call opcode, its 4-byte token at offset 2 and ret.
  EXPECT_EQ(minireader::rd(body, 2, 4), 0x06000000u | (last + 1));
}

}  // namespace

TEST(Cilasm, SymbolFiles) {
  TempDir dir;
  dir.write("lib.il", ".assembly Lib {}\n.class public C {\n.method static void M() {\n.line 3:1,4 'lib.il'\n"
                      "ret }\n}\n");
  dir.write("bad.il", ".assembly Bad {}\n.class public C {\n.method static void M() { frob }\n}\n");
  // The symbol file's name comes from the output: .pdb replaces .dll or .exe, but is added after
  // another extension such as .bin. The embedded form leaves no separate file.
  const struct { std::string args; int status; std::string pdb; bool pdb_written; } cases[] = {
      {"--pdb -o lib.dll lib.il", 0, "lib.pdb", true},
      {"--pdb -o lib.exe --exe lib.il", 1, "lib.pdb", false},  // no entry point: nothing written
      {"--pdb -o lib.bin lib.il", 0, "lib.bin.pdb", true},
      {"--pdb=embedded -o lib.dll lib.il", 0, "lib.pdb", false},
      {"--pdb -o bad.dll bad.il", 1, "bad.pdb", false},  // a stale symbol file does not survive
  };
  for (auto& c : cases) {
    // A stale bad.pdb is put there before each run, after the files of the previous case are
    // removed; the last case expects the failed run to delete it.
    std::string cmd = "cd '" + dir.file("") + "' && rm -f *.dll *.exe *.bin *.pdb && echo stale > bad.pdb && '" +
                      CILASM_EXE + "' " + c.args + " 2> stderr";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << c.args;
    EXPECT_EQ(exists(dir.file(c.pdb)), c.pdb_written) << c.args;
  }
  // Same input, same symbol file.
  std::string err;
  ASSERT_EQ(run_exe("--pdb -o '" + dir.file("a.dll") + "' '" + dir.file("lib.il") + "'", err, dir), 0) << err;
  ASSERT_EQ(run_exe("--pdb -o '" + dir.file("b.dll") + "' '" + dir.file("lib.il") + "'", err, dir), 0) << err;
  Bytes a = read_file(dir.file("a.pdb"));
  // As with the images, a missing file reads as empty, so this check keeps the next one from
  // passing on two absent files.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, read_file(dir.file("b.pdb")));
}
