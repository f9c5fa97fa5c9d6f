// Helpers shared by the collector core's tests.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/fake-sgen-client.h"

// Every test thread may use the collector's internal memory.
class SgenTest : public testing::Test {
 protected:
  void SetUp() override { fake_sgen::init_thread(); }
};

// Runs fatal checks in a re-executed child, which is safe with live threads.
class SgenDeathTest : public SgenTest {
 protected:
  void SetUp() override {
    SgenTest::SetUp();
    saved_style_ = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override { GTEST_FLAG_SET(death_test_style, saved_style_); }

 private:
  std::string saved_style_;
};
