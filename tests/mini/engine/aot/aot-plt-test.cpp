// Calls between methods of an AOT image go through its PLT: an entry jumps
// through its GOT slot, which starts at the AOT-PLT trampoline and is
// repointed at the callee once the entry's patch is resolved.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "metadata/marshal/jit-icall-registration.h"
#include "mini/engine/aot/aot-got.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/seams/trampolines.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/aot-probe.h"
#include "fake-engine-seams.h"
#include "jit-icall-override.h"

namespace {

using aot_test::ImageSpec;
using aot_test::joined;
using aot_test::kReturn42;
using aot_test::Layout;
using aot_test::method_index;
using aot_test::Probe;
using aot_test::Segment;

using namespace fake_engine_seams;

using Patches = std::vector<std::pair<uint32_t, std::vector<uint8_t>>>;

// An image of three PLT entries whose GOT slots follow slot 8; Answer's code
// is "call PLT entry `called`; ret", Twice returns 42. `patches` are the
// entries' patch records.
std::function<void(ImageSpec&)> plt_image(const Patches& patches = {}, uint32_t called = 2) {
  const uint32_t answer = method_index("Answer"), twice = method_index("Twice");
  return [=](ImageSpec& s) {
    s.plt_entries = 3;
    s.plt_got_base = 8;
    s.plt_calls = {{answer, called}};
    s.methods[twice] = kReturn42;
    s.plt_patches = patches;
  };
}

std::vector<uint8_t> icall_patch(int32_t id) {
  return aot_test::cat({{(uint8_t)VEXA_PATCH_INFO_JIT_ICALL_ID}, aot_test::encode_value(id)});
}

// Loads Twice, which initialises the PLT: its slots then hold the AOT-PLT trampoline.
void load_twice(const Probe& served) {
  VexaError error;
  error_init(&error);
  ASSERT_NE(vexa_aot_get_method(served.method("Twice"), &error), nullptr);
  vexa_error_cleanup(&error);
}

uint8_t* answer_call_site(const Probe& served) {
  return reinterpret_cast<uint8_t*>(served.module()->methods[method_index("Answer")]) + 5;
}

TEST(AotPlt, EntriesOfCallSites) {
  const uint32_t twice = method_index("Twice");
  Probe served(plt_image(), nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  // The call returning to Answer + 5 targets PLT entry 2.
  EXPECT_EQ(vexa_aot_get_plt_entry(nullptr, answer_call_site(served)), amodule->plt + 32);
  // A call site in the image's code whose call targets no PLT entry, and a call site outside all AOT code.
  EXPECT_EQ(vexa_aot_get_plt_entry(nullptr, reinterpret_cast<uint8_t*>(amodule->methods[twice]) + 5), nullptr);
  uint8_t outside[16] = {0xe8, 0, 0, 0, 0};
  EXPECT_EQ(vexa_aot_get_plt_entry(nullptr, outside + 5), nullptr);
  // The first method load points the PLT's slots 1 and 2 (after the base) at one AOT-PLT trampoline.
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  load_twice(served);
  EXPECT_EQ(got[8], nullptr);
  ASSERT_NE(got[9], nullptr);
  EXPECT_EQ(got[10], got[9]);
}

// The AOT trampoline of a method the image serves answers its code and
// repoints the PLT entry its call site went through, and only that entry;
// an entry that is no jump through a PLT slot (a damaged image) stays as it is.
TEST(AotPlt, AotTrampolineRepointsThePltEntryOfItsCallSite) {
  for (const uint32_t called : {2u, 0u}) {
    Probe served(plt_image({}, called), nullptr);
    VexaAotModule* amodule = served.module();
    ASSERT_NE(amodule, nullptr) << joined(served.log);
    const std::vector<uint8_t> plt_before(amodule->plt, amodule->plt_end);
    VexaAotTrampolineToken target = {served.assembly->image, served.method("Twice")->token};
    void* code = vexa_aot_trampoline(nullptr, answer_call_site(served), &target, nullptr);
    ASSERT_NE(code, nullptr) << called;
    EXPECT_EQ(code, reinterpret_cast<void*>(amodule->methods[method_index("Twice")])) << called;
    auto** got = reinterpret_cast<void**>(amodule->jit_got);
    EXPECT_EQ(got[10] == code, called == 2) << called;
    EXPECT_NE(got[9], code) << called;
    EXPECT_EQ(std::vector<uint8_t>(amodule->plt, amodule->plt_end), plt_before) << called;
  }
}

extern "C" int seven() { return 7; }

// The AOT-PLT trampoline resolves the patch of the entry the call went
// through, repoints that entry only, and the caller then reaches the target
// through the PLT.
TEST(AotPlt, PltTrampolineResolvesTheEntryOfItsCallSite) {
  const int id = VEXA_JIT_ICALL_vexa_threads_state_poll;
  HelperWrapper helper(id, reinterpret_cast<const void*>(&seven));
  Probe served(plt_image({{1, icall_patch(id)}, {2, icall_patch(id)}}), nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  load_twice(served);
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  void* plt_trampoline = got[10];
  void* target = vexa_aot_plt_trampoline(nullptr, answer_call_site(served), amodule, nullptr);
  EXPECT_EQ(target, reinterpret_cast<void*>(&seven));
  EXPECT_EQ(got[10], target);
  EXPECT_EQ(got[9], plt_trampoline);
  auto* answer = reinterpret_cast<int (*)()>(amodule->methods[method_index("Answer")]);
  EXPECT_EQ(answer(), 7);
}

// A damaged entry or patch is refused with a bad-image error, and the
// entry's slot keeps the trampoline.
TEST(AotPlt, DamagedEntriesAreRefused) {
  struct Case {
    const char* what;
    Patches patches;
    uint32_t called;
    std::function<void(Segment&, const Layout&)> damage;
    const char* message;
  };
  const int id = VEXA_JIT_ICALL_vexa_threads_state_poll;
  auto entry2 = [](const Layout& l) { return l.plt + 32; };
  const Case cases[] = {
      {"a patch record past the blob", {{2, icall_patch(id)}}, 2,
       [&](Segment& s, const Layout& l) { s.u32(entry2(l) + 6, 0x7ffffff0); }, "PLT patch at blob offset"},
      {"a patch kind past the last one", {{2, {(uint8_t)VEXA_PATCH_INFO_NUM}}}, 2, nullptr, "PLT patch at blob offset"},
      {"a patch of data", {{2, {(uint8_t)VEXA_PATCH_INFO_SWITCH, 1, 0}}}, 2, nullptr, "names no code"},
      {"a code patch whose decoding the reader refuses", {{2, {(uint8_t)VEXA_PATCH_INFO_RGCTX_FETCH}}}, 2, nullptr,
       "unhandled type"},
      {"an internal call that does not exist", {{2, icall_patch(100000)}}, 2, nullptr,
       "internal call 100000 does not exist"},
      {"an entry that is no jump", {}, 0, nullptr, "has no GOT slot"},
      {"an entry jumping through a slot outside the PLT's", {{2, icall_patch(id)}}, 2,
       [&](Segment& s, const Layout& l) {
         const size_t at = entry2(l);
         int32_t disp = (int32_t)((int64_t)l.got - (int64_t)(at + 6));
         memcpy(&s.bytes[at + 2], &disp, 4);
       },
       "has no GOT slot"},
  };
  for (const Case& c : cases) {
    Probe served(plt_image(c.patches, c.called), c.damage);
    VexaAotModule* amodule = served.module();
    ASSERT_NE(amodule, nullptr) << c.what << joined(served.log);
    load_twice(served);
    auto** got = reinterpret_cast<void**>(amodule->jit_got);
    void* before = got[10];
    VexaError error;
    error_init(&error);
    EXPECT_EQ(vexa_aot_plt_resolve(nullptr, nullptr, answer_call_site(served), &error), nullptr) << c.what;
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_BAD_IMAGE) << c.what;
    const char* message = vexa_error_get_message(&error);
    EXPECT_NE(std::string(message ? message : "").find(c.message), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(got[10], before) << c.what;
    vexa_error_cleanup(&error);
  }
}

// A call to a method named by its definition token resolves to an AOT
// trampoline for that token, which loads the method on its first call; a
// reference marked to go without one resolves to the method's JIT trampoline.
TEST(AotPlt, MethodPatchesGoThroughTrampolines) {
  aot_test::IdentityFtnptr identity;
  const uint32_t twice_row = method_index("Twice") + 1;
  auto method_patch = [](std::vector<uint8_t> ref) {
    return aot_test::cat({{(uint8_t)VEXA_PATCH_INFO_METHOD}, std::move(ref)});
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> patch;
    uintptr_t tag;  // of the test's trampoline fakes; 0: refused as damaged
  };
  const Case cases[] = {
      {"a definition token", method_patch(aot_test::encode_value((int32_t)twice_row)),
       kSpecificTrampoline | ((uintptr_t)VEXA_TRAMPOLINE_AOT << 32) | (0x06000000u | twice_row)},
      {"a reference without an AOT trampoline",
       method_patch(aot_test::cat({aot_test::encode_value(251 << 24), aot_test::encode_value((int32_t)twice_row)})),
       kJitTrampoline},
      {"a row past the method table", method_patch(aot_test::encode_value(0xfffff)), 0},
  };
  for (const Case& c : cases) {
    Probe served(plt_image({{2, c.patch}}), nullptr);
    VexaAotModule* amodule = served.module();
    ASSERT_NE(amodule, nullptr) << c.what << joined(served.log);
    load_twice(served);
    VexaError error;
    error_init(&error);
    void* target = vexa_aot_plt_resolve(amodule, nullptr, answer_call_site(served), &error);
    if (!c.tag) {
      EXPECT_EQ(target, nullptr) << c.what;
      EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_BAD_IMAGE) << c.what;
    } else if (c.tag == kJitTrampoline) {
      EXPECT_EQ((uintptr_t)target & kTagMask, kJitTrampoline) << c.what;
    } else {
      EXPECT_EQ((uintptr_t)target, c.tag) << c.what;
    }
    vexa_error_cleanup(&error);
  }
}

}  // namespace
