// Counters of the class events the type system raised (see the .cpp).
#pragma once

#include <atomic>

namespace fake_profiler_class_events {
extern std::atomic<int> loading, loaded, failed;
}  // namespace fake_profiler_class_events
