// Named functions of an AOT image and the specific trampolines built on the
// image's generic trampolines: the GOT slots a function's record lists are
// filled before its code is handed out, and damaged records are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "metadata/objects/exceptions.h"
#include "metadata/threads/pending-exception.h"
#include "mini/engine/aot/aot-functions.h"
#include "mini/engine/aot/aot-trampolines.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/aot-probe.h"

namespace {

using aot_test::encode_value;
using aot_test::ImageSpec;
using aot_test::joined;
using aot_test::Probe;

// The tests call these bytes as a function without arguments and expect 7. Their count, six, is
// also the code size expected from the function's record.
const std::vector<uint8_t> kReturn7 = {0xb8, 0x07, 0x00, 0x00, 0x00, 0xc3};
constexpr int kJitIcallAddr = 31, kSpecificTrampolines = 59, kSpecificTrampolinesGotBase = 60;

// A patch is its kind followed by its operand, each separately encoded. The two trampoline kinds
// take no operand and are therefore encoded alone in the test below.
std::vector<uint8_t> icall_patch(int id) { return aot_test::cat({encode_value(kJitIcallAddr), encode_value(id)}); }

// Result of one load. An empty message means that no error was reported, and a non-null info
// belongs to the caller, who releases it with vexa_tramp_info_free.
struct Loaded {
  void* code;
  VexaTrampInfo* info;
  std::string message;
};

Loaded load(VexaAotModule* amodule, const char* name) {
  VexaError error;
  error_init(&error);
  // Value initialisation leaves info null when the loader does not set it, so a function without a
  // record can be told from one with a record.
  Loaded res{};
  res.code = load_function_full(amodule, name, &res.info, &error);
  // The text is copied into the string before the cleanup below, because the error's own message
  // must not be used after it.
  if (const char* msg = vexa_error_get_message(&error)) res.message = msg;
  vexa_error_cleanup(&error);
  return res;
}

TEST(AotFunctions, NamedFunctionGetsItsGotSlotsFilled) {
  aot_test::IdentityFtnptr identity;
  Probe served(
      [](ImageSpec& s) {
        s.specific_trampolines = 2;
        // Each entry gives a name, its code, whether it has a record, and a list of pairs of GOT
        // slot and encoded patch. Here slots 10 to 13 are to be filled when "fill" is loaded.
        s.functions = {{"fill", kReturn7, true,
                        {{10, icall_patch(149)},
                         {11, icall_patch(255)},
                         {12, encode_value(kSpecificTrampolines)},
                         {13, encode_value(kSpecificTrampolinesGotBase)}}},
                       {"bare", kReturn7, false, {}}};
      },
      nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  Loaded fill = load(amodule, "fill");
  ASSERT_NE(fill.code, nullptr) << fill.message;
  EXPECT_EQ(reinterpret_cast<int (*)()>(fill.code)(), 7);
  // Internal call 149, asked for by slot 10, must resolve to this function, and 255 in slot 11 to
  // the one below.
  EXPECT_EQ(got[10], reinterpret_cast<void*>(&vexa_exception_from_token));
  EXPECT_EQ(got[11], reinterpret_cast<void*>(&vexa_thread_force_interruption_checkpoint_noraise));
  EXPECT_EQ(got[12], amodule->trampolines[0]);
  // Slot 13 receives the address of the GOT entry where the trampolines' slots begin, not the
  // value held there. Slot 12 likewise holds the address of the first trampoline.
  EXPECT_EQ(got[13], &got[amodule->info.trampoline_got_offset_base[0]]);
  ASSERT_NE(fill.info, nullptr);
  EXPECT_EQ(fill.info->code, fill.code);
  EXPECT_EQ(fill.info->code_size, kReturn7.size());
  EXPECT_EQ(fill.info->uw_info_len, 3u);
  vexa_tramp_info_free(fill.info);
  // A function without a record is its code alone.
  Loaded bare = load(amodule, "bare");
  EXPECT_NE(bare.code, nullptr) << bare.message;
  EXPECT_EQ(bare.info, nullptr);
}

TEST(AotFunctions, DamagedRecordsAndAbsentFunctionsAreRefused) {
  // Builds a damage callback that overwrites one 32-bit field of a function's record, found by the
  // function's name with "_p" added. For "f" and field 2 it writes at the offset of "f_p" plus 8.
  // The captures are by value because the callback runs after this call has returned.
  auto set_record = [](const char* name, int field, uint32_t value) {
    return [=](aot_test::Segment& seg, const aot_test::Layout&) {
      for (const auto& sym : seg.symbols)
        if (sym.name == std::string(name) + "_p") seg.u32(sym.offset + 4 * (size_t)field, value);
    };
  };
  // A case spoils either the patch list or the finished segment. The message names the expected
  // reason, so a refusal for some other cause fails the test.
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> patches;
    std::function<void(aot_test::Segment&, const aot_test::Layout&)> damage;
    const char* name;
    std::string message;
  } cases[] = {
      {"an absent function", {}, nullptr, "absent", "Symbol 'absent' not found in AOT file"},
      {"a patch list past the blob", {}, set_record("f", 0, 0x7fffffff), "f", "its patch list lies outside the blob"},
      {"a code size past the image's code", {}, set_record("f", 1, 0x7fffffff), "f",
       "its code size runs past the image's code"},
      {"unwind bytes past the unwind table", {}, set_record("f", 2, 0x7fffffff), "f",
       "its unwind bytes lie outside the unwind table"},
      {"a GOT slot past the GOT", {{100000, icall_patch(149)}}, nullptr, "f",
       "a GOT slot of its list lies outside the GOT"},
      {"an internal call that does not exist", {{10, icall_patch(100000)}}, nullptr, "f",
       "internal call 100000 does not exist"},
      {"an internal call no function here serves", {{10, icall_patch(143)}}, nullptr, "f", "an unknown internal call"},
  };
  for (const Case& c : cases) {
    Probe served([&](ImageSpec& s) { s.functions = {{"f", kReturn7, true, c.patches}}; }, c.damage);
    // The module itself must still load: damage to a function's record or patches is reported only
    // when that function is asked for.
    ASSERT_NE(served.module(), nullptr) << c.what << joined(served.log);
    Loaded res = load(served.module(), c.name);
    EXPECT_EQ(res.code, nullptr) << c.what;
    EXPECT_NE(res.message.find(c.message), std::string::npos) << c.what << ": " << res.message;
  }
}

// A specific trampoline is a pool entry whose slots hold the image's generic
// trampoline of its type (a named function) and the argument.
TEST(AotFunctions, SpecificTrampolinesComeFromThePool) {
  aot_test::IdentityFtnptr identity;
  Probe served(
      [](ImageSpec& s) {
        // The pool holds two entries, and the two successful calls below use both.
        s.specific_trampolines = 2;
        s.functions = {{"generic_trampoline_jit", kReturn7, true, {}}};
      },
      nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  const uint32_t base = amodule->info.trampoline_got_offset_base[0];
  VexaError error;
  error_init(&error);
  uint32_t len = 0;
  // The arguments are arbitrary numbers that differ, so a slot filled for the wrong entry shows
  // up. They are only compared here and never dereferenced.
  void* first = vexa_aot_module_specific_trampoline(amodule, reinterpret_cast<void*>(0x1234), 0, &len, &error);
  void* second = vexa_aot_module_specific_trampoline(amodule, reinterpret_cast<void*>(0x5678), 0, &len, &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  // Read after the calls above, because the named function must have been resolved by then for its
  // address to be stored.
  void* generic = amodule->generic_trampolines[0].load();
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(reinterpret_cast<int (*)()>(generic)(), 7);
  EXPECT_EQ(first, amodule->trampolines[0]);
  // Entries lie 16 bytes apart, and entry n uses the slots base + 2n for the generic trampoline
  // and base + 2n + 1 for the argument. The second entry, n = 1, thus has its argument in base +
  // 3.
  EXPECT_EQ(second, amodule->trampolines[0] + 16);
  EXPECT_EQ(len, 16u);
  EXPECT_EQ(got[base], generic);
  EXPECT_EQ(got[base + 1], reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(got[base + 2], generic);
  EXPECT_EQ(got[base + 3], reinterpret_cast<void*>(0x5678));
  // A type whose generic trampoline the image lacks, and no type at all.
  for (int type : {1, 9}) {
    // Each type gets its own error, so that a failure left by the first cannot pass for a refusal
    // of the second.
    VexaError refused;
    error_init(&refused);
    EXPECT_EQ(vexa_aot_module_specific_trampoline(amodule, nullptr, type, &len, &refused), nullptr) << type;
    EXPECT_FALSE(is_ok(&refused)) << type;
    vexa_error_cleanup(&refused);
  }
  vexa_error_cleanup(&error);
}

}  // namespace
