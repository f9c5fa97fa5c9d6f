// Stand-in for the profiler's class events (runtime services): counted per
// kind so tests can check that only published records are announced.
#include <atomic>

#include "metadata/profiler-class-events.h"
#include "tests/support/fake-profiler-class-events.h"

namespace fake_profiler_class_events {
std::atomic<int> loading{0}, loaded{0}, failed{0};
}  // namespace fake_profiler_class_events

extern "C" {
void vexa_profiler_raise_class_loading(VexaClass*) { fake_profiler_class_events::loading++; }
void vexa_profiler_raise_class_loaded(VexaClass*) { fake_profiler_class_events::loaded++; }
void vexa_profiler_raise_class_failed(VexaClass*) { fake_profiler_class_events::failed++; }
}
