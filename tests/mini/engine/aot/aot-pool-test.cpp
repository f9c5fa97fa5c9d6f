// Trampolines from an image's pools: each request takes the pool's next
// entry and fills that entry's GOT slots in the order its code reads them.
#include <gtest/gtest.h>

#include <vector>

#include "metadata/loader/generic-instances.h"
#include "metadata/objects/imt.h"
#include "metadata/objects/runtime-vtable.h"
#include "mini/engine/aot/aot-trampolines.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/aot-probe.h"
#include "tests/support/fake-engine-seams.h"

namespace {

using aot_test::IdentityFtnptr;
using aot_test::ImageSpec;
using aot_test::joined;
using aot_test::Probe;

void* word(uintptr_t v) { return reinterpret_cast<void*>(v); }

TEST(AotPools, TwoSlotEntriesHoldTheArgumentThenTheTarget) {
  IdentityFtnptr identity;
  struct Case {
    const char* what;
    int kind;
    void* (*take)(VexaAotModule*, void*, void*);
  } cases[] = {
      {"static generic-context trampolines", 1, vexa_aot_module_static_rgctx_trampoline},
      {"gsharedvt-argument trampolines", 3, vexa_aot_module_gsharedvt_arg_trampoline},
  };
  for (const Case& c : cases) {
    // The other pools come first so that each pool's GOT slots start at its own base.
    Probe served(
        [](ImageSpec& s) {
          s.specific_trampolines = 1;
          s.pools[1] = s.pools[2] = s.pools[3] = 2;
        },
        nullptr);
    VexaAotModule* amodule = served.module();
    ASSERT_NE(amodule, nullptr) << c.what << joined(served.log);
    auto** got = reinterpret_cast<void**>(amodule->jit_got);
    const uint32_t base = amodule->info.trampoline_got_offset_base[c.kind];
    void* first = c.take(amodule, word(0x1000), word(0x2000));
    void* second = c.take(amodule, word(0x3000), word(0x4000));
    EXPECT_EQ(first, amodule->trampolines[c.kind]) << c.what;
    EXPECT_EQ(second, amodule->trampolines[c.kind] + 16) << c.what;
    EXPECT_EQ(got[base], word(0x1000)) << c.what;
    EXPECT_EQ(got[base + 1], word(0x2000)) << c.what;
    EXPECT_EQ(got[base + 2], word(0x3000)) << c.what;
    EXPECT_EQ(got[base + 3], word(0x4000)) << c.what;
  }
}

// The IMT table pairs each equality entry's key with the cell its code is
// read from: the entry's vtable slot, or a cell of its own for code in no
// slot; the fail trampoline closes it.
TEST(AotPools, ImtTrampolineTable) {
  Probe served([](ImageSpec& s) { s.pools[2] = 1; }, nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  VexaMethod* answer = served.method("Answer");
  VexaMethod* twice = served.method("Twice");
  std::vector<void*> vtable_bytes(sizeof(VexaVTable) / sizeof(void*) + 4, nullptr);
  auto* vtable = reinterpret_cast<VexaVTable*>(vtable_bytes.data());
  vtable->klass = answer->klass;
  VexaImtCheckItem by_slot = {}, by_code = {}, comparison = {};
  by_slot.key = answer;
  by_slot.is_equals = 1;
  by_slot.value.vtable_slot = 3;
  comparison.key = twice;  // a comparison step of the search plan: no pair
  by_code.key = twice;
  by_code.is_equals = 1;
  by_code.has_target_code = 1;
  by_code.value.target_code = word(0x5000);
  VexaImtCheckItem* items[] = {&by_slot, &comparison, &by_code};
  void* code = vexa_aot_module_imt_trampoline(amodule, vtable, items, 3, word(0x6000));
  EXPECT_EQ(code, amodule->trampolines[2]);
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  auto** table = static_cast<void**>(got[amodule->info.trampoline_got_offset_base[2]]);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0], answer);
  EXPECT_EQ(table[1], &vtable->vtable[3]);
  EXPECT_EQ(table[2], twice);
  EXPECT_EQ(*static_cast<void**>(table[3]), word(0x5000));
  EXPECT_EQ(table[4], nullptr);
  EXPECT_EQ(table[5], word(0x6000));
}

// The image's unbox trampoline of a method comes from its table by method
// index; a method without an entry, or an image without the trampolines'
// record, has none.
TEST(AotPools, UnboxTrampolinesOfTheImage) {
  IdentityFtnptr identity;
  const uint32_t answer = aot_test::method_index("Answer");
  const std::vector<uint8_t> return7 = {0xb8, 0x07, 0x00, 0x00, 0x00, 0xc3};
  for (const bool record : {true, false}) {
    Probe served(
        [&](ImageSpec& s) {
          s.unbox_trampolines = {{answer, return7}};
          s.unbox_record = record;
        },
        nullptr);
    ASSERT_NE(served.module(), nullptr) << joined(served.log);
    void* code = vexa_aot_get_unbox_trampoline(served.method("Answer"), nullptr);
    EXPECT_EQ(vexa_aot_get_unbox_trampoline(served.method("Twice"), nullptr), nullptr);
    if (!record) {
      EXPECT_EQ(code, nullptr);
      continue;
    }
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)()>(code)(), 7);
    EXPECT_EQ(vexa_aot_get_unbox_trampoline(served.method("Answer"), nullptr), code);
  }
  // An address table outside the image makes the image unusable.
  Probe damaged([&](ImageSpec& s) { s.unbox_trampolines = {{answer, return7}}; },
                [](aot_test::Segment& seg, const aot_test::Layout& l) {
                  for (auto& r : seg.relocs)
                    if (r.at == l.record + 312) r.target = 0x40000000;
                });
  EXPECT_EQ(damaged.module(), nullptr);
  EXPECT_TRUE(aot_test::said(damaged.log, "the unbox trampoline addresses lie outside the image"))
      << joined(damaged.log);
}

// A shared instance's unbox trampoline is its definition's, found by the
// token the instance keeps (an instance's hash names no entry).
TEST(AotPools, UnboxTrampolineOfASharedInstanceIsItsDefinitions) {
  IdentityFtnptr identity;
  const uint32_t id_index = aot_test::method_index("Id");
  const std::vector<uint8_t> return7 = {0xb8, 0x07, 0x00, 0x00, 0x00, 0xc3};
  Probe served([&](ImageSpec& s) { s.unbox_trampolines = {{id_index, return7}}; }, nullptr);
  ASSERT_NE(served.module(), nullptr) << joined(served.log);
  VexaMethod* id = served.method("Id");
  VexaType* str = &vexa_defaults.string_class->byval_arg;
  VexaGenericContext context = {nullptr, vexa_metadata_get_generic_inst(1, &str)};
  VexaError error;
  error_init(&error);
  VexaMethod* id_string = vexa_class_inflate_generic_method_checked(id, &context, &error);
  ASSERT_NE(id_string, nullptr);
  fake_engine_seams::set_sharable(id_string, true);
  void* code = vexa_aot_get_unbox_trampoline(id_string, nullptr);
  fake_engine_seams::set_sharable(id_string, false);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(reinterpret_cast<int (*)()>(code)(), 7);
  vexa_error_cleanup(&error);
}

}  // namespace
