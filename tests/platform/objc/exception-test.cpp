// Exceptions: the unrecognised-selector report for every send form, thrown
// through the sends' slow-path frames and caught in C++ by class; objects of
// other classes thrown and caught; the uncaught-exception handler.
#include "objc-test-support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace objc_test;

namespace {

// The tests provoke a selector that no class implements, catch the resulting ObjcThrownException
// in C++ and compare its reason with text built from the same class, selector and receiver.
// raised_reason runs a closure, checks the class and name of the caught object and fetches the
// text through reason_of, which turns a null string into an empty one; unrecognized builds the
// expected side. Further tests throw plain objects and follow their retain counts across the
// catch. The last one runs in a child process, because an uncaught exception ends the process.
std::string reason_of(const ObjcThrownException& thrown) {
  const char* text = vexa_objc_string_utf8(send<id>(thrown.object, "reason"));
  return text ? text : "";
}

// With kind '-', a class registered as Deaf_0, "missing:" and "instance" this gives "-[Deaf_0
// missing:]: unrecognized selector sent to instance " and the address. The class name is read back
// from the class because make_class adds a number to it. Text beyond 255 characters would be cut.
std::string unrecognized(char kind, Class cls, const char* sel, const char* what, const void* receiver) {
  char text[256];
  std::snprintf(text, sizeof text, "%c[%s %s]: unrecognized selector sent to %s %p", kind, class_getName(cls), sel,
                what, receiver);
  return text;
}

// Runs `send_it`, which must raise; returns the reason of the NSException caught.
std::string raised_reason(const std::function<void()>& send_it) {
  try {
    send_it();
  } catch (const ObjcThrownException& thrown) {
    EXPECT_TRUE(vexa_objc_is_kind_of_class(thrown.object, objc_getClass("NSException")));
    EXPECT_STREQ("NSInvalidArgumentException", vexa_objc_string_utf8(send<id>(thrown.object, "name")));
    return reason_of(thrown);
  }
  // Reached only when send_it returned normally. The empty string returned next matches no
  // expected reason, so the caller's comparison fails too. An exception of another C++ type is not
  // caught here and passes on to the caller.
  ADD_FAILURE() << "nothing was raised";
  return "";
}

// Four longs do not fit the return registers of x86-64, so such a result is written through a
// hidden pointer passed ahead of the receiver. That moves the receiver and the selector along by
// one argument, which is why the stret entries exist.
struct Quad {
  long a, b, c, d;
};

TEST(ObjcExceptions, UnrecognizedSelectorsRaiseForEverySendForm) {
  Class cls = make_class("Deaf", ns_object());
  id object = make(cls);
  id class_object = reinterpret_cast<id>(cls);
  // The record names the object's own class, so the expected report is the same as for a plain
  // send to the object.
  objc_super super{object, cls};
  // The closures capture the locals by reference and run only in the loop below, while the
  // expected text is built as the table is initialised.
  struct Case {
    const char* name;
    std::function<void()> send_it;
    std::string expected;
  } cases[] = {
      {"instance", [&] { send<long, long>(object, "missing:", 1); }, unrecognized('-', cls, "missing:", "instance", object)},
      {"class", [&] { send<id>(class_object, "missing"); }, unrecognized('+', cls, "missing", "class", cls)},
      {"super", [&] { send_super<long>(&super, "missing"); }, unrecognized('-', cls, "missing", "instance", object)},
      {"stret",
       [&] { reinterpret_cast<Quad (*)(id, SEL)>(objc_msgSend_stret)(object, sel_registerName("missingQuad")); },
       unrecognized('-', cls, "missingQuad", "instance", object)},
      {"super stret",
       [&] {
         reinterpret_cast<Quad (*)(objc_super*, SEL)>(objc_msgSendSuper_stret)(&super, sel_registerName("missingQuad"));
       },
       unrecognized('-', cls, "missingQuad", "instance", object)},
      {"forward", [&] { class_getMethodImplementation(cls, sel_registerName("gone"))(object, sel_registerName("gone")); },
       unrecognized('-', cls, "gone", "instance", object)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, raised_reason(c.send_it));
    EXPECT_EQ(c.expected, raised_reason(c.send_it));  // never cached
  }
  // Twelve raises have unwound through sends to this object, two for each of the six cases, and
  // none may leave a reference behind.
  EXPECT_EQ(1u, vexa_objc_retain_count(object));
  objc_release(object);
}

TEST(ObjcExceptions, ARootClassWithoutTheReportRaisesThroughTwoSendFrames) {
  // The lookup of `missing` sends doesNotRecognizeSelector:, whose own lookup
  // fails and raises: the exception unwinds through both slow-path frames.
  Class bare = make_class("Bare", nullptr);
  // A root class made without methods has no +new to answer, so the instance is created by the
  // runtime function and later freed with object_dispose, not through a dealloc message.
  id object = class_createInstance(bare, 0);
  EXPECT_EQ(unrecognized('-', bare, "missing", "instance", object), raised_reason([&] { send<id>(object, "missing"); }));
  // The report names the selector first sent, also on the next failure.
  EXPECT_EQ(unrecognized('-', bare, "other", "instance", object), raised_reason([&] { send<id>(object, "other"); }));
  object_dispose(object);
}

void throw_object(id self, SEL) { objc_exception_throw(self); }
// Catches in a method that was itself entered through a send. 42 means the very same object
// arrived, -1 that another one did, and 0 that the send returned without throwing.
long catch_inside(id self, SEL) {
  try {
    send<void>(self, "throwSelf");
  } catch (const ObjcThrownException& thrown) {
    return thrown.object == self ? 42 : -1;
  }
  return 0;
}

TEST(ObjcExceptions, AnyObjectCanBeThrownAndCaughtByClassAndIsReleasedAfterTheCatch) {
  Class cls = make_class("Thrower", ns_object(), [](Class c) {
    class_addMethod(c, sel_registerName("throwSelf"), imp(throw_object), "v16@0:8");
    class_addMethod(c, sel_registerName("catchInside"), imp(catch_inside), "q16@0:8");
  });
  id object = make(cls);
  try {
    send<void>(object, "throwSelf");
    ADD_FAILURE();
  } catch (const ObjcThrownException& thrown) {
    EXPECT_EQ(object, thrown.object);
    EXPECT_FALSE(vexa_objc_is_kind_of_class(thrown.object, objc_getClass("NSException")));
    // One reference comes from make and one is held by the exception in flight. The second goes
    // when the handler ends, so the count outside the catch is 1 again.
    EXPECT_EQ(2u, vexa_objc_retain_count(object));
  }
  EXPECT_EQ(1u, vexa_objc_retain_count(object));
  EXPECT_EQ(42, send<long>(object, "catchInside"));

  id exception = send<id>(reinterpret_cast<id>(objc_getClass("NSException")), "alloc");
  id name = vexa_objc_make_string("Custom");
  // The argument types are spelled out because nullptr would otherwise be deduced as
  // std::nullptr_t instead of id. The result replaces the allocated pointer, since an initialiser
  // may return a different object.
  exception = send<id, id, id, id>(exception, "initWithName:reason:userInfo:", name, name, nullptr);
  // The exception must hold its own reference to the string from here on, because the name is read
  // again after the throw.
  objc_release(name);
  try {
    send<void>(exception, "raise");
  } catch (const ObjcThrownException& thrown) {
    EXPECT_STREQ("Custom", vexa_objc_string_utf8(send<id>(thrown.object, "name")));
  }
  EXPECT_EQ(1u, vexa_objc_retain_count(exception));
  objc_release(exception);
  objc_release(object);
}

// The exception cannot leave: it reaches the terminate handler as an uncaught one would.
void send_missing(id object) noexcept { send<id>(object, "missing"); }

// Writes to stderr because that is the stream a death test matches its pattern against.
void report_uncaught(id exception) {
  std::fprintf(stderr, "handler saw %s\n", vexa_objc_string_utf8(send<id>(exception, "name")));
}

TEST(ObjcExceptionsDeathTest, AnUncaughtExceptionRunsTheHandlerAndEndsTheProcess) {
  // This style starts the test program afresh for the child instead of carrying on from a fork,
  // which would keep only the forking thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Class cls = make_class("Unhandled", ns_object());
  // The child process re-runs this test alone, so the class number may differ.
  const char* expected = "handler saw NSInvalidArgumentException\n"
                         "\\*\\*\\* Terminating app due to uncaught exception 'NSInvalidArgumentException', "
                         "reason: '-\\[Unhandled_[0-9]+ missing\\]: unrecognized selector sent to instance";
  // The handler is installed inside the statement, so it exists in the child alone. The pattern
  // wants the handler's line directly before the termination message, and it stops ahead of the
  // receiver's address, which differs from run to run.
  EXPECT_DEATH(
      {
        NSSetUncaughtExceptionHandler(report_uncaught);
        send_missing(make(cls));
      },
      expected);
  EXPECT_EQ(nullptr, NSGetUncaughtExceptionHandler());  // set in the child only
}

}  // namespace
