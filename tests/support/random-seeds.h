// How many seeds a randomized test runs: all of them when the test runs on
// its own, a twentieth (at least one) in the runs of its whole binary, which
// are there to show that tests do not depend on each other's state (CTest
// sets VEXA_TEST_WHOLE_RUN for those runs). The randomized tests were most
// of the whole runs' time.
#pragma once

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>

inline uint64_t random_seed_count(uint64_t full) {
  static const bool whole_run = getenv("VEXA_TEST_WHOLE_RUN") != nullptr;
  return whole_run ? std::max<uint64_t>(1, full / 20) : full;
}
