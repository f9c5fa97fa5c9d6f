// The JIT-info records and table: the optional parts' places, lookups by
// address, the shapes a full chunk leads to (rebuild, split, purge),
// tombstones, and the freeing of records removed while an old snapshot lives.
#include <gtest/gtest.h>

#include <vector>

#include "jit-info-support.h"

namespace {

using jit_info_test::PrivateTable;

class JitInfoTable : public testing::Test {
 protected:
  void SetUp() override { jit_info_test::init_once(); }
};

std::vector<int> chunk_sizes(VexaJitInfoTable* table) {
  std::vector<int> sizes;
  for (int i = 0; i < table->num_chunks; i++) sizes.push_back(table->chunks[i]->num_elements.load());
  return sizes;
}

TEST(JitInfoRecord, OptionalPartsFollowTheClausesInOrder) {
  struct {
    int flags, clauses, holes;
  } cases[] = {{0, 0, 0}, {0x1f, 2, 3}, {JIT_INFO_HAS_TRY_BLOCK_HOLES | JIT_INFO_HAS_THUNK_INFO, 1, 0},
               {JIT_INFO_HAS_GENERIC_JIT_INFO | JIT_INFO_HAS_UNWIND_INFO, 0, 0}, {JIT_INFO_HAS_ARCH_EH_INFO, 3, 0}};
  for (const auto& c : cases) {
    size_t size = vexa_jit_info_size(c.flags, c.clauses, c.holes);
    auto* ji = static_cast<VexaJitInfo*>(vexaeg_malloc0(size));
    vexa_jit_info_init(ji, jit_info_test::fake_method(), nullptr, 16, c.flags, c.clauses, c.holes);
    char* base = reinterpret_cast<char*>(ji);
    char* at = reinterpret_cast<char*>(&ji->clauses[c.clauses]);
    auto expect_part = [&](void* part, int flag, size_t part_size) {
      if (c.flags & flag) {
        EXPECT_EQ(part, at) << "flags " << c.flags << " part " << flag;
        at += part_size;
      } else {
        EXPECT_EQ(part, nullptr) << "flags " << c.flags << " part " << flag;
      }
    };
    expect_part(vexa_jit_info_get_generic_jit_info(ji), JIT_INFO_HAS_GENERIC_JIT_INFO, sizeof(VexaGenericJitInfo));
    auto* holes = vexa_jit_info_get_try_block_hole_table_info(ji);
    expect_part(holes, JIT_INFO_HAS_TRY_BLOCK_HOLES,
                sizeof(VexaTryBlockHoleTableJitInfo) + c.holes * sizeof(VexaTryBlockHoleJitInfo));
    if (holes) {
      EXPECT_EQ(holes->num_holes, (uint32_t)c.holes);
    }
    expect_part(vexa_jit_info_get_arch_eh_info(ji), JIT_INFO_HAS_ARCH_EH_INFO, sizeof(VexaArchEHJitInfo));
    expect_part(vexa_jit_info_get_thunk_info(ji), JIT_INFO_HAS_THUNK_INFO, sizeof(VexaThunkJitInfo));
    expect_part(vexa_jit_info_get_unwind_info(ji), JIT_INFO_HAS_UNWIND_INFO, sizeof(VexaUnwindJitInfo));
    EXPECT_EQ(at, base + size) << "flags " << c.flags;
    EXPECT_EQ(vexa_jit_info_get_method(ji), jit_info_test::fake_method());
    EXPECT_EQ(vexa_jit_info_get_generic_sharing_context(ji), nullptr);
    vexaeg_g_free(ji);
  }
}

TEST(JitInfoRecordDeathTest, MethodOfATrampolineStops) {
  VexaJitInfo* ji = jit_info_test::make_record(0x1000, 16);
  ji->is_trampoline = 1;
  EXPECT_DEATH(vexa_jit_info_get_method(ji), "!ji->is_trampoline");
  vexaeg_g_free(ji);
}

TEST(JitInfoRecord, CodeHashIsKeyedByMethod) {
  VexaInternalHashTable hash;
  vexa_jit_code_hash_init(&hash);
  VexaJitInfo* a = jit_info_test::make_record(0x1000, 16);
  VexaJitInfo* b = jit_info_test::make_record(0x2000, 16);
  b->d.method = reinterpret_cast<VexaMethod*>(uintptr_t{0x2008});
  vexa_internal_hash_table_insert(&hash, a->d.method, a);
  vexa_internal_hash_table_insert(&hash, b->d.method, b);
  EXPECT_EQ(vexa_internal_hash_table_lookup(&hash, a->d.method), a);
  EXPECT_EQ(vexa_internal_hash_table_lookup(&hash, b->d.method), b);
  vexa_internal_hash_table_destroy(&hash);
  vexaeg_g_free(a);
  vexaeg_g_free(b);
}

TEST_F(JitInfoTable, FindsTheRecordContainingAnAddress) {
  PrivateTable t;
  // Records of 0x40 bytes every 0x100, in shuffled order, over several chunks;
  // two adjacent records at the end.
  std::vector<VexaJitInfo*> by_index(200);
  for (int i = 0; i < 200; i++) {
    int k = (i * 73) % 200;
    by_index[k] = t.add(0x100000 + 0x100 * k, 0x40);
  }
  VexaJitInfo* left = t.add(0x200000, 0x10);
  VexaJitInfo* right = t.add(0x200010, 0x10);
  EXPECT_GT(t.table()->num_chunks, 1);
  struct {
    uintptr_t addr;
    VexaJitInfo* expected;
  } cases[] = {
      {0x100000, by_index[0]},         {0x10003f, by_index[0]},        {0x100040, nullptr},
      {0x1000ff, nullptr},              {0x100000 + 0x100 * 117 + 5, by_index[117]},
      {0x100000 + 0x100 * 199 + 0x3f, by_index[199]},                  {0xfffff, nullptr},
      {0x200000, left},                 {0x20000f, left},               {0x200010, right},
      {0x200020, nullptr},              {0, nullptr},                   {UINTPTR_MAX, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(t.find(c.addr), c.expected) << std::hex << c.addr;
  for (int k = 0; k < 200; k++) ASSERT_EQ(t.find(0x100000 + 0x100 * k + 0x20), by_index[k]) << k;
}

TEST_F(JitInfoTable, FullChunkIsRebuiltSplitOrPurged) {
  PrivateTable t;
  // Records every 0x100 leave gaps for later inserts into earlier chunks.
  auto at = [](int k) { return uintptr_t{0x400000} + 0x100 * k; };
  for (int k = 0; k < 64; k++) t.add(at(k), 0x10);
  EXPECT_EQ(chunk_sizes(t.table()), (std::vector<int>{64}));
  // The 65th: 64 live records are more than five sixths of one chunk, so the
  // table is rebuilt into chunks of 48 and the record goes into the last.
  t.add(at(64), 0x10);
  EXPECT_EQ(chunk_sizes(t.table()), (std::vector<int>{48, 17}));
  // Fill the first chunk through the gaps: 81 live records in two chunks sit
  // between the thresholds, and a full chunk of live records is split.
  for (int k = 0; k < 16; k++) t.add(at(k) + 0x80, 0x10);
  EXPECT_EQ(chunk_sizes(t.table()), (std::vector<int>{64, 17}));
  t.add(at(20) + 0x80, 0x10);
  EXPECT_EQ(chunk_sizes(t.table()), (std::vector<int>{32, 33, 17}));
  for (VexaJitInfo* ji : t.live) ASSERT_EQ(t.find(reinterpret_cast<uintptr_t>(ji->code_start) + 8), ji);
}

TEST_F(JitInfoTable, FewLiveRecordsAreRebuiltIntoOneChunk) {
  PrivateTable t;
  auto at = [](int k) { return uintptr_t{0x800000} + 0x100 * k; };
  for (int k = 0; k < 65; k++) t.add(at(k), 0x10);
  for (int k = 65; k < 112; k++) t.add(at(k), 0x10);
  ASSERT_EQ(chunk_sizes(t.table()), (std::vector<int>{48, 64}));
  // Leave 20 live records: the next insert into the full chunk rebuilds.
  std::vector<VexaJitInfo*> all = t.live;
  for (int i = 0; i < 92; i++) t.remove(all[i]);
  EXPECT_EQ(t.table()->num_elements, 20);
  t.add(at(200), 0x10);
  EXPECT_EQ(chunk_sizes(t.table()), (std::vector<int>{21}));
  for (VexaJitInfo* ji : t.live) ASSERT_EQ(t.find(reinterpret_cast<uintptr_t>(ji->code_start)), ji);
  for (int i = 0; i < 92; i++) ASSERT_EQ(t.find(at(i)), nullptr) << i;
}

TEST_F(JitInfoTable, TombstonesHideRemovedRecordsUntilPurged) {
  PrivateTable t;
  auto at = [](int k) { return uintptr_t{0xc00000} + 0x100 * k; };
  std::vector<VexaJitInfo*> records;
  for (int k = 0; k < 50; k++) records.push_back(t.add(at(k), 0x10));
  for (int k = 10; k < 22; k++) t.remove(records[k]);
  // Inside a tombstone: nothing; its neighbours stay.
  EXPECT_EQ(t.find(at(15) + 4), nullptr);
  EXPECT_EQ(t.find(at(9) + 4), records[9]);
  EXPECT_EQ(t.find(at(22) + 4), records[22]);
  // A new record over a removed one's range is found, the rest of the range is not.
  VexaJitInfo* reuse = t.add(at(12), 0x8);
  EXPECT_EQ(t.find(at(12) + 4), reuse);
  EXPECT_EQ(t.find(at(12) + 0xc), nullptr);
  // Fill the chunk's 64 slots: 52 live records in one chunk is between the
  // thresholds (32 and 53), so the full chunk is purged of its tombstones.
  for (int k = 50; k < 63; k++) t.add(at(k), 0x10);
  ASSERT_EQ(chunk_sizes(t.table()), (std::vector<int>{64}));
  t.add(at(63), 0x10);
  EXPECT_EQ(chunk_sizes(t.table()), (std::vector<int>{53}));
  EXPECT_EQ(t.find(at(15) + 4), nullptr);
  EXPECT_EQ(t.find(at(12) + 4), reuse);
}

TEST_F(JitInfoTable, RecordRemovedUnderARetiredSnapshotWaitsForIt) {
  PrivateTable t;
  auto at = [](int k) { return uintptr_t{0x1000000} + 0x100 * k; };
  for (int k = 0; k < 64; k++) t.add(at(k), 0x10);
  // Records other tables removed wait for those tables' snapshots, untouched here.
  vexa_thread_hazardous_try_free_all();
  int others = vexa_jit_info_table_pending_frees();
  // A reader holds the current snapshot while a writer replaces it.
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  VexaJitInfoTable* old_table = t.table();
  vexa_hazard_pointer_set(hp, 0, old_table);
  t.add(at(64), 0x10);
  ASSERT_NE(t.table(), old_table);
  int pending = vexa_jit_info_table_pending_frees();
  t.remove(t.live[3]);
  EXPECT_EQ(vexa_jit_info_table_pending_frees(), pending + 1);
  // The old snapshot still lists the record.
  EXPECT_EQ(old_table->chunks[0]->data[3].load()->code_start, reinterpret_cast<void*>(at(3)));
  vexa_hazard_pointer_clear(hp, 0);
  vexa_thread_hazardous_try_free_all();
  // Readers of the current snapshot may have read the slot before the
  // tombstone: the record also waits for that snapshot's retirement, which at
  // the latest the 32nd removal brings.
  EXPECT_EQ(vexa_jit_info_table_pending_frees(), others + 1);
  for (int k = 4; k < 35; k++) t.remove(t.live[4]);
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(vexa_jit_info_table_pending_frees(), others);
}

TEST_F(JitInfoTable, ProcessTableDropsTrampolinesAndAsksForAotCode) {
  static char code[64], aot_code[256];
  static VexaJitInfo* aot_answer;
  auto addr = [](char* p, int off) { return static_cast<void*>(p + off); };
  VexaJitInfo* tramp = jit_info_test::make_record(reinterpret_cast<uintptr_t>(code), sizeof code);
  tramp->is_trampoline = 1;
  VexaJitInfoTableStats before, after;
  vexa_jit_info_table_get_stats(&before);
  vexa_jit_info_table_add(tramp);
  EXPECT_EQ(vexa_jit_info_table_find_internal(addr(code, 8), 0, 1), tramp);
  EXPECT_EQ(vexa_jit_info_table_find_internal(addr(code, 8), 1, 0), nullptr);

  aot_answer = jit_info_test::make_record(reinterpret_cast<uintptr_t>(aot_code) + 16, 16);
  vexa_jit_info_add_aot_module(reinterpret_cast<VexaImage*>(uintptr_t{0x77}), aot_code, aot_code + sizeof aot_code);
  vexa_jit_info_set_find_in_aot([](VexaImage* image, void* a) -> VexaJitInfo* {
    return image == reinterpret_cast<VexaImage*>(uintptr_t{0x77}) && a == aot_code + 20 ? aot_answer : nullptr;
  });
  EXPECT_EQ(vexa_jit_info_table_find_internal(addr(aot_code, 20), 1, 0), aot_answer);
  EXPECT_EQ(vexa_jit_info_table_find_internal(addr(aot_code, 20), 0, 0), nullptr);
  EXPECT_EQ(vexa_jit_info_table_find_internal(addr(aot_code, 40), 1, 0), nullptr);
  vexa_jit_info_set_find_in_aot(nullptr);

  vexa_jit_info_table_remove(tramp);
  EXPECT_EQ(vexa_jit_info_table_find_internal(addr(code, 8), 0, 1), nullptr);
  vexa_jit_info_table_get_stats(&after);
  EXPECT_EQ(after.inserts - before.inserts, 1);
  EXPECT_EQ(after.removes - before.removes, 1);
  EXPECT_GE(after.lookups - before.lookups, 6);
  vexaeg_g_free(aot_answer);
}

TEST_F(JitInfoTable, WritersRefuseBadRecords) {
  PrivateTable t;
  t.add(0x2000000, 0x10);
  VexaJitInfo* stranger = jit_info_test::make_record(0x2000000, 0x10);
  EXPECT_DEATH(vexa_jit_info_table_remove_from(&t.ref, stranger), "chunk->data \\[pos\\] == ji|IS_JIT_INFO_TOMBSTONE");
  stranger->d.method = nullptr;
  EXPECT_DEATH(vexa_jit_info_table_add(stranger), "ji->d.method != NULL");
  vexaeg_g_free(stranger);
}

}  // namespace
