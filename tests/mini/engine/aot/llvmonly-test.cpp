// The llvm-only run-time pieces that need no LLVM-compiled caller: IMT
// thunks over their tables, vtable slots filled with {code, argument}
// pairs (from a hand-built AOT image), and the choice of thunk.
#include <gtest/gtest.h>

#include <vector>

#include "metadata/objects/imt.h"
#include "metadata/objects/runtime-vtable.h"
#include "mini/engine/llvmonly-runtime.h"
#include "mini/engine/method-pointers.h"
#include "mini/engine/seams/jit-icall.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/aot-probe.h"

namespace {

using aot_test::ImageSpec;
using aot_test::joined;
using aot_test::method_index;
using aot_test::Probe;

// The result is a number dressed as a pointer: it may be compared and stored, but must not be
// dereferenced.
VexaMethod* key(uintptr_t v) { return reinterpret_cast<VexaMethod*>(v); }
void* word(uintptr_t v) { return reinterpret_cast<void*>(v); }

TEST(LlvmOnly, ImtThunksAnswerTheTargetOfTheirKey) {
  // Pairs of key and target, closed by a null key whose partner, 0xfa, is the fail value. All the
  // thunks below read this same table, whatever number of entries they are meant for.
  void* table[] = {key(0xa), word(0x1a), key(0xb), word(0x1b), key(0xc), word(0x1c), nullptr, word(0xfa)};
  using Thunk = void* (*)(void**, VexaMethod*);
  // The plain thunk of one entry does not look at the key, so 0xd still answers 0x1a. The fallback
  // thunks compare every key they cover: the one for a single entry answers null for 0xb, although
  // the table holds 0xb as its second key. An unmatched key yields null here and not the 0xfa
  // stored at the end.
  struct Case {
    const char* what;
    Thunk thunk;
    uintptr_t key, target;
  } cases[] = {
      {"one entry, any key", llvmonly_imt_tramp_1, 0xd, 0x1a},
      {"two entries, the first", llvmonly_imt_tramp_2, 0xa, 0x1a},
      {"two entries, the second", llvmonly_imt_tramp_2, 0xb, 0x1b},
      {"three entries, the second", llvmonly_imt_tramp_3, 0xb, 0x1b},
      {"three entries, the third", llvmonly_imt_tramp_3, 0xc, 0x1c},
      {"a scan", llvmonly_imt_tramp, 0xc, 0x1c},
      {"fallback of one, held", llvmonly_fallback_imt_tramp_1, 0xa, 0x1a},
      {"fallback of one, a key past it", llvmonly_fallback_imt_tramp_1, 0xb, 0},
      {"fallback of two, held", llvmonly_fallback_imt_tramp_2, 0xb, 0x1b},
      {"fallback of two, a key past them", llvmonly_fallback_imt_tramp_2, 0xc, 0},
      {"fallback scan, held", llvmonly_fallback_imt_tramp, 0xc, 0x1c},
      {"fallback scan, a key no entry holds", llvmonly_fallback_imt_tramp, 0xd, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.thunk(table, key(c.key)), word(c.target)) << c.what;
}

// A vtable of the fixture's Calc whose slots the image's class information
// names: slot 0 is Answer.
struct CalcVtable {
  // Declaration order matters: bytes must exist before vtable takes its address. A copy of this
  // struct would keep pointing into the storage of the object it was copied from.
  Probe served;
  // Pointer-sized elements give the storage suitable alignment, and the four extra ones leave room
  // for slots 0 to 3. Everything starts as null, which is how a slot is known to be empty.
  std::vector<void*> bytes;
  VexaVTable* vtable;
  CalcVtable()
      : served(
            [](ImageSpec& s) {
              // The image has to be described before served itself exists, so a temporary probe
              // supplies the metadata to look up the class row.
              Probe probe(nullptr, nullptr, false);
              const uint32_t row = ts_test::find(probe.assembly->image, "AotFixture.Calc")->type_token & 0xffffff;
              const uint32_t answer = method_index("Answer");
              s.methods[answer] = aot_test::kReturn42;
              // There is one record per class row up to Calc's. Rows count from 1, so with Calc in
              // row 3 the vector has three records and Calc's is at index 2.
              s.class_infos.assign(row, {0xff, 0xff, 0xff, 0xff, 0xff});
              // The index into s.methods counts from 0, while the record carries that number plus
              // one.
              s.class_infos[row - 1] =
                  aot_test::cat({{1, 0}, {16, 0, 0, 8}, aot_test::encode_value((int32_t)answer + 1)});
            },
            nullptr),
        bytes(sizeof(VexaVTable) / sizeof(void*) + 4, nullptr),
        vtable(reinterpret_cast<VexaVTable*>(bytes.data())) {
    vtable->klass = ts_test::find(served.assembly->image, "AotFixture.Calc");
  }
  void* answer_code() const { return reinterpret_cast<void*>(served.module()->methods[method_index("Answer")]); }
};

TEST(LlvmOnly, VtableSlotGetsThePairOfTheImageCode) {
  aot_test::IdentityFtnptr identity;
  CalcVtable calc;
  ASSERT_NE(calc.served.module(), nullptr) << joined(calc.served.log);
  // The call returns the pair and also stores it in the slot, so later callers go from the slot to
  // the pair and from there to the code.
  auto** pair = static_cast<void**>(mini_llvmonly_init_vtable_slot(calc.vtable, 0));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair[0], calc.answer_code());
  EXPECT_EQ(pair[1], nullptr);
  EXPECT_EQ(calc.vtable->vtable[0], pair);
  EXPECT_EQ(reinterpret_cast<int (*)()>(pair[0])(), 42);
}

// Code that finds a slot still empty calls the helper registered under its
// JIT internal-call id: the row start-up fills names the engine's function,
// takes (vtable, slot), answers a pointer and goes through a wrapper.
TEST(LlvmOnly, VtableSlotHelperIsCalledThroughItsRegisteredRow) {
  const int id = VEXA_JIT_ICALL_mini_llvmonly_init_vtable_slot;
  const void* func = mini_engine_jit_helper_address(id);
  ASSERT_EQ(func, reinterpret_cast<const void*>(&mini_llvmonly_init_vtable_slot));
  VexaJitICallIdEntry entry;
  ASSERT_TRUE(vexa_jit_icall_id_entry(id, &entry));
  EXPECT_STREQ(entry.name, "mini_llvmonly_init_vtable_slot");
  EXPECT_EQ(entry.sig, vexa_icall_sig_ptr_ptr_int);
  EXPECT_EQ(entry.no_wrapper, 0);
  VexaJitICallInfo* info = vexa_find_jit_icall_info(id);
  // The table of helpers belongs to the process, so the row is registered only if nothing has
  // filled it yet. The assertion after it checks the address in both cases.
  if (!info->func) vexa_register_jit_icall_info(info, func, entry.name, entry.sig, entry.no_wrapper, entry.c_symbol);
  ASSERT_EQ(info->func, func);

  aot_test::IdentityFtnptr identity;
  CalcVtable calc;
  ASSERT_NE(calc.served.module(), nullptr) << joined(calc.served.log);
  // The call goes through the registered address, so this cast has to agree with the helper's real
  // parameters and result.
  auto* helper = reinterpret_cast<void* (*)(VexaVTable*, int)>(const_cast<void*>(info->func));
  auto** pair = static_cast<void**>(helper(calc.vtable, 0));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(calc.vtable->vtable[0], pair);
  EXPECT_EQ(reinterpret_cast<int (*)()>(pair[0])(), 42);
}

// The thunk follows the entries: the plain ones by count when every key is
// known, the fallback ones when a fail trampoline or target code may leave
// a key unmatched. Entries by slot read the slot, initialised when empty.
TEST(LlvmOnly, ImtTrampolinePicksItsThunkAndFillsItsTable) {
  aot_test::IdentityFtnptr identity;
  CalcVtable calc;
  ASSERT_NE(calc.served.module(), nullptr) << joined(calc.served.log);
  // Slots 1 to 3 hold recognisable values and slot 0 stays null, so only an entry for slot 0 needs
  // the image.
  calc.vtable->vtable[1] = word(0x2b);
  calc.vtable->vtable[2] = word(0x2c);
  calc.vtable->vtable[3] = word(0x2d);
  // Sized once and not grown afterwards, because the cases keep pointers to its elements.
  std::vector<VexaImtCheckItem> items(4);
  for (int i = 0; i < 4; ++i) {
    items[i] = VexaImtCheckItem{};
    // Item i pairs key 0xa + i with slot i: items[2] has key 0xc and should resolve to 0x2c.
    items[i].key = key(0xa + i);
    items[i].is_equals = 1;
    items[i].value.vtable_slot = i;
  }
  VexaImtCheckItem with_code = {};
  with_code.key = key(0xe);
  with_code.is_equals = 1;
  // This flag tells which member of value counts: the code address itself, or a slot to read from
  // the vtable.
  with_code.has_target_code = 1;
  with_code.value.target_code = word(0x3e);
  struct Case {
    const char* what;
    std::vector<VexaImtCheckItem*> entries;
    void* fail;
    void* thunk;
  } cases[] = {
      {"one", {&items[1]}, nullptr, (void*)llvmonly_imt_tramp_1},
      {"two", {&items[1], &items[2]}, nullptr, (void*)llvmonly_imt_tramp_2},
      {"three", {&items[1], &items[2], &items[3]}, nullptr, (void*)llvmonly_imt_tramp_3},
      {"four, the first slot empty", {&items[0], &items[1], &items[2], &items[3]}, nullptr, (void*)llvmonly_imt_tramp},
      {"one with a fail trampoline", {&items[1]}, word(0xfa), (void*)llvmonly_fallback_imt_tramp_1},
      {"two, one with code", {&items[1], &with_code}, nullptr, (void*)llvmonly_fallback_imt_tramp_2},
      {"three with a fail trampoline", {&items[1], &items[2], &items[3]}, word(0xfa),
       (void*)llvmonly_fallback_imt_tramp},
  };
  for (Case& c : cases) {
    // Either a fail value or one entry with its own code is enough to select the fallback family:
    // the two-entry case with code has no fail value and still expects the fallback thunk.
    VexaFtnDesc* desc =
        mini_llvmonly_get_imt_trampoline(calc.vtable, c.entries.data(), (int)c.entries.size(), c.fail);
    ASSERT_NE(desc, nullptr) << c.what;
    EXPECT_EQ(desc->addr, c.thunk) << c.what;
    auto** table = static_cast<void**>(desc->arg);
    for (size_t i = 0; i < c.entries.size(); ++i) {
      const VexaImtCheckItem* e = c.entries[i];
      EXPECT_EQ(table[2 * i], e->key) << c.what;
      // The expected target is read after the call, so for slot 0 it is whatever the call has just
      // stored there. The null check below keeps an unfilled slot from matching an equally empty
      // table entry.
      void* want = e->has_target_code ? e->value.target_code : calc.vtable->vtable[e->value.vtable_slot];
      EXPECT_NE(want, nullptr) << c.what;
      EXPECT_EQ(table[2 * i + 1], want) << c.what;
    }
    // The closing pair follows the last entry: with two entries, table[4] is the null key and
    // table[5] the fail value.
    EXPECT_EQ(table[2 * c.entries.size()], nullptr) << c.what;
    EXPECT_EQ(table[2 * c.entries.size() + 1], c.fail) << c.what;
  }
  // The empty slot was initialised from the image on the way.
  EXPECT_EQ(static_cast<void**>(calc.vtable->vtable[0])[0], calc.answer_code());
}

}  // namespace
