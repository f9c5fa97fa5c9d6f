// ILAsm as sources written for other assemblers use it: #define macros and conditional text, the words older
// sources write in assembly references and method heads, and core-library types named without their assembly.
#include "cilasm-test-support.h"

namespace {

using namespace cilasm_test;

const char kHead[] = ".assembly extern System.Private.CoreLib {}\n.assembly S {}\n";

// The code of a tiny-header method body.
Bytes tiny_code(const Image& img, uint32_t method) {
  // Column 0 of MethodDef is the RVA of the body. A tiny header is one byte, with 2 in the low two
  // bits and the code size in the upper six, so 0x0A announces two bytes of code after it.
  uint32_t at = img.rva(img.cell(kMethodDef, method, 0));
  EXPECT_EQ(img.b.at(at) & 3, 2) << "not a tiny header";
  return Bytes(img.b.begin() + at + 1, img.b.begin() + at + 1 + (img.b.at(at) >> 2));
}

// Where a condition chooses between bodies, each body loads a different constant, so the first
// code byte tells which branch was taken: 0x17 is ldc.i4.1, 0x18 is ldc.i4.2, and 0x2A is the
// closing ret.
TEST(Sources, MacrosAndConditionalText) {
  const struct {
    const char* what;
    std::string text;
    Bytes code;  // of the global method M
  } cases[] = {
      {"a macro as an operand", "#define ONE \"float32(0x3F800000)\"\n.method static float32 M() {\n ldc.r4 ONE\n ret }\n",
       {0x22, 0x00, 0x00, 0x80, 0x3F, 0x2A}},
      {"a macro in a token operand",
       "#define OBJ \"[System.Private.CoreLib]System.Object\"\n"
       ".method static object M() {\n newobj instance void OBJ::.ctor()\n ret }\n",
       {0x73, 0x01, 0x00, 0x00, 0x0A, 0x2A}},
      {"not inside strings and comments",
       "#define TEXT \"ldc.i4.5\"\n.method static int32 M() {\n ldstr \"TEXT\"\n pop // TEXT\n TEXT\n ret }\n",
       {0x72, 0x01, 0x00, 0x00, 0x70, 0x26, 0x1B, 0x2A}},
      {"#ifdef of a defined name",
       "#define X\n#ifdef X\n.method static int32 M() { ldc.i4.1 ret }\n#else\n"
       ".method static int32 M() { ldc.i4.2 ret }\n#endif\n",
       {0x17, 0x2A}},
      {"#ifdef of an undefined name",
       "#ifdef X\n.method static int32 M() { ldc.i4.1 ret }\n#else\n.method static int32 M() { ldc.i4.2 ret }\n#endif\n",
       {0x18, 0x2A}},
      {"#ifndef", "#ifndef X\n.method static int32 M() { ldc.i4.1 ret }\n#endif\n", {0x17, 0x2A}},
      {"nested, the inner one not taken",
       "#define A\n#ifdef A\n#ifdef B\n.method static int32 M() { ldc.i4.1 ret }\n#else\n"
       ".method static int32 M() { ldc.i4.2 ret }\n#endif\n#endif\n",
       {0x18, 0x2A}},
      {"nested in a branch not taken",
       "#ifdef A\n#ifndef B\n.method static int32 M() { ldc.i4.1 ret }\n#endif\n#else\n"
       ".method static int32 M() { ldc.i4.2 ret }\n#endif\n",
       {0x18, 0x2A}},
      {"#undef", "#define A\n#undef A\n#ifdef A\n.method static int32 M() { ldc.i4.1 ret }\n#else\n"
                 ".method static int32 M() { ldc.i4.2 ret }\n#endif\n",
       {0x18, 0x2A}},
      {"inside a body", ".method static int32 M() {\n#ifdef NOPE\n ldc.i4.1\n#else\n ldc.i4.3\n#endif\n ret }\n",
       {0x19, 0x2A}},
      {"a definition in a branch not taken",
       "#ifdef NOPE\n#define V \"ldc.i4.1\"\n#endif\n#ifdef V\n.method static int32 M() { V ret }\n#else\n"
       ".method static int32 M() { ldc.i4.4 ret }\n#endif\n",
       {0x1A, 0x2A}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Image img = assemble({"--dll", "-o", dir.file("s.dll"), dir.write("s.il", kHead + c.text)});
    uint32_t m = method_row(img, "<Module>", "M");
    // A failed ASSERT leaves the whole test, so the cases after it do not run.
    ASSERT_NE(m, 0u);
    EXPECT_EQ(tiny_code(img, m), c.code);
  }
}

// The order of the arguments matters: a.il supplies the assembly head and TWO, and b.il has
// neither. The byte 0x18 shows that TWO became ldc.i4.2.
TEST(Sources, MacrosStayDefinedForTheFilesAfter) {
  TempDir dir;
  std::string first = dir.write("a.il", std::string(kHead) + "#define TWO \"ldc.i4.2\"\n");
  std::string second = dir.write("b.il", ".method static int32 M() { TWO ret }\n");
  Image img = assemble({"--dll", "-o", dir.file("s.dll"), first, second});
  EXPECT_EQ(tiny_code(img, method_row(img, "<Module>", "M")), (Bytes{0x18, 0x2A}));
}

// In the first case the text's seventh line is " frob"; with the two head lines before it and one
// space of indent, that is position 9:2.
TEST(Sources, DirectiveErrorsArePositionedAndLinesKeepTheirNumbers) {
  const struct {
    std::string text;
    const char* error;  // after the file name
  } cases[] = {
      // The skipped line and the definition leave the lines after them where they were.
      {"#define N \"nop\"\n#ifdef X\n.frob\n#endif\n.method static void M() {\n N\n frob\n ret }\n",
       ":9:2: error: unknown instruction 'frob'"},
      {"#else\n", ":3:1: error: #else without #ifdef or #ifndef"},
      {"#endif\n", ":3:1: error: #endif without #ifdef or #ifndef"},
      {"#ifdef X\n#else\n#else\n#endif\n", ":5:1: error: second #else for one #ifdef or #ifndef"},
      {"\n#ifndef X\n.method static void M() { ret }\n", ":4:1: error: #ifndef without #endif"},
      {"#define\n.method static void M() { ret }\n", ":3:1: error: expected a name after #define"},
      {"#include \"other.il\"\n", ":3:1: error: unknown directive '#include'"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string err;
    EXPECT_EQ(cilasm::run_cilasm({"--dll", "-o", dir.file("s.dll"), dir.write("s.il", kHead + c.text)}, err), 1)
        << c.error;
    // Searched for as a substring, because the message carries the path of the temporary file in
    // front of the position.
    EXPECT_NE(err.find(c.error), std::string::npos) << "expected: " << c.error << "\ngot: " << err;
  }
}

// The word legacy is tried in both roles, as a modifier before library Other and as the name of a
// reference itself.
TEST(Sources, ReferenceAndMethodHeadWordsAndCoreLibraryNames) {
  TempDir dir;
  std::string text =
      ".assembly extern legacy library Other { auto .ver 1:2:0:0 }\n.assembly extern legacy {}\n"
      ".class public C extends [System.Private.CoreLib]System.Object {\n"
      "  .method public static void M(class System.String[] a, valuetype System.Int32 b) il managed { ret }\n"
      "  .method public static void N() cil managed { ret }\n}\n";
  Image img = assemble({"--dll", "-o", dir.file("s.dll"), dir.write("s.il", kHead + text)});
  // Column 6 of AssemblyRef is the name; columns 0 and 1 are the major and minor version, here
  // from .ver 1:2:0:0.
  uint32_t other = find_row(img, kAssemblyRef, 6, "Other");
  ASSERT_NE(other, 0u);
  EXPECT_EQ(img.cell(kAssemblyRef, other, 0), 1u);
  EXPECT_EQ(img.cell(kAssemblyRef, other, 1), 2u);
  EXPECT_NE(find_row(img, kAssemblyRef, 6, "legacy"), 0u);
  // "il managed" is "cil managed": implementation flags 0.
  EXPECT_EQ(img.cell(kMethodDef, method_row(img, "C", "M"), 1), 0u);
  // Names with a namespace that the module does not define are the core library's.
  uint32_t corlib = find_row(img, kAssemblyRef, 6, "System.Private.CoreLib");
  for (const char* name : {"String", "Int32"}) {
    uint32_t ref = find_row(img, kTypeRef, 1, name);
    ASSERT_NE(ref, 0u) << name;
    EXPECT_EQ(img.cell_str(kTypeRef, ref, 2), "System") << name;
    // A ResolutionScope keeps its table tag in the low two bits, and 2 means AssemblyRef, so row 1
    // would be stored as 6.
    EXPECT_EQ(img.cell(kTypeRef, ref, 0), (corlib << 2) | 2) << name;  // ResolutionScope: AssemblyRef
  }
}

}  // namespace
