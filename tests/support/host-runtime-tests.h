// A test binary's runtime: started as the test host starts it, before the
// binary's first test, with its fixture assembly opened.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host-runtime.h"

namespace host_runtime {

// Registers the environment that starts the runtime and opens `path`; the
// image goes to `*image` when one is given. Opening nothing fails the run.
inline ::testing::Environment* open_before_tests(std::string corlib_dir, std::string path,
                                                 VexaImage** image = nullptr) {
  struct Runtime : ::testing::Environment {
    std::string corlib_dir, path;
    VexaImage** image;
    Runtime(std::string c, std::string p, VexaImage** i) : corlib_dir(std::move(c)), path(std::move(p)), image(i) {}
    void SetUp() override {
      VexaImage* opened = start_and_open(corlib_dir, path);
      ASSERT_NE(opened, nullptr) << path;
      if (image) *image = opened;
    }
  };
  return ::testing::AddGlobalTestEnvironment(new Runtime(std::move(corlib_dir), std::move(path), image));
}

}  // namespace host_runtime
