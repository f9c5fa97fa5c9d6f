// Allocation wrappers: zero-byte rules, copying, and the fatal texts of a
// failed allocation.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>

#include "eglib/glib.h"

namespace {

// With a 64-bit size_t this is 9223372036854775807, more than an allocator can supply. The fatal
// texts below contain this number.
constexpr size_t impossible = SIZE_MAX / 2;

TEST(EglibMemory, ZeroSizedRequestsGiveNullWithoutStopping) {
  EXPECT_EQ(vexaeg_malloc(0), nullptr);
  EXPECT_EQ(vexaeg_malloc0(0), nullptr);
  EXPECT_EQ(vexaeg_g_calloc(0, 8), nullptr);
  EXPECT_EQ(vexaeg_g_calloc(8, 0), nullptr);
  EXPECT_EQ(vexaeg_try_malloc(0), nullptr);
  EXPECT_EQ(vexaeg_g_memdup("abc", 0), nullptr);
  EXPECT_EQ(vexaeg_g_memdup(nullptr, 4), nullptr);
  void* block = vexaeg_malloc(16);
  EXPECT_EQ(vexaeg_realloc(block, 0), nullptr);  // frees the old block (LeakSanitizer checks)
  vexaeg_g_free(nullptr);
}

TEST(EglibMemory, ZeroedAndCopiedBlocks) {
  auto* zeroed = static_cast<unsigned char*>(vexaeg_malloc0(64));
  for (int i = 0; i < 64; ++i)
    ASSERT_EQ(zeroed[i], 0) << i;
  // Six bytes take in the terminating zero, so the copy is a complete string.
  auto* copy = static_cast<char*>(vexaeg_g_memdup("hello", 6));
  EXPECT_STREQ(copy, "hello");
  // Growing may move the block, so the result replaces the old pointer, which must not be used
  // again.
  copy = static_cast<char*>(vexaeg_realloc(copy, 4096));
  EXPECT_STREQ(copy, "hello");
  int* typed = vexaeg_new0(int, 10);
  EXPECT_EQ(typed[9], 0);
  vexaeg_g_free(typed);
  vexaeg_g_free(copy);
  vexa_free(zeroed);
}

TEST(EglibMemory, TryMallocReportsFailureWithNull) {
  EXPECT_EQ(vexaeg_try_malloc(impossible), nullptr);
}

// The plain forms print one total, the zeroing ones also the product behind it. Doubling the size
// gives 18446744073709551614, which still just fits in 64 bits.
TEST(EglibMemoryDeathTest, FailedAllocationsStopWithTheirTexts) {
  // The size is printed in full, not cut to an int.
  EXPECT_EXIT(vexaeg_malloc(impossible), testing::KilledBySignal(SIGABRT),
              "error: Could not allocate 9223372036854775807 bytes");
  EXPECT_EXIT(vexaeg_realloc(nullptr, impossible), testing::KilledBySignal(SIGABRT),
              "error: Could not allocate 9223372036854775807 bytes");
  EXPECT_EXIT(vexaeg_malloc0(impossible), testing::KilledBySignal(SIGABRT),
              "error: Could not allocate 9223372036854775807 \\(1 \\* 9223372036854775807\\) bytes");
  EXPECT_EXIT(vexaeg_g_calloc(impossible, 2), testing::KilledBySignal(SIGABRT),
              "error: Could not allocate 18446744073709551614 \\(9223372036854775807 \\* 2\\) bytes");
}

// The product wrapped to 64 bits would read 18446744073709551608, so the expected text tells an
// exact total from a wrapped one.
TEST(EglibMemoryDeathTest, TypedAllocationWithOverflowingCountStops) {
  // count × size overflows 64 bits: the total is still printed exactly.
  EXPECT_EXIT(vexaeg_new(uint64_t, impossible), testing::KilledBySignal(SIGABRT),
              "error: Could not allocate 73786976294838206456 \\(9223372036854775807 \\* 8\\) bytes");
  EXPECT_EXIT(vexaeg_new0(uint64_t, impossible), testing::KilledBySignal(SIGABRT),
              "Could not allocate 73786976294838206456 \\(9223372036854775807 \\* 8\\) bytes");
}

// The handler swallows the message and returns, hence the empty pattern. Reaching _exit(0) would
// mean that vexaeg_malloc had returned to its caller after the failure.
TEST(EglibMemoryDeathTest, AllocationFailureStopsEvenWhenTheHandlerReturns) {
  EXPECT_EXIT(
      {
        vexaeg_log_set_default_handler([](const char*, GLogLevelFlags, const char*, void*) {}, nullptr);
        vexaeg_malloc(impossible);
        _exit(0);
      },
      testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
