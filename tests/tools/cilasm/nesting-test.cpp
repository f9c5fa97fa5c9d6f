// Deeply nested input ends in one positioned diagnostic and exit status 1, never in a stack overflow: every
// recursive rule of the parser (classes, namespaces, blocks of a body, types inside types, marshalling
// descriptors, boxed attribute values) and a type with thousands of suffixes, which the emitter would otherwise
// walk recursively. The same constructs nested a hundred deep still assemble.
#include "cilasm-test-support.h"

namespace {

using namespace cilasm_test;

const std::string kHead = ".assembly extern System.Private.CoreLib {}\n.assembly Deep {}\n";
const std::string kObject = "[System.Private.CoreLib]System.Object";

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

std::string in_class(const std::string& members) {
  return kHead + ".class public C extends " + kObject + " {\n" + members + "\n}\n";
}

std::string in_method(const std::string& body) {
  return in_class(".method public static void M() cil managed {\n" + body + "\n}");
}

const struct {
  const char* what;
  std::string (*source)(int depth);
} kKinds[] = {
    {"classes in classes",
     [](int n) {
       std::string s = kHead + ".class public C extends " + kObject + " {\n";
       for (int i = 1; i < n; i++) s += ".class nested public C" + std::to_string(i) + " extends " + kObject + " {\n";
       return s + repeat("}\n", n);
     }},
    {"namespaces", [](int n) { return kHead + repeat(".namespace N {\n", n) + repeat("}\n", n); }},
    {"method-pointer parameters",
     [](int n) {
       return in_class(".method public static void M(" + repeat("method void *(", n) + "int32" + repeat(")", n) +
                       " p) cil managed { ret }");
     }},
    {"generic arguments",
     [](int n) {
       return in_class(".field public static " + repeat("class G`1<", n) + "int32" + repeat(">", n) + " f") +
              ".class public G`1<T> extends " + kObject + " {}\n";
     }},
    {".try blocks",
     [](int n) { return in_method(repeat(".try {\n", n) + "nop\n" + repeat("leave E\n} finally { endfinally }\n", n) +
                                  "E: ret"); }},
    {"braces in a body", [](int n) { return in_method(repeat("{ ", n) + "nop" + repeat(" }", n) + "\nret"); }},
    {"array suffixes", [](int n) { return in_class(".field public static int32" + repeat("[]", n) + " f"); }},
    {"pointer and modifier suffixes",
     [](int n) {
       return in_class(".field public static int32" + repeat("* modopt(" + kObject + ")", n) + " f");
     }},
    {"boxed attribute values",
     [](int n) {
       return kHead + ".class public A extends [System.Private.CoreLib]System.Attribute {\n"
                      ".method public specialname rtspecialname instance void .ctor(object o) cil managed { ret }\n}\n"
                      ".custom instance void A::.ctor(object) = { " +
              repeat("object(", n) + "int32(1)" + repeat(")", n) + " }\n";
     }},
    {"fixed-array marshalling",
     [](int n) {
       return in_class(".field public static marshal(" + repeat("fixed array [1] ", n) + "int32) int32 f");
     }},
    // Two rules calling each other in turn share the one limit, and the emitter walks the mixed type as well.
    {"method pointers in generic arguments",
     [](int n) {
       return in_class(".field public static " + repeat("class G`1<method void *(", n) + "int32" + repeat(")>", n) +
                       " f") +
              ".class public G`1<T> extends " + kObject + " {}\n";
     }},
    {".try blocks in braces",
     [](int n) {
       return in_method(repeat("{ .try {\n", n) + "nop\n" + repeat("leave E\n} finally { endfinally } }\n", n) +
                        "E: ret");
     }},
};

int assemble_file(const TempDir& dir, const std::string& source, std::string& err) {
  dir.write("deep.il", source);
  // From the folder, so that the diagnostic names "deep.il".
  std::string cmd = "cd '" + dir.file("") + "' && '" + CILASM_EXE + "' --dll -o deep.dll deep.il 2> stderr";
  int status = std::system(cmd.c_str());
  Bytes e = read_file(dir.file("stderr"));
  err.assign(e.begin(), e.end());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "deep.il:LINE:COL: error: nesting too deep (more than 256 levels)", one line.
bool is_nesting_diagnostic(const std::string& err) {
  const std::string tail = ": error: nesting too deep (more than 256 levels)\n";
  if (err.rfind("deep.il:", 0) != 0 || err.size() < tail.size() + 8 ||
      err.compare(err.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  std::string where = err.substr(8, err.size() - tail.size() - 8);  // LINE:COL
  size_t colon = where.find(':');
  return colon != std::string::npos && colon > 0 && colon + 1 < where.size() &&
         where.find_first_not_of("0123456789:") == std::string::npos && where.find(':', colon + 1) == std::string::npos;
}

TEST(Nesting, TooDeepIsOnePositionedDiagnostic) {
  for (const auto& kind : kKinds) {
    for (int depth : {2000, 10000}) {
      TempDir dir;
      std::string err;
      EXPECT_EQ(assemble_file(dir, kind.source(depth), err), 1) << kind.what << " x" << depth << ": " << err;
      EXPECT_TRUE(is_nesting_diagnostic(err)) << kind.what << " x" << depth << ": " << err;
      EXPECT_FALSE(exists(dir.file("deep.dll"))) << kind.what;
    }
  }
}

TEST(Nesting, TheDiagnosticPointsAtTheFirstLevelTooMany) {
  TempDir dir;
  std::string err;
  // The outer class is level 1; the class on line 3 + 256 is level 257.
  assemble_file(dir, kKinds[0].source(300), err);
  EXPECT_EQ(err, "deep.il:259:1: error: nesting too deep (more than 256 levels)\n");
  // A type too deep is shown where it begins.
  assemble_file(dir, kKinds[6].source(300), err);
  const size_t col = std::string(".field public static ").size() + 1;
  EXPECT_EQ(err, "deep.il:4:" + std::to_string(col) + ": error: nesting too deep (more than 256 levels)\n");
}

TEST(Nesting, AHundredLevelsAssemble) {
  for (const auto& kind : kKinds) {
    TempDir dir;
    std::string err;
    EXPECT_EQ(assemble_file(dir, kind.source(100), err), 0) << kind.what << ": " << err;
  }
}

}  // namespace
