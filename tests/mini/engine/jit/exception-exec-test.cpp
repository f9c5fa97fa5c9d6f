// Conditional exceptions executed: the overflow checks of multiplication and
// the narrowing conversions, the throw sequences they reach (one per class,
// shared by later checks of the class for up to 16 classes), the class and
// the instruction address each throw reports, and the absolute form of an
// EXC patch.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "mini/amd64/emit-block.h"
#include "mini/ir/ir-services.h"
#include "tests/support/jit-fixture.h"

namespace {

using vexa_test::JitUnit;
using vexa_test::ThrowRecord;

constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
const std::vector<int64_t> kInputs = {0,          1,          -1,          2,       3,      0x7FFFFFFF, -0x80000000LL,
                                      0x80000000, 0xFFFFFFFF, 0x100000000, 0x10000, 0xFFFF, kI64Max,    kI64Min,
                                      3037000499, 3037000500, 4294967296LL * 3 + 7};

// The offsets of the method's checks (the EXC patches, now retargeted), in
// code order.
std::vector<int32_t> check_offsets(const JitUnit& u) {
  std::vector<int32_t> offsets;
  for (VexaJumpInfo* ji = u.cfg.patches; ji; ji = ji->next)
    if (ji->type == VEXA_PATCH_INFO_NONE)
      offsets.push_back(ji->ip.i);
  std::sort(offsets.begin(), offsets.end());
  return offsets;
}

struct Outcome {
  bool thrown;
  int64_t value;
};

// Calls f(a, b); a throw must report OverflowException at one of the checks.
Outcome run(const JitUnit& u, int64_t a, int64_t b) {
  ThrowRecord t;
  int64_t r = 0;
  bool returned = u.call(&t, &r, a, b);
  if (returned)
    return {false, r};
  EXPECT_EQ(t.row, vexa_test::exception_row("OverflowException"));
  std::vector<int32_t> checks = check_offsets(u);
  int32_t at = (int32_t)(t.ip - (uintptr_t)u.code());
  EXPECT_TRUE(std::find(checks.begin(), checks.end(), at) != checks.end()) << "reported offset " << at;
  return {true, 0};
}

struct Row {
  const char* body;
  bool i4;
  // The reference: false when the operation overflows.
  bool (*ref)(int64_t a, int64_t b, int64_t* result);
};

std::string binary_function(const std::string& body) {
  return "BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n  R17 <- load_membase [H5-80]\n" + body + "  H0 <- move R18\nBB1: in(BB0) out()\n";
}

void run_rows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(binary_function(row.body)), "") << row.body;
    for (int64_t a : kInputs)
      for (int64_t b : kInputs) {
        int64_t want = 0;
        bool fits = row.ref(a, b, &want);
        Outcome got = run(u, a, b);
        ASSERT_EQ(got.thrown, !fits) << row.body << " a=" << a << " b=" << b;
        if (!fits)
          continue;
        if (row.i4) {
          EXPECT_EQ((int32_t)got.value, (int32_t)want) << row.body << " a=" << a << " b=" << b;
        } else {
          EXPECT_EQ(got.value, want) << row.body << " a=" << a << " b=" << b;
        }
      }
  }
}

TEST(ExceptionExec, CheckedMultiplicationAndNarrowing) {
  run_rows({
      {"  R18 <- move R16\n  R18 <- long_mul_ovf R18 R17\n", false,
       [](int64_t a, int64_t b, int64_t* r) { return !__builtin_mul_overflow(a, b, r); }},
      {"  R18 <- move R16\n  R18 <- int_mul_ovf R18 R17\n", true,
       [](int64_t a, int64_t b, int64_t* r) {
         int32_t v;
         bool ok = !__builtin_mul_overflow((int32_t)a, (int32_t)b, &v);
         *r = v;
         return ok;
       }},
      {"  R18 <- long_mul_ovf_un R16 R17\n", false,
       [](int64_t a, int64_t b, int64_t* r) {
         uint64_t v;
         bool ok = !__builtin_mul_overflow((uint64_t)a, (uint64_t)b, &v);
         *r = (int64_t)v;
         return ok;
       }},
      {"  R18 <- move R16\n  R18 <- int_mul_ovf_un R18 R17\n", true,
       [](int64_t a, int64_t b, int64_t* r) {
         uint32_t v;
         bool ok = !__builtin_mul_overflow((uint32_t)a, (uint32_t)b, &v);
         *r = (int32_t)v;
         return ok;
       }},
      {"  R18 <- long_conv_to_ovf_i4_un R16\n", false,
       [](int64_t a, int64_t, int64_t* r) {
         *r = a;
         return (uint64_t)a <= 0x7FFFFFFF;
       }},
      {"  R18 <- long_conv_to_ovf_u4 R16\n", false,
       [](int64_t a, int64_t, int64_t* r) {
         *r = a;
         return a >= 0;  // the upper bound is checked by the decomposed form
       }},
      {"  R18 <- move R16\n  R18 <- int_addcc R18 R17\n  cond_exc_iov OverflowException\n", true,
       [](int64_t a, int64_t b, int64_t* r) {
         int32_t v;
         bool ok = !__builtin_add_overflow((int32_t)a, (int32_t)b, &v);
         *r = v;
         return ok;
       }},
      {"  R18 <- move R16\n  R18 <- subcc R18 R17\n  cond_exc_c OverflowException\n", false,
       [](int64_t a, int64_t b, int64_t* r) {
         *r = (int64_t)((uint64_t)a - (uint64_t)b);
         return (uint64_t)a >= (uint64_t)b;
       }},
  });
}

// Unsigned multiplication runs through RAX and RDX: every placement of the
// destination and the sources keeps the sources and the RAX/RDX value the
// destination does not replace (a witness), all added to the product after
// the multiplication.
TEST(ExceptionExec, UnsignedMultiplicationKeepsRaxRdxAndItsSources) {
  const int regs[] = {0, 1, 2, 8};  // RAX RCX RDX R8
  auto h = [](int r) { return "H" + std::to_string(r); };
  for (int d : regs)
    for (int s1 : regs)
      for (int s2 : regs) {
        if (s1 == s2)
          continue;
        int witness = -1;
        for (int w : {0, 2})
          if (w != d && w != s1 && w != s2)
            witness = w;
        std::string text = "BB0: in() out(BB1)\n  " + h(s1) + " <- load_membase [H5-72]\n  " + h(s2) +
                           " <- load_membase [H5-80]\n";
        if (witness >= 0)
          text += "  " + h(witness) + " <- iconst 1000\n";
        text += "  " + h(d) + " <- long_mul_ovf_un " + h(s1) + " " + h(s2) + "\n";
        for (int kept : {witness, s1, s2})
          if (kept >= 0 && kept != d)
            text += "  " + h(d) + " <- long_add " + h(d) + " " + h(kept) + "\n";
        text += "  H0 <- move " + h(d) + "\nBB1: in(BB0) out()\n";
        JitUnit u;
        ASSERT_EQ(u.build(text), "") << text;
        auto expect = [&](int64_t a, int64_t b) {
          int64_t sum = (int64_t)((uint64_t)a * (uint64_t)b);
          if (witness >= 0)
            sum += 1000;
          if (s1 != d)
            sum += a;
          if (s2 != d)
            sum += b;
          return sum;
        };
        EXPECT_EQ(run(u, 6, 7).value, expect(6, 7)) << text;
        EXPECT_EQ(run(u, 0x100000000LL, 0xFFFFFFFF).value, expect(0x100000000LL, 0xFFFFFFFF)) << text;
        EXPECT_TRUE(run(u, 0x100000000LL, 0x100000000LL).thrown) << text;
      }
}

// Checks for 17 classes: the first 16 classes in patch order get a shared
// sequence, the 17th a sequence per check; every throw reports its own
// check and class.
TEST(ExceptionExec, SharedThrowSequencesForSixteenClasses) {
  // Seventeen of the core library's exception classes.
  std::vector<std::string> names = {
      "ArithmeticException",     "OverflowException",         "DivideByZeroException",  "IndexOutOfRangeException",
      "InvalidCastException",    "ArrayTypeMismatchException", "ArgumentException",     "ArgumentNullException",
      "ArgumentOutOfRangeException", "MemberAccessException",  "FieldAccessException",  "MethodAccessException",
      "MissingMemberException",  "MissingMethodException",     "MissingFieldException", "NotImplementedException",
      "FormatException"};
  // Emission order: class 1 twice, classes 2..16, class 0 twice; the patch
  // list runs backwards, so class 1 is the 17th class there.
  std::vector<int> order = {1, 1};
  for (int i = 2; i < 17; i++)
    order.push_back(i);
  order.push_back(0);
  order.push_back(0);
  std::string text = "BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n";
  for (size_t k = 0; k < order.size(); k++)
    text += "  icompare_imm R16 imm=" + std::to_string(k) + "\n  cond_exc_ieq " + names[(size_t)order[k]] + "\n";
  text += "  H0 <- iconst 7\nBB1: in(BB0) out()\n";
  JitUnit u;
  ASSERT_EQ(u.build(text), "");
  std::vector<int32_t> checks = check_offsets(u);
  ASSERT_EQ(checks.size(), order.size());
  for (size_t k = 0; k < order.size(); k++) {
    ThrowRecord t;
    int64_t r = 0;
    ASSERT_FALSE(u.call(&t, &r, (int64_t)k, (int64_t)0)) << k;
    EXPECT_EQ(t.row, vexa_test::exception_row(names[(size_t)order[k]])) << k;
    EXPECT_EQ(t.ip, (uintptr_t)u.code() + (uintptr_t)checks[k]) << k;
  }
  int64_t r = 0;
  ASSERT_TRUE(u.call(nullptr, &r, (int64_t)100, (int64_t)0));
  EXPECT_EQ(r, 7);
  // Calls of the throw stub (call r11): one per class, plus one for the
  // second check of the 17th class.
  std::vector<uint8_t> code = u.bytes();
  int calls = 0;
  for (size_t i = 0; i + 2 < code.size(); i++)
    calls += code[i] == 0x41 && code[i + 1] == 0xFF && code[i + 2] == 0xD3;
  EXPECT_EQ(calls, 18);
}

// An EXC patch on mov r64, imm64 must not receive an address inside the
// temporary buffer: it stays a patch (a label of the sequence's offset) that
// is resolved against the code's final place.
TEST(ExceptionExec, AbsoluteExceptionAddressIsResolvedInCodeMemory) {
  JitUnit u;
  vexa_amd64_grow_code(&u.cfg, 64);
  const uint8_t mov_r11[] = {0x49, 0xBB, 0, 0, 0, 0, 0, 0, 0, 0};
  memcpy(u.cfg.native_code, mov_r11, sizeof mov_r11);
  u.cfg.code_length = sizeof mov_r11;
  vexa_test::exception_row("OverflowException");
  VexaJumpInfo* ji = vexa_patch_info_new(u.cfg.mempool, 0, VEXA_PATCH_INFO_EXC, "OverflowException");
  u.cfg.patches = ji;
  vexa_arch_emit_exceptions(&u.cfg);
  uint64_t imm;
  memcpy(&imm, u.cfg.native_code + 2, 8);
  EXPECT_EQ(imm, 0u);
  ASSERT_EQ(ji->type, VEXA_PATCH_INFO_LABEL);
  EXPECT_EQ(((VexaInst*)ji->data.target)->inst_c0, 10);
  EXPECT_GT(u.cfg.code_length, 10);
}

}  // namespace
