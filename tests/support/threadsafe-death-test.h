// A fixture for death tests that run in the "threadsafe" style (the child
// re-runs the binary for the one test, so that the fork sees no other test's
// threads), restoring the style the binary had afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

class ThreadsafeDeathTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_style_ = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override { GTEST_FLAG_SET(death_test_style, saved_style_); }

 private:
  std::string saved_style_;
};
