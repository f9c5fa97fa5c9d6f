// Installing ICU's data from a file: the exact messages of each failure, the
// version reported before and after, relative paths under the bundle's root
// (never outside it), and the warning for a package another ICU would read.
// Each case runs in a child process whose first ICU use is the load.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unicode/uversion.h>

#include "native/libs/System.Globalization.Native/globalization-native.h"
#include "platform/foundation-bundle.h"

namespace {

namespace fs = std::filesystem;
using testing::ExitedWithCode;

// A bundle root and an outside directory, removed after the test.
class IcuDataLoading : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/icu-loading-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    bundle_ = base_ / "bundle";
    fs::create_directories(bundle_ / "data");
  }
  void TearDown() override {
    vexa_bundle_set_root(nullptr);
    fs::remove_all(base_);
  }
  fs::path base_, bundle_;
};

int32_t packed_linked_version() {
  UVersionInfo v;
  u_getVersion(v);
  return static_cast<int32_t>((uint32_t{v[0]} << 24) | (v[1] << 16) | (v[2] << 8) | v[3]);
}

// Exits with 0 when the load gives `expected` and the version is reported as
// it should be on either side of the load.
[[noreturn]] void load_and_exit(const char* path, int32_t expected) {
  int status = GlobalizationNative_GetICUVersion() == 0 && GlobalizationNative_LoadICU() == 0 ? 0 : 10;
  int32_t loaded = GlobalizationNative_LoadICUData(path);
  if (loaded != expected) status |= 1;
  int32_t version = GlobalizationNative_GetICUVersion();
  if (version != (loaded ? packed_linked_version() : 0)) status |= 2;
  if (loaded && GlobalizationNative_LoadICU() != 1) status |= 4;
  fflush(stderr);
  exit(status);
}

TEST_F(IcuDataLoading, SucceedsWithTheLinkedIcusPackageAndReportsItsVersion) {
  EXPECT_EXIT(load_and_exit(VEXA_ICU_TEST_PACKAGE, 1), ExitedWithCode(0), testing::Eq(""));
}

TEST_F(IcuDataLoading, SucceedsWithTheBundlesGeneratedDataWhenNoPathIsGiven) {
  vexa_bundle_set_root(VEXA_ICU_BUNDLE_DIR);
  EXPECT_EXIT(load_and_exit(nullptr, 1), ExitedWithCode(0), testing::Eq(""));
}

TEST_F(IcuDataLoading, WarnsWhenThePackageIsNamedForAnotherIcu) {
  std::string expected = std::string("ICU data package 'icudt1l' is not the linked ICU's '") + U_ICUDATA_NAME +
                         "'; ICU will not use its data.\n";
  EXPECT_EXIT(load_and_exit(VEXA_ICU_FOREIGN_PACKAGE, 1), ExitedWithCode(0), testing::Eq(expected));
}

TEST_F(IcuDataLoading, ReportsAMissingFileAndFails) {
  std::string missing = (base_ / "none.dat").string();
  EXPECT_EXIT(load_and_exit(missing.c_str(), 0), ExitedWithCode(0),
              testing::Eq("Unable to load ICU dat file '" + missing + "'.\nFailed to load ICU data.\n"));
}

TEST_F(IcuDataLoading, ReportsDataIcuRejectsWithItsStatus) {
  fs::path zeros = base_ / "zeros.dat";
  std::ofstream(zeros) << std::string(64, '\0');
  EXPECT_EXIT(load_and_exit(zeros.c_str(), 0), ExitedWithCode(0),
              testing::Eq("ICU call udata_setCommonData failed with error #3 'U_INVALID_FORMAT_ERROR'.\n"
                          "ICU BAD EXIT.\n"));
}

TEST_F(IcuDataLoading, ADirectoryIsNotData) {
  EXPECT_EXIT(load_and_exit(base_.c_str(), 0), ExitedWithCode(0), testing::Eq("Unable to determine size of the ICU dat file.\nFailed to load ICU data.\n"));
}

TEST_F(IcuDataLoading, ABundleWithoutDataFailsWhenNoPathIsGiven) {
  vexa_bundle_set_root(bundle_.c_str());
  EXPECT_EXIT(load_and_exit(nullptr, 0), ExitedWithCode(0), testing::Eq("The application bundle has no ICU dat file.\nFailed to load ICU data.\n"));
}

TEST_F(IcuDataLoading, ARelativePathIsLookedUpUnderTheBundleRoot) {
  fs::copy_file(VEXA_ICU_TEST_PACKAGE, bundle_ / "data" / "package.dat");
  vexa_bundle_set_root(bundle_.c_str());
  // The working directory holds a file of the same relative name that ICU
  // would reject: only the bundle's is read.
  fs::create_directories(base_ / "data");
  std::ofstream(base_ / "data" / "package.dat") << std::string(64, '\0');
  ASSERT_EQ(chdir(base_.c_str()), 0);
  EXPECT_EXIT(load_and_exit("data/package.dat", 1), ExitedWithCode(0), testing::Eq(""));
  ASSERT_EQ(chdir("/"), 0);
}

TEST_F(IcuDataLoading, ARelativePathNeverLeavesTheBundle) {
  fs::copy_file(VEXA_ICU_TEST_PACKAGE, base_ / "outside.dat");
  fs::create_symlink(base_ / "outside.dat", bundle_ / "data" / "link.dat");
  fs::create_symlink(base_, bundle_ / "up");
  vexa_bundle_set_root(bundle_.c_str());
  for (const char* path : {"../outside.dat", "data/../../outside.dat", "data/link.dat", "up/outside.dat"}) {
    SCOPED_TRACE(path);
    EXPECT_EXIT(load_and_exit(path, 0), ExitedWithCode(0),
                testing::Eq(std::string("Unable to load ICU dat file '") + path + "'.\nFailed to load ICU data.\n"));
  }
}

}  // namespace
