// Small utilities: the size parser, signal names, binary search, and the
// tear-free zeroing and copying.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <random>
#include <vector>

#include "utils/atomic.h"
#include "utils/gc-memfuncs.h"
#include "utils/small-utils.h"

namespace {

// Suffixes scale by powers of 1024. In the two overflow rows 17179869184 is 2^34, so G makes it
// 2^64, and 8589934592 is 2^33, so G makes it 2^63, one past the largest int64_t.
TEST(ParseNumber, Table) {
  struct Case {
    const char* text;
    bool ok;
    int64_t value;
  } cases[] = {
      {"4k", true, 4096},
      {"1G", true, 1073741824},
      {"3m", true, 3 << 20},
      {"12", true, 12},
      {"-5", true, -5},
      {"1x2", true, 1},  // ends in a digit: what follows the number is not examined
      {"12x", false, 0},
      {"4kb", false, 0},
      {"", false, 0},
      {"k", false, 0},
      {"17179869184G", false, 0},  // needs more than 64 bits once scaled
      {"8589934592G", false, 0},   // 2^63: does not fit a signed 64-bit value
      {"-1k", false, 0},           // negative scaled values are refused
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -777, so a parser that reports success without storing a result fails the
    // comparison below. What it leaves here on failure is not checked.
    int64_t value = -777;
    EXPECT_EQ(vexa_gc_parse_environment_string_extract_number(c.text, &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(SigNames, UnknownBeforeLoadingThenHostNumbers) {
  // Until this test first loads it, the process has no table (nothing else in
  // these tests loads it); a repeated run finds it loaded.
  static bool loaded_here = false;
  if (!loaded_here) {
    EXPECT_STREQ(vexa_get_signame(SIGSEGV), "UNKNOWN");
  }
  loaded_here = true;
  vexa_load_signames();
  vexa_load_signames();  // idempotent
  // The UNKNOWN rows pin down that loading names only some signals: SIGINT, SIGUSR1 and SIGUSR2
  // stay unnamed.
  struct Case {
    int signo;
    const char* name;
  } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGSYS, "SIGSYS"}, {SIGABRT, "SIGABRT"},
               {SIGKILL, "SIGKILL"}, {SIGTRAP, "SIGTRAP"}, {SIGQUIT, "SIGQUIT"}, {SIGFPE, "SIGFPE"},
               {SIGILL, "SIGILL"},   {SIGINT, "UNKNOWN"}, {SIGUSR1, "UNKNOWN"}, {SIGUSR2, "UNKNOWN"}};
  for (const Case& c : cases) EXPECT_STREQ(vexa_get_signame(c.signo), c.name) << c.signo;
}

// The key comes first and the array element second. Comparing instead of subtracting avoids
// overflow, and a > b yields 1 or 0 for the remaining cases.
int compare_ints(const void* key, const void* element) {
  int a = *static_cast<const int*>(key), b = *static_cast<const int*>(element);
  return a < b ? -1 : a > b;
}

TEST(BinarySearch, FindsEveryElementAndNothingElse) {
  for (int n : {0, 1, 2, 7, 100}) {
    std::vector<int> v;
    // Only even values are stored, so odd keys fall into the gaps. For n = 2 the array is 0, 2 and
    // the keys run from -1 to 4: 0 and 2 must be found, while -1, 1, 3 and 4 must not.
    for (int i = 0; i < n; ++i) v.push_back(i * 2);
    for (int key = -1; key <= 2 * n; ++key) {
      auto* found = (int*)vexa_binary_search(&key, v.data(), v.size(), sizeof(int), compare_ints);
      if (key >= 0 && key % 2 == 0 && key < 2 * n) {
        ASSERT_NE(found, nullptr) << n << " " << key;
        EXPECT_EQ(*found, key);
      } else {
        EXPECT_EQ(found, nullptr) << n << " " << key;
      }
    }
  }
}

TEST(GcMemfuncs, ZeroingMatchesMemset) {
  alignas(8) unsigned char buf[200], ref[200];
  // Offset 3 gives a misaligned start in the 8-aligned buffer. The furthest range ends at 8 + 150
  // = 158, leaving untouched bytes behind it.
  for (size_t offset : {0u, 8u, 3u}) {
    for (size_t size : {0u, 1u, 7u, 8u, 13u, 64u, 100u, 150u}) {
      memset(buf, 0xEE, sizeof buf);
      memset(ref, 0xEE, sizeof ref);
      memset(ref + offset, 0, size);
      vexa_gc_bzero_atomic(buf + offset, size);
      // Comparing the whole buffer also catches writes before or after the range, because those
      // bytes must still hold 0xEE.
      ASSERT_EQ(memcmp(buf, ref, sizeof buf), 0) << offset << "+" << size;
    }
  }
}

TEST(GcMemfuncs, CopyingMatchesMemmoveForOverlapsInBothDirections) {
  std::mt19937 rng(7);
  alignas(8) unsigned char buf[256], ref[256];
  for (int round = 0; round < 2000; ++round) {
    for (size_t i = 0; i < sizeof buf; ++i) buf[i] = ref[i] = (unsigned char)rng();
    bool aligned = round % 4 != 0;
    // Aligned rounds clear the low three bits, so 99 becomes 96. The furthest byte touched is 99 +
    // 119 - 1 = 217, inside the 256-byte buffers.
    size_t src = (rng() % 100) & (aligned ? ~7u : ~0u);
    size_t dst = (rng() % 100) & (aligned ? ~7u : ~0u);
    size_t size = rng() % 120;
    if (round == 0) src = 0, dst = 8, size = 13;  // 13 bytes, destination above the source
    memmove(ref + dst, ref + src, size);
    vexa_gc_memmove_atomic(buf + dst, buf + src, size);
    ASSERT_EQ(memcmp(buf, ref, sizeof buf), 0) << src << "->" << dst << " x" << size;
  }
}

TEST(GcMemfuncsDeathTest, AlignedFormsCheckAlignment) {
  alignas(8) char buf[32];
  EXPECT_DEATH(vexa_gc_bzero_aligned(buf + 1, 8), "condition `unaligned_bytes \\(dest\\) == 0' not met");
  // The destination is aligned here, so the source check is the one that must fire.
  EXPECT_DEATH(vexa_gc_memmove_aligned(buf, buf + 4, 8), "condition `unaligned_bytes \\(src\\) == 0' not met");
}

}  // namespace
