// The bridge's thread classes: TavrineNSThreadObject sends its selector to
// an object or to the superclass implementation an objc_super record names,
// keeps the references the binding asks for and lets them go on the main
// queue; the Cocoa thread initialiser runs its function on a detached thread
// inside an autorelease pool.
#include "runtime/bridge/bridge-classes.h"

#include "platform/autorelease-pool.h"
#include "platform/foundation/dispatch-main-queue.h"
#include "platform/foundation/foundation.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Two classes, one derived from the other, both implement note: and record which version ran,
// which shows where a thread object began its method lookup. The fixture makes fresh classes and
// empties the main queue before each test. The first test follows the references a thread object
// holds from its creation, through its release, to the drain that returns them. The second starts
// Cocoa thread initialisers and learns through a shared record, guarded by a mutex, on which
// thread and at what pool depth the function ran.
template <class R = id, class... A>
R send(id receiver, const char* name, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(name), args...);
}

template <class F>
IMP imp(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

// Which implementation of note: ran, and with what.
std::string noted_by;
// Kept only for comparing addresses; no reference is taken.
id noted_argument = nullptr;
void base_note(id, SEL, id argument) {
  noted_by = "base";
  noted_argument = argument;
}
void derived_note(id, SEL, id argument) {
  noted_by = "derived";
  noted_argument = argument;
}

class BridgeClasses : public ::testing::Test {
 protected:
  // Class names stay taken once registered, so a counter gives each test names of its own. The
  // drain at the end removes releases left by earlier tests, which would otherwise spoil the drain
  // count.
  void SetUp() override {
    tavrine_define_thread_classes();
    static std::atomic<int> counter{0};
    std::string suffix = std::to_string(counter++);
    base_ = objc_allocateClassPair(objc_getClass("NSObject"), ("NoteBase_" + suffix).c_str(), 0);
    class_addMethod(base_, sel_registerName("note:"), imp(base_note), "v24@0:8@16");
    objc_registerClassPair(base_);
    derived_ = objc_allocateClassPair(base_, ("NoteDerived_" + suffix).c_str(), 0);
    class_addMethod(derived_, sel_registerName("note:"), imp(derived_note), "v24@0:8@16");
    objc_registerClassPair(derived_);
    vexa_dispatch_main_queue_drain();
    noted_by.clear();
    noted_argument = nullptr;
  }
  Class base_ = nullptr, derived_ = nullptr;
};

// The target is an untyped pointer because it may be an object or an objc_super record, and direct
// tells which. The caller owns the returned object and must release it.
id make_thread_object(void* target, id argument, BOOL direct) {
  id object = send(reinterpret_cast<id>(objc_getClass("TavrineNSThreadObject")), "alloc");
  return send(object, "initWithData:selector:argument:is_direct_binding:", target, sel_registerName("note:"), argument,
              direct);
}

TEST_F(BridgeClasses, ThreadObjectSendsToItsTargetAndReleasesOnTheMainQueue) {
  id target = send(reinterpret_cast<id>(derived_), "new");
  id argument = send(reinterpret_cast<id>(objc_getClass("NSObject")), "new");
  // The receiver is an instance of the derived class, but the lookup starts at the base class, so
  // base_note has to run. The record lives on this stack frame and must outlast the thread object
  // that points to it.
  objc_super super_record{target, base_};
  struct Case {
    const char* name;
    void* target;
    BOOL direct;
    const char* implementation;
    // Creation gives 1. A direct binding adds a reference of the thread object's own and makes it
    // 2, while a target named by a record gets none.
    uintptr_t target_references;  // while the thread object lives
  } cases[] = {
      {"direct binding", target, YES, "derived", 2},
      {"objc_super record", &super_record, NO, "base", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    id thread_object = make_thread_object(c.target, argument, c.direct);
    EXPECT_EQ(c.target_references, vexa_objc_retain_count(target));
    EXPECT_EQ(2u, vexa_objc_retain_count(argument));
    send<void>(thread_object, "start:", id{});
    EXPECT_EQ(c.implementation, noted_by);
    EXPECT_EQ(argument, noted_argument);
    objc_release(thread_object);
    EXPECT_EQ(c.target_references, vexa_objc_retain_count(target)) << "not before the main queue runs";
    EXPECT_EQ(2u, vexa_objc_retain_count(argument));
    // Each thread object queues a single item, also in the record case, where only the argument
    // has a reference to return.
    EXPECT_EQ(1u, vexa_dispatch_main_queue_drain());
    EXPECT_EQ(1u, vexa_objc_retain_count(target));
    EXPECT_EQ(1u, vexa_objc_retain_count(argument));
  }
  objc_release(target);
  objc_release(argument);
}

// on_main_thread starts as true and pool_depth as 0, so the checks on them cannot pass unless the
// function has filled them in.
struct CocoaThreadRun {
  std::mutex lock;
  std::condition_variable signal;
  bool ran = false;
  bool on_main_thread = true;
  int pool_depth = 0;
};
// The thread function takes no arguments, so it finds the record through this pointer, which must
// be set before the thread starts.
CocoaThreadRun* cocoa_run = nullptr;

void cocoa_function() {
  std::lock_guard<std::mutex> hold(cocoa_run->lock);
  // On Linux the main thread's id equals the process id; other threads have ids of their own.
  cocoa_run->on_main_thread = syscall(SYS_gettid) == getpid();
  cocoa_run->pool_depth = vexa_autorelease_pool_depth();
  cocoa_run->ran = true;
  cocoa_run->signal.notify_all();
}

// Waits until the detached thread has let go of the initialiser.
void wait_for_release(id initializer) {
  // The count falls to 1 when the thread drops its reference. The loop gives up after 5000 sleeps
  // of at least a millisecond, and the check below then reports the failure.
  for (int i = 0; i < 5000 && vexa_objc_retain_count(initializer) > 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(1u, vexa_objc_retain_count(initializer)) << "only the pending autorelease is left";
}

TEST_F(BridgeClasses, CocoaThreadInitializerRunsItsFunctionInAPoolOnAnotherThread) {
  // This pool keeps the autoreleased initialiser alive after its thread has let go, so its retain
  // count can still be read.
  void* pool = objc_autoreleasePoolPush();
  CocoaThreadRun run;
  cocoa_run = &run;
  id initializer = static_cast<id>(tavrine_initialize_cocoa_threads(cocoa_function));
  ASSERT_NE(nullptr, initializer);
  EXPECT_EQ(objc_getClass("TavrineCocoaThreadInitializer"), object_getClass(initializer));
  {
    std::unique_lock<std::mutex> hold(run.lock);
    // The predicate is tested before waiting, so a function that finished before this line is not
    // missed.
    ASSERT_TRUE(run.signal.wait_for(hold, std::chrono::seconds(30), [&] { return run.ran; }));
  }
  EXPECT_FALSE(run.on_main_thread);
  EXPECT_GE(run.pool_depth, 2) << "the thread's own pool and the one the entry point opened";
  // Comes before the pointer is cleared, so the thread is done with the initialiser by then.
  wait_for_release(initializer);
  cocoa_run = nullptr;

  // Without a function to run, the call must still return an initialiser, and its thread must
  // still let go of it.
  id bare = static_cast<id>(tavrine_initialize_cocoa_threads(nullptr));
  ASSERT_NE(nullptr, bare);
  wait_for_release(bare);
  objc_autoreleasePoolPop(pool);
}

}  // namespace
