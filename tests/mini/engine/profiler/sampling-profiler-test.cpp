// The sampling profiler over the whole runtime: a test profiler owns
// sampling at a high frequency while the main thread spins in a compiled
// method; the sampler thread "Profiler Sampler" signals the registered
// threads, the handler reports the interrupted instruction pointers, and
// shutdown stops and joins the sampler. Every wait is bounded; nothing is
// timed.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>

#include "host-runtime-tests.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/gc-client/joinable-threads.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/threads/finalizer-handshake.h"
#include "metadata/threads/internal-thread.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/amd64/prolog-epilog.h"
#include "mini/base/jit-info.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/frames/stack-walk.h"
#include "utils/hazard-pointer.h"
#include "utils/thread-info.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* fixture_image;
const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, SAMPLING_FIXTURE_DIR "/Sampled.dll", &fixture_image);

// What the sample-hit callback saw on the main thread; written in signal
// context, so only atomics.
pthread_t main_thread;
std::atomic<int32_t> main_thread_hits;
constexpr int kKeptIps = 256;
std::atomic<const void*> main_thread_ips[kKeptIps];
std::atomic<int32_t> other_thread_hits;

void on_sample_hit(VexaProfiler*, const void* ip, const void*) {
  if (!pthread_equal(pthread_self(), main_thread)) {
    other_thread_hits.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  int32_t n = main_thread_hits.fetch_add(1, std::memory_order_relaxed);
  if (n < kKeptIps)
    main_thread_ips[n].store(ip, std::memory_order_relaxed);
}

// The test profiler, installed once per process. Nothing in the runtime
// hands out sampling, so the test makes its handle the owner and sets the
// mode and frequency itself.
VexaProfilerHandle* profiler() {
  static VexaProfilerHandle* handle = [] {
    static int data;
    VexaProfilerHandle* h = vexa_profiler_create(reinterpret_cast<VexaProfiler*>(&data));
    vexa_profiler_set_sample_hit_callback(h, on_sample_hit);
    return h;
  }();
  return handle;
}

void sample(int32_t mode, uint32_t frequency) {
  vexa_profiler_state.sampling_owner = profiler();
  vexa_profiler_state.sample_mode = mode;
  vexa_profiler_state.sample_freq = frequency;
}

void stop_sampling() {
  vexa_profiler_state.sampling_owner = nullptr;
  vexa_profiler_state.sample_mode = 0;
  vexa_profiler_state.sample_freq = 0;
}

struct Counters {
  int32_t sent, received, accepted, shutdown;
};
Counters counters() {
  return {__atomic_load_n(&vexa_sampling_counters.signals_sent, __ATOMIC_ACQUIRE),
          __atomic_load_n(&vexa_sampling_counters.signals_received, __ATOMIC_ACQUIRE),
          __atomic_load_n(&vexa_sampling_counters.signals_accepted, __ATOMIC_ACQUIRE),
          __atomic_load_n(&vexa_sampling_counters.shutdown_signals_received, __ATOMIC_ACQUIRE)};
}

std::string name_of(const VexaInternalThread* t) {
  return t->name_chars ? std::string(t->name_chars, (size_t)t->name_length) : "";
}

// A weak handle of the sampler's thread object, made when it is found.
VexaGCHandle sampler_object;

// The sampler's native id, looked for among the managed threads (bounded).
uintptr_t find_sampler() {
  for (int attempt = 0; attempt < 5000; ++attempt) {
    VexaInternalThread* threads[64];
    VexaGCHandle handles[64];
    int n = vexa_threads_collect(threads, 64, handles);
    uintptr_t found = 0;
    for (int i = 0; i < n; ++i) {
      if (name_of(threads[i]) == "Profiler Sampler") {
        found = threads[i]->native_id;
        if (!sampler_object)
          sampler_object = vexa_gchandle_new_weakref(reinterpret_cast<VexaObject*>(threads[i]), false);
      }
      vexa_gchandle_free_internal(handles[i]);
    }
    if (found)
      return found;
    usleep(1000);
  }
  return 0;
}

uint32_t registry_flags(uintptr_t native_id) {
  VexaThreadInfo* info = vexa_thread_info_lookup((pthread_t)native_id);
  uint32_t flags = info ? vexa_thread_info_get_flags(info) : 0xffffffffu;
  vexa_hazard_pointer_clear(vexa_hazard_pointer_get(), 1);
  return flags;
}

// The sampler names itself before it sets its registry flags: the flags it
// ends with, waited for (bounded).
uint32_t settled_registry_flags(uintptr_t native_id, uint32_t expected) {
  uint32_t flags = registry_flags(native_id);
  for (int attempt = 0; attempt < 5000 && flags != expected; ++attempt) {
    usleep(1000);
    flags = registry_flags(native_id);
  }
  return flags;
}

bool registered(uintptr_t native_id) {
  VexaThreadInfo* info = vexa_thread_info_lookup((pthread_t)native_id);
  vexa_hazard_pointer_clear(vexa_hazard_pointer_get(), 1);
  return info != nullptr;
}

VexaMethod* spin_method() {
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(fixture_image, "Samp", "Busy", &error);
  return klass ? vexa_class_get_method_from_name(klass, "Spin", 1) : nullptr;
}

// The main thread's samples whose instruction pointer lies in `method`'s
// compiled code.
int hits_in(VexaMethod* method) {
  int hits = 0;
  for (int i = 0; i < std::min<int32_t>(main_thread_hits.load(), kKeptIps); ++i) {
    VexaJitInfo* ji = mini_jit_info_table_find_ext(const_cast<void*>(main_thread_ips[i].load()), false);
    if (ji && vexa_jit_info_get_method(ji) == method)
      hits++;
  }
  return hits;
}

void invoke_spin(VexaMethod* spin, int32_t n) {
  void* args[] = {&n};
  VexaObject* exc = nullptr;
  vexa_runtime_invoke(spin, nullptr, args, &exc);
  ASSERT_EQ(exc, nullptr);
}

// Spins in managed code until a sample lands in the spinning method; bounded
// by a generous deadline, the test's only use of the clock.
void spin_until_sampled(VexaMethod* spin) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (hits_in(spin) == 0 && main_thread_hits.load() < kKeptIps && std::chrono::steady_clock::now() < give_up)
    invoke_spin(spin, 20000000);
}

class SamplingProfiler : public ::testing::Test {
 protected:
  void SetUp() override {
    main_thread = pthread_self();
    main_thread_hits = 0;
    other_thread_hits = 0;
    joinable_before = vexa_threads_joinable_count();
  }
  // The sampler's thread object is finalised once unreachable, which
  // releases its record and registry handle. On a loaded machine the thread
  // may still be leaving at the first collection: collect again (bounded)
  // until its object is gone.
  void TearDown() override {
    vexa_runtime_shutdown_stat_profiler();
    stop_sampling();
    for (int attempt = 0; attempt < 50; ++attempt) {
      host_runtime::collect_twice();
      ManagedScope scope;
      ves_icall_System_GC_WaitForPendingFinalizers();
      if (!sampler_object || !vexa_gchandle_get_target(sampler_object))
        break;
      vexa_thread_info_usleep(10000);
    }
    if (sampler_object)
      vexa_gchandle_free(sampler_object);
    sampler_object = 0;
  }
  // After shutdown: the sampler has left the managed threads and the
  // registry, and nothing is left to join.
  void expect_joined(uintptr_t sampler) {
    EXPECT_EQ(vexa_threads_lookup(sampler), nullptr);
    EXPECT_FALSE(registered(sampler));
    EXPECT_EQ(vexa_threads_joinable_count(), joinable_before);
    EXPECT_EQ(vexa_threads_pending_joinable_count(), 0);
  }
  int32_t joinable_before = 0;
};

TEST_F(SamplingProfiler, SamplesABusyManagedThreadAndStopsCleanly) {
  VexaMethod* spin = spin_method();
  ASSERT_NE(spin, nullptr);
  ManagedScope scope;
  invoke_spin(spin, 1);  // compiled before sampling starts
  Counters before = counters();
  sample(1, 2000);
  vexa_runtime_setup_stat_profiler();

  uintptr_t sampler = find_sampler();
  ASSERT_NE(sampler, 0u) << "no thread named \"Profiler Sampler\"";
  constexpr uint32_t kSamplerFlags = VEXA_THREAD_INFO_FLAGS_NO_GC | VEXA_THREAD_INFO_FLAGS_NO_SAMPLE;
  EXPECT_EQ(settled_registry_flags(sampler, kSamplerFlags), kSamplerFlags);
  spin_until_sampled(spin);

  vexa_runtime_shutdown_stat_profiler();
  Counters after = counters();
  int32_t sent = after.sent - before.sent, received = after.received - before.received;
  int32_t accepted = after.accepted - before.accepted;
  EXPECT_GE(sent, received);
  EXPECT_GE(received, accepted);
  EXPECT_GT(accepted, 0);
  EXPECT_GT(main_thread_hits.load(), 0);
  EXPECT_EQ(vexa_thread_info_current()->profiler_signal_ack.load(), 1);
  expect_joined(sampler);

  // The interrupted instruction pointers are the spinning method's.
  EXPECT_GT(hits_in(spin), 0);

  // Stopped: no further signal is sent.
  Counters stopped = counters();
  vexa_thread_info_usleep(20000);
  EXPECT_EQ(counters().sent, stopped.sent);
}

// Without a sample mode the sampler waits for the profiler; shutdown wakes it.
TEST_F(SamplingProfiler, WithoutAModeTheSamplerWaitsAndStillStops) {
  ManagedScope scope;
  Counters before = counters();
  sample(0, 2000);
  vexa_runtime_setup_stat_profiler();
  uintptr_t sampler = find_sampler();
  ASSERT_NE(sampler, 0u);
  vexa_runtime_shutdown_stat_profiler();
  EXPECT_EQ(counters().sent, before.sent);
  EXPECT_EQ(main_thread_hits.load(), 0);
  expect_joined(sampler);
}

// Set-up while sampling runs starts no second sampler; a shutdown without a
// sampler (the runtime's clean-up when none was set up) does nothing.
TEST_F(SamplingProfiler, SetUpTwiceStartsOneSamplerAndShutdownTwiceIsHarmless) {
  ManagedScope scope;
  sample(0, 2000);
  vexa_runtime_setup_stat_profiler();
  uintptr_t sampler = find_sampler();
  ASSERT_NE(sampler, 0u);
  vexa_runtime_setup_stat_profiler();
  int named = 0;
  VexaInternalThread* threads[64];
  VexaGCHandle handles[64];
  int n = vexa_threads_collect(threads, 64, handles);
  for (int i = 0; i < n; ++i) {
    named += name_of(threads[i]) == "Profiler Sampler";
    vexa_gchandle_free_internal(handles[i]);
  }
  EXPECT_EQ(named, 1);
  vexa_runtime_shutdown_stat_profiler();
  vexa_runtime_shutdown_stat_profiler();
  expect_joined(sampler);
}

// The back end's start-up kept the debugger's breakpoint stub in the cell
// the prologs of methods with sequence points read.
TEST(BackEndStartUp, TheBreakpointStubIsCached) {
  EXPECT_NE(bp_trampoline, nullptr);
  VexaJitInfo* ji = mini_jit_info_table_find_ext(bp_trampoline, true);
  EXPECT_NE(ji, nullptr) << "the stub is registered as a trampoline";
}

}  // namespace
