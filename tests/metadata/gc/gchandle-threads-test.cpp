// GC handles churned by attached foreign threads in GC-unsafe regions while
// the main thread forces collections, over the whole runtime and the real
// collector. CTest runs it under each suspend policy: under the hybrid and
// cooperative ones the threads stop themselves at the safepoints they poll.
//
// Each thread keeps a window of objects, each held by a strong handle and
// watched by a weak handle (tracking resurrection or not), and frees and
// replaces them one at a time: a weak handle whose object is still strongly
// held must read back that object, whatever the collections did meanwhile.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host-runtime.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-object.h"
#include "metadata/types/class-record.h"
#include "utils/collector-services.h"
#include "utils/error.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

using host_runtime::ManagedScope;

struct Runtime : ::testing::Environment {
  void SetUp() override {
    ASSERT_NE(host_runtime::start_and_open(VEXA_CORLIB_DIR, VEXA_CORLIB_DIR "/System.Private.CoreLib.dll"), nullptr);
  }
};
const auto* const runtime = ::testing::AddGlobalTestEnvironment(new Runtime);

// One object as a thread holds it: strongly through a handle, watched by a
// weak one. The object is a one-element int64 array holding `tag`, so a
// handle that reads back another object (or a moved object's old copy) shows.
struct Held {
  VexaGCHandle strong = nullptr;
  VexaGCHandle weak = nullptr;
  int64_t tag = 0;
};

int64_t tag_of(VexaObject* obj) {
  auto* array = reinterpret_cast<VexaArray*>(obj);
  if (array->obj.vtable->klass->element_class != vexa_defaults.int64_class || array->max_length != 1) return -1;
  int64_t tag;
  memcpy(&tag, array->vector, sizeof tag);
  return tag;
}

class HandleChurners {
 public:
  static constexpr int kThreads = 4;
  static constexpr int kWindow = 32;

  HandleChurners() {
    for (int t = 0; t < kThreads; t++) workers_.emplace_back([this, t] { run(t); });
    while (running_.load() < kThreads) std::this_thread::yield();
  }
  ~HandleChurners() { stop(); }

  void stop() {
    done_.store(true);
    for (auto& w : workers_)
      if (w.joinable()) w.join();
  }
  const std::vector<std::string>& faults() const { return faults_; }
  long rounds(int t) const { return rounds_[(size_t)t]; }

 private:
  void run(int t) {
    VexaInternalThread* thread = vexa_thread_internal_attach_current();
    vexa_domain_set_fast(vexa_get_root_domain());
    VexaStackData data{&thread, "handle churner"};
    void* cookie = vexa_threads_enter_gc_safe_region_internal(&data);
    running_.fetch_add(1);
    {
      ManagedScope scope;
      churn(t);
    }
    vexa_threads_exit_gc_safe_region_internal(cookie, &data);
    vexa_thread_detach_internal(thread);
    vexa_thread_info_detach();
  }

  // Allocates an object and takes its handles; the local pointer dies here,
  // so the strong handle alone keeps it.
  static Held take(int t, long round) {
    VexaError error;
    VexaArray* array = vexa_array_new_checked(vexa_defaults.int64_class, 1, &error);
    if (!array) return {};
    Held h;
    h.tag = (int64_t)t << 40 | round;
    memcpy(array->vector, &h.tag, sizeof h.tag);
    auto* obj = reinterpret_cast<VexaObject*>(array);
    h.strong = vexa_gchandle_new_internal(obj, false);
    h.weak = vexa_gchandle_new_weakref_internal(obj, round % 2 == 0);
    return h;
  }

  void churn(int t) {
    Held window[kWindow];
    long round = 0;
    std::string fault;
    for (Held& h : window) h = take(t, round++);
    while (!done_.load() && fault.empty()) {
      Held& h = window[round % kWindow];
      for (int i = 0; i < kWindow && fault.empty(); i++) {
        VexaObject* strong = vexa_gchandle_get_target_internal(window[i].strong);
        VexaObject* weak = vexa_gchandle_get_target_internal(window[i].weak);
        if (!strong || weak != strong || tag_of(strong) != window[i].tag)
          fault = "thread " + std::to_string(t) + ", round " + std::to_string(round) + ": strong " +
                  std::to_string((uintptr_t)strong) + ", weak " + std::to_string((uintptr_t)weak);
      }
      vexa_gchandle_free_internal(h.weak);
      vexa_gchandle_free_internal(h.strong);
      h = take(t, round);
      if (!h.strong) fault = "allocation failed";
      if (polls_) vexa_threads_state_poll();
      ++round;
    }
    for (Held& h : window) {
      vexa_gchandle_free_internal(h.weak);
      vexa_gchandle_free_internal(h.strong);
    }
    rounds_[(size_t)t] = round;
    std::lock_guard<std::mutex> guard(lock_);
    if (!fault.empty()) faults_.push_back(fault);
  }

  // Under the preemptive policy threads are stopped wherever they are and never poll.
  const bool polls_ = vexa_threads_are_safepoints_enabled();
  std::atomic<bool> done_{false};
  std::atomic<int> running_{0};
  std::mutex lock_;
  std::vector<std::string> faults_;
  std::vector<long> rounds_ = std::vector<long>(kThreads, 0);
  std::vector<std::thread> workers_;
};

TEST(GCHandleThreads, AStronglyHeldObjectStaysInItsWeakHandlesAcrossCollections) {
  constexpr int kCollections = 500;
  HandleChurners churners;
  for (int c = 0; c < kCollections; c++) {
    ManagedScope scope;
    vexa_gc_collect(c % 5 == 4 ? 1 : 0);
  }
  churners.stop();
  for (const std::string& fault : churners.faults()) ADD_FAILURE() << fault;
  for (int t = 0; t < HandleChurners::kThreads; t++) EXPECT_GT(churners.rounds(t), 0) << t;
}

}  // namespace
