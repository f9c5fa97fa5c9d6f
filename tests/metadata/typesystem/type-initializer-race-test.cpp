// Type initialisers over the Cctor.dll and CctorModule*.dll fixtures, with
// constructors run by the fake engine's invoke on threads registered with the
// collector (each with its handle stack): run once, re-entry, a failure's
// TypeInitializationException shared by the running thread, its waiters and
// later requests, a cycle between two classes on two threads, waiters across
// wait slices, a thread that ends inside a constructor, and module
// initialisers that other threads wait for. Each test uses classes of its own.
#include <pthread.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "attached-thread.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/objects/exceptions.h"
#include "metadata/types/method.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "object-fixture.h"
#include "tests/support/fake-engine-invoke.h"
#include "tests/support/fake-engine.h"
#include "tests/support/fake-sgen-client.h"
#include "utils/collector-services.h"
#include "utils/suspend-policy.h"
#include "utils/thread-state.h"
#include "typesystem-fixture.h"

namespace {

using fake_engine::FakeEngine;
using fake_engine::FakeInvoke;

// Each test opens its fixture anew, so that its classes start uninitialised
// (and its failures unstored) whatever ran before in the process.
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

// System.Exception's fields, by name.
VexaObject** exception_field(VexaObject* exc, const char* name) {
  VexaClassField* field = vexa_class_get_field_from_name(vexa_defaults.exception_class, name);
  return reinterpret_cast<VexaObject**>(reinterpret_cast<char*>(exc) + field->offset);
}
void set_exception_field(VexaObject* exc, const char* name, VexaObject* value) {
  vexa_gc_wbarrier_set_field_internal(exc, exception_field(exc, name), value);
}

using obj_test::text;

// The engine's invoke: TypeInitializationException's constructor keeps the
// class name as its message and its inner exception; every other method runs
// the test's body.
FakeInvoke engine_running(std::function<void(VexaMethod*, VexaObject**)> body) {
  return FakeInvoke([body](VexaMethod* method, void* obj, void** params, VexaObject** exc) {
    if (class_of(method) == "TypeInitializationException" && strcmp(method->name, ".ctor") == 0) {
      set_exception_field(static_cast<VexaObject*>(obj), "_message", static_cast<VexaObject*>(params[0]));
      set_exception_field(static_cast<VexaObject*>(obj), "_innerException", static_cast<VexaObject*>(params[1]));
      return;
    }
    body(method, exc);
  });
}

// A new exception for a constructor to throw.
VexaObject* new_thrown() {
  VexaError error;
  VexaObject* exc =
      vexa_object_new_checked(vexa_class_load_from_name(ts_test::corlib(), "System", "InvalidOperationException"), &error);
  EXPECT_NE(exc, nullptr);
  vexa_error_cleanup(&error);
  return exc;
}

// The outcome of one request: ok, or the exception in the error.
struct Outcome {
  bool ok = true;
  VexaObject* exc = nullptr;
  bool operator==(const Outcome&) const = default;
  friend void PrintTo(const Outcome& o, std::ostream* os) { *os << (o.ok ? "ok" : "failed ") << o.exc; }
};
const Outcome kOk{};

Outcome init(VexaVTable* vt) {
  VexaError error;
  Outcome out;
  out.ok = vexa_runtime_class_init_full(vt, &error);
  EXPECT_EQ(out.ok, is_ok(&error));
  if (is_ok(&error)) {
    vexa_error_cleanup(&error);
    return out;
  }
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_EXCEPTION_INSTANCE);
  out.exc = vexa_error_convert_to_exception(&error);  // releases the error
  return out;
}

// A failure's exception: a TypeInitializationException naming the class,
// with the given inner exception and no trace.
void expect_type_init_exception(const Outcome& o, const char* class_name, VexaObject* inner) {
  ASSERT_FALSE(o.ok);
  ASSERT_NE(o.exc, nullptr);
  EXPECT_STREQ(m_class_get_name(o.exc->vtable->klass), "TypeInitializationException");
  EXPECT_EQ(text(*exception_field(o.exc, "_message")), class_name);
  EXPECT_EQ(*exception_field(o.exc, "_innerException"), inner);
  EXPECT_EQ(*exception_field(o.exc, "trace_ips"), nullptr);
  EXPECT_EQ(*exception_field(o.exc, "captured_traces"), nullptr);
}

// Marks the exception as thrown once (a trace recorded), as the engine would.
void record_trace(VexaObject* exc) {
  set_exception_field(exc, "trace_ips", exc);
  set_exception_field(exc, "captured_traces", exc);
}

void spin_until(const std::atomic<bool>& flag) {
  while (!flag.load()) std::this_thread::yield();
}

using ts_test::attached;

class TypeInitializers : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    HandleScopeTest::SetUp();
    obj_test::root_domain();
  }
  FakeEngine engine_;
};

TEST_F(TypeInitializers, RunOnceReenterAndWithoutConstructor) {
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  std::atomic<int> runs{0};
  Outcome inner;
  FakeInvoke invoke = engine_running([&](VexaMethod* method, VexaObject**) {
    runs++;
    if (class_of(method) == "Reenter") inner = init(cctor_class(image, "Reenter"));
  });
  VexaVTable* plain = cctor_class(image, "Plain");
  VexaVTable* reenter = cctor_class(image, "Reenter");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(reenter, nullptr);
  EXPECT_EQ(init(plain), kOk);
  EXPECT_EQ(runs.load(), 0) << "no constructor to run";
  EXPECT_TRUE(plain->initialized);
  for (int i = 0; i < 2; i++) EXPECT_EQ(init(reenter), kOk);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(inner, kOk) << "the running thread re-enters its own class";
  EXPECT_TRUE(reenter->initialized);
}

// The thread that ran the constructor, the threads that waited for it and
// later requests all get one stored exception, its trace cleared each time.
TEST_F(TypeInitializers, FailureIsOneExceptionForRunnerWaitersAndLaterRequests) {
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  VexaObject* thrown = new_thrown();
  std::atomic<int> runs{0};
  std::atomic<bool> started{false};
  FakeInvoke invoke = engine_running([&](VexaMethod* method, VexaObject** exc) {
    if (class_of(method) != "Throws") return;
    runs++;
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // lets the waiters arrive
    *exc = thrown;
  });
  VexaVTable* vt = cctor_class(image, "Throws");
  ASSERT_NE(vt, nullptr);
  std::mutex lock;
  std::vector<Outcome> outcomes;
  auto request = [&] {
    Outcome o = init(vt);
    std::lock_guard<std::mutex> guard(lock);
    outcomes.push_back(o);
  };
  std::vector<std::thread> threads;
  threads.push_back(attached(request));
  spin_until(started);
  for (int i = 0; i < 3; i++) threads.push_back(attached(request));
  for (auto& t : threads) t.join();
  for (int i = 0; i < 2; i++) {
    record_trace(outcomes.front().exc);
    request();
  }
  EXPECT_EQ(runs.load(), 1);
  EXPECT_FALSE(vt->initialized);
  for (const Outcome& o : outcomes) {
    EXPECT_EQ(o, outcomes.front()) << "the same exception object";
    expect_type_init_exception(o, "C.Throws", thrown);
  }
}

TEST_F(TypeInitializers, CycleBetweenTwoThreadsIsBroken) {
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  std::atomic<bool> a_running{false}, b_running{false};
  Outcome nested_a, nested_b;
  FakeInvoke invoke = engine_running([&](VexaMethod* method, VexaObject**) {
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
  std::thread ta = attached([&] { outer_a = init(a); });
  std::thread tb = attached([&] { outer_b = init(b); });
  ta.join();
  tb.join();
  for (const Outcome* o : {&outer_a, &outer_b, &nested_a, &nested_b}) EXPECT_EQ(*o, kOk);
  EXPECT_TRUE(a->initialized);
  EXPECT_TRUE(b->initialized);
}

TEST_F(TypeInitializers, WaitersSeeOneRunAcrossWaitSlices) {
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  std::atomic<int> runs{0};
  std::atomic<bool> started{false}, finished{false};
  FakeInvoke invoke = engine_running([&](VexaMethod* method, VexaObject**) {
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
    threads.push_back(attached([&] { EXPECT_EQ(init(vt), kOk); }));
    if (c.waits_for_start) spin_until(started);
    for (int i = 0; i < 7; i++)
      threads.push_back(attached([&] {
        EXPECT_EQ(init(vt), kOk);
        if (finished) seen_finished++;
      }));
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs.load(), 1);
    if (c.waits_for_start) {
      EXPECT_EQ(seen_finished.load(), 7) << "no waiter returns before the constructor ends";
    }
  }
}

int state_of(VexaThreadInfo* info) { return info->thread_state.load() & VEXA_THREAD_STATE_MASK; }

TEST_F(TypeInitializers, WaitersWaitInAGcSafeRegion) {
  VexaThreadInfo* waiter = vexa_thread_info_current();
  ASSERT_TRUE(vexa_threads_is_blocking_transition_enabled());
  std::atomic<bool> started{false};
  std::atomic<int> seen{-1};
  FakeInvoke invoke = engine_running([&](VexaMethod* method, VexaObject**) {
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
  std::thread runner = attached([&] { EXPECT_EQ(init(vt), kOk); });
  spin_until(started);
  EXPECT_EQ(init(vt), kOk);
  runner.join();
  EXPECT_EQ(seen.load(), STATE_BLOCKING) << "the waiter was in a GC-safe region";
  EXPECT_EQ(state_of(waiter), STATE_RUNNING);
}

// The waiting thread and later requests each get a new exception without an
// inner exception: nothing was thrown, so nothing is stored.
TEST_F(TypeInitializers, ThreadEndingInsideAConstructorFailsTheClass) {
  VexaImage* image = ts_test::fresh_fixture("Cctor.dll");
  std::atomic<bool> started{false};
  FakeInvoke invoke = engine_running([&](VexaMethod* method, VexaObject**) {
    if (class_of(method) != "ThreadEnds") return;
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // lets the main thread start waiting
    vexa_release_type_locks(vexa_type_init_current_thread_id());  // as the thread's detach does
    fake_sgen::detach_thread();
    pthread_exit(nullptr);
  });
  VexaVTable* vt = cctor_class(image, "ThreadEnds");
  ASSERT_NE(vt, nullptr);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, nullptr,
                [](void* arg) -> void* {
                  fake_sgen::attach_thread();
                  VexaError error;
                  vexa_runtime_class_init_full(static_cast<VexaVTable*>(arg), &error);
                  vexa_error_cleanup(&error);
                  return nullptr;
                },
                vt),
            0);
  spin_until(started);
  Outcome waited = init(vt);
  pthread_join(thread, nullptr);
  Outcome later[] = {init(vt), init(vt)};
  for (const Outcome& o : {waited, later[0], later[1]}) expect_type_init_exception(o, "C.ThreadEnds", nullptr);
  EXPECT_NE(later[0].exc, later[1].exc) << "not stored";
}

TEST_F(TypeInitializers, ModuleInitializerBlocksOtherThreadsAndItsFailureIsKept) {
  std::atomic<bool> module_started{false}, module_finished{false};
  std::atomic<int> module_runs{0};
  VexaObject* thrown = new_thrown();
  FakeInvoke invoke = engine_running([&](VexaMethod* method, VexaObject** exc) {
    if (class_of(method) != "<Module>") return;
    module_runs++;
    if (image_of(method) == "CctorModuleFails") {
      *exc = thrown;
      return;
    }
    module_started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    module_finished = true;
  });
  VexaVTable* user = vtable_of(ts_test::fresh_fixture("CctorModule.dll"), "M.User");
  ASSERT_NE(user, nullptr);
  std::thread first = attached([&] { EXPECT_EQ(init(user), kOk); });
  spin_until(module_started);
  EXPECT_EQ(init(user), kOk);
  EXPECT_TRUE(module_finished.load()) << "the second thread waited for the module initialiser";
  first.join();
  EXPECT_EQ(module_runs.load(), 1);

  VexaVTable* failing = vtable_of(ts_test::fresh_fixture("CctorModuleFails.dll"), "M.User");
  ASSERT_NE(failing, nullptr);
  Outcome outcomes[] = {init(failing), init(failing)};
  for (const Outcome& o : outcomes) expect_type_init_exception(o, "<Module>", thrown);
  EXPECT_EQ(outcomes[0].exc, outcomes[1].exc);
  EXPECT_EQ(module_runs.load(), 2) << "a failed module initialiser is not run again";
  EXPECT_FALSE(failing->initialized);
}

}  // namespace
