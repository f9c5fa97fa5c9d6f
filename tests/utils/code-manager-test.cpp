// Code manager: chunk sizing and placement, retirement, commit, reuse of
// released chunks, dynamic managers over the code heap, and code that runs
// from the memory handed out.
#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <vector>

#include "memory-test-support.h"
#include "support/fake-profiler-events.h"
#include "utils/code-manager.h"
#include "utils/valloc.h"

namespace {

// mov eax, imm32; ret
void emit_return_constant(void* where, int32_t value) {
  // The four zero bytes are the operand. x86 stores it low byte first, so copying the int32_t as
  // it lies in memory gives the right encoding.
  unsigned char code[6] = {0xB8, 0, 0, 0, 0, 0xC3};
  memcpy(code + 1, &value, 4);
  // Code memory is written only between this call and the matching disable call.
  vexa_codeman_enable_write();
  memcpy(where, code, sizeof code);
  vexa_codeman_disable_write();
}

// The memory must already hold a complete function that returns its result in eax.
int32_t call(void* code) { return reinterpret_cast<int32_t (*)()>(code)(); }

struct ChunkInfo {
  void* data;
  int size;
};

// Collects the chunks by walking the manager, both retired ones and those still in use. The
// callback captures nothing so that it can convert to a plain function pointer; the vector reaches
// it through the user argument instead.
std::vector<ChunkInfo> chunks_of(VexaCodeManager* cman) {
  std::vector<ChunkInfo> out;
  vexa_code_manager_foreach(
      cman,
      [](void* data, int csize, int, void* user) {
        static_cast<std::vector<ChunkInfo>*>(user)->push_back({data, csize});
        // False keeps the walk going; the tests that expect two or more chunks depend on it.
        return false;
      },
      &out);
  return out;
}

TEST(CodeManager, FirstChunkIsSixteenPagesAndReservationsBumpAt16) {
  VexaCodeManager* cman = vexa_code_manager_new();
  // The counter is shared by all tests in the process, so only its change from here is compared.
  int created = fake_profiler_events::chunks_created;
  char* a = (char*)vexa_code_manager_reserve(cman, 100);
  char* b = (char*)vexa_code_manager_reserve(cman, 100);
  ASSERT_NE(a, nullptr);
  // 100 bytes end at offset 100, and the next multiple of 16 is 112.
  EXPECT_EQ(b, a + 112);
  EXPECT_EQ(fake_profiler_events::chunks_created - created, 1);
  EXPECT_EQ(fake_profiler_events::last_chunk_size.load(), 16u * vexa_pagesize());
  auto chunks = chunks_of(cman);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].size, 16 * vexa_pagesize());
  vexa_code_manager_destroy(cman);
}

TEST(CodeManager, LargeRequestRoundsUpToTheGranule) {
  VexaCodeManager* cman = vexa_code_manager_new();
  ASSERT_NE(vexa_code_manager_reserve(cman, 70000), nullptr);
  int granule = vexa_valloc_granule();
  // 70000 is already a multiple of 16 and does not fit the 65536 bytes of a default chunk with 4
  // KiB pages, so the request sets the size: 18 granules of 4096.
  int expected = ((70000 + 15) / 16 * 16 + granule - 1) / granule * granule;  // 73728 with 4 KiB pages
  EXPECT_EQ(chunks_of(cman)[0].size, expected);
  vexa_code_manager_destroy(cman);
}

TEST(CodeManager, ChunkRetiresOnMissOnlyWhenLessThan64BytesLeft) {
  int chunk = 16 * vexa_pagesize();
  // The first reservation leaves at most 50 bytes in one case, so the miss moves the chunk to the
  // full list. Exactly 64 bytes is not below the limit, and that chunk stays available. 1000 bytes
  // fit neither remainder, so both cases end with two chunks.
  struct Case {
    int left;
    size_t full_chunks_after_miss;
  } cases[] = {{50, 1}, {64, 0}};
  for (const Case& c : cases) {
    VexaCodeManager* cman = vexa_code_manager_new();
    ASSERT_NE(vexa_code_manager_reserve(cman, chunk - c.left), nullptr);
    ASSERT_NE(vexa_code_manager_reserve(cman, 1000), nullptr);  // does not fit: a new chunk
    size_t full = 0;
    for (CodeChunk* ch = cman->full; ch; ch = ch->next) ++full;
    EXPECT_EQ(full, c.full_chunks_after_miss) << c.left << " bytes left";
    EXPECT_EQ(chunks_of(cman).size(), 2u);
    vexa_code_manager_destroy(cman);
  }
}

TEST(CodeManager, CommitShrinksOnlyTheLatestReservation) {
  VexaCodeManager* cman = vexa_code_manager_new();
  char* a = (char*)vexa_code_manager_reserve(cman, 256);
  char* b = (char*)vexa_code_manager_reserve(cman, 256);
  // b lies directly after a, so moving the position back to a + 16 would hand out the bytes of b
  // again. The next reservation therefore still starts at b + 256.
  vexa_code_manager_commit(cman, a, 256, 16);  // not the latest: no change
  EXPECT_EQ((char*)vexa_code_manager_reserve(cman, 16), b + 256);
  char* c = (char*)vexa_code_manager_reserve(cman, 256);
  // Nothing follows c, so cutting it from 256 to 32 bytes returns the tail and the next
  // reservation starts at c + 32.
  vexa_code_manager_commit(cman, c, 256, 32);
  EXPECT_EQ((char*)vexa_code_manager_reserve(cman, 16), c + 32);
  vexa_code_manager_destroy(cman);
}

TEST(CodeManager, ReleasedChunksAreReusedZeroFilled) {
  VexaCodeManager* first = vexa_code_manager_new();
  char* a = (char*)vexa_code_manager_reserve(first, 64);
  memset(a, 0xCC, 64);
  // The address has to be read before the destroy, since the manager cannot be walked afterwards.
  void* chunk = chunks_of(first)[0].data;
  vexa_code_manager_destroy(first);
  VexaCodeManager* second = vexa_code_manager_new();
  char* b = (char*)vexa_code_manager_reserve(second, 64);
  // The same address proves that this is the chunk filled with 0xCC above, so the zeros checked
  // below come from clearing and not from a fresh mapping.
  EXPECT_EQ(chunks_of(second)[0].data, chunk);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(b[i], 0);
  vexa_code_manager_destroy(second);
}

// A chunk mapped without execute permission must never serve a manager that runs code.
TEST(CodeManager, NoExecChunksAreNotReusedForCode) {
  VexaCodeManager* aot = vexa_code_manager_new_aot();
  ASSERT_NE(vexa_code_manager_reserve(aot, 64), nullptr);
  void* noexec_chunk = chunks_of(aot)[0].data;
  vexa_code_manager_destroy(aot);
  VexaCodeManager* cman = vexa_code_manager_new();
  void* code = vexa_code_manager_reserve(cman, 64);
  // Compared before the call below, which would fault if the code had been placed in a chunk
  // without execute permission.
  EXPECT_NE(chunks_of(cman)[0].data, noexec_chunk);
  emit_return_constant(code, 7);
  EXPECT_EQ(call(code), 7);
  vexa_code_manager_destroy(cman);
}

TEST(CodeManager, PlacedCodeExecutes) {
  VexaCodeManager* cman = vexa_code_manager_new();
  std::vector<void*> fns;
  // 2000 * 48 is 96000 bytes, more than the 65536 of one default chunk with 4 KiB pages.
  for (int i = 0; i < 2000; ++i) {  // spans several chunks
    void* p = vexa_code_manager_reserve(cman, 48);
    ASSERT_NE(p, nullptr);
    emit_return_constant(p, i * 3);
    fns.push_back(p);
  }
  EXPECT_GT(chunks_of(cman).size(), 1u);
  // Calls start only after all functions are written, so a reservation that overlapped an earlier
  // one would show up as a wrong constant.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(call(fns[i]), i * 3);
  vexa_code_manager_destroy(cman);
}

TEST(CodeManager, DynamicManagerTakesOneChunkPerReservationFromTheCodeHeap) {
  uint64_t allocs = vexa_code_manager_get_dynamic_code_alloc_count();
  uint64_t bytes = vexa_code_manager_get_dynamic_code_bytes_count();
  uint64_t used = vexa_code_manager_get_code_memory_used();
  int destroyed = fake_profiler_events::chunks_destroyed;
  VexaCodeManager* cman = vexa_code_manager_new_dynamic();
  void* a = vexa_code_manager_reserve(cman, 100);
  void* b = vexa_code_manager_reserve(cman, 30);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ((uintptr_t)a % 16, 0u);
  EXPECT_EQ((uintptr_t)b % 16, 0u);
  EXPECT_EQ(chunks_of(cman).size(), 2u);
  EXPECT_EQ(vexa_code_manager_get_dynamic_code_alloc_count() - allocs, 2u);
  // The counters add the sizes as requested, 100 + 30, without rounding to 16.
  EXPECT_EQ(vexa_code_manager_get_dynamic_code_bytes_count() - bytes, 130u);
  EXPECT_EQ(vexa_code_manager_get_code_memory_used() - used, 130u);
  emit_return_constant(a, 11);
  emit_return_constant(b, 22);
  EXPECT_EQ(call(a) + call(b), 33);
  vexa_code_manager_destroy(cman);
  EXPECT_EQ(fake_profiler_events::chunks_destroyed - destroyed, 2);
  // Memory in use falls back to its starting value once the manager is gone.
  EXPECT_EQ(vexa_code_manager_get_code_memory_used(), used);
}

TEST(CodeManagerDeathTest, MisuseIsAnAssertion) {
  VexaCodeManager* cman = vexa_code_manager_new();
  EXPECT_DEATH(vexa_code_manager_reserve_align(cman, 16, 32), "condition `alignment <= MIN_ALIGN' not met");
  void* p = vexa_code_manager_reserve(cman, 16);
  EXPECT_DEATH(vexa_code_manager_commit(cman, p, 16, 17), "condition `newsize <= size' not met");
  // This must come last: from here on the manager refuses every reservation, and p was needed for
  // the commit check. Destroying a read-only manager is still allowed.
  vexa_code_manager_set_read_only(cman);
  EXPECT_DEATH(vexa_code_manager_reserve(cman, 16), "condition `!cman->read_only' not met");
  vexa_code_manager_destroy(cman);
}

}  // namespace
