// Writes an ILAsm program whose Main checks integer arithmetic, shifts and
// conversions row by row against the values this C++ program computes for
// the same operands with ECMA-335's semantics (two's-complement wrap-around,
// truncating division; shift counts stay below the operand's width, since
// larger ones are unspecified). The rows are split into methods of at most
// kRowsPerMethod rows, so that no method has more blocks than the compiler
// takes; Main calls them in turn and returns 0 when every row holds, else
// the number of the first row that does not. Division rows leave out the
// divisions that throw (by zero, and the most negative value by -1); the
// exceptions group covers those.
//
//   arithmetic-oracle OUTPUT.il
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace {

const int32_t kI32[] = {0, 1, -1, 7, -7, 46341, INT32_MAX, INT32_MIN};
const int64_t kI64[] = {0, 1, -1, 7, -7, 3037000500LL, INT64_MAX, INT64_MIN};
constexpr size_t kRowsPerMethod = 200;
const int kShifts[] = {0, 1, 7, 31};
const int kShifts64[] = {0, 1, 33, 63};

struct Row {
  std::string il;  // pushes the computed value and the expected value, then compares with beq
};

std::string i4(int32_t v) { return "ldc.i4 " + std::to_string(v); }
std::string i8(int64_t v) {
  return v == INT64_MIN ? "ldc.i8 0x8000000000000000" : "ldc.i8 " + std::to_string(v);
}

int32_t wrap32(int64_t v) { return (int32_t)(uint32_t)(uint64_t)v; }
int64_t wrap64(unsigned __int128 v) { return (int64_t)(uint64_t)v; }

void add_int32_rows(std::vector<Row>& rows) {
  const char* ops[] = {"add", "sub", "mul", "div", "rem", "and", "or", "xor", "div.un", "rem.un"};
  for (int32_t a : kI32) {
    for (int32_t b : kI32) {
      for (const char* op : ops) {
        std::string o = op;
        int32_t r;
        uint32_t ua = (uint32_t)a, ub = (uint32_t)b;
        if (o == "add") r = wrap32((int64_t)a + b);
        else if (o == "sub") r = wrap32((int64_t)a - b);
        else if (o == "mul") r = (int32_t)(ua * ub);
        else if (o == "and") r = a & b;
        else if (o == "or") r = a | b;
        else if (o == "xor") r = a ^ b;
        else if (b == 0) continue;
        else if (o == "div.un") r = (int32_t)(ua / ub);
        else if (o == "rem.un") r = (int32_t)(ua % ub);
        else if (a == INT32_MIN && b == -1) continue;
        else if (o == "div") r = a / b;
        else r = a % b;
        rows.push_back({i4(a) + "\n    " + i4(b) + "\n    " + o + "\n    " + i4(r)});
      }
    }
    for (int s : kShifts) {
      rows.push_back({i4(a) + "\n    " + i4(s) + "\n    shl\n    " + i4((int32_t)((uint32_t)a << s))});
      rows.push_back({i4(a) + "\n    " + i4(s) + "\n    shr\n    " + i4(a >> s)});
      rows.push_back({i4(a) + "\n    " + i4(s) + "\n    shr.un\n    " + i4((int32_t)((uint32_t)a >> s))});
    }
    rows.push_back({i4(a) + "\n    neg\n    " + i4((int32_t)(0u - (uint32_t)a))});
    rows.push_back({i4(a) + "\n    not\n    " + i4(~a)});
    rows.push_back({i4(a) + "\n    conv.i1\n    " + i4((int8_t)a)});
    rows.push_back({i4(a) + "\n    conv.u1\n    " + i4((uint8_t)a)});
    rows.push_back({i4(a) + "\n    conv.i2\n    " + i4((int16_t)a)});
    rows.push_back({i4(a) + "\n    conv.u2\n    " + i4((uint16_t)a)});
    rows.push_back({i4(a) + "\n    conv.i8\n    " + i8((int64_t)a)});
    rows.push_back({i4(a) + "\n    conv.u8\n    " + i8((int64_t)(uint64_t)(uint32_t)a)});
  }
}

void add_int64_rows(std::vector<Row>& rows) {
  const char* ops[] = {"add", "sub", "mul", "div", "rem", "and", "or", "xor"};
  for (int64_t a : kI64) {
    for (int64_t b : kI64) {
      for (const char* op : ops) {
        std::string o = op;
        int64_t r;
        if (o == "add") r = (int64_t)((uint64_t)a + (uint64_t)b);
        else if (o == "sub") r = (int64_t)((uint64_t)a - (uint64_t)b);
        else if (o == "mul") r = wrap64((unsigned __int128)(uint64_t)a * (uint64_t)b);
        else if (o == "and") r = a & b;
        else if (o == "or") r = a | b;
        else if (o == "xor") r = a ^ b;
        else if (b == 0 || (a == INT64_MIN && b == -1)) continue;
        else if (o == "div") r = a / b;
        else r = a % b;
        rows.push_back({i8(a) + "\n    " + i8(b) + "\n    " + o + "\n    " + i8(r)});
      }
    }
    for (int s : kShifts64) {
      rows.push_back({i8(a) + "\n    " + i4(s) + "\n    shl\n    " + i8((int64_t)((uint64_t)a << s))});
      rows.push_back({i8(a) + "\n    " + i4(s) + "\n    shr\n    " + i8(a >> s)});
      rows.push_back({i8(a) + "\n    " + i4(s) + "\n    shr.un\n    " + i8((int64_t)((uint64_t)a >> s))});
    }
    rows.push_back({i8(a) + "\n    conv.i4\n    " + i4((int32_t)(uint32_t)(uint64_t)a)});
    rows.push_back({i8(a) + "\n    conv.u4\n    conv.u8\n    " + i8((int64_t)(uint32_t)(uint64_t)a)});
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: arithmetic-oracle OUTPUT.il\n");
    return 2;
  }
  std::vector<Row> rows;
  add_int32_rows(rows);
  add_int64_rows(rows);
  FILE* out = fopen(argv[1], "w");
  if (!out) {
    perror(argv[1]);
    return 1;
  }
  size_t methods = (rows.size() + kRowsPerMethod - 1) / kRowsPerMethod;
  fprintf(out,
          "// Generated by tests/e2e/oracle/arithmetic-oracle.cpp: %zu rows of integer\n"
          "// arithmetic, shifts and conversions against C++'s values.\n"
          "// expect-exit: 0\n"
          ".assembly extern System.Private.CoreLib {}\n"
          ".assembly ArithmeticOracle {}\n"
          ".class public abstract auto ansi sealed beforefieldinit Program extends "
          "[System.Private.CoreLib]System.Object {\n",
          rows.size());
  for (size_t m = 0; m < methods; m++) {
    size_t first = m * kRowsPerMethod, end = first + kRowsPerMethod < rows.size() ? first + kRowsPerMethod : rows.size();
    fprintf(out, "  .method public hidebysig static int32 Rows%zu() cil managed {\n    .maxstack 4\n", m);
    for (size_t i = first; i < end; i++)
      fprintf(out, "  ROW%zu:\n    %s\n    beq ROW%zu\n    ldc.i4 %zu\n    ret\n", i + 1, rows[i].il.c_str(), i + 2,
              i + 1);
    fprintf(out, "  ROW%zu:\n    ldc.i4.0\n    ret\n  }\n", end + 1);
  }
  fprintf(out, "  .method public hidebysig static int32 Main(string[] args) cil managed {\n    .entrypoint\n"
               "    .maxstack 2\n");
  for (size_t m = 0; m < methods; m++)
    fprintf(out, "    call int32 Program::Rows%zu()\n    dup\n    brtrue FAILED\n    pop\n", m);
  fprintf(out, "    ldc.i4.0\n    ret\n  FAILED:\n    ret\n  }\n}\n");
  return fclose(out) == 0 ? 0 : 1;
}
