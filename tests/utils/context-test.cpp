// The register context (VexaContext) against a real signal frame, and the
// Mach record conversions.
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <ucontext.h>

#include <gtest/gtest.h>

#include "utils/context.h"
#include "utils/mach-arch.h"

namespace {

VexaContext seen;
void capture_and_rewrite(int, siginfo_t*, void* uc) {
  vexa_sigctx_to_vexactx(uc, &seen);
  VexaContext changed = seen;
  changed.gregs[VEXA_CTX_R12] = 0x1212;
  changed.fregs[3].lo = 0x33;
  vexa_vexactx_to_sigctx(&changed, uc);
}

TEST(RegisterContext, SignalContextRoundTrip) {
  struct sigaction sa, old;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = capture_and_rewrite;
  sa.sa_flags = SA_SIGINFO;
  sigaction(SIGUSR1, &sa, &old);
  uint64_t r12_after;
  uint64_t xmm3_after;
  // The signal is sent by a bare system call, so it arrives with the
  // registers of this very asm block.
  long pid = getpid(), tid = syscall(SYS_gettid);
  asm volatile(
      "movq $0x77, %%r12\n\t"
      "movq %[pid], %%rdi\n\t"
      "movq %[tid], %%rsi\n\t"
      "movl %[sig], %%edx\n\t"
      "movl %[nr], %%eax\n\t"
      "syscall\n\t"
      "movq %%r12, %[r12]\n\t"
      "movq %%xmm3, %[xmm3]\n\t"
      : [r12] "=r"(r12_after), [xmm3] "=r"(xmm3_after)
      : [pid] "r"(pid), [tid] "r"(tid), [sig] "i"(SIGUSR1), [nr] "i"(SYS_tgkill)
      : "r12", "rax", "rcx", "rdx", "rsi", "rdi", "r11", "xmm3", "memory");
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(seen.gregs[VEXA_CTX_R12], 0x77u);
  EXPECT_NE(seen.gregs[VEXA_CTX_RIP], 0u);
  EXPECT_EQ(r12_after, 0x1212u) << "the rewritten register came back";
  EXPECT_EQ(xmm3_after, 0x33u);
}

TEST(MachThreadState, SizesAndConversions) {
  EXPECT_EQ(vexa_mach_arch_get_thread_state_size(), 168);
  EXPECT_EQ(vexa_mach_arch_get_thread_fpstate_size(), 524);
  EXPECT_EQ(vexa_mach_arch_get_mcontext_size(), 712);

  x86_thread_state64_t ts;
  auto* words = reinterpret_cast<uint64_t*>(&ts);
  for (int i = 0; i < 21; ++i) words[i] = 0x100 + i;  // rax=0x100, rbx=0x101, rcx=0x102, ...
  x86_float_state64_t fs;
  memset(&fs, 0, sizeof fs);
  for (int i = 0; i < 16; ++i) fs.fpu_xmm[i][0] = static_cast<uint8_t>(i + 1);

  vexa_mach_mcontext64_t mc;
  memset(&mc, 0xee, sizeof mc);
  vexa_mach_arch_thread_states_to_mcontext(reinterpret_cast<thread_state_t>(&ts), reinterpret_cast<thread_state_t>(&fs),
                                           &mc);
  EXPECT_EQ(mc.es.trapno, 0xeeee) << "the exception state is left alone";
  x86_thread_state64_t ts2;
  x86_float_state64_t fs2;
  vexa_mach_arch_mcontext_to_thread_states(&mc, reinterpret_cast<thread_state_t>(&ts2),
                                           reinterpret_cast<thread_state_t>(&fs2));
  EXPECT_EQ(memcmp(&ts, &ts2, sizeof ts), 0);
  EXPECT_EQ(memcmp(&fs, &fs2, sizeof fs), 0);

  VexaContext ctx;
  vexa_mach_arch_thread_states_to_vexa_context(reinterpret_cast<thread_state_t>(&ts),
                                               reinterpret_cast<thread_state_t>(&fs), &ctx);
  // Context order rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi, r8-r15, rip from the
  // thread state's order rax, rbx, rcx, rdx, rdi, rsi, rbp, rsp, r8-r15, rip.
  const uint64_t expected[17] = {0x100, 0x102, 0x103, 0x101, 0x107, 0x106, 0x105, 0x104, 0x108,
                                 0x109, 0x10a, 0x10b, 0x10c, 0x10d, 0x10e, 0x10f, 0x110};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(ctx.gregs[i], expected[i]) << i;
  EXPECT_EQ(ctx.fregs[5].lo & 0xff, 6u);

  ctx.gregs[VEXA_CTX_RIP] = 0xabc;
  vexa_mach_arch_vexa_context_to_mcontext(&ctx, &mc);
  EXPECT_EQ(mc.ss.rip, 0xabcu);
  EXPECT_EQ(mc.ss.rflags, 0x111u) << "flags are not part of the context";
}

}  // namespace
