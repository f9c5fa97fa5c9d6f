// Shared set-up of the memory and lock-free tests: hazard pointers are
// initialised once per process and every thread that touches a lock-free
// structure has a small id.
#pragma once

#include <gtest/gtest.h>

#include "utils/critical-region.h"
#include "utils/hazard-pointer.h"

namespace vexa_test {

// Initialises hazard pointers (once) and gives the calling thread a small id.
inline VexaHazardPointers* attach_hazard_pointers() {
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  return vexa_hazard_pointer_get();
}

// Death tests whose child must start from a fresh process (state that is
// computed once per process, or a parent that has threads) re-execute the
// test binary instead of forking. Call at the start of such a test.
inline void use_fresh_process_death_tests() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

}  // namespace vexa_test
