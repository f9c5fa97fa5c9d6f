// Scalar floating point executed: compares and branches on the
// {-inf, -1, -0, +0, 1, +inf, NaN} grid against C++ relations, arithmetic,
// negation, absolute value, square root, the finiteness check, constants
// from the pool (16-aligned, 16 readable bytes) and every conversion between
// integers and floating point over boundary inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "mini/ir/ir-services.h"
#include "tests/support/jit-fixture.h"

namespace {

using vexa_test::JitUnit;
using vexa_test::ThrowRecord;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// NaN compares unordered with everything, itself included, while -0.0 and 0.0 compare equal
// although their bits differ. The grid therefore reaches the less, equal, greater and unordered
// outcomes in its 49 pairs.
const double kGrid[] = {-kInf, -1.0, -0.0, 0.0, 1.0, kInf, kNaN};

// The body must leave its result in R18, because the epilogues used here copy R18 into H0. The
// prologue decides which arguments are loaded into R16 and R17, so it has to match the types
// passed to the call.
std::string function(const std::string& prologue, const std::string& body, const std::string& epilogue) {
  return "BB0: in() out(BB1)\n" + prologue + body + epilogue + "BB1: in(BB0) out()\n";
}
// Floating-point arguments are read from -128 and -136, integer ones from -72. The slots count per
// kind: an integer passed after a double is still read from -72, as the ckfinite test does.
const std::string kTwoDoubles = "  R16 <- loadr8_membase [H5-128]\n  R17 <- loadr8_membase [H5-136]\n";
const std::string kTwoFloats = "  R16 <- loadr4_membase [H5-128]\n  R17 <- loadr4_membase [H5-136]\n";
// The move has to fit the kind of value in R18: move for integers, fmove for doubles, rmove for
// floats. The R given to run must be the same kind.
const std::string kIntResult = "  H0 <- move R18\n";
const std::string kDoubleResult = "  H0 <- fmove R18\n";
const std::string kFloatResult = "  H0 <- rmove R18\n";

// A throw fails the expectation but does not stop the test, so r starts at zero to give the caller
// a defined value. Argument types matter: a method that loads with loadr4_membase must be called
// with floats, since a double would put different bits in the slot.
template <class R, class... A>
R run(const JitUnit& u, A... args) {
  R r{};
  EXPECT_TRUE(u.call(nullptr, &r, args...));
  return r;
}

struct CompareRow {
  const char* op;
  // The expected relation, computed by the C++ compiler. Unordered forms are written as the
  // negation of the opposite ordered relation, which makes them true for NaN: for a = NaN and b =
  // 1, !(a <= b) is !false, while a > b is false.
  bool (*holds)(double a, double b);
};

const CompareRow kSetRows[] = {
    {"float_ceq", [](double a, double b) { return a == b; }},
    {"float_cneq", [](double a, double b) { return !(a == b); }},
    {"float_cgt", [](double a, double b) { return a > b; }},
    {"float_cgt_un", [](double a, double b) { return !(a <= b); }},
    {"float_clt", [](double a, double b) { return a < b; }},
    {"float_clt_un", [](double a, double b) { return !(a >= b); }},
    {"float_cge", [](double a, double b) { return a >= b; }},
    {"float_cle", [](double a, double b) { return a <= b; }},
};

// The result is read as a full 64-bit integer and must be exactly 0 or 1. Since SETcc writes just
// one byte, stale upper bits in the destination register would show up as a wrong value.
TEST(FloatExec, SetOnCompareOverTheGrid) {
  for (const CompareRow& row : kSetRows) {
    JitUnit u;
    ASSERT_EQ(u.build(function(kTwoDoubles, std::string("  R18 <- ") + row.op + " R16 R17\n", kIntResult)), "");
    for (double a : kGrid)
      for (double b : kGrid)
        EXPECT_EQ(run<int64_t>(u, a, b), row.holds(a, b) ? 1 : 0) << row.op << " " << a << " " << b;
  }
  // The casts to float lose nothing, because the grid values are all exactly representable in
  // single precision. The same expected relations thus hold at both widths.
  const CompareRow r4_rows[] = {
      {"r4_ceq", [](double a, double b) { return (float)a == (float)b; }},
      {"r4_cgt", [](double a, double b) { return (float)a > (float)b; }},
      {"r4_cgt_un", [](double a, double b) { return !((float)a <= (float)b); }},
      {"r4_clt", [](double a, double b) { return (float)a < (float)b; }},
      {"r4_clt_un", [](double a, double b) { return !((float)a >= (float)b); }},
  };
  for (const CompareRow& row : r4_rows) {
    JitUnit u;
    ASSERT_EQ(u.build(function(kTwoFloats, std::string("  R18 <- ") + row.op + " R16 R17\n", kIntResult)), "");
    for (double a : kGrid)
      for (double b : kGrid)
        EXPECT_EQ(run<int64_t>(u, (float)a, (float)b), row.holds(a, b) ? 1 : 0) << row.op << " " << a << " " << b;
  }
  // Against memory: b is stored in the frame first.
  const CompareRow mem_rows[] = {
      {"float_ceq_membase", [](double a, double b) { return a == b; }},
      {"float_cgt_membase", [](double a, double b) { return a > b; }},
      {"float_cgt_un_membase", [](double a, double b) { return !(a <= b); }},
      {"float_clt_membase", [](double a, double b) { return a < b; }},
      {"float_clt_un_membase", [](double a, double b) { return !(a >= b); }},
  };
  for (const CompareRow& row : mem_rows) {
    JitUnit u;
    // R17 goes through the frame slot at -8, so that the compare takes its second operand from
    // memory while the first stays in a register. Swapping the two would turn the less-than and
    // greater-than rows around.
    ASSERT_EQ(u.build(function(kTwoDoubles,
                               std::string("  [H5-8] <- storer8_membase_reg R17\n  R18 <- ") + row.op +
                                   " R16 [H5-8]\n",
                               kIntResult)),
              "");
    for (double a : kGrid)
      for (double b : kGrid)
        EXPECT_EQ(run<int64_t>(u, a, b), row.holds(a, b) ? 1 : 0) << row.op << " " << a << " " << b;
  }
}

// An x86 scalar compare sets ZF, PF and CF together for unordered operands. A float_beq that
// tested ZF alone would be taken for NaN, and a float_blt that tested CF alone likewise, so the
// NaN pairs are the ones that tell a correct branch sequence from a naive one.
TEST(FloatExec, BranchesOverTheGrid) {
  const CompareRow rows[] = {
      {"float_beq", [](double a, double b) { return a == b; }},
      {"float_bne_un", [](double a, double b) { return !(a == b); }},
      {"float_blt", [](double a, double b) { return a < b; }},
      {"float_blt_un", [](double a, double b) { return !(a >= b); }},
      {"float_bgt", [](double a, double b) { return a > b; }},
      {"float_bgt_un", [](double a, double b) { return !(a <= b); }},
      {"float_bge", [](double a, double b) { return a >= b; }},
      {"float_bge_un", [](double a, double b) { return !(a < b); }},
      {"float_ble", [](double a, double b) { return a <= b; }},
      {"float_ble_un", [](double a, double b) { return !(a > b); }},
  };
  for (const CompareRow& row : rows) {
    // The taken edge goes to BB2, which returns 1, and the other edge to BB1, which returns 0;
    // both meet in BB3. The returned number therefore says which way the branch went.
    std::string text = "BB0: in() out(BB2 BB1)\n" + kTwoDoubles + "  fcompare R16 R17\n  " + row.op +
                       " BB2 BB1\nBB1: in(BB0) out(BB3)\n  H0 <- iconst 0\n  br BB3\n"
                       "BB2: in(BB0) out(BB3)\n  H0 <- iconst 1\nBB3: in(BB1 BB2) out()\n";
    JitUnit u;
    ASSERT_EQ(u.build(text), "") << row.op;
    for (double a : kGrid)
      for (double b : kGrid)
        EXPECT_EQ(run<int64_t>(u, a, b), row.holds(a, b) ? 1 : 0) << row.op << " " << a << " " << b;
  }
}

// Comparing bytes separates -0.0 from 0.0, which == would accept as equal. NaNs match whatever
// their sign or payload, as the tests do not fix which NaN an operation yields.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

TEST(FloatExec, Arithmetic) {
  struct Row {
    const char* body;
    double (*ref)(double, double);
  };
  // Rows whose destination is also the first source copy R16 into R18 first, leaving the loaded
  // arguments intact. The two zero-constant rows differ just for a = -0.0: -0.0 + -0.0 is -0.0,
  // but 0.0 + -0.0 is 0.0, so materialising -0 as plain zero would be caught.
  const Row rows[] = {
      {"  R18 <- fmove R16\n  R18 <- float_add R18 R17\n", [](double a, double b) { return a + b; }},
      {"  R18 <- fmove R16\n  R18 <- float_sub R18 R17\n", [](double a, double b) { return a - b; }},
      {"  R18 <- fmove R16\n  R18 <- float_mul R18 R17\n", [](double a, double b) { return a * b; }},
      {"  R18 <- fmove R16\n  R18 <- float_div R18 R17\n", [](double a, double b) { return a / b; }},
      {"  R18 <- fmove R16\n  R18 <- float_neg R18\n", [](double a, double) { return -a; }},
      {"  R18 <- fmove R16\n  R18 <- abs R18\n", [](double a, double) { return std::fabs(a); }},
      {"  R18 <- sqrt R16\n", [](double a, double) { return std::sqrt(a); }},
      {"  R18 <- r8const -0\n  R18 <- float_add R18 R16\n", [](double a, double) { return -0.0 + a; }},
      {"  R18 <- r8const 0\n  R18 <- float_add R18 R16\n", [](double a, double) { return 0.0 + a; }},
      {"  R18 <- r8const 2.5\n  R19 <- r8const 0.25\n  R18 <- float_mul R18 R19\n  R18 <- float_sub R18 R16\n",
       [](double a, double) { return 2.5 * 0.25 - a; }},
      {"  R18 <- float_conv_to_r4 R16\n  R18 <- r4_conv_to_r8 R18\n", [](double a, double) { return (double)(float)a; }},
  };
  // Beyond the grid, 1e308 * 3.0 overflows to infinity, 5e-324 is the smallest denormal and
  // becomes zero when narrowed to float, and 0.1 has to be rounded by that narrowing.
  const double inputs[] = {-kInf, -1.0, -0.0, 0.0, 1.0, kInf, kNaN, 4.0, 2.0, 1e308, -3.5, 5e-324, 0.1};
  for (const Row& row : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(function(kTwoDoubles, row.body, kDoubleResult)), "") << row.body;
    // The divisor 0.0 yields infinities for nonzero inputs and NaN for 0.0 / 0.0. Rows with one
    // operand ignore b and simply run three times.
    for (double a : inputs)
      for (double b : {3.0, -0.5, 0.0}) {
        double got = run<double>(u, a, b), want = row.ref(a, b);
        EXPECT_TRUE(same(got, want)) << row.body << a << " " << b << ": " << got << " vs " << want;
      }
  }
  struct FloatRow {
    const char* body;
    float (*ref)(float, float);
  };
  const FloatRow frows[] = {
      {"  R18 <- rmove R16\n  R18 <- r4_add R18 R17\n", [](float a, float b) { return a + b; }},
      {"  R18 <- rmove R16\n  R18 <- r4_sub R18 R17\n", [](float a, float b) { return a - b; }},
      {"  R18 <- rmove R16\n  R18 <- r4_mul R18 R17\n", [](float a, float b) { return a * b; }},
      {"  R18 <- rmove R16\n  R18 <- r4_div R18 R17\n", [](float a, float b) { return a / b; }},
      {"  R18 <- rmove R16\n  R18 <- r4_neg R18\n", [](float a, float) { return -a; }},
      {"  R18 <- r4const 1.5\n  R18 <- r4_add R18 R16\n", [](float a, float) { return 1.5f + a; }},
  };
  for (const FloatRow& row : frows) {
    JitUnit u;
    ASSERT_EQ(u.build(function(kTwoFloats, row.body, kFloatResult)), "") << row.body;
    for (double a : inputs) {
      float got = run<float>(u, (float)a, 3.0f), want = row.ref((float)a, 3.0f);
      // Widening a float to double is exact and keeps the sign of zero, so the double comparison
      // in same is just as strict for single-precision results.
      EXPECT_TRUE(same(got, want)) << row.body << a;
    }
  }
}

// Double constants and sign masks come from the pool: every RIP-relative
// SSE operand of the body points 16-aligned at 16 bytes inside the code.
TEST(FloatExec, PoolConstantsAreSixteenAlignedWithSixteenReadableBytes) {
  JitUnit u;
  ASSERT_EQ(u.build(function(kTwoDoubles,
                             "  R18 <- r8const 2.5\n  R19 <- r8const 0.25\n  R18 <- float_add R18 R19\n"
                             "  R18 <- float_neg R18\n  R18 <- abs R18\n  R18 <- float_add R18 R16\n"
                             "  R20 <- r4const 1.5\n  R20 <- r4_neg R20\n  R21 <- r4_conv_to_r8 R20\n"
                             "  R18 <- float_add R18 R21\n",
                             kDoubleResult)),
            "");
  // Traced through the body: 2.5 + 0.25 = 2.75, negated and made absolute again 2.75, plus the
  // argument 1.0 = 3.75, plus the negated 1.5 = 2.25. These values are exact in binary, so plain
  // equality is enough.
  EXPECT_EQ(run<double>(u, 1.0, 0.0), 2.75 + 1.0 - 1.5);
  std::vector<uint8_t> code = u.bytes();
  std::set<size_t> operands;
  // The constants lie behind the instructions in the same bytes. The end of the scan moves down to
  // the lowest constant found, so that pool data is not decoded as instructions.
  size_t body_end = code.size();
  // With a prefix and a REX byte, p reaches i + 2 and the displacement ends at p + 6, which is i +
  // 8. The bound keeps all of these reads inside the code.
  for (size_t i = 0; i + 8 < body_end; i++) {
    size_t p = i;
    if (code[p] != 0x66 && code[p] != 0xF2 && code[p] != 0xF3 && code[p] != 0x0F)
      continue;
    if (code[p] != 0x0F)
      p++;
    // A REX byte, present when an extended register is used, sits between the mandatory prefix and
    // the 0F escape.
    if (code[p] >= 0x40 && code[p] <= 0x4F)
      p++;
    // Accepts the opcodes for a scalar load (10), xor (57) and and (54). The mask drops the
    // register field of the ModRM byte, and 05 then means mod 00 with r/m 101, the RIP-relative
    // form.
    if (code[p] != 0x0F || (code[p + 1] != 0x10 && code[p + 1] != 0x57 && code[p + 1] != 0x54) ||
        (code[p + 2] & 0xC7) != 0x05)
      continue;
    int32_t disp;
    memcpy(&disp, &code[p + 3], 4);
    // The displacement counts from the end of the instruction, which is 7 bytes after the 0F:
    // escape, opcode, ModRM and four displacement bytes. Going through int64_t sign-extends it
    // before the unsigned addition.
    size_t target = p + 7 + (size_t)(int64_t)disp;
    if (target >= code.size() || target < p)
      continue;
    // Keyed by the position of the 0F byte, because a prefixed instruction matches twice: F2 0F 10
    // 05 at 100 gives p = 101 both from i = 100 and from i = 101. The set counts it once.
    operands.insert(p);
    EXPECT_EQ(target % 16, 0u) << "operand at " << i;
    EXPECT_LE(target + 16, code.size()) << "operand at " << i;
    body_end = std::min(body_end, target);
  }
  EXPECT_EQ(operands.size(), 6u);  // two r8const, the two masks, r4const, the r4 mask
  // Once the method is built, no reference to a double constant may be left waiting in the patch
  // list.
  for (VexaJumpInfo* ji = u.cfg.patches; ji; ji = ji->next)
    EXPECT_NE(ji->type, VEXA_PATCH_INFO_R8);
}

TEST(FloatExec, CkfiniteThrowsForNaNAndInfinitiesFromTheFramesOwnStack) {
  // A second check (a failing overflow check) gives the frame's RSP at a
  // throw that moves nothing.
  JitUnit u;
  ASSERT_EQ(u.build(function("  R16 <- loadr8_membase [H5-128]\n  R17 <- load_membase [H5-72]\n",
                             "  R18 <- ckfinite R16\n  R19 <- move R17\n  R19 <- long_mul_ovf R19 R17\n"
                             "  R18 <- fmove R18\n",
                             kDoubleResult)),
            "");
  ThrowRecord overflow;
  double r = 0;
  // 1.0 passes the finiteness check, then 2^40 squared is 2^80 and overflows 64 bits, so the throw
  // comes from the multiplication. Its caller_rsp is the reference for the loop below.
  ASSERT_FALSE(u.call(&overflow, &r, 1.0, (int64_t)1 << 40));
  for (double v : {kInf, -kInf, kNaN}) {
    ThrowRecord t;
    // With 1 as the integer argument the multiplication cannot overflow, which leaves ckfinite as
    // the source of the throw.
    ASSERT_FALSE(u.call(&t, &r, v, (int64_t)1)) << v;
    EXPECT_EQ(t.row, vexa_test::exception_row("OverflowException"));
    // Stack space that the finiteness check took for its test and did not give back before
    // throwing would make this value differ from the reference.
    EXPECT_EQ(t.caller_rsp, overflow.caller_rsp) << v;
  }
  // Finite extremes must pass unchanged, including a denormal, whose exponent field is all zeros,
  // and -0.0, whose sign same compares.
  for (double v : {1e308, -1e308, 5e-324, 0.0, -0.0, 1.0}) {
    ASSERT_TRUE(u.call(nullptr, &r, v, (int64_t)1)) << v;
    EXPECT_TRUE(same(r, v)) << v;
  }
}

// The checked value is also the result, whichever register the destination
// gets.
TEST(FloatExec, CkfiniteResultInAnotherRegister) {
  JitUnit u;
  // Fixed registers force the source and destination apart. H0 is overwritten with 0 before H3 is
  // read, so a check that left the value just in its source register would return 0 instead of
  // 2.5.
  ASSERT_EQ(u.build("BB0: in() out(BB1)\n  H0 <- loadr8_membase [H5-128]\n  H3 <- ckfinite H0\n"
                    "  H0 <- r8const 0\n  H0 <- fmove H3\nBB1: in(BB0) out()\n"),
            "");
  for (double v : {2.5, -1e300}) {
    double r = 0;
    ASSERT_TRUE(u.call(nullptr, &r, v)) << v;
    EXPECT_EQ(r, v);
  }
}

int32_t cvtt32(double v) { return std::isnan(v) || v >= 2147483648.0 || v < -2147483648.0 ? INT32_MIN : (int32_t)v; }
int64_t cvtt64(double v) {
  // The upper bound is 2^63 and is excluded: INT64_MAX itself has no double representation, and
  // the test input written 9223372036854775807.0 is really 2^63, so INT64_MIN is expected.
  return std::isnan(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0 ? INT64_MIN : (int64_t)v;
}

TEST(FloatExec, ConversionsToIntegers) {
  struct Row {
    const char* op;
    int64_t (*ref)(double);
    // When set, just the low 32 bits are compared, leaving the upper half of the register
    // unspecified.
    bool i4;
  };
  // The u4 form truncates to 64 bits and keeps the low half, so 4294967295.0 gives 0xFFFFFFFF
  // where a 32-bit conversion would give 0x80000000. The 8- and 16-bit forms narrow the 32-bit
  // result and must extend it to the full register: 128.0 becomes -128 as i1, and 65536.0 becomes
  // 0 as u2.
  const Row rows[] = {
      {"float_conv_to_i4", [](double v) { return (int64_t)cvtt32(v); }, true},
      {"float_conv_to_i8", [](double v) { return cvtt64(v); }, false},
      {"float_conv_to_u4", [](double v) { return (int64_t)(uint32_t)cvtt64(v); }, true},
      {"float_conv_to_i1", [](double v) { return (int64_t)(int8_t)cvtt32(v); }, false},
      {"float_conv_to_i2", [](double v) { return (int64_t)(int16_t)cvtt32(v); }, false},
      {"float_conv_to_u1", [](double v) { return (int64_t)(uint8_t)cvtt32(v); }, false},
      {"float_conv_to_u2", [](double v) { return (int64_t)(uint16_t)cvtt32(v); }, false},
  };
  const double inputs[] = {0.0,        -0.0,         0.5,          -0.5,       1.9,         -1.9,   127.5, 128.0,
                           -129.0,     255.9,        65535.5,      65536.0,    2147483647.0, 2147483648.0,
                           -2147483648.0, -2147483649.0, 4294967295.0, 1e19,  -1e19,       kInf,   -kInf, kNaN,
                           9223372036854775807.0, 3.5, 2.9};
  for (const Row& row : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(function("  R16 <- loadr8_membase [H5-128]\n", std::string("  R18 <- ") + row.op + " R16\n", kIntResult)),
              "");
    // Skips the six characters of "float_", so float_conv_to_i4 becomes r4_conv_to_i4.
    std::string r4 = std::string("r4_") + (row.op + 6);
    JitUnit f;
    ASSERT_EQ(f.build(function("  R16 <- loadr4_membase [H5-128]\n", "  R18 <- " + r4 + " R16\n", kIntResult)), "") << r4;
    for (double v : inputs) {
      int64_t got = run<int64_t>(u, v), want = row.ref(v);
      // The expected value starts from the rounded float, not from v: 2147483647.0 becomes
      // 2147483648.0f, which is out of range for i4.
      int64_t fgot = run<int64_t>(f, (float)v), fwant = row.ref((double)(float)v);
      if (row.i4) {
        got = (int32_t)got, want = (int32_t)want, fgot = (int32_t)fgot, fwant = (int32_t)fwant;
      }
      EXPECT_EQ(got, want) << row.op << " " << v;
      EXPECT_EQ(fgot, fwant) << r4 << " " << v;
    }
  }
  JitUnit f;
  ASSERT_EQ(f.build(function("  R16 <- loadr4_membase [H5-128]\n", "  R18 <- r4_conv_to_u4 R16\n", kIntResult)), "");
  // Literal results pin down truncation independently of the helpers above; rounding to nearest
  // would give 3 and 4.
  EXPECT_EQ((uint32_t)run<int64_t>(f, 2.9f), 2u);
  EXPECT_EQ((uint32_t)run<int64_t>(f, 3.5f), 3u);
}

TEST(FloatExec, ConversionsFromIntegers) {
  // Several inputs probe rounding. 2^53 + 1 lies halfway between two doubles. Read as unsigned,
  // 0x8000000000000400 is halfway between 2^63 and 2^63 + 2048 and rounds to the even 2^63,
  // whereas 0x8000000000000401 is just past halfway and must round up; a conversion that rounds
  // twice or drops the lowest bit gets it wrong.
  const int64_t inputs[] = {0,          1,           -1,         0x7FFFFFFF,          -0x80000000LL,
                            0xFFFFFFFF, 0x123456789, INT64_MAX,  INT64_MIN,           (int64_t)(1ULL << 53) + 1,
                            -1000,      (int64_t)0x8000000000000400ULL, (int64_t)0x8000000000000401ULL};
  struct Row {
    const char* op;
    double (*ref)(int64_t);
    bool r4;
  };
  // The int_ rows look at the low 32 bits alone, as signed: 0xFFFFFFFF gives -1.0 there but
  // 4294967295.0 in the long_ rows.
  const Row rows[] = {
      {"int_conv_to_r8", [](int64_t v) { return (double)(int32_t)v; }, false},
      {"long_conv_to_r8", [](int64_t v) { return (double)v; }, false},
      {"long_conv_to_r_un", [](int64_t v) { return (double)(uint64_t)v; }, false},
      {"int_conv_to_r4", [](int64_t v) { return (double)(float)(int32_t)v; }, true},
      {"long_conv_to_r4", [](int64_t v) { return (double)(float)v; }, true},
  };
  for (const Row& row : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(function("  R16 <- load_membase [H5-72]\n", std::string("  R18 <- ") + row.op + " R16\n",
                               row.r4 ? kFloatResult : kDoubleResult)),
              "");
    for (int64_t v : inputs) {
      double got = row.r4 ? (double)run<float>(u, v) : run<double>(u, v);
      EXPECT_TRUE(same(got, row.ref(v))) << row.op << " " << v << ": " << got;
    }
  }
  JitUnit u;
  ASSERT_EQ(u.build(function("  R16 <- load_membase [H5-72]\n", "  R18 <- long_conv_to_r_un R16\n", kDoubleResult)), "");
  // Fixed literals check the unsigned conversion without relying on the C++ compiler's own. The
  // second input is 2^64 - 1, which rounds up to 2^64.
  EXPECT_EQ(run<double>(u, (int64_t)0x8000000000000400ULL), 9223372036854775808.0);
  EXPECT_EQ(run<double>(u, (int64_t)-1), 18446744073709551616.0);
}

TEST(FloatExec, MovesBetweenBanks) {
  JitUnit u;
  // The moves copy bits and convert nothing: the negation between them flips the sign bit, turning
  // the pattern of 1.0 into that of -1.0. A numeric conversion at either end would change the
  // other bits too.
  ASSERT_EQ(u.build(function("  R16 <- load_membase [H5-72]\n",
                             "  R17 <- move_i8_to_f R16\n  R17 <- float_neg R17\n  R18 <- move_f_to_i8 R17\n",
                             kIntResult)),
            "");
  EXPECT_EQ(run<int64_t>(u, (int64_t)0x3FF0000000000000), (int64_t)0xBFF0000000000000);
  JitUnit r;
  ASSERT_EQ(r.build(function("  R16 <- load_membase [H5-72]\n", "  R18 <- iconv_to_r4_raw R16\n", kFloatResult)), "");
  // The low 32 bits are taken as a float's bit pattern; converting the integer by value would give
  // about 1.07e9 instead of 1.5.
  EXPECT_EQ(run<float>(r, (int64_t)0x3FC00000), 1.5f);
}

}  // namespace
