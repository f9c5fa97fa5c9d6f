// X86Base.__cpuidex against the processor's own report: leaf 0 answers the
// vendor string in EBX, EDX, ECX, which the kernel lists as "vendor_id".
#include <gtest/gtest.h>
#include <string.h>

#include <fstream>
#include <string>

#include "metadata/services/x86base-icalls.h"

namespace {

std::string kernel_vendor_id() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("vendor_id", 0) != 0) continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) return "";
    size_t start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

TEST(X86BaseIcalls, LeafZeroAnswersTheVendorTheKernelReports) {
  const std::string expected = kernel_vendor_id();
  if (expected.empty()) GTEST_SKIP() << "no vendor_id in /proc/cpuinfo";
  int32_t info[4] = {0, 0, 0, 0};
  ves_icall_System_Runtime_Intrinsics_X86_X86Base___cpuidex(info, 0, 0);
  char vendor[13] = {};
  memcpy(vendor, &info[1], 4);
  memcpy(vendor + 4, &info[3], 4);
  memcpy(vendor + 8, &info[2], 4);
  EXPECT_EQ(std::string(vendor), expected);
  EXPECT_GE(info[0], 1) << "the highest standard leaf";
}

}  // namespace
