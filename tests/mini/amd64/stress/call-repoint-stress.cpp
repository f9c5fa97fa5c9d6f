// Repointing a far call while it runs: four threads call through a
// `mov r11, imm64; call r11` site whose 8-byte-aligned immediate the main
// thread keeps switching between two targets with vexa_amd64_patch. The two
// targets lie in mappings whose addresses differ in both 32-bit halves, so a
// torn write would send a call to neither; every call must return the mark of
// one of them.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <atomic>
#include <thread>
#include <vector>

#include "mini/amd64/encoder.h"
#include "mini/amd64/arch-services.h"

namespace {

using namespace amd64;

constexpr size_t kPage = 4096;

uint8_t* map_code(uintptr_t hint) {
  void* p = mmap((void*)hint, kPage, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : (uint8_t*)p;
}

// mov eax, mark; ret
void emit_target(uint8_t* code, uint32_t mark) {
  Asm a(code, kPage);
  a.mov_imm32(Reg::rax, mark);
  a.ret();
}

TEST(CallRepointStress, EveryCallReachesTheOldOrTheNewTarget) {
  uint8_t* site_page = map_code(0);
  uint8_t* a_page = map_code(0x100000000000ULL);
  uint8_t* b_page = map_code(0x200000400000ULL);
  ASSERT_TRUE(site_page && a_page && b_page);
  emit_target(a_page, 1);
  emit_target(b_page, 2);

  // sub rsp, 8; [filler]; mov r11, A; call r11; add rsp, 8; ret
  Asm a(site_page, kPage);
  a.alu(Alu::sub, W::q, Reg::rsp, 8);
  a.align_imm64((size_t)(uintptr_t)site_page % 8);
  size_t imm = a.far_call((uint64_t)(uintptr_t)a_page);
  a.alu(Alu::add, W::q, Reg::rsp, 8);
  a.ret();
  ASSERT_EQ(((uintptr_t)site_page + imm) % 8, 0u);
  unsigned char* mov = site_page + imm - 2;
  auto call = (uint32_t (*)(void))(void*)site_page;

  constexpr int kThreads = 4, kCalls = 200000;
  std::atomic<int> running{kThreads};
  std::atomic<long> bad{0}, reached_a{0}, reached_b{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([&] {
      long a_count = 0, b_count = 0, other = 0;
      for (int i = 0; i < kCalls; i++) {
        uint32_t mark = call();
        if (mark == 1)
          a_count++;
        else if (mark == 2)
          b_count++;
        else
          other++;
      }
      reached_a += a_count;
      reached_b += b_count;
      bad += other;
      running--;
    });
  for (long n = 0; running.load() > 0; n++) vexa_amd64_patch(mov, (n & 1) ? a_page : b_page);
  for (auto& t : threads) t.join();

  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(reached_a.load() + reached_b.load(), (long)kThreads * kCalls);
  munmap(site_page, kPage);
  munmap(a_page, kPage);
  munmap(b_page, kPage);
}

}  // namespace
