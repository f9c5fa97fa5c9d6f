// IMT thunks built and run: random search plans (keys and targets below and
// above 2^31, code and slot jumps, with and without a fail target, split as
// the object model splits them) are emitted into executable memory and called
// through a harness that loads R10 with a key; every key must reach its
// target and an unknown key the fail target. Byte tables pin the instruction
// forms: the two-method chain, the compare widths, the near range jump and a
// slot whose address lies above 2^31 in a vtable that starts below it.
#include <stddef.h>
#include <string.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "mini/amd64/imt-thunks.h"
#include "mini/base/debug-options.h"
#include "tests/support/imt-call-harness.h"

namespace {

constexpr int kTargetsPerRegion = 16;
constexpr int kVtableSlots = 64;
constexpr int kFailId = 9999;

using Region = imt_harness::CodeRegion;
using imt_harness::make_target;

// A vtable whose slot array lives in the region, every slot a random target.
struct FakeVtable {
  VexaVTable* vt;
  void** slots;
};
FakeVtable make_vtable(Region& r, const std::vector<uint8_t*>& targets, std::mt19937_64& rng) {
  auto** slots = reinterpret_cast<void**>(r.take(8 * kVtableSlots));
  for (int i = 0; i < kVtableSlots; i++) slots[i] = targets[rng() % targets.size()];
  return {reinterpret_cast<VexaVTable*>(reinterpret_cast<uint8_t*>(slots) - offsetof(VexaVTable, vtable)), slots};
}

struct Fixture {
  Region low{true}, high{false};
  std::vector<uint8_t*> targets;  // target id = index
  imt_harness::Call call = nullptr;
  bool usable() const { return low.base && high.base && (uintptr_t)low.base < 0x80000000u && (uintptr_t)high.base > 0xFFFFFFFFu; }
  Fixture() {
    if (!usable()) return;
    for (int i = 0; i < 2 * kTargetsPerRegion; i++) targets.push_back(make_target(i % 2 ? high : low, i));
    targets.push_back(make_target(low, kFailId));
    targets.push_back(make_target(high, kFailId));
    call = imt_harness::make_caller(high);
  }
  int id_of(const void* target) const {
    for (size_t i = 0; i < targets.size(); i++)
      if (targets[i] == target) return i < 2 * kTargetsPerRegion ? (int)i : kFailId;
    return -1;
  }
};

// One method of a plan: its key and where it leads.
struct Method {
  uint64_t key;
  bool code;
  int slot;
  void* target;
};

using Items = std::vector<VexaImtCheckItem>;

// The object model's plan: sorted keys; a range of fewer than `split` keys is
// a chain of equality tests, a larger one a comparison on its middle key
// followed by both halves.
uint32_t plan(Items& items, const std::vector<Method>& sorted, size_t start, size_t end, size_t split) {
  const uint32_t first = (uint32_t)items.size();
  if (end - start < split) {
    for (size_t i = start; i < end; i++) {
      VexaImtCheckItem item{};
      item.key = reinterpret_cast<VexaMethod*>(sorted[i].key);
      item.is_equals = 1;
      item.has_target_code = sorted[i].code;
      if (sorted[i].code) item.value.target_code = sorted[i].target;
      else item.value.vtable_slot = sorted[i].slot;
      item.check_target_idx = i + 1 < end ? (uint32_t)items.size() + 1 : 0;
      items.push_back(item);
    }
    return first;
  }
  const size_t middle = start + (end - start) / 2;
  VexaImtCheckItem compare{};
  compare.key = reinterpret_cast<VexaMethod*>(sorted[middle].key);
  items.push_back(compare);
  plan(items, sorted, start, middle, split);
  const uint32_t upper = plan(items, sorted, middle, end, split);
  items[first].check_target_idx = upper;
  return first;
}

uint64_t random_key(std::mt19937_64& rng) {
  switch (rng() % 6) {
    case 0: return 1 + rng() % 127;                       // imm8
    case 1: return rng() % 0x7FFFFFFFu;                   // imm32
    case 2: return 0x80000000u + rng() % 0x80000000u;     // 2^31 .. 2^32: imm64
    case 3: return 0xFFFFFFFF80000000ull | (rng() & 0x7FFFFFFF);  // sign-extended imm32
    case 4: return 0x00007F0000000000ull + (rng() & 0xFFFFFFFFFFull);  // a heap-like address
    default: return rng();
  }
}

struct Built {
  std::vector<uint8_t> code_bytes;
  uint8_t* code;
  size_t length;
  int budget;
};

Built build(Region& r, VexaVTable* vt, Items& items, void* fail) {
  std::vector<VexaImtCheckItem*> ptrs;
  for (VexaImtCheckItem& item : items) ptrs.push_back(&item);
  const int size = vexa_amd64_imt_thunk_size(vt, ptrs.data(), (int)ptrs.size(), fail);
  uint8_t* code = r.take((size_t)size);
  const size_t length = vexa_amd64_emit_imt_thunk(code, (size_t)size, vt, ptrs.data(), (int)ptrs.size(), fail);
  return {std::vector<uint8_t>(code, code + length), code, length, size};
}

struct SingleImmSize {
  int32_t saved = mini_debug_options.single_imm_size;
  explicit SingleImmSize(bool on) { mini_debug_options.single_imm_size = on; }
  ~SingleImmSize() { mini_debug_options.single_imm_size = saved; }
};

TEST(ImtThunk, RandomPlansReachEveryTargetAndTheFailTarget) {
  constexpr uint64_t kSeed = 0x1A7E5EEDull;
  for (int round = 0; round < 200; round++) {
    Fixture f;
    if (!f.usable()) GTEST_SKIP() << "no executable memory below and above 2^31";
    std::mt19937_64 rng(kSeed + round);
    SCOPED_TRACE("round " + std::to_string(round));
    const bool with_fail = rng() % 2;
    const SingleImmSize imm(rng() % 8 == 0);
    FakeVtable vtable = make_vtable(rng() % 2 ? f.high : f.low, f.targets, rng);
    void* fail = with_fail ? f.targets[2 * kTargetsPerRegion + rng() % 2] : nullptr;

    const size_t count = 1 + rng() % 24;
    std::set<uint64_t> keys;
    while (keys.size() < count) keys.insert(random_key(rng));
    std::vector<Method> methods;
    for (uint64_t key : keys) {
      Method m{key, (bool)(rng() % 2), (int)(rng() % kVtableSlots), nullptr};
      m.target = f.targets[rng() % (2 * kTargetsPerRegion)];
      methods.push_back(m);
    }
    const size_t split = 2 + rng() % 4;
    Items items;
    plan(items, methods, 0, methods.size(), split);
    if (!with_fail) {  // without a fail target the last of a chain is always a slot
      for (VexaImtCheckItem& item : items) {
        if (!item.is_equals || item.check_target_idx || !item.has_target_code) continue;
        item.has_target_code = 0;
        item.value.vtable_slot = (int)(rng() % kVtableSlots);
        for (Method& m : methods) {
          if (m.key != (uint64_t)(uintptr_t)item.key) continue;
          m.code = false;
          m.slot = item.value.vtable_slot;
        }
      }
    }
    const Built thunk = build(f.high, vtable.vt, items, fail);
    ASSERT_LE(thunk.length, (size_t)thunk.budget);

    for (const Method& m : methods) {
      const int expected = f.id_of(m.code ? m.target : vtable.slots[m.slot]);
      EXPECT_EQ(f.call(thunk.code, m.key), expected) << std::hex << "key 0x" << m.key;
    }
    if (with_fail) {
      std::vector<uint64_t> unknown;
      for (uint64_t key : keys) unknown.insert(unknown.end(), {key - 1, key + 1});
      for (int i = 0; i < 8; i++) unknown.push_back(random_key(rng));
      for (uint64_t key : unknown) {
        if (keys.count(key)) continue;
        EXPECT_EQ(f.call(thunk.code, key), kFailId) << std::hex << "key 0x" << key;
      }
    }
  }
}

// A fake vtable address (never dereferenced when only bytes are compared).
VexaVTable* vtable_at(uint64_t slots_address) {
  return reinterpret_cast<VexaVTable*>((uintptr_t)(slots_address - offsetof(VexaVTable, vtable)));
}

VexaImtCheckItem equality(uint64_t key, int slot, uint32_t next) {
  VexaImtCheckItem item{};
  item.key = reinterpret_cast<VexaMethod*>(key);
  item.is_equals = 1;
  item.value.vtable_slot = slot;
  item.check_target_idx = next;
  return item;
}

std::vector<uint8_t> le64(uint64_t v) {
  std::vector<uint8_t> out(8);
  memcpy(out.data(), &v, 8);
  return out;
}

std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(ImtThunk, TwoMethodChainWithWideKeysAndVtable) {
  Region r(false);
  ASSERT_NE(r.base, nullptr);
  const SingleImmSize imm(false);
  const uint64_t slots = 0x123456789000ull, k1 = 0x7F0000001000ull, k2 = 0x7F0000002000ull;
  Items items = {equality(k1, 3, 1), equality(k2, 5, 0)};
  const Built thunk = build(r, vtable_at(slots), items, nullptr);
  const std::vector<uint8_t> expected = cat({{0x49, 0xBB}, le64(k1), {0x4D, 0x3B, 0xD3}, {0x75, 13},
                                            {0x49, 0xBB}, le64(slots + 3 * 8), {0x41, 0xFF, 0x23},
                                            {0x49, 0xBB}, le64(slots + 5 * 8), {0x41, 0xFF, 0x23}});
  EXPECT_EQ(thunk.length, 41u);
  EXPECT_EQ(thunk.code_bytes, expected);
}

// The compare an equality test opens with, by key (and the debug option).
TEST(ImtThunk, CompareFormsByKey) {
  Region r(false);
  ASSERT_NE(r.base, nullptr);
  struct Case {
    uint64_t key;
    bool single_imm_size;
    std::vector<uint8_t> compare;
  } cases[] = {
      {0x10, false, {0x49, 0x83, 0xFA, 0x10}},
      {0x10, true, cat({{0x49, 0xBB}, le64(0x10), {0x4D, 0x3B, 0xD3}})},
      {0x1000, false, {0x49, 0x81, 0xFA, 0x00, 0x10, 0x00, 0x00}},
      {0xFFFFFFFFFFFFFF80ull, false, {0x49, 0x83, 0xFA, 0x80}},
      {0x80000000ull, false, cat({{0x49, 0xBB}, le64(0x80000000ull), {0x4D, 0x3B, 0xD3}})},
      {0xFFFFFFFF00000000ull, false, cat({{0x49, 0xBB}, le64(0xFFFFFFFF00000000ull), {0x4D, 0x3B, 0xD3}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const SingleImmSize imm(c.single_imm_size);
    Items items = {equality(c.key, 0, 1), equality(c.key + 1, 1, 0)};
    const Built thunk = build(r, vtable_at(0x1000), items, nullptr);
    ASSERT_GE(thunk.length, c.compare.size());
    EXPECT_EQ(std::vector<uint8_t>(thunk.code_bytes.begin(), thunk.code_bytes.begin() + c.compare.size()), c.compare);
  }
}

// A range test whose upper half lies more than 127 budgeted bytes away takes
// the 6-byte jae; a close one the 2-byte form.
TEST(ImtThunk, RangeJumpFormBySummedBudgets) {
  Region r(false);
  ASSERT_NE(r.base, nullptr);
  const SingleImmSize imm(false);
  for (const int lower : {2, 12}) {
    SCOPED_TRACE(lower);
    Items items;
    VexaImtCheckItem range{};
    range.key = reinterpret_cast<VexaMethod*>((uint64_t)0x100 + lower);
    items.push_back(range);
    for (int i = 0; i < lower; i++) items.push_back(equality(0x100 + i, i, i + 1 < lower ? (uint32_t)items.size() + 1 : 0));
    items[0].check_target_idx = (uint32_t)items.size();
    items.push_back(equality(0x100 + lower, 40, 0));
    const Built thunk = build(r, vtable_at(0x1000), items, nullptr);
    const uint8_t* jae = thunk.code + 7;  // after cmp r10, imm32
    if (lower == 2) {
      EXPECT_EQ(jae[0], 0x73);
    } else {
      EXPECT_EQ((std::vector<uint8_t>{jae[0], jae[1]}), (std::vector<uint8_t>{0x0F, 0x83}));
    }
  }
}

// A vtable starting below 2^31 whose slot lies above it: the slot's address is
// loaded with the 64-bit move and the budget leaves room for it.
TEST(ImtThunk, SlotAboveTwoToThe31InALowVtable) {
  Region r(false);
  ASSERT_NE(r.base, nullptr);
  const uint64_t slots = 0x7FFFFF00;
  Items items = {equality(1, 0, 1), equality(2, 100, 0)};
  const Built thunk = build(r, vtable_at(slots), items, nullptr);
  const std::vector<uint8_t> expected = cat({{0x49, 0x83, 0xFA, 0x01}, {0x75, 9},
                                            {0x41, 0xBB, 0x00, 0xFF, 0xFF, 0x7F}, {0x41, 0xFF, 0x23},
                                            {0x49, 0xBB}, le64(slots + 800), {0x41, 0xFF, 0x23}});
  EXPECT_EQ(thunk.code_bytes, expected);
  EXPECT_LE(thunk.length, (size_t)thunk.budget);
}

}  // namespace
