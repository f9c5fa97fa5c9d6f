// Clocks, processor and memory facts, the capability probe, the public-key
// token, and the platform stand-ins behind them.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "memory-test-support.h"
#include "platform/commoncrypto.h"
#include "platform/mach-time.h"
#include "platform/pthread-np.h"
#include "platform/sysctl.h"
#include "utils/clocks.h"
#include "utils/digest.h"
#include "utils/hwcap.h"
#include "utils/process-info.h"

// Expected capability rows name only the flags that are set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

TEST(Clocks, TickClocksAgreeAndAdvance) {
  int64_t t100 = vexa_100ns_ticks();
  int64_t ms = vexa_msec_ticks();
  EXPECT_NEAR((double)ms, (double)t100 / 10000, 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(vexa_msec_ticks() - ms, 19);
  EXPECT_GE(vexa_msec_boottime(), ms - 1);  // both count from boot here
}

TEST(Clocks, DatetimeCountsFrom1601In100nsUnits) {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  int64_t expected = ((int64_t)tv.tv_sec * 1000000 + tv.tv_usec) * 10 + 116444736000000000LL;
  EXPECT_NEAR((double)vexa_100ns_datetime(), (double)expected, 10000000.0);  // within a second
}

TEST(Clocks, ClockServiceReadsSteadyNanoseconds) {
  clock_serv_t clock;
  vexa_clock_init(&clock);
  uint64_t before_ms = vexa_msec_boottime();
  uint64_t a = vexa_clock_get_time_ns(clock);
  uint64_t after_ms = vexa_msec_boottime();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  uint64_t b = vexa_clock_get_time_ns(clock);
  EXPECT_GE(b - a, 4000000u);
  // Both count from boot: the reading falls between the two around it (give
  // or take the 50 ms the two clocks may differ by), however long the
  // thread was descheduled in between.
  EXPECT_LE(before_ms, a / 1000000 + 50);
  EXPECT_LE(a / 1000000, after_ms + 50);
  vexa_clock_cleanup(clock);
}

// The clock service's sleep: until an absolute time of the clock (never
// returning before it), at once for a time gone by, refused for a bad clock
// or time, and ended early by a handled signal.
TEST(Clocks, ClockSleepWaitsUntilTheAbsoluteTime) {
  clock_serv_t clock;
  vexa_clock_init(&clock);
  uint64_t target = vexa_clock_get_time_ns(clock) + 5000000;
  mach_timespec_t then = {(unsigned)(target / 1000000000), (int)(target % 1000000000)};
  mach_timespec_t woke{};
  EXPECT_EQ(clock_sleep(clock, TIME_ABSOLUTE, then, &woke), KERN_SUCCESS);
  EXPECT_GE((uint64_t)woke.tv_sec * 1000000000 + (uint64_t)woke.tv_nsec, target);
  EXPECT_GE(vexa_clock_get_time_ns(clock), target);
  mach_timespec_t past = {0, 1};
  EXPECT_EQ(clock_sleep(clock, TIME_ABSOLUTE, past, nullptr), KERN_SUCCESS);
  EXPECT_EQ(clock_sleep(12345, TIME_ABSOLUTE, past, nullptr), KERN_INVALID_ARGUMENT);
  EXPECT_EQ(clock_sleep(clock, 7, past, nullptr), KERN_INVALID_ARGUMENT);
  mach_timespec_t bad_ns = {0, 1000000000};
  EXPECT_EQ(clock_sleep(clock, TIME_RELATIVE, bad_ns, nullptr), KERN_INVALID_ARGUMENT);
  vexa_clock_cleanup(clock);
}

void ignore_signal(int) {}

TEST(Clocks, ClockSleepEndsWithAbortedOnAHandledSignal) {
  struct sigaction sa {}, old {};
  sa.sa_handler = ignore_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;  // a clock sleep is never restarted
  ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);
  std::atomic<int> result{-1};
  std::thread sleeper([&] {
    clock_serv_t clock;
    vexa_clock_init(&clock);
    mach_timespec_t far = {(unsigned)(vexa_clock_get_time_ns(clock) / 1000000000 + 20), 0};
    result = clock_sleep(clock, TIME_ABSOLUTE, far, nullptr);
  });
  // Signalled until it returns (a signal sent before the sleep began is
  // lost); without the abort it returns at its time, 20 s on.
  for (int i = 0; i < 10000 && result.load() == -1; ++i) {
    pthread_kill(sleeper.native_handle(), SIGUSR1);
    usleep(1000);
  }
  sleeper.join();
  EXPECT_EQ(result.load(), KERN_ABORTED);
  sigaction(SIGUSR1, &old, nullptr);
}

TEST(ClocksDeathTest, FailingClockServiceIsFatal) {
  EXPECT_DEATH(vexa_clock_get_time_ns(12345), "vexa_clock_get_time_ns: clock_get_time \\(\\) returned 4");
}

TEST(RelativeCondWait, TimesOutAfterTheRelativeTime) {
  pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t c = PTHREAD_COND_INITIALIZER;
  pthread_mutex_lock(&m);
  struct timespec rel = {0, 30 * 1000000};
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pthread_cond_timedwait_relative_np(&c, &m, &rel), ETIMEDOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
  struct timespec bad = {0, 2000000000};
  EXPECT_EQ(pthread_cond_timedwait_relative_np(&c, &m, &bad), EINVAL);
  pthread_mutex_unlock(&m);
}

TEST(ProcessInfo, CountsComeFromTheSystem) {
  EXPECT_EQ(vexa_process_current_pid(), (int)getpid());
  EXPECT_EQ(vexa_cpu_count(), (int)sysconf(_SC_NPROCESSORS_ONLN));
  EXPECT_EQ(vexa_determine_physical_ram_size(),
            (uint64_t)sysconf(_SC_PHYS_PAGES) * (uint64_t)sysconf(_SC_PAGESIZE));
  uint64_t avail = vexa_determine_physical_ram_available_size();
  EXPECT_GT(avail, 0u);
  EXPECT_LE(avail, vexa_determine_physical_ram_size());
  int ncpu = 0;
  size_t len = sizeof ncpu;
  ASSERT_EQ(sysctlbyname("hw.ncpu", &ncpu, &len, nullptr, 0), 0);
  EXPECT_GT(ncpu, 0);
}

// The limit is computed once per process: each value is checked in a fresh child.
TEST(ProcessInfoDeathTest, ProcessorCountVariableIsParsedInBaseZero) {
  vexa_test::use_fresh_process_death_tests();
  int online = (int)sysconf(_SC_NPROCESSORS_ONLN);
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"0x10", 16}, {"3", 3}, {"010", 8}, {"0", online}, {"-2", online}, {"many", online}, {"4x", 4},
               {"99999999999", online}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          setenv("KAPLET_PROCESSOR_COUNT", c.value, 1);
          _exit(vexa_cpu_limit() == c.expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.value;
  }
}

TEST(Hwcap, DecodeTable) {
  constexpr uint32_t kCmov = 1u << 15, kFpu = 1u << 0, kSse = 1u << 25, kSse2 = 1u << 26;
  constexpr uint32_t kAvx = 1u << 28, kOsxsave = 1u << 27, kPopcnt = 1u << 23, kSse42 = 1u << 20;
  struct Case {
    uint32_t ecx, edx;
    uint64_t xcr0;
    uint32_t ext_max;
    bool amd;
    uint32_t ext1_ecx;
    VexaHwcapX86 expected;
  } cases[] = {
      // AVX needs the OS to have enabled the YMM state.
      {kAvx | kOsxsave, 0, 0x7, 0x80000008, false, 0, {.avx = 1}},
      {kAvx | kOsxsave, 0, 0x3, 0x80000008, false, 0, {}},
      {kAvx, 0, 0x7, 0x80000008, false, 0, {}},
      {kPopcnt | kSse42, kCmov | kSse | kSse2, 0, 0x80000000, false, 0xFF,
       {.cmov = 1, .sse1 = 1, .sse2 = 1, .sse42 = 1, .popcnt = 1}},
      {0, kCmov | kFpu, 0, 0, false, 0, {.cmov = 1, .fcmov = 1}},
      // sse4a on AMD only; lzcnt on any vendor.
      {0, 0, 0, 0x80000008, true, (1u << 6) | (1u << 5), {.sse4a = 1, .lzcnt = 1}},
      {0, 0, 0, 0x80000008, false, (1u << 6) | (1u << 5), {.lzcnt = 1}},
  };
  for (const Case& c : cases) {
    VexaHwcapX86 got;
    vexa_hwcap_x86_decode(c.ecx, c.edx, c.xcr0, c.ext_max, c.amd, c.ext1_ecx, &got);
    EXPECT_EQ(memcmp(&got, &c.expected, sizeof got), 0) << std::hex << c.ecx << " " << c.edx << " " << c.xcr0;
  }
}

TEST(HwcapDeathTest, ConservativeModeReportsNothing) {
  vexa_test::use_fresh_process_death_tests();
  std::string expected = "\\[vexa-hwcap\\] Detected following hardware capabilities:";
  for (const char* flag : {"cmov", "fcmov", "sse1", "sse2", "sse3", "ssse3", "sse41", "sse42", "sse4a", "lzcnt",
                           "popcnt", "avx"})
    expected += std::string(".*x86_has_") + flag + " = no";
  EXPECT_EXIT(
      {
        setenv("VEXA_CONSERVATIVE_HWCAP", "1", 1);
        setenv("VEXA_VERBOSE_HWCAP", "1", 1);
        vexa_hwcap_init();
        fflush(nullptr);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), expected);
}

TEST(Hwcap, ProbeOnThisMachineFindsTheX8664Baseline) {
  vexa_hwcap_arch_init();
  EXPECT_TRUE(vexa_hwcap_x86_has_cmov);
  EXPECT_TRUE(vexa_hwcap_x86_has_sse1);
  EXPECT_TRUE(vexa_hwcap_x86_has_sse2);
}

std::string hex(const unsigned char* p, size_t n) {
  std::string s;
  char buf[3];
  for (size_t i = 0; i < n; ++i) {
    snprintf(buf, sizeof buf, "%02x", p[i]);
    s += buf;
  }
  return s;
}

TEST(Digest, Sha1KnownAnswers) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const Case& c : cases) {
    unsigned char md[CC_SHA1_DIGEST_LENGTH];
    CC_SHA1_CTX ctx;
    CC_SHA1_Init(&ctx);
    // Feed in uneven pieces to cover block boundaries.
    size_t done = 0, step = 1;
    while (done < c.input.size()) {
      size_t n = std::min(step, c.input.size() - done);
      CC_SHA1_Update(&ctx, c.input.data() + done, (CC_LONG)n);
      done += n;
      step = step * 3 + 1;
    }
    CC_SHA1_Final(md, &ctx);
    EXPECT_EQ(hex(md, sizeof md), c.digest) << c.input.substr(0, 20);
  }
}

TEST(Digest, PublicTokenIsTheDigestsLastEightBytesReversed) {
  unsigned char token[8];
  vexa_digest_get_public_token(token, (const unsigned char*)"", 0);
  EXPECT_EQ(hex(token, 8), "0907d8af90186095");  // SHA-1("") ends ...95601890afd80709
  vexa_digest_get_public_token(nullptr, (const unsigned char*)"", 0);  // logs, does nothing
}

}  // namespace
