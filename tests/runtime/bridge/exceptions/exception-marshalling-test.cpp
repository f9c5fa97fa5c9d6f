// Exception marshalling over the whole runtime: managed exceptions are
// objects of the fixture's exception classes, the managed callbacks are
// native fakes that answer what each test plans, and the bridge's messages
// are captured from the Foundation log. Covers both mode tables, the round
// trip of a managed exception through an NSException, the callbacks that
// throw while an exception is processed, logging by the environment
// variable, tavrine_UIApplicationMain and the uncaught-exception handlers.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/services/native-library.h"
#include "metadata/threads/internal-thread.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method-queries.h"
#include "platform/foundation-log.h"
#include "platform/foundation/application-main.h"
#include "platform/foundation/foundation.h"
#include "platform/objc/objc-runtime.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"
#include "threadsafe-death-test.h"
#include "utils/type-system-names.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* fixture;
// This runs while the program's globals are initialised, before any test, and also fills in
// fixture. The image pointer is therefore ready when a SetUp looks up its exception classes.
const auto* const environment = host_runtime::open_before_tests(VEXA_CORLIB_DIR, EXCEPTION_FIXTURE, &fixture);

// The tests keep these objects as raw pointers in a plain global and compare them by address,
// which works only while the objects stay where they are. Pinning ensures that.
VexaObject* pinned_exception(const char* name) {
  VexaClass* klass = vexa_class_from_name(fixture, "ExceptionTests", name);
  EXPECT_NE(klass, nullptr) << name;
  VexaError error;
  ManagedScope scope;
  return vexa_object_new_pinned(klass, &error);
}

// Handles are 32-bit numbers that travel in pointer-sized words. Going through uintptr_t makes the
// widening and narrowing explicit in both directions.
uint32_t as_uint32(const void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }
void* as_word(uint32_t handle) { return reinterpret_cast<void*>(static_cast<uintptr_t>(handle)); }
VexaGCHandle as_gchandle(uint32_t handle) { return static_cast<VexaGCHandle>(as_word(handle)); }
uint32_t new_handle(VexaObject* object) { return tavrine_gchandle_new(object, false); }

// Takes the target of a handle the code under test handed out and frees it.
VexaObject* take(VexaGCHandle handle) {
  // The target has to be read before the handle is freed, because a freed handle no longer leads
  // to its object.
  VexaObject* target = tavrine_gchandle_get_target(as_uint32(handle));
  tavrine_gchandle_free(as_uint32(handle));
  return target;
}

template <typename R = id, typename... A>
R send(id receiver, const char* selector, A... args) {
  // A message send must be called through the exact signature of the method. The argument types
  // are deduced from the call, so callers cast where a literal has another type, as with the null
  // VexaGCHandle further down.
  return reinterpret_cast<R (*)(id, SEL, A...)>(&objc_msgSend)(receiver, sel_registerName(selector), args...);
}

std::string text_of(id string) {
  const char* text = vexa_objc_string_utf8(string);
  return text ? text : "(not a string)";
}

// The exceptions of a test: `failure` is the one processed, `other` the one
// a callback throws or gives to rethrow, `wrapper` the one an NSException is
// wrapped in.
struct Exceptions {
  // The objects are told apart by address. The class name is not enough, since other and wrapper
  // are both of class Other.
  VexaObject* failure = nullptr;
  VexaObject* other = nullptr;
  VexaObject* wrapper = nullptr;
} exceptions;

// What the fakes answer and what they saw.
struct Plan {
  int32_t managed_mode = 0;
  int32_t objc_mode = 0;
  // Callbacks that throw `other` instead of answering.
  bool mode_throws = false, type_name_throws = false, message_throws = false, unwrap_throws = false,
       wrap_throws = false;
  VexaObject* rethrow = nullptr;  // slot 3's answer
  id unwrapped = nullptr;         // slot 5's answer
  void (*uncaught)(id) = nullptr;

  std::vector<VexaObject*> mode_asked, rethrow_asked;
  std::vector<id> objc_mode_asked, wrap_asked, uncaught_asked;
  std::vector<bool> flags_seen;
} plan;

// A managed callback reports an exception by storing a handle in the out word, not by a C++ throw.
// It still returns normally, so the bridge has to look at the word before it uses the answer.
void throw_other(void** exception) { *exception = as_word(new_handle(exceptions.other)); }

int32_t managed_mode(uint32_t handle, void** exception) {
  plan.mode_asked.push_back(tavrine_gchandle_get_target(handle));
  // The planned mode is returned even alongside an exception. A test can thus plan an answer such
  // as 7 and show that it is not acted on.
  if (plan.mode_throws) throw_other(exception);
  return plan.managed_mode;
}

int32_t objc_mode(id exception_object, bool flag, void** exception) {
  plan.objc_mode_asked.push_back(exception_object);
  plan.flags_seen.push_back(flag);
  if (plan.mode_throws) {
    throw_other(exception);
    // Unlike managed_mode, this one always answers 2 together with its exception, whatever mode
    // was planned.
    return 2;
  }
  return plan.objc_mode;
}

void rethrow(uint32_t handle, void** to_throw) {
  plan.rethrow_asked.push_back(tavrine_gchandle_get_target(handle));
  // With nothing planned the word is left untouched, which the bridge takes as having no rethrow
  // exception.
  if (plan.rethrow) *to_throw = as_word(new_handle(plan.rethrow));
}

uint32_t wrap(id exception_object, void** exception) {
  plan.wrap_asked.push_back(exception_object);
  if (plan.wrap_throws) return throw_other(exception), 0;
  // Each call makes a new handle and gives it away. The tests free the one that reaches their word
  // with take.
  return new_handle(exceptions.wrapper);
}

id unwrap(uint32_t, void** exception) {
  if (plan.unwrap_throws) return throw_other(exception), nullptr;
  return plan.unwrapped;
}

// "text of <class name>" for every exception.
char* message(uint32_t handle, void** exception) {
  VexaObject* target = tavrine_gchandle_get_target(handle);
  // Describing `other` never throws, even with message_throws set. The bridge describes a
  // callback's exception through this same slot, so without the exemption that description would
  // fail as well.
  if (plan.message_throws && target != exceptions.other) return throw_other(exception), nullptr;
  std::string text = std::string("text of ") + vexa_class_get_name(vexa_object_get_class(target));
  // The text is copied to the heap because the local string is gone once the function returns.
  return strdup(text.c_str());
}

char* type_name(uint32_t handle, void** exception) {
  if (plan.type_name_throws) return throw_other(exception), nullptr;
  std::string name = std::string("ExceptionTests.") + vexa_class_get_name(vexa_object_get_class(
                                                          tavrine_gchandle_get_target(handle)));
  return strdup(name.c_str());
}

void uncaught(id exception) {
  // The exception is recorded before the optional hook runs, so it is noted even if the hook does
  // not return.
  plan.uncaught_asked.push_back(exception);
  if (plan.uncaught) plan.uncaught(exception);
}

void fill_slots() {
  auto set = [](TavrineDelegateSlot index, auto* function) {
    // The slots hold untyped pointers, so the compiler cannot check a fake against the signature
    // the bridge calls it with. A change to a callback's parameters has to be made here by hand.
    bridge::delegates.slots[index] = reinterpret_cast<void*>(function);
  };
  set(kTavrineOnMarshalManagedException, &managed_mode);
  set(kTavrineOnMarshalObjectiveCException, &objc_mode);
  set(kTavrineRethrowException, &rethrow);
  set(kTavrineCreateNSException, &wrap);
  set(kTavrineUnwrapNSException, &unwrap);
  set(kTavrineGetExceptionMessage, &message);
  set(kTavrineGetExceptionTypeName, &type_name);
  set(kTavrineThrowNSException, &uncaught);
}

void record_line(const char* text, size_t length, void* lines) {
  static_cast<std::vector<std::string>*>(lines)->emplace_back(text, length);
}

// Fills the slots with the fakes and captures the log; the table, the sink
// and the application main are back as they were after each test.
struct Marshalling : ::testing::Test {
  // The table is copied when the fixture is constructed, which is before SetUp overwrites it with
  // the fakes.
  TavrineDelegates saved = bridge::delegates;
  std::vector<std::string> lines;
  void* pool = nullptr;

  void SetUp() override {
    exceptions = {pinned_exception("Failure"), pinned_exception("Other"), pinned_exception("Other")};
    plan = Plan{};
    fill_slots();
    vexa_foundation_initialize();
    vexa_foundation_log_set_sink(record_line, &lines);
    pool = objc_autoreleasePoolPush();
  }
  void TearDown() override {
    objc_autoreleasePoolPop(pool);
    // The sink writes into lines, a member of this fixture, so it is removed before the fixture is
    // destroyed.
    vexa_foundation_log_set_sink(nullptr, nullptr);
    vexa_set_application_main(nullptr);
    bridge::delegates = saved;
    plan = Plan{};
  }

  bool logged(const std::string& line) const {
    // Only a whole message counts as a match, prefix and punctuation included.
    for (const std::string& seen : lines)
      if (seen == line) return true;
    return false;
  }
};

// Processes `exception` and answers the object it threw; fails the test when
// nothing was thrown.
id thrown_by_processing(VexaObject* exception) {
  try {
    tavrine_process_managed_exception(exception);
  } catch (ObjcThrownException& thrown) {
    // The object is retained while the caught exception still exists, so it outlives the handler.
    // The caller has to release it.
    return objc_retain(thrown.object);
  }
  ADD_FAILURE() << "nothing was thrown";
  return nullptr;
}

// The managed exception an NSException made from one carries (null when it
// carries none).
VexaObject* carried_exception(id nsexception) {
  id user_info = send(nsexception, "userInfo");
  if (!user_info) return nullptr;
  // The managed exception hangs on the NSException as a TavrineGCHandle object stored in the user
  // info under a fixed key. Each step may find nothing, and the class is checked before getHandle
  // is sent, since other objects do not answer that message.
  id holder = send(user_info, "objectForKey:", vexa_ns_string(kTavrineManagedExceptionHandleKey));
  if (!holder || !vexa_objc_is_kind_of_class(holder, objc_getClass("TavrineGCHandle"))) return nullptr;
  return vexa_gchandle_get_target(send<VexaGCHandle>(holder, "getHandle"));
}

TEST_F(Marshalling, ModesZeroAndTwoThrowANewNSExceptionCarryingTheManagedException) {
  for (int32_t mode : {0, 2}) {
    SCOPED_TRACE(mode);
    plan.managed_mode = mode;
    id thrown = thrown_by_processing(exceptions.failure);
    ASSERT_NE(thrown, nullptr);
    EXPECT_TRUE(vexa_objc_is_kind_of_class(thrown, objc_getClass("NSException")));
    EXPECT_EQ(text_of(send(thrown, "name")), "ExceptionTests.Failure");
    EXPECT_EQ(text_of(send(thrown, "reason")), "text of Failure");
    EXPECT_EQ(carried_exception(thrown), exceptions.failure);
    objc_release(thrown);
  }
  // One entry per round shows that the mode callback is asked exactly once each time an exception
  // is processed.
  EXPECT_EQ(plan.mode_asked, (std::vector<VexaObject*>{exceptions.failure, exceptions.failure}));
}

TEST_F(Marshalling, AManagedExceptionThatWrapsAnNSExceptionThrowsThatVeryObject) {
  id original = vexa_objc_make_exception("NSRangeException", "index 9 beyond bounds");
  plan.managed_mode = 2;
  plan.unwrapped = original;
  id thrown = thrown_by_processing(exceptions.failure);
  EXPECT_EQ(thrown, original);
  // The original has no managed handle in it, and throwing it must not add one.
  EXPECT_EQ(carried_exception(thrown), nullptr);
  objc_release(thrown);
  objc_release(original);
}

// A callback that throws while the exception is processed: its exception is
// printed and ignored, and processing goes on with the step's fallback.
struct ThrowingCallbackCase {
  const char* callback;
  bool Plan::*throws;
  const char* message;
  int32_t mode_answer;
  const char* expected_name;
};

// Each case makes one callback throw and checks that an NSException carrying the failure still
// comes out. Only a failed type name changes what is visible, turning the name into the fallback
// text.
TEST_F(Marshalling, ACallbackThatThrowsIsPrintedAndProcessingGoesOn) {
  const ThrowingCallbackCase cases[] = {
      {"mode", &Plan::mode_throws,
       "Brellicor.MacCatalyst: Got an exception while executing the MarshalManagedException event (this exception "
       "will be ignored):",
       7, "ExceptionTests.Failure"},
      {"unwrap", &Plan::unwrap_throws,
       "Brellicor.MacCatalyst: Got an exception while unwrapping a managed NSException wrapper (this exception will "
       "be ignored):",
       2, "ExceptionTests.Failure"},
      {"type name", &Plan::type_name_throws,
       "Brellicor.MacCatalyst: Got an exception when trying to get the typename for an exception (this exception "
       "will be ignored):",
       2, "Unknown type"},
  };
  for (const ThrowingCallbackCase& c : cases) {
    SCOPED_TRACE(c.callback);
    plan = Plan{};
    // An answer that comes with an exception is not acted on: that means mode 2.
    plan.managed_mode = c.mode_answer;
    // The case names its switch by a pointer to member, so one loop can set whichever flag belongs
    // to the callback.
    plan.*c.throws = true;
    lines.clear();
    id thrown = thrown_by_processing(exceptions.failure);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(text_of(send(thrown, "name")), c.expected_name);
    EXPECT_EQ(carried_exception(thrown), exceptions.failure);
    // Exactly two messages are expected: the notice for the step, then the text of the exception
    // the callback threw, which is `other` and not the failure being processed.
    EXPECT_EQ(lines, (std::vector<std::string>{c.message, "text of Other"}));
    objc_release(thrown);
  }
}

TEST_F(Marshalling, TheStringFormFallsBackToTheHandleWhenItsCallbackThrows) {
  plan.message_throws = true;
  uint32_t handle = new_handle(exceptions.failure);
  char expected[160];
  // How a pointer is printed, a null one above all, depends on the C library. The expected text is
  // therefore formatted here with the same %p and not written out.
  snprintf(expected, sizeof expected,
           "An exception occurred while trying to get a string representation for the exception %p (%p)",
           as_word(handle), static_cast<void*>(nullptr));
  EXPECT_EQ(text_of(tavrine_print_all_exceptions(as_gchandle(handle))), expected);
  EXPECT_EQ(tavrine_gchandle_get_target(handle), exceptions.failure);  // the caller's handle stays
  tavrine_gchandle_free(handle);
}

// The round trip: a managed exception thrown as an NSException and caught on
// its way back into managed code becomes that managed exception again, or
// the one managed code gives to rethrow.
TEST_F(Marshalling, AnNSExceptionMadeFromAManagedExceptionBecomesItAgain) {
  struct Case {
    const char* name;
    int32_t objc_mode;
    VexaObject* Exceptions::*rethrow;
    VexaObject* Exceptions::*expected;
  };
  const Case cases[] = {
      {"mode 2", 2, nullptr, &Exceptions::failure},
      {"mode 0", 0, nullptr, &Exceptions::failure},
      {"rethrow exception given", 2, &Exceptions::other, &Exceptions::other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plan = Plan{};
    plan.managed_mode = 2;
    plan.objc_mode = c.objc_mode;
    plan.rethrow = c.rethrow ? exceptions.*c.rethrow : nullptr;
    lines.clear();
    id thrown = thrown_by_processing(exceptions.failure);
    ASSERT_NE(thrown, nullptr);
    // The word starts out non-zero, so the checks also show that an old value is overwritten.
    VexaGCHandle word = as_gchandle(0x5150);
    tavrine_process_nsexception_using_mode(thrown, true, &word);
    EXPECT_EQ(take(word), exceptions.*c.expected);
    EXPECT_EQ(plan.objc_mode_asked, std::vector<id>{thrown});
    EXPECT_EQ(plan.flags_seen, std::vector<bool>{true});
    // A single entry covers both directions: throwing in mode 2 does not ask for a rethrow
    // exception, and only the way back does.
    EXPECT_EQ(plan.rethrow_asked, std::vector<VexaObject*>{exceptions.failure});
    EXPECT_TRUE(plan.wrap_asked.empty());
    // The notice must appear exactly when no rethrow exception was planned, so both its presence
    // and its absence are checked.
    EXPECT_EQ(logged("Brellicor.MacCatalyst: Did not get a rethrow exception, will throw the original exception. "
                     "The original stack trace will be lost."),
              c.rethrow == nullptr);
    // The NSException still owns its handle of the managed exception.
    EXPECT_EQ(carried_exception(thrown), exceptions.failure);
    objc_release(thrown);
  }
}

// Modes 1 and 4 raise the exception (or the one managed code gives to
// rethrow) through the native frames to the managed handler that called
// into native code: ExceptionTests.Native::CatchProcessed calls the platform
// invoke Process, which processes the planned exception.
void process_planned_exception() { tavrine_process_managed_exception(exceptions.failure); }

void* planned_exception_resolver(const char* library, const char* entry) {
  // The resolver answers for this one library and entry point and returns null for the rest,
  // because the override sees other platform invokes too.
  if (strcmp(library, "exception-tests") || strcmp(entry, "process_planned_exception")) return nullptr;
  return reinterpret_cast<void*>(&process_planned_exception);
}

TEST_F(Marshalling, ModesOneAndFourRaiseTheExceptionThroughTheNativeFrames) {
  VexaClass* native = vexa_class_from_name(fixture, "ExceptionTests", "Native");
  ASSERT_NE(native, nullptr);
  VexaMethod* catch_processed = vexa_class_get_method_from_name(native, "CatchProcessed", 0);
  ASSERT_NE(catch_processed, nullptr);
  struct Case {
    int32_t mode;
    VexaObject* Exceptions::*rethrow;
    VexaObject* Exceptions::*expected;
  };
  // The override applies to the whole process, so it is installed only after the assertions that
  // could leave the test early, and it is removed after the loop.
  vexa_loader_install_pinvoke_override(&planned_exception_resolver);
  // The two modes also differ in their rethrow answer. Mode 1 has none and must deliver the
  // failure, while mode 4 is given `other` and must deliver that.
  for (const Case& c : {Case{1, nullptr, &Exceptions::failure}, Case{4, &Exceptions::other, &Exceptions::other}}) {
    SCOPED_TRACE(c.mode);
    plan = Plan{};
    plan.managed_mode = c.mode;
    plan.rethrow = c.rethrow ? exceptions.*c.rethrow : nullptr;
    lines.clear();
    VexaObject* escaped = nullptr;
    VexaObject* caught = nullptr;
    {
      ManagedScope scope;
      caught = vexa_runtime_invoke(catch_processed, nullptr, nullptr, &escaped);
    }
    // Nothing may escape the invoke. The exception has to reach the handler inside CatchProcessed,
    // which returns what it caught.
    EXPECT_EQ(escaped, nullptr);
    EXPECT_EQ(caught, exceptions.*c.expected);
    EXPECT_EQ(plan.rethrow_asked, std::vector<VexaObject*>{exceptions.failure});
    EXPECT_EQ(logged("Brellicor.MacCatalyst: Did not get a rethrow exception, will throw the original exception. "
                     "The original stack trace will be lost."),
              c.rethrow == nullptr);
  }
  vexa_loader_install_pinvoke_override(nullptr);
}

TEST_F(Marshalling, AnyOtherNSExceptionIsWrappedOrReplacedByTheWrappersException) {
  id exception = vexa_objc_make_exception("NSGenericException", "no managed origin");
  plan.objc_mode = 2;
  VexaGCHandle word = nullptr;
  tavrine_process_nsexception_using_mode(exception, false, &word);
  EXPECT_EQ(take(word), exceptions.wrapper);
  EXPECT_EQ(plan.wrap_asked, std::vector<id>{exception});

  // When wrapping fails there is no wrapper to store, so the exception thrown by the wrapping
  // callback takes its place in the word.
  plan.wrap_throws = true;
  word = nullptr;
  tavrine_process_nsexception_using_mode(exception, false, &word);
  EXPECT_EQ(take(word), exceptions.other);
  EXPECT_TRUE(logged("Brellicor.MacCatalyst: Got an exception while creating a managed NSException wrapper (will "
                     "throw this exception instead):"));
  objc_release(exception);
}

// The user info counts only when it holds a TavrineGCHandle with a handle
// under the key: a zero handle or another object there would otherwise turn
// the NSException into no managed exception at all.
TEST_F(Marshalling, UserInfoWithoutAManagedExceptionHandleIsWrappedLikeAnyOther) {
  // This test looks up TavrineGCHandle by name before any exception has been processed, so the
  // class has to be registered first.
  tavrine_identity_classes_init();
  id key = vexa_ns_string(kTavrineManagedExceptionHandleKey);
  id zero_handle = send(reinterpret_cast<id>(objc_getClass("TavrineGCHandle")), "createWithHandle:",
                        static_cast<VexaGCHandle>(nullptr));
  struct Case {
    const char* name;
    id user_info;
  };
  // Each case stops the search for a managed exception at a different point: a holder with a zero
  // handle, an object of the wrong class under the right key, and a user info that cannot be asked
  // for a key at all.
  const Case cases[] = {
      {"a zero handle", send(reinterpret_cast<id>(objc_getClass("NSDictionary")), "dictionaryWithObject:forKey:",
                             zero_handle, key)},
      {"a string", send(reinterpret_cast<id>(objc_getClass("NSDictionary")), "dictionaryWithObject:forKey:",
                        vexa_ns_string("not a handle"), key)},
      {"no dictionary", vexa_ns_string("not a dictionary")},
  };
  plan.objc_mode = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plan.wrap_asked.clear();
    id exception = send(reinterpret_cast<id>(objc_getClass("NSException")), "exceptionWithName:reason:userInfo:",
                        vexa_ns_string("NSGenericException"), vexa_ns_string(c.name), c.user_info);
    VexaGCHandle word = nullptr;
    tavrine_process_nsexception_using_mode(exception, false, &word);
    EXPECT_EQ(take(word), exceptions.wrapper);
    EXPECT_EQ(plan.wrap_asked, std::vector<id>{exception});
    // The rethrow callback is meant for exceptions that came from managed code, so it must not be
    // asked here.
    EXPECT_TRUE(plan.rethrow_asked.empty());
  }
}

// A slot the managed initialiser left empty answers as a callback that
// returned nothing, instead of being called through a null pointer; an
// exception's text then is the runtime's own string form, never empty.
TEST_F(Marshalling, EmptySlotsAnswerAsCallbacksThatReturnNothing) {
  // This clears every slot, not only those fill_slots set. TearDown puts the saved table back.
  bridge::delegates = TavrineDelegates{};
  id thrown = thrown_by_processing(exceptions.failure);
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(text_of(send(thrown, "name")), "Unknown type");
  EXPECT_EQ(text_of(send(thrown, "reason")), "ExceptionTests.Failure");
  EXPECT_EQ(carried_exception(thrown), exceptions.failure);
  VexaGCHandle word = as_gchandle(0x5150);
  tavrine_process_nsexception_using_mode(thrown, false, &word);
  // With no mode, unwrap or rethrow callback, the round trip still ends with the original managed
  // exception in the word.
  EXPECT_EQ(take(word), exceptions.failure);
  objc_release(thrown);
  // The handler is given a string where an exception is expected, and there is no callback to pass
  // it to. The test only requires that the call returns.
  tavrine_uncaught_objc_exception_handler(vexa_ns_string("not an NSException"));
}

TEST_F(Marshalling, AThrowingModeCallbackIsIgnoredAndItsAnswerUsed) {
  id exception = vexa_objc_make_exception("NSGenericException", "mode throws");
  plan.mode_throws = true;  // and answers 2
  VexaGCHandle word = nullptr;
  tavrine_process_nsexception_using_mode(exception, false, &word);
  EXPECT_EQ(take(word), exceptions.wrapper);
  EXPECT_TRUE(logged("Brellicor.MacCatalyst: Got an exception while executing the MarshalObjectiveCException event "
                     "(this exception will be ignored):"));
  objc_release(exception);
}

// Without an exception word the managed exception becomes the thread's
// pending exception, unless one is pending already.
TEST_F(Marshalling, WithoutAWordTheManagedExceptionIsLeftPending) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  ASSERT_NE(thread, nullptr);
  // The test needs a thread with nothing pending, since an exception left over from earlier would
  // be kept in place of the wrapper.
  ASSERT_EQ(thread->pending_exception, nullptr);
  id exception = vexa_objc_make_exception("NSGenericException", "pending");
  plan.objc_mode = 2;
  tavrine_process_nsexception(exception);
  EXPECT_EQ(thread->pending_exception, exceptions.wrapper);
  EXPECT_EQ(plan.flags_seen, std::vector<bool>{false});

  // The fake now wraps into a different object, so the next check can tell whether the pending
  // exception was kept or replaced.
  VexaObject* first = exceptions.wrapper;
  exceptions.wrapper = exceptions.other;
  tavrine_process_nsexception(exception);
  EXPECT_EQ(thread->pending_exception, first);
  // The second exception was still wrapped. Its wrapper is dropped only when the bridge finds one
  // pending already.
  EXPECT_EQ(plan.wrap_asked.size(), 2u);
  // The pending exception belongs to the thread and not to the fixture, so it would carry over
  // into later tests if it stayed.
  thread->pending_exception = nullptr;
  objc_release(exception);
}

TEST_F(Marshalling, ModeOneThrowsTheNSExceptionOn) {
  id exception = vexa_objc_make_exception("NSGenericException", "thrown on");
  plan.objc_mode = 1;
  id thrown = nullptr;
  VexaGCHandle word = nullptr;
  // In mode 1 the same object leaves the call as a native throw. Nothing is converted, so the word
  // stays null and no wrapper is asked for.
  try {
    tavrine_process_nsexception_using_mode(exception, false, &word);
  } catch (ObjcThrownException& caught) {
    thrown = caught.object;
  }
  EXPECT_EQ(thrown, exception);
  EXPECT_EQ(word, nullptr);
  EXPECT_TRUE(plan.wrap_asked.empty());
  objc_release(exception);
}

// tavrine_UIApplicationMain over an application main that returns or raises.
struct ApplicationCall {
  int argc = 0;
  char** argv = nullptr;
  id principal = nullptr, delegate = nullptr;
} application_call;

int returning_main(int argc, char** argv, id principal, id delegate) {
  // Every argument is stored so that the test can compare them with what it passed. The 7 is a
  // result that differs from the 1 answered after an exception.
  application_call = {argc, argv, principal, delegate};
  return 7;
}

int raising_main(int, char**, id, id) {
  objc_exception_throw(objc_autorelease(vexa_objc_make_exception("NSInternalInconsistencyException", "raised")));
}

TEST_F(Marshalling, ApplicationMainAnswersItsResultOrOneWithTheExceptionInTheWord) {
  char program[] = "Yarrowfin";
  char* argv[] = {program, nullptr};
  id principal = vexa_ns_string("Principal"), delegate = vexa_ns_string("AppDelegate");
  // A non-zero start shows that a normal return clears the word instead of leaving it alone.
  VexaGCHandle word = as_gchandle(0x5150);
  vexa_set_application_main(returning_main);
  EXPECT_EQ(tavrine_UIApplicationMain(1, argv, principal, delegate, &word), 7);
  EXPECT_EQ(word, nullptr);
  EXPECT_EQ(application_call.argc, 1);
  EXPECT_EQ(application_call.argv, argv);
  EXPECT_EQ(application_call.principal, principal);
  EXPECT_EQ(application_call.delegate, delegate);

  vexa_set_application_main(raising_main);
  plan.objc_mode = 2;
  EXPECT_EQ(tavrine_UIApplicationMain(1, argv, principal, delegate, &word), 1);
  EXPECT_EQ(take(word), exceptions.wrapper);
  // This has to be an ASSERT, because the next line reads the first element.
  ASSERT_EQ(plan.wrap_asked.size(), 1u);
  EXPECT_EQ(text_of(send(plan.wrap_asked[0], "reason")), "raised");
  EXPECT_EQ(plan.flags_seen, std::vector<bool>{false});
}

TEST_F(Marshalling, TheHandleFormsDoNothingForZeroAndProcessTheTarget) {
  using Entry = void (*)(VexaGCHandle);
  // Both entry points must behave alike: a zero handle asks no callback, and a real one is
  // processed as the exception it refers to.
  for (Entry entry : {&tavrine_process_managed_exception_gchandle, &tavrine_ftnptr_exception_handler}) {
    plan = Plan{};
    entry(nullptr);
    tavrine_process_managed_exception(nullptr);
    EXPECT_TRUE(plan.mode_asked.empty());
    plan.managed_mode = 2;
    id thrown = nullptr;
    try {
      entry(as_gchandle(new_handle(exceptions.failure)));
    } catch (ObjcThrownException& caught) {
      thrown = caught.object;
      // The retain happens inside the handler because the object is used after the caught
      // exception is gone.
      objc_retain(thrown);
    }
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(carried_exception(thrown), exceptions.failure);
    objc_release(thrown);
  }
  EXPECT_FALSE(tavrine_is_managed_exception_marshaling_disabled());
}

TEST_F(Marshalling, TheUncaughtHandlerHandsTheExceptionToManagedCodeAndClearsItsFlag) {
  id exception = vexa_objc_make_exception("NSGenericException", "uncaught");
  tavrine_uncaught_objc_exception_handler(exception);
  // A handler that left its recursion flag set after the first call would abort here, as the death
  // test for recursion further down shows.
  tavrine_uncaught_objc_exception_handler(exception);  // not taken for recursion
  EXPECT_EQ(plan.uncaught_asked, (std::vector<id>{exception, exception}));
  objc_release(exception);
}

// Death tests: the child re-runs the test, fills the slots and writes the
// bridge's messages to standard error.
struct MarshallingDeath : ThreadsafeDeathTest {
  // No sink is installed in this fixture, since a death test can only match what the child writes
  // to standard error.
  TavrineDelegates saved = bridge::delegates;
  void SetUp() override {
    ThreadsafeDeathTest::SetUp();
    exceptions = {pinned_exception("Failure"), pinned_exception("Other"), pinned_exception("Other")};
    plan = Plan{};
    fill_slots();
    vexa_foundation_initialize();
  }
  void TearDown() override {
    bridge::delegates = saved;
    plan = Plan{};
    ThreadsafeDeathTest::TearDown();
  }
};

TEST_F(MarshallingDeath, UnknownModesStopWithTheirAssertion) {
  // These values lie between, above and below the modes the other tests use, and each one must
  // abort in both directions.
  for (int32_t mode : {3, 5, -1}) {
    SCOPED_TRACE(mode);
    plan.managed_mode = mode;
    // The message must contain the text of the exception itself, which comes from the message
    // callback here and from the NSException's reason in the second check.
    EXPECT_DEATH(tavrine_process_managed_exception(exceptions.failure),
                 "Brellicor.MacCatalyst: Aborting due to trying to marshal managed exception:\ntext of Failure\n");
    plan.objc_mode = mode;
    EXPECT_DEATH(tavrine_process_nsexception(vexa_objc_make_exception("NSGenericException", "the reason")),
                 "Brellicor.MacCatalyst: Aborting due to unhandled Objective-C exception:\nthe reason\n");
  }
}

// Planned as the hook of the uncaught callback, this enters the handler again while the first call
// is still running, which is the recursion it has to detect.
void raise_uncaught_again(id exception) { tavrine_uncaught_objc_exception_handler(exception); }

TEST_F(MarshallingDeath, AnUncaughtExceptionWhileManagedCodeHandlesOneAbortsWithRecursion) {
  plan.uncaught = raise_uncaught_again;
  EXPECT_DEATH(tavrine_uncaught_objc_exception_handler(vexa_objc_make_exception("NSGenericException", "again")),
               "Detected recursion when handling uncaught Objective-C exception: again");
}

TEST_F(MarshallingDeath, AnUncaughtNSExceptionFromAManagedExceptionRaisesTheUnhandledEvent) {
  plan.managed_mode = 2;
  // The statement runs in the child. The failure becomes an NSException, is caught as a native
  // throw and goes to the uncaught handler, which has to recognise its managed origin and report
  // the managed text.
  EXPECT_DEATH(
      {
        try {
          tavrine_process_managed_exception(exceptions.failure);
        } catch (ObjcThrownException& thrown) {
          tavrine_uncaught_objc_exception_handler(thrown.object);
        }
      },
      "Received unhandled Objective-C exception that was marshalled from a managed exception: text of Failure");
  EXPECT_DEATH(tavrine_unhandled_exception_handler(exceptions.failure, nullptr),
               "Unhandled managed exception: text of Failure");
}

// Logging is decided once per process by the variable, so each case runs in
// a child of its own and answers through its exit status.
void log_both_and_exit(const char* value) {
  // The variable has to be set before the first exception is processed, because the decision made
  // then holds for the rest of the process.
  setenv("TAVRINE_LOG_MARSHALLED_EXCEPTIONS", value, 1);
  std::vector<std::string> lines;
  vexa_foundation_log_set_sink(record_line, &lines);
  // Both callbacks answer 0 while the expected lines say mode 2, so what is logged is the mode
  // after the default has been resolved.
  plan.managed_mode = 0;
  plan.objc_mode = 0;
  id thrown = nullptr;
  try {
    tavrine_process_managed_exception(exceptions.failure);
  } catch (ObjcThrownException& caught) {
    thrown = objc_retain(caught.object);
  }
  VexaGCHandle word = nullptr;
  if (thrown) tavrine_process_nsexception_using_mode(thrown, false, &word);
  vexa_foundation_log_set_sink(nullptr, nullptr);
  const std::vector<std::string> expected =
      *value ? std::vector<std::string>{"Brellicor.MacCatalyst: Processing managed exception for exception "
                                        "marshalling (mode: 2):\ntext of Failure",
                                        "Brellicor.MacCatalyst: Processing Objective-C exception for exception "
                                        "marshalling (mode: 2):\ntext of Failure"}
             : std::vector<std::string>{};
  std::vector<std::string> processing;
  for (const std::string& line : lines) {
    fprintf(stderr, "logged: %s\n", line.c_str());
    // Only the lines about processing are compared. Other messages, such as the notice about a
    // missing rethrow exception, may appear in between.
    if (line.find("Processing") != std::string::npos) processing.push_back(line);
  }
  // The status is 0 only if the exception was thrown, came back through the word and was logged as
  // expected. Leaving through _exit skips the exit handlers of a process that is only a copy for
  // this check.
  _exit(thrown && word && processing == expected ? 0 : 1);
}

TEST_F(MarshallingDeath, TheVariableSwitchesLoggingOnlyWhenNotEmpty) {
  // The value "no" is included because the text is not interpreted: it turns logging on just as
  // "1" does.
  for (const char* value : {"", "1", "no"}) {
    SCOPED_TRACE(value);
    EXPECT_EXIT(log_both_and_exit(value), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
