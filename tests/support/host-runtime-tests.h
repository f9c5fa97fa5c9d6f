// A test binary's runtime: started as the test host starts it, before the
// binary's first test, with its fixture assembly opened.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host-runtime.h"
#include "utils/collector-services.h"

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

// Clears stale copies of object pointers from the stack below the caller, so
// that the conservative stack scan finds only what the caller still holds.
__attribute__((noinline)) inline void scrub_stack() {
  volatile char area[16384];
  for (size_t i = 0; i < sizeof area; i++) area[i] = 0;
}

// Two full collections in managed mode over a scrubbed stack.
inline void collect_twice() {
  scrub_stack();
  ManagedScope scope;
  vexa_gc_collect(1);
  vexa_gc_collect(1);
}

}  // namespace host_runtime
