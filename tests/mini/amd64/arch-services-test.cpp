// Architecture services: register names, reported processor features, the
// immediate rule, retargeting of emitted instructions and the fast-TLS probe.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "mini/amd64/arch-queries.h"
#include "mini/amd64/arch-services.h"
#include "mini/amd64/exceptions.h"
#include "mini/base/debug-options.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/ir/ir-opcodes.h"
#include "platform/tls.h"
#include "utils/hwcap.h"

namespace {

// Drives the back end's small architecture queries and its branch patcher with tables of inputs
// and expected answers. The patching tests write instruction bytes into ordinary buffers, retarget
// them and read the displacement back; nothing in those buffers is executed. The feature,
// immediate and fast-TLS tests change process-wide variables, so guard objects or the test fixture
// save and restore them around each test. The last two tests check the registration of the throw
// routine and which atomic opcodes count as supported.
TEST(ArchServices, NamesRegistersByBank) {
  struct {
    const char* (*name)(int);
    int reg;
    const char* expected;
  } cases[] = {
      {vexa_arch_regname, 0, "%rax"},       {vexa_arch_regname, 4, "%rsp"},      {vexa_arch_regname, 15, "%r15"},
      {vexa_arch_regname, 16, "unknown"},   {vexa_arch_regname, -1, "unknown"},  {vexa_arch_fregname, 0, "s:xmm0"},
      {vexa_arch_fregname, 15, "s:xmm15"},  {vexa_arch_fregname, 16, "unknown"}, {vexa_arch_fregname, -1, "unknown"},
      {vexa_arch_xregname, 15, "p:xmm15"},  {vexa_arch_xregname, 16, "unknown"}, {vexa_arch_xregname, INT32_MIN, "unknown"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.name(c.reg), c.expected) << c.reg;
}

// Saves the twelve feature flags on construction and writes them back on destruction, so it must
// be created before a test changes a flag. The destructor also runs when a test returns early.
struct HwcapFlags {
  // The size 12 is repeated in saved and in both loops, so a new flag means changing all of them.
  // A flag the features query reads but this list omits would keep the host's value and make the
  // results depend on the machine.
  int32_t* flags[12] = {&vexa_hwcap_x86_has_cmov,  &vexa_hwcap_x86_has_fcmov, &vexa_hwcap_x86_has_sse1,
                        &vexa_hwcap_x86_has_sse2,  &vexa_hwcap_x86_has_sse3,  &vexa_hwcap_x86_has_ssse3,
                        &vexa_hwcap_x86_has_sse41, &vexa_hwcap_x86_has_sse42, &vexa_hwcap_x86_has_sse4a,
                        &vexa_hwcap_x86_has_lzcnt, &vexa_hwcap_x86_has_popcnt, &vexa_hwcap_x86_has_avx};
  int32_t saved[12];
  HwcapFlags() {
    for (int i = 0; i < 12; i++) saved[i] = *flags[i];
  }
  ~HwcapFlags() {
    for (int i = 0; i < 12; i++) *flags[i] = saved[i];
  }
};

TEST(ArchServices, ReportsTheProcessorFeatures) {
  HwcapFlags hw;
  // Bit 0 is set even with every flag clear, hence 0x1 in the first row. The seven flags of the
  // second row add seven more bits: 0x3E7 has eight bits set, 0 to 2 and 5 to 9. The lzcnt flag
  // alone adds bit 13, giving 0x2001.
  struct {
    std::vector<int32_t*> on;
    uint32_t expected;
  } cases[] = {
      {{}, 0x1},
      {{&vexa_hwcap_x86_has_sse1, &vexa_hwcap_x86_has_sse2, &vexa_hwcap_x86_has_sse3, &vexa_hwcap_x86_has_ssse3,
        &vexa_hwcap_x86_has_sse41, &vexa_hwcap_x86_has_sse42, &vexa_hwcap_x86_has_popcnt},
       0x3E7},
      {{&vexa_hwcap_x86_has_lzcnt}, 0x2001},
      // SSE4a and AVX are probed but never reported; neither are the conditional moves.
      {{&vexa_hwcap_x86_has_sse4a, &vexa_hwcap_x86_has_avx, &vexa_hwcap_x86_has_cmov, &vexa_hwcap_x86_has_fcmov}, 0x1},
  };
  for (const auto& c : cases) {
    // Clearing all the flags first removes both the host's real features and whatever the previous
    // row switched on.
    for (int32_t* f : hw.flags) *f = 0;
    for (int32_t* f : c.on) *f = 1;
    EXPECT_EQ(vexa_arch_get_cpu_features(), c.expected);
  }
}

// Copies the whole options structure when constructed and puts it back at scope exit, so a test
// may change any option in between.
struct DebugOptions {
  MiniDebugOptions saved = mini_debug_options;
  ~DebugOptions() { mini_debug_options = saved; }
};

// An immediate fits if sign-extending its low 32 bits gives the same 64-bit value. 0x7FFFFFFF
// does; 0x80000000 would come back negative, so it does not. INT32_MIN is the lowest value that
// fits and one less is refused. The last row shows that single_imm_size refuses even 0.
TEST(ArchServices, ImmediatesFitASignExtended32BitField) {
  DebugOptions keep;
  struct {
    int64_t imm;
    bool single_size, expected;
  } cases[] = {{0x7FFFFFFF, false, true}, {0x80000000LL, false, false}, {-1, false, true},
               {INT32_MIN, false, true},  {INT32_MIN - 1LL, false, false}, {0, true, false}};
  for (const auto& c : cases) {
    mini_debug_options.single_imm_size = c.single_size;
    EXPECT_EQ(vexa_arch_is_inst_imm(0, nullptr, c.imm), c.expected) << c.imm;
  }
}

// Returns a buffer that starts with the given bytes and is filled up with 0x90, the one-byte
// no-op. The size must be at least the number of bytes, because the copy does not check for room.
std::vector<unsigned char> code_of(std::initializer_list<unsigned char> bytes, size_t size = 256) {
  std::vector<unsigned char> code(size, 0x90);
  std::copy(bytes.begin(), bytes.end(), code.begin());
  return code;
}

// A relative displacement counts from the end of the instruction, not from its start. The
// five-byte call aimed at offset 200 must therefore hold 200 - 5 = 195, and the six-byte
// conditional jump aimed at 250 must hold 244.
TEST(ArchServices, RetargetsRelativeBranchesAndCalls) {
  struct {
    std::vector<unsigned char> insn;
    // Offset of the destination from the start of the buffer, where the instruction also begins.
    size_t target;
    // Where the displacement starts within the instruction, and its size in bytes: 1 or 4.
    size_t field, width;
    int64_t expected;
  } cases[] = {
      {{0xEB, 0x00}, 127, 1, 1, 125},          // short jump 127 ahead: 0x7D
      {{0x74, 0x00}, 2, 1, 1, 0},              // short Jcc to the next instruction
      {{0xE2, 0x00}, 100, 1, 1, 98},           // loop
      {{0xE8, 0, 0, 0, 0}, 200, 1, 4, 195},    // call rel32
      {{0xE9, 0, 0, 0, 0}, 5, 1, 4, 0},        // jmp rel32
      {{0x0F, 0x8F, 0, 0, 0, 0}, 250, 2, 4, 244},  // near Jcc
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> code(256, 0x90);
    std::copy(c.insn.begin(), c.insn.end(), code.begin());
    vexa_x86_patch(code.data(), code.data() + c.target);
    // The one-byte field goes through int8_t so that it is read as signed. The four-byte field is
    // copied out because it sits at an odd or otherwise unaligned offset.
    int64_t got = c.width == 1 ? (int8_t)code[c.field] : [&] {
      int32_t v;
      memcpy(&v, &code[c.field], 4);
      return (int64_t)v;
    }();
    EXPECT_EQ(got, c.expected) << std::hex << (int)c.insn[0];
  }
  // A backward near jump, through the REX-skipping entry point.
  std::vector<unsigned char> code(256, 0x90);
  // The jump occupies bytes 100 to 104, so its displacement counts from 105 and reaching offset 10
  // takes -95.
  code[100] = 0xE9;
  vexa_amd64_patch(&code[100], &code[10]);
  int32_t disp;
  memcpy(&disp, &code[101], 4);
  EXPECT_EQ(disp, 10 - 105);
}

// Here the target is stored whole as a 64-bit absolute value in bytes 2 to 9, not as a
// displacement, so any address can be reached. The target is a bare number that is only compared.
TEST(ArchServices, RetargetsTheFarCallImmediate) {
  alignas(8) unsigned char code[16] = {0x49, 0xBB, 1, 2, 3, 4, 5, 6, 7, 8, 0x41, 0xFF, 0xD3};
  const void* target = (const void*)0x0123456789ABCDEFULL;
  vexa_amd64_patch(code, target);
  uint64_t imm;
  memcpy(&imm, code + 2, 8);
  EXPECT_EQ(imm, 0x0123456789ABCDEFULL);
  // Bytes 1 and 10 border the immediate, so a write that starts too early or runs too long shows
  // up here.
  EXPECT_EQ(code[0], 0x49);
  EXPECT_EQ(code[1], 0xBB);
  EXPECT_EQ(code[10], 0x41);
}

// Each row must end the process with a particular assertion text. EXPECT_DEATH runs the statement
// in a child process and matches the message as a regular expression, which is why brackets, bars
// and parentheses are escaped.
TEST(ArchServicesDeathTest, RefusesWhatCannotBeRetargeted) {
  static unsigned char far_away[1];
  struct {
    std::vector<unsigned char> insn;
    // Selects the entry point: vexa_amd64_patch when true, vexa_x86_patch when false.
    bool amd64;
    const char* message;
  } cases[] = {
      {{0xEB, 0x00}, false, "offset == \\(gint8\\)offset"},  // 130 ahead, below
      {{0x0F, 0x90, 0, 0, 0, 0}, false, "code \\[1\\] >= 0x80 && code \\[1\\] <= 0x8F"},
      {{0xFF, 0x15, 0, 0, 0, 0}, false, "condition `0'"},
      {{0xFF, 0x10}, false, "code \\[1\\] == 0x15 \\|\\| code \\[1\\] == 0x25"},
      {{0xC3}, false, "condition `0'"},
      {{0x48, 0x8B, 0x05, 0, 0, 0, 0}, true, "condition `!1'"},
      {{0xFF, 0x25, 0, 0, 0, 0}, true, "condition `!2'"},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> code(256, 0x90);
    std::copy(c.insn.begin(), c.insn.end(), code.begin());
    // The short jump of the first row is two bytes long, so a target 130 ahead needs 128, one more
    // than a signed byte holds. The second row fails on its second byte instead: 0x90 lies just
    // above the accepted range 0x80 to 0x8F.
    EXPECT_DEATH(
        {
          if (c.amd64)
            vexa_amd64_patch(code.data(), far_away);
          else
            vexa_x86_patch(code.data(), code.data() + 130);
        },
        c.message);
  }
  // A rel32 that cannot reach: the target is 4 GiB away (never dereferenced).
  std::vector<unsigned char> call = code_of({0xE8, 0, 0, 0, 0});
  // The displacement would be 0x100000000 - 5, whose low 32 bits read as -5. The narrowed value
  // differs from the full one, so the check fires.
  EXPECT_DEATH(vexa_x86_patch(call.data(), call.data() + 0x100000000LL), "offset == \\(gint32\\)offset");
}

// Fast TLS: the cached answer and the getter bytes are reset around each test.
class FastTls : public ::testing::Test {
 protected:
  void SetUp() override { vexa_amd64_fast_tls_reset(); }
  void TearDown() override {
    // The test body has returned by now and its local getter buffer is gone, so the pointer to it
    // must be dropped here.
    vexa_platform_set_tsd_getter_code(nullptr);
    vexa_amd64_fast_tls_reset();
    mini_debug_options = saved;
  }
  // Copied when the fixture is constructed, before SetUp and the test body can change an option.
  MiniDebugOptions saved = mini_debug_options;
};

// The displacement occupies bytes 5 to 8 here and bytes 9 to 12 in kFormB, lowest byte first. Only
// that lowest byte may vary; it is the offset reported, 0x30 and 0x48.
const std::vector<uint8_t> kFormA = {0x65, 0x48, 0x8B, 0x04, 0xFD, 0x30, 0x00, 0x00, 0x00, 0xC3};
const std::vector<uint8_t> kFormB = {0x55, 0x48, 0x89, 0xE5, 0x65, 0x48, 0x8B, 0x04,
                                     0xFD, 0x48, 0x00, 0x00, 0x00, 0x5D, 0xC3};

TEST_F(FastTls, RecognisesExactlyTheTwoGetterForms) {
  struct Case {
    std::vector<uint8_t> code;
    bool expected;
    int32_t offset;
  };
  std::vector<Case> cases = {{kFormA, true, 0x30}, {kFormB, true, 0x48}};
  // A displacement of 256 or more (a non-zero byte above dd) is not the form.
  for (int k = 1; k <= 3; k++) {
    Case a{kFormA, false, 0}, b{kFormB, false, 0};
    // With k = 1 the displacement of the first form becomes 0x130, and with k = 2 it becomes
    // 0x10030.
    a.code[5 + k] = 1;
    b.code[9 + k] = 1;
    cases.push_back(a);
    cases.push_back(b);
  }
  // Every byte but dd one off.
  for (const auto* form : {&kFormA, &kFormB})
    for (size_t i = 0; i < form->size(); i++) {
      // Changing this byte would still leave a valid form, only with another offset.
      if (i == (form == &kFormA ? 5u : 9u)) continue;
      Case c{*form, false, 0};
      // Flipping the lowest bit guarantees a byte that differs from the expected one.
      c.code[i] ^= 1;
      cases.push_back(c);
    }
  for (const auto& c : cases) {
    std::vector<uint8_t> code = c.code;
    // The padding lets a ten-byte form be compared with the fifteen-byte one without reading past
    // the buffer.
    code.resize(32, 0xCC);
    int32_t offset = -1;
    EXPECT_EQ(vexa_amd64_is_fast_tls_getter(code.data(), &offset), c.expected);
    if (c.expected) {
      EXPECT_EQ(offset, c.offset);
    }
  }
}

// No getter bytes are installed here, and the question is put twice so that a repeated query must
// give the same answer.
TEST_F(FastTls, GlibcGetterTakesTheCallPath) {
  EXPECT_FALSE(vexa_arch_have_fast_tls());
  EXPECT_FALSE(vexa_arch_have_fast_tls());
}

TEST_F(FastTls, AnswerIsComputedOnceAndNotWithTheFallbackOption) {
  std::vector<uint8_t> getter = kFormA;
  getter.resize(32, 0xCC);
  vexa_platform_set_tsd_getter_code(getter.data());
  // The fallback option is tried first, while nothing is cached. Had its refusal been stored, the
  // next query would still say no.
  mini_debug_options.use_fallback_tls = 1;
  EXPECT_FALSE(vexa_arch_have_fast_tls());
  mini_debug_options.use_fallback_tls = 0;
  EXPECT_TRUE(vexa_arch_have_fast_tls());  // the fallback answer was not cached
  EXPECT_EQ(vexa_amd64_get_tls_gs_offset(), 0x30);
  // This byte breaks the recognised form, so a second look at the getter would turn the answer to
  // false.
  getter[0] = 0x90;  // the answer is cached: the getter is not read again
  EXPECT_TRUE(vexa_arch_have_fast_tls());
}

}  // namespace

namespace {

// The throw routine the back end's throw sequences call is the JIT internal
// call of its id, called directly (its own wrapper), with no arguments.
TEST(ArchServices, RegistersTheThrowRoutineAsItsLowLevelCall) {
  vexa_arch_register_lowlevel_calls();
  const VexaJitICallInfo* info = vexa_find_jit_icall_info(VEXA_JIT_ICALL_vexa_amd64_throw_exception);
  // Stops the test here if the lookup found nothing, since the lines below dereference info.
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->name, "vexa_amd64_throw_exception");
  EXPECT_EQ(info->func, reinterpret_cast<const void*>(&vexa_amd64_throw_exception));
  EXPECT_EQ(info->wrapper, info->func);
  EXPECT_EQ(info->sig, vexa_icall_sig_void);
}

TEST(ArchServices, AtomicAndAndOrHaveNoNativeForm) {
  int supported = 0;
  // Relies on the opcodes between these two being consecutive values. Adding a supported opcode
  // inside the range changes the expected total.
  for (int op = OP_ATOMIC_LOAD_I1; op <= OP_ATOMIC_CAS_I8; op++) supported += vexa_arch_opcode_supported(op);
  EXPECT_EQ(supported, 26);
  // Besides the and/or operations, this tries the values just outside the range's two ends, as
  // well as 0 and -1.
  for (int op : std::initializer_list<int>{OP_ATOMIC_AND_I4, OP_ATOMIC_AND_I8, OP_ATOMIC_OR_I4, OP_ATOMIC_OR_I8, OP_MEMORY_BARRIER, OP_IADD,
                 OP_ATOMIC_LOAD_I1 - 1, OP_ATOMIC_CAS_I8 + 1, 0, -1})
    EXPECT_FALSE(vexa_arch_opcode_supported(op)) << op;
  for (int op : std::initializer_list<int>{OP_ATOMIC_LOAD_I1, OP_ATOMIC_STORE_R8, OP_ATOMIC_ADD_I8, OP_ATOMIC_EXCHANGE_I4, OP_ATOMIC_CAS_I8})
    EXPECT_TRUE(vexa_arch_opcode_supported(op)) << op;
}

}  // namespace
