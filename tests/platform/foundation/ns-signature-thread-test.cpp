// NSMethodSignature (a table of encodings: argument count and types, return
// type and length, frame length; malformed encodings refused) and NSObject's
// method-signature lookup; NSThread, NSAutoreleasePool and the main queue.
#include "foundation-test-support.h"
#include "platform/autorelease-pool.h"
#include "platform/foundation/dispatch-main-queue.h"
#include "platform/objc/blocks.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

using namespace foundation_test;

namespace {

using NSMethodSignatureTest = FoundationTest;

// Type encodings are parsed into signatures and read back, first from literal strings and then
// from methods added to classes at run time. The thread and queue tests hand work to plain
// functions that cannot see a test's locals, so they reach them through the file-level pointers
// seen and ran; a test must set its pointer before the work can start and keep the target alive
// until the work is done. The detached thread is awaited on a condition variable, while queued
// work runs when the test drains it.
id signature(const char* types) { return send(cls("NSMethodSignature"), "signatureWithObjCTypes:", types); }

TEST_F(NSMethodSignatureTest, SplitsAndSizesEncodings) {
  struct Case {
    const char* types;
    // Self and the selector count as the first two arguments. Offsets are dropped from the pieces,
    // but qualifiers such as r and quoted class names stay.
    std::vector<std::string> arguments;
    const char* return_type;
    // The size of the return type with its padding: {Mixed=ci} is 1 byte, 3 of padding and 4 more,
    // so 8.
    NSUInteger return_length;
    // Computed from the arguments in 8-byte slots, not read from the encoding's own number. The
    // CGPoint row says 44 but has 8 + 8 + 16 + 8 + 8 = 48, as its int fills a whole slot. A large
    // return type adds nothing, and an encoding without offsets still gets 16.
    NSUInteger frame_length;
  } cases[] = {
      {"v16@0:8", {"@", ":"}, "v", 0, 16},
      {"@32@0:8@16@24", {"@", ":", "@", "@"}, "@", 8, 32},
      {"c24@0:8q16", {"@", ":", "q"}, "c", 1, 24},
      {"{CGRect={CGPoint=dd}{CGSize=dd}}16@0:8", {"@", ":"}, "{CGRect={CGPoint=dd}{CGSize=dd}}", 32, 16},
      {"v44@0:8{CGPoint=dd}16d32i40", {"@", ":", "{CGPoint=dd}", "d", "i"}, "v", 0, 48},
      {"Vv24@0:8r*16", {"@", ":", "r*"}, "Vv", 0, 24},
      {"v24@0:8@\"NSString\"16", {"@", ":", "@\"NSString\""}, "v", 0, 24},
      {"v32@0:8^{Pair=ii}16[3s]24", {"@", ":", "^{Pair=ii}", "[3s]"}, "v", 0, 32},
      {"{Mixed=ci}@:", {"@", ":"}, "{Mixed=ci}", 8, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.types);
    id s = signature(c.types);
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(c.arguments.size(), send<NSUInteger>(s, "numberOfArguments"));
    for (NSUInteger i = 0; i < c.arguments.size(); ++i)
      EXPECT_EQ(c.arguments[i], send<const char*>(s, "getArgumentTypeAtIndex:", i));
    EXPECT_STREQ(c.return_type, send<const char*>(s, "methodReturnType"));
    EXPECT_EQ(c.return_length, send<NSUInteger>(s, "methodReturnLength"));
    EXPECT_EQ(c.frame_length, send<NSUInteger>(s, "frameLength"));
  }
}

TEST_F(NSMethodSignatureTest, MalformedEncodingsAndIndexesRaise) {
  // These fail at different places: an unknown character after valid arguments, a bracket or quote
  // left open, and a pointer with nothing to point to.
  for (const char* bad : {"", "v16@0:8!16", "{Open=ii", "[2", "v16@0:8@\"Unclosed", "^"})
    EXPECT_EQ("NSInvalidArgumentException", raised([&] { signature(bad); }).name) << bad;
  EXPECT_EQ("NSInvalidArgumentException", raised([] { signature(nullptr); }).name);
  // The signature has just self and the selector, at 0 and 1, so 2 is the first index out of
  // range.
  Raised r = raised([] { send<const char*>(signature("v16@0:8"), "getArgumentTypeAtIndex:", NSUInteger{2}); });
  EXPECT_EQ("NSInvalidArgumentException", r.name);
}

// A template because the functions added below differ in their parameters and results. The
// encoding passed to class_addMethod has to describe the real function, as the cast drops its
// type.
template <class F>
IMP imp(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

long twice(id, SEL, long value) { return value * 2; }
id made_by_class(id self, SEL) { return self; }

TEST_F(NSMethodSignatureTest, ObjectsAnswerTheSignatureOfTheirMethods) {
  static std::atomic<int> counter{0};
  std::string name = "SignedThing_" + std::to_string(counter++);
  Class thing = objc_allocateClassPair(objc_getClass("NSObject"), name.c_str(), 0);
  class_addMethod(thing, sel_registerName("twice:"), imp(twice), "q24@0:8q16");
  // Class methods live on the metaclass, which is what object_getClass returns for a class.
  class_addMethod(object_getClass(reinterpret_cast<id>(thing)), sel_registerName("made"),
                  imp(made_by_class), "@16@0:8");
  objc_registerClassPair(thing);
  id object = send(send(reinterpret_cast<id>(thing), "alloc"), "init");

  id of_instance = send(object, "methodSignatureForSelector:", sel_registerName("twice:"));
  ASSERT_NE(nullptr, of_instance);
  EXPECT_EQ(24u, send<NSUInteger>(of_instance, "frameLength"));
  EXPECT_STREQ("q", send<const char*>(of_instance, "methodReturnType"));
  // An instance does not answer for a method of its class, and an unknown selector gives nil
  // without raising.
  EXPECT_EQ(nullptr, send(object, "methodSignatureForSelector:", sel_registerName("made")));
  EXPECT_EQ(nullptr, send(object, "methodSignatureForSelector:", sel_registerName("nowhere:")));
  id of_class = send(reinterpret_cast<id>(thing), "methodSignatureForSelector:", sel_registerName("made"));
  ASSERT_NE(nullptr, of_class);
  EXPECT_EQ(2u, send<NSUInteger>(of_class, "numberOfArguments"));
  // Asks the class about its instances' methods, while methodSignatureForSelector: sent to the
  // class, as above, finds class methods.
  id of_instances = send(reinterpret_cast<id>(thing), "instanceMethodSignatureForSelector:", sel_registerName("twice:"));
  ASSERT_NE(nullptr, of_instances);
  EXPECT_EQ(3u, send<NSUInteger>(of_instances, "numberOfArguments"));
  objc_release(object);
}

// A detached thread's message: records what it saw and signals.
struct Seen {
  std::mutex lock;
  std::condition_variable done_signal;
  bool done = false;
  // Starts as the opposite of what the test expects, so the check passes only if the detached
  // thread has written it.
  bool main_thread = true;
  int pool_depth = 0;
  id argument = nullptr;
};
Seen* seen = nullptr;

void run_detached(id, SEL, id argument) {
  // The lock is held through notify_all, so the test cannot see done, return and destroy the
  // condition variable while it is still being signalled.
  std::lock_guard<std::mutex> hold(seen->lock);
  seen->main_thread = send<BOOL>(cls("NSThread"), "isMainThread");
  seen->pool_depth = vexa_autorelease_pool_depth();
  seen->argument = argument;
  seen->done = true;
  seen->done_signal.notify_all();
}

using NSThreadTest = FoundationTest;

TEST_F(NSThreadTest, DetachedThreadSendsTheMessageInsideAPool) {
  static std::atomic<int> counter{0};
  std::string name = "ThreadTarget_" + std::to_string(counter++);
  Class target_class = objc_allocateClassPair(objc_getClass("NSObject"), name.c_str(), 0);
  class_addMethod(target_class, sel_registerName("run:"), imp(run_detached), "v24@0:8@16");
  objc_registerClassPair(target_class);
  id target = send(send(reinterpret_cast<id>(target_class), "alloc"), "init");
  id argument = str("argument");

  Seen record;
  seen = &record;
  EXPECT_TRUE(send<BOOL>(cls("NSThread"), "isMainThread"));
  send<void>(cls("NSThread"), "detachNewThreadSelector:toTarget:withObject:", sel_registerName("run:"), target,
             argument);
  EXPECT_TRUE(send<BOOL>(cls("NSThread"), "isMultiThreaded"));
  {
    std::unique_lock<std::mutex> hold(record.lock);
    // The predicate covers a message that finished before the wait began, as well as spurious
    // wake-ups.
    record.done_signal.wait(hold, [&] { return record.done; });
  }
  EXPECT_FALSE(record.main_thread);
  EXPECT_GE(record.pool_depth, 1);
  EXPECT_EQ(argument, record.argument);
  // The thread lets go of target and argument after the message.
  for (int i = 0; i < 2000 && vexa_objc_retain_count(target) != 1; ++i)
    std::this_thread::yield();
  EXPECT_EQ(1u, vexa_objc_retain_count(target));
  seen = nullptr;
  objc_release(target);

  // raised can catch only what is thrown on its own thread, so the nil target has to be refused in
  // the call itself and not on a new thread.
  Raised r = raised([] {
    send<void>(cls("NSThread"), "detachNewThreadSelector:toTarget:withObject:", sel_registerName("run:"), id{}, id{});
  });
  EXPECT_EQ("NSInvalidArgumentException", r.name);
}

TEST_F(NSThreadTest, AutoreleasePoolObjectsDrainTheirPool) {
  id kept = send(send(cls("NSObject"), "alloc"), "init");
  // The fixture already has a pool open, so depths are compared with this starting value.
  int depth = vexa_autorelease_pool_depth();
  id outer = send(send(cls("NSAutoreleasePool"), "alloc"), "init");
  // Retaining before the autorelease gives the pool a reference of its own to drop. With one in
  // each pool and the test's own, the count is 3.
  objc_autorelease(objc_retain(kept));
  id inner = send(send(cls("NSAutoreleasePool"), "alloc"), "init");
  objc_autorelease(objc_retain(kept));
  EXPECT_EQ(depth + 2, vexa_autorelease_pool_depth());
  EXPECT_EQ(3u, vexa_objc_retain_count(kept));
  (void)inner;
  send<void>(outer, "drain");  // drains the inner pool with it
  EXPECT_EQ(depth, vexa_autorelease_pool_depth());
  EXPECT_EQ(1u, vexa_objc_retain_count(kept));

  id pool = send(send(cls("NSAutoreleasePool"), "alloc"), "init");
  // A pool object refuses to be retained, and releasing it below drains it, which brings the depth
  // back.
  EXPECT_EQ("NSInvalidArgumentException", raised([&] { send(pool, "retain"); }).name);
  send<void>(pool, "release");
  EXPECT_EQ(depth, vexa_autorelease_pool_depth());
  objc_release(kept);
}

std::vector<int>* ran = nullptr;
void append_work(void* context) {
  // The context is the number itself cast to a pointer, so there is nothing to free and a null
  // context would read as 0.
  int value = static_cast<int>(reinterpret_cast<intptr_t>(context));
  ran->push_back(value);
  if (value == 1)  // work queued while the queue drains runs in the same drain
    dispatch_async_f(dispatch_get_main_queue(), reinterpret_cast<void*>(intptr_t{3}), append_work);
}

// Receives the block as its argument, as a block's function does, and ignores it; the 4 tells its
// run apart from the other work.
void block_body(void* block) {
  (void)block;
  ran->push_back(4);
}

TEST(MainQueue, RunsWorkInOrderWhenDrained) {
  std::vector<int> order;
  ran = &order;
  // Leftover work may include append_work, which writes through ran, so ran is set before this
  // drain and the list is emptied after it.
  vexa_dispatch_main_queue_drain();
  order.clear();
  dispatch_async_f(dispatch_get_main_queue(), reinterpret_cast<void*>(intptr_t{1}), append_work);
  dispatch_async_f(dispatch_get_main_queue(), reinterpret_cast<void*>(intptr_t{2}), append_work);
  // A null queue must be ignored: if this ran, the drain would count five and a 0 would appear in
  // the list.
  dispatch_async_f(nullptr, nullptr, append_work);
  // Static because the queued copy of the block still points to it. The block captures nothing and
  // its flags are 0, so the copy and dispose helpers stay null.
  static Block_descriptor descriptor = {0, sizeof(Block_layout), nullptr, nullptr};
  Block_layout block = {&_NSConcreteStackBlock, 0, 0, reinterpret_cast<void (*)(void*, ...)>(block_body),
                        &descriptor};
  dispatch_async(dispatch_get_main_queue(), &block);  // a copy is queued; the stack block may go
  EXPECT_TRUE(order.empty()) << "nothing runs before the drain";
  // The queue holds 1, 2 and the block; running 1 puts 3 behind them, so this drain runs four in
  // the order 1, 2, 4, 3 and the next finds none.
  EXPECT_EQ(4u, vexa_dispatch_main_queue_drain());
  EXPECT_EQ((std::vector<int>{1, 2, 4, 3}), order);
  EXPECT_EQ(0u, vexa_dispatch_main_queue_drain());
  ran = nullptr;
}

}  // namespace
