// Type initialisers over the Cctor.dll and CctorModule*.dll fixtures, with
// constructors run by the fake engine's invoke: run once, re-entry, stored
// failures, a cycle between two classes on two threads, waiters across wait
// slices, a thread that ends inside a constructor, and module initialisers
// that other threads wait for. Each test uses classes of its own.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "metadata/method.h"
#include "metadata/runtime-vtable.h"
#include "metadata/type-initializer.h"
#include "tests/support/fake-engine-invoke.h"
#include "tests/support/fake-engine.h"
#include "tests/support/fake-sgen-client.h"
#include "utils/suspend-policy.h"
#include "utils/thread-state.h"
#include "typesystem-fixture.h"

namespace {

using fake_engine::FakeEngine;
using fake_engine::FakeInvoke;

// Each test opens its fixture anew, so that its classes start uninitialised
// whatever ran before in the process.
VexaVTable* vtable_of(VexaImage* image, const char* name) {
  VexaClass* klass = image ? ts_test::find(image, name) : nullptr;
  if (!klass) {
    ADD_FAILURE() << "no class " << name << (image ? "" : " (image not opened)");
    return nullptr;
  }
  VexaError error;
  VexaVTable* vt = vexa_class_vtable_checked(klass, &error);
  if (!vt) ADD_FAILURE() << vexa_error_get_message(&error);
  vexa_error_cleanup(&error);
  return vt;
}

VexaVTable* cctor_class(VexaImage* image, const char* name) {
  return vtable_of(image, (std::string("C.") + name).c_str());
}

std::string class_of(VexaMethod* method) { return m_class_get_name(method->klass); }
std::string image_of(VexaMethod* method) { return m_class_get_image(method->klass)->assembly_name; }

// The outcome of one request: "" when the class may be used, else the exception and its message.
struct Outcome {
  std::string exception, message;
  bool operator==(const Outcome&) const = default;
  friend void PrintTo(const Outcome& o, std::ostream* os) { *os << "{" << o.exception << ": " << o.message << "}"; }
};

Outcome init(VexaVTable* vt) {
  VexaError error;
  bool ok = vexa_runtime_class_init_full(vt, &error);
  Outcome out;
  if (!is_ok(&error)) {
    out.exception = vexa_error_get_exception_name(&error);
    out.message = vexa_error_get_message(&error);
    out.message.resize(std::min(out.message.size(), out.message.find(" assembly:")));  // the record's own suffix
  }
  vexa_error_cleanup(&error);
  EXPECT_EQ(ok, out.exception.empty());
  return out;
}

void spin_until(const std::atomic<bool>& flag) {
  while (!flag.load()) std::this_thread::yield();
}

// A stand-in for the thrown exception object.
alignas(16) char thrown_exception[64];

TEST(TypeInitializers, RunOnceReenterAndWithoutConstructor) {
  FakeEngine engine;
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  std::atomic<int> runs{0};
  Outcome inner;
  FakeInvoke invoke([&](VexaMethod* method, VexaObject**) {
    runs++;
    if (class_of(method) == "Reenter") inner = init(cctor_class(image, "Reenter"));
  });
  VexaVTable* plain = cctor_class(image, "Plain");
  VexaVTable* reenter = cctor_class(image, "Reenter");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(reenter, nullptr);
  EXPECT_EQ(init(plain), Outcome{});
  EXPECT_EQ(runs.load(), 0) << "no constructor to run";
  EXPECT_TRUE(plain->initialized);
  for (int i = 0; i < 2; i++) EXPECT_EQ(init(reenter), Outcome{});
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(inner, Outcome{}) << "the running thread re-enters its own class";
  EXPECT_TRUE(reenter->initialized);
}

TEST(TypeInitializers, FailureIsStoredAndReportedAtEveryUse) {
  FakeEngine engine;
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  std::atomic<int> runs{0};
  FakeInvoke invoke([&](VexaMethod*, VexaObject** exc) {
    runs++;
    *exc = reinterpret_cast<VexaObject*>(thrown_exception);
  });
  VexaVTable* vt = cctor_class(image, "Throws");
  ASSERT_NE(vt, nullptr);
  const Outcome expected{"TypeInitializationException", "The type initializer for 'C.Throws' threw an exception."};
  for (int i = 0; i < 3; i++) EXPECT_EQ(init(vt), expected);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_FALSE(vt->initialized);
  EXPECT_EQ(vexa_type_init_stored_inner_exception(vt), reinterpret_cast<VexaObject*>(thrown_exception));
}

TEST(TypeInitializers, CycleBetweenTwoThreadsIsBroken) {
  FakeEngine engine;
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  std::atomic<bool> a_running{false}, b_running{false};
  Outcome nested_a, nested_b;
  FakeInvoke invoke([&](VexaMethod* method, VexaObject**) {
    if (class_of(method) == "CycleA") {
      a_running = true;
      spin_until(b_running);
      nested_a = init(cctor_class(image, "CycleB"));
    } else if (class_of(method) == "CycleB") {
      b_running = true;
      spin_until(a_running);
      nested_b = init(cctor_class(image, "CycleA"));
    }
  });
  VexaVTable* a = cctor_class(image, "CycleA");
  VexaVTable* b = cctor_class(image, "CycleB");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Outcome outer_a, outer_b;
  std::thread ta([&] { outer_a = init(a); });
  std::thread tb([&] { outer_b = init(b); });
  ta.join();
  tb.join();
  for (const Outcome* o : {&outer_a, &outer_b, &nested_a, &nested_b}) EXPECT_EQ(*o, Outcome{});
  EXPECT_TRUE(a->initialized);
  EXPECT_TRUE(b->initialized);
}

TEST(TypeInitializers, WaitersSeeOneRunAcrossWaitSlices) {
  FakeEngine engine;
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  std::atomic<int> runs{0};
  std::atomic<bool> started{false}, finished{false};
  FakeInvoke invoke([&](VexaMethod* method, VexaObject**) {
    runs++;
    if (class_of(method) != "Slow") return;
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // longer than one 500 ms slice
    finished = true;
  });
  struct {
    const char* name;
    bool waits_for_start;  // the other threads start once the constructor runs
  } cases[] = {{"Slow", true}, {"Shared", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VexaVTable* vt = cctor_class(image, c.name);
    ASSERT_NE(vt, nullptr);
    runs = 0;
    std::vector<std::thread> threads;
    std::atomic<int> seen_finished{0};
    threads.emplace_back([&] { EXPECT_EQ(init(vt), Outcome{}); });
    if (c.waits_for_start) spin_until(started);
    for (int i = 0; i < 7; i++)
      threads.emplace_back([&] {
        EXPECT_EQ(init(vt), Outcome{});
        if (finished) seen_finished++;
      });
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs.load(), 1);
    if (c.waits_for_start) {
      EXPECT_EQ(seen_finished.load(), 7) << "no waiter returns before the constructor ends";
    }
  }
}

int state_of(VexaThreadInfo* info) { return info->thread_state.load() & VEXA_THREAD_STATE_MASK; }

TEST(TypeInitializers, WaitersWaitInAGcSafeRegion) {
  FakeEngine engine;
  fake_sgen::attach_thread();
  VexaThreadInfo* waiter = vexa_thread_info_current();
  ASSERT_TRUE(vexa_threads_is_blocking_transition_enabled());
  std::atomic<bool> started{false};
  std::atomic<int> seen{-1};
  FakeInvoke invoke([&](VexaMethod* method, VexaObject**) {
    if (class_of(method) != "SafeWait") return;
    started = true;
    // Until the waiting thread is seen blocked (bounded).
    for (int i = 0; i < 2000 && state_of(waiter) != STATE_BLOCKING; i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    seen = state_of(waiter);
  });
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  VexaVTable* vt = cctor_class(image, "SafeWait");
  ASSERT_NE(vt, nullptr);
  std::thread runner([&] { EXPECT_EQ(init(vt), Outcome{}); });
  spin_until(started);
  EXPECT_EQ(init(vt), Outcome{});
  runner.join();
  EXPECT_EQ(seen.load(), STATE_BLOCKING) << "the waiter was in a GC-safe region";
  EXPECT_EQ(state_of(waiter), STATE_RUNNING);
}

TEST(TypeInitializers, ThreadEndingInsideAConstructorFailsTheClass) {
  FakeEngine engine;
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  std::atomic<bool> started{false};
  FakeInvoke invoke([&](VexaMethod*, VexaObject**) {
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // lets the main thread start waiting
    vexa_release_type_locks(vexa_type_init_current_thread_id());
    pthread_exit(nullptr);
  });
  VexaVTable* vt = cctor_class(image, "ThreadEnds");
  ASSERT_NE(vt, nullptr);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, nullptr,
                [](void* arg) -> void* {
                  VexaError error;
                  vexa_runtime_class_init_full(static_cast<VexaVTable*>(arg), &error);
                  vexa_error_cleanup(&error);
                  return nullptr;
                },
                vt),
            0);
  spin_until(started);
  const Outcome expected{"TypeInitializationException",
                         "The type initializer for 'C.ThreadEnds' threw an exception."};
  EXPECT_EQ(init(vt), expected);
  pthread_join(thread, nullptr);
  EXPECT_EQ(init(vt), expected);
  EXPECT_EQ(vexa_type_init_stored_inner_exception(vt), nullptr) << "no inner exception";
}

TEST(TypeInitializers, ModuleInitializerBlocksOtherThreadsAndItsFailureIsKept) {
  FakeEngine engine;
  std::atomic<bool> module_started{false}, module_finished{false};
  std::atomic<int> module_runs{0};
  FakeInvoke invoke([&](VexaMethod* method, VexaObject** exc) {
    if (class_of(method) != "<Module>") return;
    module_runs++;
    if (image_of(method) == "CctorModuleFails") {
      *exc = reinterpret_cast<VexaObject*>(thrown_exception);
      return;
    }
    module_started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    module_finished = true;
  });
  VexaVTable* user = vtable_of(ts_test::fresh_fixture("CctorModule.dll"), "M.User");
  ASSERT_NE(user, nullptr);
  std::thread first([&] { EXPECT_EQ(init(user), Outcome{}); });
  spin_until(module_started);
  EXPECT_EQ(init(user), Outcome{});
  EXPECT_TRUE(module_finished.load()) << "the second thread waited for the module initialiser";
  first.join();
  EXPECT_EQ(module_runs.load(), 1);

  VexaVTable* failing = vtable_of(ts_test::fresh_fixture("CctorModuleFails.dll"), "M.User");
  ASSERT_NE(failing, nullptr);
  const Outcome expected{"TypeInitializationException", "The type initializer for '<Module>' threw an exception."};
  for (int i = 0; i < 2; i++) EXPECT_EQ(init(failing), expected);
  EXPECT_EQ(module_runs.load(), 2) << "a failed module initialiser is not run again";
  EXPECT_FALSE(failing->initialized);
}

}  // namespace
