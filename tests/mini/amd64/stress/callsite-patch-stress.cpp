// Repointing a call site while threads call through it: four threads call
// through a `call rel32` site and through a `mov r11, imm64; call r11` site
// while the main thread keeps retargeting the site's return address with
// vexa_arch_patch_callsite (compare-and-swap of the displacement or the
// immediate); every call must return the mark of the old or the new target.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <atomic>
#include <thread>
#include <vector>

#include "mini/amd64/encoder.h"
#include "mini/amd64/trampolines.h"

namespace {

using namespace amd64;

constexpr size_t kPage = 4096;

uint8_t* map_code(uintptr_t hint) {
  void* p = mmap((void*)hint, kPage, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : (uint8_t*)p;
}

enum class Site { rel32, mov_r11 };

TEST(CallsitePatchStress, EveryCallReachesTheOldOrTheNewTarget) {
  uint8_t* page = map_code(0);
  ASSERT_NE(page, nullptr);
  // Two targets in the same page (rel32 reaches them): mov eax, mark; ret.
  uint8_t* targets[2] = {page + 2048, page + 2064};
  for (uint32_t i = 0; i < 2; ++i) {
    Asm t(targets[i], 16);
    t.mov_imm32(Reg::rax, i + 1);
    t.ret();
  }
  for (Site form : {Site::rel32, Site::mov_r11}) {
    // sub rsp, 8; call; add rsp, 8; ret (the rel32 displacement 4-aligned).
    Asm a(page, 1024);
    a.alu(Alu::sub, W::q, Reg::rsp, 8);
    if (form == Site::rel32) {
      a.nop_fill((int)((4 - (a.pos + 1) % 4) % 4));
      a.call32((intptr_t)targets[0] - (intptr_t)(page + a.pos + 5));
    } else {
      a.align_imm64();
      a.far_call((uint64_t)(uintptr_t)targets[0]);
    }
    uint8_t* ret = page + a.pos;
    a.alu(Alu::add, W::q, Reg::rsp, 8);
    a.ret();
    auto call = (uint32_t (*)(void))(void*)page;

    constexpr int kThreads = 4, kCalls = 200000;
    std::atomic<int> running{kThreads};
    std::atomic<long> bad{0}, reached{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
      threads.emplace_back([&] {
        long ok = 0, other = 0;
        for (int i = 0; i < kCalls; i++) {
          uint32_t mark = call();
          (mark == 1 || mark == 2 ? ok : other)++;
        }
        reached += ok;
        bad += other;
        running--;
      });
    for (long n = 0; running.load() > 0; n++)
      vexa_arch_patch_callsite(page, ret, targets[n & 1]);  // the site is the first code of the page
    for (auto& t : threads)
      t.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(reached.load(), (long)kThreads * kCalls);
  }
  munmap(page, kPage);
}

}  // namespace
