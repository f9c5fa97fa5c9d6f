// Checks that the toolchain, the sanitizers and the test runner are wired up.
#include <gtest/gtest.h>

TEST(Build, HostIsX86_64LittleEndian) {
#if !defined(__x86_64__)
  FAIL() << "the runtime generates x86-64 code and must be built for x86-64";
#endif
  EXPECT_EQ(sizeof(void*), 8u);
}
