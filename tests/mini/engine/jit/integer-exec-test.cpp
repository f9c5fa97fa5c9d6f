// Integer instructions executed: arithmetic in both widths, constants,
// extensions, multiplication by the strength-reduced constants, division and
// remainder over a divisor table, shifts, min/max, bit counts, loads, stores
// and the read-modify-write forms, each against the C++ result over boundary
// inputs. 32-bit operations get inputs with arbitrary upper halves (the upper
// half of an I4 value is undefined) and are compared on their low 32 bits.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/jit-fixture.h"

namespace {

using vexa_test::JitUnit;
using Ref = std::function<int64_t(int64_t, int64_t)>;

// The two ends of the signed range matter most in division: `kI64Min` divided by -1 has no
// representable quotient, which is why the 64-bit skip rule names it.
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();

// Several values mean different things at the two widths: 0xFFFFFFFF is 4294967295 as an I8 but -1
// as an I4, and `kI64Min` has a low half of zero. Where the list serves as both operands, a row
// runs on 18 x 18 = 324 pairs, and the same values also act as shift counts.
const std::vector<int64_t> kInputs = {0,          1,          -1,         2,          7,          -7,
                                      255,        256,        65535,      0x7FFFFFFF, -0x80000000LL, 0x80000000LL,
                                      0xFFFFFFFF, 0x123456789, kI64Max,   kI64Min,    -1000,      0x7F00FF0012345678};

// int64 f(int64 a, int64 b): `body` over R16 = a and R17 = b leaves the
// result in R18.
std::string binary_function(const std::string& body) {
  // The body is pasted in as text, so each of its instructions must end in a newline. It must
  // define R18, and it may overwrite R16 and R17 because nothing reads them afterwards. H5 is the
  // frame register, and the two loads fetch the arguments from their frame slots.
  return "BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n  R17 <- load_membase [H5-80]\n" + body + "  H0 <- move R18\nBB1: in(BB0) out()\n";
}

// The check is an EXPECT because the ASSERT forms return without a value and cannot be used in a
// function that returns one. After a failed call the caller still gets `r` and goes on comparing.
int64_t run2(const JitUnit& u, int64_t a, int64_t b) {
  int64_t r = 0;
  EXPECT_TRUE(u.call(nullptr, &r, a, b));
  return r;
}

// Keeps the low 32 bits and reads them as signed, so `lo(0xFFFFFFFF)` is -1 and `lo(0x123456789)`
// is 0x23456789.
int32_t lo(int64_t v) { return (int32_t)v; }

struct Row {
  // The row does not own this text. Whoever builds the row must keep the string alive until
  // `run_rows` returns.
  const char* body;
  bool i4;  // compare the low 32 bits only
  // Computes the expected value from the same two arguments the compiled code gets. It must avoid
  // signed overflow itself, hence the unsigned helpers in the rows.
  Ref ref;
  // A plain function pointer, so only a lambda without captures fits. Left null, every input pair
  // is run.
  bool (*skip)(int64_t, int64_t) = nullptr;
};

// Compiles each row once and then runs that code on every pair from `as` and `bs`. A row that
// fails to build ends this function through ASSERT, so the later rows are not run, but the calling
// test itself continues.
void run_rows(const std::vector<Row>& rows, const std::vector<int64_t>& as, const std::vector<int64_t>& bs) {
  for (const Row& row : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(binary_function(row.body)), "") << row.body;
    for (int64_t a : as)
      for (int64_t b : bs) {
        // The skip test has to come before both the compiled call and the reference: for an
        // excluded pair, such as a zero divisor, the machine instruction would fault and the C++
        // expression would be undefined.
        if (row.skip && row.skip(a, b))
          continue;
        int64_t got = run2(u, a, b), want = row.ref(a, b);
        // Both sides are narrowed, so a reference may return its 32-bit result either sign- or
        // zero-extended. For `int_add` of -1 and 0 the reference gives 4294967295, which `lo`
        // turns into -1, the same as a sign-extended result.
        if (row.i4)
          EXPECT_EQ(lo(got), lo(want)) << row.body << " a=" << a << " b=" << b;
        else
          EXPECT_EQ(got, want) << row.body << " a=" << a << " b=" << b;
      }
  }
}

// Unsigned arithmetic wraps by definition where signed overflow would be undefined: `u(kI64Max) +
// 1` converts back to `kI64Min`. A local JitUnit named `u` hides this function, so tests whose
// lambdas need it either call their unit `unit` or declare it in a later, inner scope.
uint64_t u(int64_t v) { return (uint64_t)v; }
// Drops the upper half before the operation, so sums and products wrap at 2^32 like the 32-bit
// instructions; `u32(-1)` is 4294967295.
uint32_t u32(int64_t v) { return (uint32_t)v; }

TEST(IntegerExec, ReturnsAConstant) {
  JitUnit unit;
  ASSERT_EQ(unit.build("BB0: in() out(BB1)\n  R16 <- iconst 42\n  H0 <- move R16\nBB1: in(BB0) out()\n"), "");
  int64_t r = 0;
  ASSERT_TRUE(unit.call(nullptr, &r));
  // All 64 bits are compared here, so a constant with stray bits in its upper half would fail.
  EXPECT_EQ(r, 42);
}

TEST(IntegerExec, RegisterArithmetic) {
  // The references mask shift counts as x86 does, by 63 or 31: a count of -7 shifts by 57 in the
  // long rows and by 25 in the int rows. The signed and unsigned min/max rows part on inputs with
  // the top bit set: for 0xFFFFFFFF and 1, `int_min` gives -1 and `int_min_un` gives 1. Input 0
  // pins the leading-zero counts to the full width, 32 or 64. The int rows for and, or, xor and
  // not need no narrowing, since their low bits never depend on higher ones.
  run_rows(
      {
          {"  R18 <- long_add R16 R17\n", false, [](int64_t a, int64_t b) { return (int64_t)(u(a) + u(b)); }},
          {"  R18 <- long_sub R16 R17\n", false, [](int64_t a, int64_t b) { return (int64_t)(u(a) - u(b)); }},
          {"  R18 <- long_mul R16 R17\n", false, [](int64_t a, int64_t b) { return (int64_t)(u(a) * u(b)); }},
          {"  R18 <- long_and R16 R17\n", false, [](int64_t a, int64_t b) { return a & b; }},
          {"  R18 <- long_or R16 R17\n", false, [](int64_t a, int64_t b) { return a | b; }},
          {"  R18 <- long_xor R16 R17\n", false, [](int64_t a, int64_t b) { return a ^ b; }},
          {"  R18 <- long_shl R16 R17\n", false, [](int64_t a, int64_t b) { return (int64_t)(u(a) << (b & 63)); }},
          {"  R18 <- long_shr R16 R17\n", false, [](int64_t a, int64_t b) { return a >> (b & 63); }},
          {"  R18 <- long_shr_un R16 R17\n", false, [](int64_t a, int64_t b) { return (int64_t)(u(a) >> (b & 63)); }},
          {"  R18 <- long_neg R16\n", false, [](int64_t a, int64_t) { return (int64_t)(0 - u(a)); }},
          {"  R18 <- long_not R16\n", false, [](int64_t a, int64_t) { return ~a; }},
          {"  R18 <- long_min R16 R17\n", false, [](int64_t a, int64_t b) { return std::min(a, b); }},
          {"  R18 <- long_max R16 R17\n", false, [](int64_t a, int64_t b) { return std::max(a, b); }},
          {"  R18 <- long_min_un R16 R17\n", false, [](int64_t a, int64_t b) { return (int64_t)std::min(u(a), u(b)); }},
          {"  R18 <- long_max_un R16 R17\n", false, [](int64_t a, int64_t b) { return (int64_t)std::max(u(a), u(b)); }},
          {"  R18 <- int_add R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(u32(a) + u32(b)); }},
          {"  R18 <- int_sub R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(u32(a) - u32(b)); }},
          {"  R18 <- int_mul R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(u32(a) * u32(b)); }},
          {"  R18 <- int_and R16 R17\n", true, [](int64_t a, int64_t b) { return a & b; }},
          {"  R18 <- int_or R16 R17\n", true, [](int64_t a, int64_t b) { return a | b; }},
          {"  R18 <- int_xor R16 R17\n", true, [](int64_t a, int64_t b) { return a ^ b; }},
          {"  R18 <- int_shl R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(u32(a) << (b & 31)); }},
          {"  R18 <- int_shr R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(lo(a) >> (b & 31)); }},
          {"  R18 <- int_shr_un R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(u32(a) >> (b & 31)); }},
          {"  R18 <- int_neg R16\n", true, [](int64_t a, int64_t) { return (int64_t)(0u - u32(a)); }},
          {"  R18 <- int_not R16\n", true, [](int64_t a, int64_t) { return ~a; }},
          {"  R18 <- int_min R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)std::min(lo(a), lo(b)); }},
          {"  R18 <- int_max R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)std::max(lo(a), lo(b)); }},
          {"  R18 <- int_min_un R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)std::min(u32(a), u32(b)); }},
          {"  R18 <- int_max_un R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)std::max(u32(a), u32(b)); }},
          {"  R18 <- lzcnt32 R16\n", true, [](int64_t a, int64_t) { return (int64_t)std::countl_zero(u32(a)); }},
          {"  R18 <- lzcnt64 R16\n", false, [](int64_t a, int64_t) { return (int64_t)std::countl_zero(u(a)); }},
          {"  R18 <- popcnt32 R16\n", true, [](int64_t a, int64_t) { return (int64_t)std::popcount(u32(a)); }},
          {"  R18 <- popcnt64 R16\n", false, [](int64_t a, int64_t) { return (int64_t)std::popcount(u(a)); }},
      },
      kInputs, kInputs);
}

TEST(IntegerExec, ExtensionsAndMoves) {
  // These rows compare all 64 bits, even for the `int_conv` forms, because an extension defines
  // the whole register: 65535 becomes -1 through `int_conv_to_i2` and stays 65535 through
  // `int_conv_to_u2`. Only the move and the LEA read b, so one value is enough. `backend=3` is the
  // log2 of the scale: a = 7 and b = 3 give 7 + 3 * 8 = 31.
  run_rows(
      {
          {"  R18 <- sext_i4 R16\n", false, [](int64_t a, int64_t) { return (int64_t)lo(a); }},
          {"  R18 <- zext_i4 R16\n", false, [](int64_t a, int64_t) { return (int64_t)u32(a); }},
          {"  R18 <- long_conv_to_i1 R16\n", false, [](int64_t a, int64_t) { return (int64_t)(int8_t)a; }},
          {"  R18 <- int_conv_to_i2 R16\n", false, [](int64_t a, int64_t) { return (int64_t)(int16_t)a; }},
          {"  R18 <- long_conv_to_u1 R16\n", false, [](int64_t a, int64_t) { return (int64_t)(uint8_t)a; }},
          {"  R18 <- int_conv_to_u2 R16\n", false, [](int64_t a, int64_t) { return (int64_t)(uint16_t)a; }},
          {"  R18 <- sext_i1 R16\n", false, [](int64_t a, int64_t) { return (int64_t)(int8_t)a; }},
          {"  R18 <- move R17\n", false, [](int64_t, int64_t b) { return b; }},
          {"  R19 <- x86_lea R16 R17 backend=3\n  R18 <- move R19\n", false,
           [](int64_t a, int64_t b) { return (int64_t)(u(a) + u(b) * 8); }},
      },
      kInputs, {3});
}

// Shift-and-add address arithmetic that the peephole pass folds into one LEA
// (checked in the allocated block) wraps exactly as the separate instructions do.
TEST(IntegerExec, FoldedScaledIndexAddresses) {
  // The three shapes differ in how the scale is written (shift or multiply), in the operand order
  // of the add, and in whether a displacement follows. With a = 7 and b = 2 they give 7 + 16 = 23,
  // 8 + 7 - 32 = -17, and 4 + 7 + 2147483647. The last displacement is the largest a signed 32-bit
  // field holds, and that row also reuses its registers in place.
  const std::vector<Row> rows = {
      {"  R19 <- long_shl_imm R17 imm=3\n  R18 <- long_add R16 R19\n", false,
       [](int64_t a, int64_t b) { return (int64_t)(u(a) + (u(b) << 3)); }},
      {"  R19 <- long_mul_imm R17 imm=4\n  R20 <- long_add R19 R16\n  R18 <- long_add_imm R20 imm=-32\n", false,
       [](int64_t a, int64_t b) { return (int64_t)(u(a) + u(b) * 4 - 32); }},
      {"  R17 <- shl_imm R17 imm=1\n  R18 <- long_add R17 R16\n  R18 <- add_imm R18 imm=2147483647\n", false,
       [](int64_t a, int64_t b) { return (int64_t)(u(a) + u(b) * 2 + 2147483647u); }},
  };
  for (const Row& row : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(binary_function(row.body)), "") << row.body;
    int leas = 0, others = 0;
    // Walks the block as `build` left it. Each comparison adds 0 or 1, so the loop counts the LEAs
    // and any leftover shift, multiply or add that the fold should have absorbed.
    for (VexaInst* ins = u.block(0)->code; ins; ins = ins->next) {
      leas += ins->opcode == OP_X86_LEA;
      others += ins->opcode == OP_LSHL_IMM || ins->opcode == OP_SHL_IMM || ins->opcode == OP_LMUL_IMM ||
                ins->opcode == OP_LADD || ins->opcode == OP_LADD_IMM || ins->opcode == OP_ADD_IMM;
    }
    // Correct results alone would not show that the fold happened, since the separate instructions
    // compute the same value. These are EXPECTs, so the arithmetic below is still checked when the
    // shape is wrong.
    EXPECT_EQ(leas, 1) << row.body;
    EXPECT_EQ(others, 0) << row.body;
    for (int64_t a : kInputs)
      for (int64_t b : kInputs)
        EXPECT_EQ(run2(u, a, b), row.ref(a, b)) << row.body << " a=" << a << " b=" << b;
  }
}

TEST(IntegerExec, Constants) {
  // The values sit around the limits of 32-bit encodings: 0xFFFFFFFF fits a zero-extended field,
  // -1 and -0x80000000 a sign-extended one, and 0x100000000 neither. The casts give the braced
  // list a single element type, which its deduction requires.
  for (int64_t v : {0LL, 1LL, -1LL, 0xFFFFFFFFLL, 0x100000000LL, (long long)kI64Min, 0x7FFFFFFFLL, -0x80000000LL}) {
    JitUnit unit;
    ASSERT_EQ(unit.build(binary_function("  R18 <- i8const " + std::to_string(v) + "\n")), "");
    EXPECT_EQ(run2(unit, 0, 0), v);
  }
}

TEST(IntegerExec, ImmediateForms) {
  // 127 is the largest signed 8-bit immediate, while 128 and -129 fall just outside that range.
  // The shift rows use the same list, so oversized counts are covered too: 100 shifts by 36 in the
  // long rows and by 4 in the int rows, and -1 shifts by 63 or 31.
  const int64_t imms[] = {1, 2, 3, 5, 6, 7, 9, 10, 12, 25, 100, -1, 127, 128, -129, 0x7FFFFFFF, 641};
  for (int64_t k : imms) {
    std::string imm = " imm=" + std::to_string(k);
    // Each body points into a temporary string that lives until the end of this full expression,
    // which includes the whole `run_rows` call. Storing the rows in a named vector first would
    // leave those pointers dangling. The bodies ignore b, so a single 0 stands in for it.
    run_rows(
        {
            {("  R18 <- long_mul_imm R16" + imm + "\n").c_str(), false,
             [k](int64_t a, int64_t) { return (int64_t)(u(a) * u(k)); }},
            {("  R18 <- mul_imm R16" + imm + "\n").c_str(), false,
             [k](int64_t a, int64_t) { return (int64_t)(u(a) * u(k)); }},
            {("  R18 <- int_mul_imm R16" + imm + "\n").c_str(), true,
             [k](int64_t a, int64_t) { return (int64_t)(u32(a) * u32(k)); }},
            {("  R18 <- long_add_imm R16" + imm + "\n").c_str(), false,
             [k](int64_t a, int64_t) { return (int64_t)(u(a) + u(k)); }},
            {("  R18 <- int_sub_imm R16" + imm + "\n").c_str(), true,
             [k](int64_t a, int64_t) { return (int64_t)(u32(a) - u32(k)); }},
            {("  R18 <- long_and_imm R16" + imm + "\n").c_str(), false, [k](int64_t a, int64_t) { return a & k; }},
            {("  R18 <- int_or_imm R16" + imm + "\n").c_str(), true, [k](int64_t a, int64_t) { return a | k; }},
            {("  R18 <- long_xor_imm R16" + imm + "\n").c_str(), false, [k](int64_t a, int64_t) { return a ^ k; }},
            {("  R18 <- long_shl_imm R16" + imm + "\n").c_str(), false,
             [k](int64_t a, int64_t) { return (int64_t)(u(a) << (k & 63)); }},
            {("  R18 <- int_shr_imm R16" + imm + "\n").c_str(), true,
             [k](int64_t a, int64_t) { return (int64_t)(lo(a) >> (k & 31)); }},
            {("  R18 <- long_shr_un_imm R16" + imm + "\n").c_str(), false,
             [k](int64_t a, int64_t) { return (int64_t)(u(a) >> (k & 63)); }},
        },
        kInputs, {0});
  }
}

// Dividend and divisor tables; division by zero and MinValue / -1 belong to
// the exception stubs.
std::vector<int64_t> divisors() {
  // Yields 34 divisors: 16 small ones of both signs, 13 powers of two and 5 boundary values. None
  // is zero as a 64-bit number, but some have a zero low half.
  std::vector<int64_t> d;
  for (int64_t v : {1, 2, 3, 7, 10, 100, 641, 1000})
    d.push_back(v), d.push_back(-v);
  // Takes the exponents 1, 6, 11 and so on up to 61. From 2^36 upwards the low half is zero, so
  // the 32-bit rows skip those divisors.
  for (int s = 1; s < 63; s += 5)
    d.push_back((int64_t)1 << s);
  // 0x80000000 is a positive I8 but the minimum value as an I4, and `kI64Max` has a low half of
  // -1, so the two widths see different divisors.
  for (int64_t v : {0x7FFFFFFFLL, 0x80000000LL, -0x80000000LL, (long long)kI64Max, (long long)kI64Min})
    d.push_back(v);
  return d;
}

TEST(IntegerExec, DivisionAndRemainderOverTheDivisorTable) {
  // The second case is the one quotient that does not fit: 2^63 is one more than `kI64Max`. The
  // remainder needs the same exclusion, because the signed divide instruction produces both
  // results and faults on it.
  auto skip64 = [](int64_t a, int64_t b) { return b == 0 || (a == kI64Min && b == -1); };
  // Looks only at the low halves, since those are all the 32-bit instructions use. Dividend
  // 0x80000000 with divisor `kI64Max` is skipped, because as I4 values they are the minimum and
  // -1.
  auto skip32 = [](int64_t a, int64_t b) { return lo(b) == 0 || (lo(a) == INT32_MIN && lo(b) == -1); };
  // An unsigned quotient is never larger than its dividend, so zero is the only divisor to leave
  // out.
  auto skip_un32 = [](int64_t, int64_t b) { return u32(b) == 0; };
  // The unary plus turns each lambda into the plain function pointer that `skip` holds. The signed
  // references rely on C++ truncating toward zero, with the remainder taking the dividend's sign:
  // -1000 by 7 gives -142 and -6. The two immediate rows need no skip, as their fixed divisors are
  // neither 0 nor -1.
  std::vector<Row> rows = {
      {"  R18 <- long_div R16 R17\n", false, [](int64_t a, int64_t b) { return a / b; }, +skip64},
      {"  R18 <- long_rem R16 R17\n", false, [](int64_t a, int64_t b) { return a % b; }, +skip64},
      {"  R18 <- long_div_un R16 R17\n", false, [](int64_t a, int64_t b) { return (int64_t)(u(a) / u(b)); }, +skip64},
      {"  R18 <- long_rem_un R16 R17\n", false, [](int64_t a, int64_t b) { return (int64_t)(u(a) % u(b)); }, +skip64},
      {"  R18 <- int_div R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(lo(a) / lo(b)); }, +skip32},
      {"  R18 <- int_rem R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(lo(a) % lo(b)); }, +skip32},
      {"  R18 <- int_div_un R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(u32(a) / u32(b)); },
       +skip_un32},
      {"  R18 <- int_rem_un R16 R17\n", true, [](int64_t a, int64_t b) { return (int64_t)(u32(a) % u32(b)); },
       +skip_un32},
      // The immediate forms are lowered to the register forms.
      {"  R18 <- int_div_imm R16 imm=7\n", true, [](int64_t a, int64_t) { return (int64_t)(lo(a) / 7); }},
      {"  R18 <- rem_imm R16 imm=-641\n", false, [](int64_t a, int64_t) { return a % -641; }},
  };
  run_rows(rows, kInputs, divisors());
}

// A divisor the allocator keeps in RDX is read from the red zone. The
// description keeps source 2 out of RDX, so the case is forced with hard
// registers: RAX / RDX, RDX holding the divisor.
TEST(IntegerExec, DivisorInRdxIsReadFromTheRedZone) {
  JitUnit unit;
  // Written out instead of using `binary_function`, which would put the operands in virtual
  // registers. H7 and H6 are RDI and RSI, where the two arguments arrive. Extending the dividend
  // into RDX:RAX overwrites RDX, so the divisor has to be saved before that step.
  ASSERT_EQ(unit.build("BB0: in() out(BB1)\n  H0 <- move H7\n  H2 <- move H6\n  H0 <- long_div H0 H2\n"
                       "BB1: in(BB0) out()\n"),
            "");
  EXPECT_EQ(run2(unit, 1000, 7), 142);
  // The negative dividend fills RDX with ones when it is extended, so a divisor read from RDX too
  // late would be -1 and the result 1000 instead of -142. For the positive case above, RDX would
  // be 0.
  EXPECT_EQ(run2(unit, -1000, 7), -142);
}

TEST(IntegerExec, LoadsStoresAndMemoryForms) {
  // A 16-byte buffer at a; b is a value; each body stores, operates in
  // memory, and loads back.
  struct MemRow {
    const char* body;
    // Called with 0 for a, because the real a is a stack address; the expected value may depend on
    // b alone.
    Ref ref;
    bool i4 = false;  // an I4 result: the peephole may forward the stored register whole
  };
  // The narrow immediate stores follow a full 8-byte store, so the reload shows that the
  // neighbouring bytes survive: b = 0x123456789 with -2 stored as four bytes reads back as
  // 0x1FFFFFFFE. The `x86_` rows work on 32 bits, so their results are reloaded with
  // `loadi4_membase` or sign-extended before the 64-bit comparison.
  const MemRow rows[] = {
      {"  [R16+8] <- storei8_membase_reg R17\n  R18 <- load_membase [R16+8]\n", [](int64_t, int64_t b) { return b; }},
      {"  [R16+8] <- storei4_membase_reg R17\n  R18 <- loadi4_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)lo(b); }, true},
      {"  [R16+8] <- storei4_membase_reg R17\n  R18 <- loadu4_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)u32(b); }},
      {"  [R16+8] <- storei2_membase_reg R17\n  R18 <- loadi2_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)(int16_t)b; }},
      {"  [R16+8] <- storei2_membase_reg R17\n  R18 <- loadu2_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)(uint16_t)b; }},
      {"  [R16+8] <- storei1_membase_reg R17\n  R18 <- loadi1_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)(int8_t)b; }},
      {"  [R16+8] <- storei1_membase_reg R17\n  R18 <- loadu1_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)(uint8_t)b; }},
      {"  [R16+8] <- storei8_membase_imm imm=-5\n  R18 <- load_membase [R16+8]\n", [](int64_t, int64_t) { return -5LL; }},
      {"  [R16+8] <- storei8_membase_reg R17\n  [R16+8] <- storei4_membase_imm imm=-2\n  R18 <- load_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)((u(b) & 0xFFFFFFFF00000000ull) | 0xFFFFFFFEull); }},
      {"  [R16+8] <- storei8_membase_reg R17\n  [R16+8] <- storei2_membase_imm imm=4660\n  R18 <- load_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)((u(b) & ~0xFFFFull) | 0x1234); }},
      {"  [R16+8] <- storei8_membase_reg R17\n  [R16+8] <- storei1_membase_imm imm=-1\n  R18 <- load_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)(u(b) | 0xFF); }},
      {"  [R16+8] <- storei8_membase_reg R17\n  amd64_add_membase_imm [R16+8] imm=100\n  R18 <- load_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)(u(b) + 100); }},
      {"  [R16+8] <- storei8_membase_reg R17\n  x86_sub_membase_imm [R16+8] imm=1000\n  R18 <- loadi4_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)(int32_t)(u32(b) - 1000); }},
      {"  [R16+8] <- storei8_membase_reg R17\n  amd64_xor_membase_reg [R16+8] R17\n  R18 <- load_membase [R16+8]\n",
       [](int64_t, int64_t) { return 0LL; }},
      {"  [R16+8] <- storei8_membase_reg R17\n  x86_inc_membase [R16+8]\n  R18 <- loadi4_membase [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)(int32_t)(u32(b) + 1); }},
      {"  [R16+8] <- storei8_membase_reg R17\n  R18 <- move R17\n  R18 <- amd64_add_reg_membase R18 [R16+8]\n",
       [](int64_t, int64_t b) { return (int64_t)(u(b) * 2); }},
      {"  [R16+8] <- storei8_membase_reg R17\n  R18 <- move R17\n  R18 <- x86_mul_reg_membase R18 [R16+8]\n"
       "  R18 <- sext_i4 R18\n",
       [](int64_t, int64_t b) { return (int64_t)(int32_t)(u32(b) * u32(b)); }},
      {"  R18 <- amd64_lea_membase [R16+24]\n  R18 <- long_sub R18 R16\n", [](int64_t, int64_t) { return 24LL; }},
  };
  for (const MemRow& row : rows) {
    JitUnit unit;
    ASSERT_EQ(unit.build(binary_function(row.body)), "") << row.body;
    for (int64_t b : kInputs) {
      // A fresh zeroed buffer for each input keeps a value stored by an earlier run from
      // satisfying a load. The bodies access its second element, at offset 8.
      alignas(16) int64_t buffer[4] = {};
      int64_t got = run2(unit, (int64_t)(intptr_t)buffer, b);
      if (row.i4)
        EXPECT_EQ(lo(got), lo(row.ref(0, b))) << row.body << " b=" << b;
      else
        EXPECT_EQ(got, row.ref(0, b)) << row.body << " b=" << b;
    }
  }
}

TEST(IntegerExec, AbsoluteLoads) {
  // Static storage keeps the address valid while it is embedded in the compiled code as an
  // immediate.
  static int64_t cell = 0x1122334455667788;
  std::string address = std::to_string((long long)(intptr_t)&cell);
  // The narrow loads read the lowest-addressed bytes, which on little-endian x86 are the low ones:
  // one byte gives 0x88 and two give 0x7788. Bit 31 of the cell is clear, so the signed and
  // unsigned 4-byte loads expect the same number.
  const std::pair<const char*, int64_t> rows[] = {
      {"load_mem", 0x1122334455667788}, {"loadu4_mem", 0x55667788}, {"loadi4_mem", 0x55667788},
      {"loadu1_mem", 0x88},            {"loadu2_mem", 0x7788},
  };
  for (auto [op, want] : rows) {
    JitUnit unit;
    ASSERT_EQ(unit.build(binary_function(std::string("  R18 <- ") + op + " imm=" + address + "\n")), "") << op;
    EXPECT_EQ(run2(unit, 0, 0), want) << op;
  }
}

}  // namespace
