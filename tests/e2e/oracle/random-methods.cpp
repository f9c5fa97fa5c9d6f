// Writes an ILAsm program of random methods for the differential test of the
// two engines: each method takes (int32, int64), assigns random expression
// trees over its arguments, two locals and constants to those locals, skips
// statements under random conditions and repeats them in short counted
// loops, and returns a mix of the locals. The operations are integer
// arithmetic, logic, shifts (counts masked to the width), comparisons,
// conversions, division and remainder (which may throw) and the
// overflow-checked forms (which may too). Main runs each method on three
// argument pairs and prints one line per run: the result in decimal, or the
// kind of exception it raised. The program is run under the JIT and under
// the interpreter, whose outputs must be equal. Seeds make the program
// repeatable: method i of a program is drawn from seed FIRST + i.
//
//   random-methods OUTPUT.il FIRST COUNT
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <random>
#include <string>

namespace {

class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  // A method body: statements, then the result.
  std::string body() {
    std::string out;
    int count = pick(3, 10);
    for (int i = 0; i < count; i++) out += statement(true);
    out += "    ldloc.1\n    ldloc.0\n    conv.i8\n    ldc.i4.s 17\n    shl\n    xor\n    ret\n";
    return out;
  }

 private:
  std::mt19937_64 rng_;
  int label_ = 0;

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }
  std::string label() { return "L" + std::to_string(label_++); }

  std::string const32() {
    static const int32_t kValues[] = {0, 1, -1, 2, 3, 7, 31, 32, 255, -128, 65535, 46341, INT32_MAX, INT32_MIN};
    int32_t v = chance(70) ? kValues[pick(0, sizeof kValues / sizeof *kValues - 1)] : static_cast<int32_t>(rng_());
    return "    ldc.i4 " + std::to_string(v) + "\n";
  }
  std::string const64() {
    static const int64_t kValues[] = {0, 1, -1, 2, 63, 64, 4294967296LL, 3037000500LL, INT64_MAX};
    if (chance(10)) return "    ldc.i8 0x8000000000000000\n";
    int64_t v = chance(70) ? kValues[pick(0, sizeof kValues / sizeof *kValues - 1)] : static_cast<int64_t>(rng_());
    return "    ldc.i8 " + std::to_string(v) + "\n";
  }

  // An expression of the given width (32 or 64 bits) on the stack.
  std::string expr(int width, int depth) {
    if (depth == 0 || chance(30)) return leaf(width, depth);
    switch (pick(0, 6)) {
      case 0: {
        static const char* kUnary[] = {"neg", "not"};
        return expr(width, depth - 1) + "    " + kUnary[pick(0, 1)] + "\n";
      }
      case 1: {
        static const char* kShifts[] = {"shl", "shr", "shr.un"};
        return expr(width, depth - 1) + expr(32, depth - 1) + "    ldc.i4.s " + (width == 32 ? "31" : "63") +
               "\n    and\n    " + kShifts[pick(0, 2)] + "\n";
      }
      case 2: {
        // A comparison, widened back to the expression's width.
        static const char* kCompares[] = {"ceq", "cgt", "cgt.un", "clt", "clt.un"};
        int operands = chance(50) ? 32 : 64;
        return expr(operands, depth - 1) + expr(operands, depth - 1) + "    " + kCompares[pick(0, 4)] + "\n" +
               (width == 64 ? "    conv.i8\n" : "");
      }
      default: {
        // The operations that may throw are rarer, so that most runs end
        // with a value.
        static const char* kPlain[] = {"add", "sub", "mul", "and", "or", "xor"};
        static const char* kThrowing[] = {"div", "rem", "div.un", "rem.un", "add.ovf", "add.ovf.un",
                                          "sub.ovf", "sub.ovf.un", "mul.ovf", "mul.ovf.un"};
        const char* op = chance(88) ? kPlain[pick(0, 5)] : kThrowing[pick(0, 9)];
        return expr(width, depth - 1) + expr(width, depth - 1) + "    " + op + "\n";
      }
    }
  }

  std::string leaf(int width, int depth) {
    if (width == 32) {
      switch (pick(0, 4)) {
        case 0: return "    ldarg.0\n";
        case 1: return "    ldloc.0\n";
        case 2: return depth > 0 ? expr(64, depth - 1) + "    conv.i4\n" : "    ldloc.0\n";
        default: return const32();
      }
    }
    switch (pick(0, 5)) {
      case 0: return "    ldarg.1\n";
      case 1: return "    ldloc.1\n";
      case 2: return "    ldloc.0\n    conv.i8\n";
      case 3: return "    ldloc.0\n    conv.u8\n";
      default: return const64();
    }
  }

  std::string assign() {
    return chance(50) ? expr(32, pick(1, 3)) + "    stloc.0\n" : expr(64, pick(1, 3)) + "    stloc.1\n";
  }

  std::string statement(bool loops_allowed) {
    int kind = pick(0, 9);
    if (kind <= 5) return assign();
    if (kind <= 7) {
      // Skipped when a condition holds.
      std::string skip = label();
      static const char* kBranches[] = {"beq", "bne.un", "blt", "bge", "bgt.un", "ble.un"};
      std::string test = chance(50) ? expr(32, 2) + "    brtrue " + skip + "\n"
                                    : [&] {
                                        int w = chance(50) ? 32 : 64;
                                        return expr(w, 2) + expr(w, 2) + "    " + kBranches[pick(0, 5)] + " " + skip +
                                               "\n";
                                      }();
      return test + statement(loops_allowed) + "  " + skip + ":\n";
    }
    if (!loops_allowed) return assign();
    // A counted loop (not nested: one counter).
    std::string top = label();
    std::string out = "    ldc.i4 " + std::to_string(pick(1, 5)) + "\n    stloc.2\n  " + top + ":\n";
    for (int i = pick(1, 3); i > 0; i--) out += statement(false);
    return out + "    ldloc.2\n    ldc.i4.1\n    sub\n    stloc.2\n    ldloc.2\n    ldc.i4.0\n    bgt " + top + "\n";
  }
};

// Prints a signed 64-bit value in decimal (the core library has no
// formatting of its own to rely on), with a label before it.
const char* kPrinter = R"(  .method public hidebysig static void Print(string label, int64 v) cil managed {
    .maxstack 6
    .locals init (char[] buf, int32 pos, bool negative, int64 u)
    ldc.i4.s 24
    newarr [System.Private.CoreLib]System.Char
    stloc.0
    ldc.i4.s 24
    stloc.1
    ldarg.1
    ldc.i4.0
    conv.i8
    clt
    stloc.2
    ldarg.1
    stloc.3
    ldloc.2
    brfalse.s DIGITS
    ldc.i4.0
    conv.i8
    ldarg.1
    sub
    stloc.3
  DIGITS:
    ldloc.1
    ldc.i4.1
    sub
    stloc.1
    ldloc.0
    ldloc.1
    ldloc.3
    ldc.i4.s 10
    conv.i8
    rem.un
    ldc.i4.s 48
    conv.i8
    add
    conv.u2
    stelem.i2
    ldloc.3
    ldc.i4.s 10
    conv.i8
    div.un
    stloc.3
    ldloc.3
    ldc.i4.0
    conv.i8
    bne.un.s DIGITS
    ldloc.2
    brfalse.s DONE
    ldloc.1
    ldc.i4.1
    sub
    stloc.1
    ldloc.0
    ldloc.1
    ldc.i4.s 45
    stelem.i2
  DONE:
    ldarg.0
    call void Vexa.TestHost::Write(string)
    ldloc.0
    ldloc.1
    ldc.i4.s 24
    ldloc.1
    sub
    newobj instance void [System.Private.CoreLib]System.String::.ctor(char[], int32, int32)
    call void Vexa.TestHost::Write(string)
    ldstr "\n"
    call void Vexa.TestHost::Write(string)
    ret
  }
)";

const char* kArgs[][2] = {{"0", "0"}, {"-7", "3037000500"}, {"2147483647", "-9223372036854775807"}};

// Runs method `m` on one argument pair and prints the result or the kind
// of exception.
void write_runner(FILE* out, uint64_t m, int pair) {
  fprintf(out,
          "  .method public hidebysig static void Run%llu_%d() cil managed {\n"
          "    .maxstack 3\n"
          "    .locals init (int64 r)\n"
          "    .try {\n"
          "      ldc.i4 %s\n"
          "      ldc.i8 %s\n"
          "      call int64 Program::M%llu(int32, int64)\n"
          "      stloc.0\n"
          "      leave.s PRINT\n"
          "    } catch [System.Private.CoreLib]System.DivideByZeroException {\n"
          "      pop\n"
          "      ldstr \"M%llu/%d divide by zero\\n\"\n"
          "      call void Vexa.TestHost::Write(string)\n"
          "      leave.s DONE\n"
          "    } catch [System.Private.CoreLib]System.OverflowException {\n"
          "      pop\n"
          "      ldstr \"M%llu/%d overflow\\n\"\n"
          "      call void Vexa.TestHost::Write(string)\n"
          "      leave.s DONE\n"
          "    } catch [System.Private.CoreLib]System.ArithmeticException {\n"
          "      pop\n"
          "      ldstr \"M%llu/%d arithmetic\\n\"\n"
          "      call void Vexa.TestHost::Write(string)\n"
          "      leave.s DONE\n"
          "    }\n"
          "  PRINT:\n"
          "    ldstr \"M%llu/%d = \"\n"
          "    ldloc.0\n"
          "    call void Program::Print(string, int64)\n"
          "  DONE:\n"
          "    ret\n"
          "  }\n",
          (unsigned long long)m, pair, kArgs[pair][0], kArgs[pair][1], (unsigned long long)m, (unsigned long long)m,
          pair, (unsigned long long)m, pair, (unsigned long long)m, pair, (unsigned long long)m, pair);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: random-methods OUTPUT.il FIRST COUNT\n");
    return 2;
  }
  uint64_t first = strtoull(argv[2], nullptr, 10);
  uint64_t count = strtoull(argv[3], nullptr, 10);
  FILE* out = fopen(argv[1], "w");
  if (!out) {
    perror(argv[1]);
    return 1;
  }
  fprintf(out,
          "// Generated by tests/e2e/oracle/random-methods.cpp: methods of seeds %llu to %llu.\n"
          ".assembly extern System.Private.CoreLib {}\n"
          ".assembly RandomMethods {}\n"
          ".class public abstract auto ansi sealed beforefieldinit Program extends "
          "[System.Private.CoreLib]System.Object {\n%s",
          (unsigned long long)first, (unsigned long long)(first + count - 1), kPrinter);
  for (uint64_t i = 0; i < count; i++) {
    uint64_t m = first + i;
    Generator gen(m);
    fprintf(out,
            "  .method public hidebysig static int64 M%llu(int32 a, int64 b) cil managed noinlining {\n"
            "    .maxstack 16\n"
            "    .locals init (int32 x, int64 y, int32 k)\n"
            "    ldarg.0\n    stloc.0\n    ldarg.1\n    stloc.1\n%s  }\n",
            (unsigned long long)m, gen.body().c_str());
    for (int pair = 0; pair < 3; pair++) write_runner(out, m, pair);
  }
  fprintf(out, "  .method public hidebysig static int32 Main(string[] args) cil managed {\n    .entrypoint\n");
  for (uint64_t i = 0; i < count; i++)
    for (int pair = 0; pair < 3; pair++)
      fprintf(out, "    call void Program::Run%llu_%d()\n", (unsigned long long)(first + i), pair);
  fprintf(out, "    ldc.i4.0\n    ret\n  }\n}\n");
  return fclose(out) == 0 ? 0 : 1;
}
