// Native-to-managed wrappers compiled by the real JIT and called from C as
// plain function pointers: delegates made into pointers (static, closed over
// a target, mixed integer and floating-point arguments), calls from a thread
// the runtime knows and from fresh threads it has never seen (attached for
// the call, gone from the registry after), pointers turned back into their
// delegates, an exception escaping to the native caller (unhandled, or given
// to the host's callback when one is installed), and
// UnmanagedCallersOnly methods whose address managed code takes with `ldftn`.
#include <gtest/gtest.h>

#include <pthread.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "exec-fixture.h"
#include "host-runtime-tests.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-object.h"
#include "metadata/threads/thread-record.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/frames/stack-trace.h"
#include "utils/thread-info.h"

namespace {

using host_runtime::ManagedScope;
using marshal_exec::find;

using BinOpFn = int32_t (*)(int32_t, int32_t);

VexaMethod* method(const char* name) {
  VexaMethod* m = vexa_class_get_method_from_name(find("Calls"), name, -1);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

// The result of a static managed method without parameters, run in
// GC-unsafe mode; an exception fails the test.
VexaObject* call(const char* name, void** params = nullptr) {
  VexaObject* exc = nullptr;
  VexaObject* res = vexa_runtime_invoke(method(name), nullptr, params, &exc);
  EXPECT_EQ(exc, nullptr) << name;
  return res;
}

// The delegate a fixture method makes, held in a strong GC handle.
struct HeldDelegate {
  VexaGCHandle handle;
  explicit HeldDelegate(const char* maker, void** params = nullptr) {
    ManagedScope scope;
    handle = vexa_gchandle_new(call(maker, params), false);
  }
  ~HeldDelegate() { vexa_gchandle_free(handle); }
  VexaObject* get() const { return vexa_gchandle_get_target(handle); }
};

void* to_ftnptr(const HeldDelegate& d, VexaError* error) {
  ManagedScope scope;
  VexaObject* obj = d.get();
  return vexa_delegate_to_ftnptr_impl(&obj, error);
}

void* to_ftnptr(const HeldDelegate& d) {
  VexaError error;
  error_init(&error);
  void* ptr = to_ftnptr(d, &error);
  EXPECT_NE(ptr, nullptr) << vexa_error_get_message(&error);
  return ptr;
}

int32_t static_calls() {
  VexaClassField* field = vexa_class_get_field_from_name(find("Calls"), "calls");
  int32_t value = 0;
  VexaError error;
  ManagedScope scope;
  VexaVTable* vtable = vexa_class_vtable_checked(find("Calls"), &error);
  EXPECT_TRUE(vtable && vexa_field_static_get_value_checked(vtable, field, &value, &error));
  return value;
}

// Runs `body` on a thread the runtime has never seen. The thread must be
// attached while it calls managed code (its Thread object is kept) and gone
// from the registry once it ended; its record is then freed as its
// finaliser would.
template <typename Body>
void on_fresh_thread(Body body) {
  VexaGCHandle handle = nullptr;
  bool unknown_before = false;
  uint64_t id = 0;
  std::thread([&] {
    unknown_before = vexa_thread_info_lookup(pthread_self()) == nullptr && vexa_thread_current() == nullptr;
    body();
    if (VexaObject* current = vexa_thread_current()) {
      handle = vexa_gchandle_new(current, false);
      id = reinterpret_cast<VexaInternalThread*>(current)->native_id;
    }
  }).join();
  EXPECT_TRUE(unknown_before);
  ASSERT_NE(handle, nullptr) << "the thread was not attached";
  auto* thread = reinterpret_cast<VexaInternalThread*>(vexa_gchandle_get_target(handle));
  EXPECT_EQ(vexa_threads_lookup(id), nullptr) << "the thread is still registered";
  EXPECT_TRUE(vexa_thread_test_state(thread, VEXA_THREAD_STATE_STOPPED));
  vexa_thread_free_internal(thread);
  vexa_gchandle_free(handle);
}

// The start of an error's message (the long form appends where it arose).
std::string message_start(VexaError* error, size_t length) {
  return std::string(vexa_error_get_message(error)).substr(0, length);
}

TEST(ReverseWrappers, NativeCodeCallsDelegatesThroughTheirPointers) {
  HeldDelegate add("MakeStatic");
  int32_t n = 40;
  void* args[] = {&n};
  HeldDelegate plus("MakeClosed", args);
  HeldDelegate mixed("MakeMixed");
  auto add_fn = reinterpret_cast<BinOpFn>(to_ftnptr(add));
  auto plus_fn = reinterpret_cast<BinOpFn>(to_ftnptr(plus));
  auto mixed_fn = reinterpret_cast<double (*)(double, int64_t, int8_t)>(to_ftnptr(mixed));
  ASSERT_TRUE(add_fn && plus_fn && mixed_fn);

  int32_t before = static_calls();
  struct Row {
    BinOpFn fn;
    int32_t a, b, expected;
  } rows[] = {{add_fn, 2, 3, 5}, {add_fn, INT32_MAX, 1, INT32_MIN}, {plus_fn, 1, 1, 42}, {plus_fn, -40, 0, 0}};
  for (const Row& r : rows) EXPECT_EQ(r.fn(r.a, r.b), r.expected) << r.a << ", " << r.b;
  EXPECT_EQ(static_calls(), before + 2);
  EXPECT_DOUBLE_EQ(mixed_fn(1.5, int64_t{1} << 33, -3), 1.5 * 8589934592.0 - 3);

  // Marshalled again, a delegate gives its pointer back; a static method's
  // wrapper is shared, a target's is its own.
  EXPECT_EQ(to_ftnptr(add), reinterpret_cast<void*>(add_fn));
  HeldDelegate add_again("MakeStatic");
  EXPECT_EQ(to_ftnptr(add_again), reinterpret_cast<void*>(add_fn));
  HeldDelegate plus_again("MakeClosed", args);
  EXPECT_NE(to_ftnptr(plus_again), reinterpret_cast<void*>(plus_fn));
}

TEST(ReverseWrappers, PointersTurnBackIntoTheirDelegates) {
  // A delegate with a target has a pointer of its own and comes back itself;
  // a static method's pointer is shared and gives back the first delegate
  // marshalled for it, a delegate of the same method.
  HeldDelegate add("MakeStatic");
  int32_t n = 1;
  void* args[] = {&n};
  HeldDelegate plus("MakeClosed", args);
  void* add_ptr = to_ftnptr(add);
  void* plus_ptr = to_ftnptr(plus);
  ManagedScope scope;
  VexaError error;
  error_init(&error);
  VexaObjectHandle back = vexa_ftnptr_to_delegate_impl(find("BinOp"), plus_ptr, &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  EXPECT_EQ(vexa_handle_get(back), plus.get());
  back = vexa_ftnptr_to_delegate_impl(find("BinOp"), add_ptr, &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  ASSERT_NE(vexa_handle_get(back), nullptr);
  EXPECT_EQ(reinterpret_cast<VexaDelegate*>(vexa_handle_get(back))->method, method("Add"));
  EXPECT_EQ(reinterpret_cast<VexaDelegate*>(vexa_handle_get(back))->native_ftnptr, add_ptr);

  EXPECT_EQ(vexa_handle_get(vexa_ftnptr_to_delegate_impl(find("BinOp"), nullptr, &error)), nullptr);
  EXPECT_TRUE(is_ok(&error));
}

TEST(ReverseWrappers, FreshThreadsAreAttachedForTheCallAndLeaveAfter) {
  HeldDelegate add("MakeStatic");
  auto fn = reinterpret_cast<BinOpFn>(to_ftnptr(add));
  ASSERT_NE(fn, nullptr);
  int64_t sum = 0;
  on_fresh_thread([&] {
    for (int i = 0; i < 100; i++) sum += fn(i, 1);
  });
  EXPECT_EQ(sum, 4950 + 100);
}

// Several fresh threads at once, each attached by its first call.
TEST(ReverseWrappers, ConcurrentFreshThreadsCallOnePointer) {
  int32_t n = 7;
  void* args[] = {&n};
  HeldDelegate plus("MakeClosed", args);
  auto fn = reinterpret_cast<BinOpFn>(to_ftnptr(plus));
  ASSERT_NE(fn, nullptr);
  constexpr int kThreads = 4, kCalls = 500;
  std::vector<int64_t> sums(kThreads);
  std::vector<VexaGCHandle> attached(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; i++) sums[t] += fn(i, t);
      if (VexaObject* current = vexa_thread_current()) attached[t] = vexa_gchandle_new(current, false);
    });
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; t++) {
    EXPECT_EQ(sums[t], int64_t{kCalls} * (kCalls - 1) / 2 + int64_t{kCalls} * (7 + t));
    ASSERT_NE(attached[t], nullptr);
    vexa_thread_free_internal(reinterpret_cast<VexaInternalThread*>(vexa_gchandle_get_target(attached[t])));
    vexa_gchandle_free(attached[t]);
  }
}

// Freeing a delegate with a target (what its finaliser does) forgets its
// pointer: the table entry, the target's handle and the wrapper go.
TEST(ReverseWrappers, AFreedDelegateForgetsItsPointer) {
  int32_t n = 3;
  void* args[] = {&n};
  HeldDelegate plus("MakeClosed", args);
  void* ptr = to_ftnptr(plus);
  ASSERT_NE(ptr, nullptr);
  ManagedScope scope;
  vexa_delegate_free_ftnptr(plus.get());
  EXPECT_EQ(reinterpret_cast<VexaDelegate*>(plus.get())->native_ftnptr, nullptr);
  // The pointer is no longer one this runtime handed out: it comes back as
  // a new delegate that would call it as a native function (never called).
  VexaError error;
  error_init(&error);
  VexaObjectHandle handle = vexa_ftnptr_to_delegate_impl(find("BinOp"), ptr, &error);
  auto* back = reinterpret_cast<VexaDelegate*>(vexa_handle_get(handle));
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(&back->object, plus.get());
  EXPECT_EQ(vexa_method_wrapper_type(back->method), VEXA_WRAPPER_MANAGED_TO_NATIVE);
  EXPECT_EQ(back->target, nullptr);
}

// An exception that leaves the managed method finds no handler in the
// native caller: it is unhandled, and the process ends reporting it.
TEST(ReverseWrappersDeathTest, AnEscapingExceptionIsUnhandled) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        HeldDelegate throwing("MakeThrowing");
        reinterpret_cast<BinOpFn>(to_ftnptr(throwing))(1, 2);
      },
      "Unhandled Exception:\nSystem.Exception: thrown on purpose");
}

// With the host's function-pointer exception callback installed, the
// exception stops at the wrapper and goes to the callback as a GC handle;
// the callback does not return (here it ends the process).
TEST(ReverseWrappersDeathTest, AnEscapingExceptionReachesTheHostsCallback) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        vexa_install_ftnptr_eh_callback([](VexaGCHandle handle) {
          char* text = vexa_exception_string_form(vexa_gchandle_get_target(handle));
          fprintf(stderr, "host callback: %s\n", text ? text : "");
          _exit(3);
        });
        HeldDelegate throwing("MakeThrowing");
        reinterpret_cast<BinOpFn>(to_ftnptr(throwing))(1, 2);
      },
      testing::ExitedWithCode(3), "host callback: System.Exception: thrown on purpose");
}

TEST(ReverseWrappers, ArgumentsThatNeedConversionAreRefused) {
  ManagedScope scope;
  VexaError error;
  // A string has its conversion from native code; a class without one is
  // refused.
  EXPECT_NE(vexa_marshal_get_managed_wrapper(method("Length"), find("Text"), nullptr, &error), nullptr);
  VexaMethod* use_handle = vexa_class_get_method_from_name(find("HandleCalls"), "UseHandle", 1);
  EXPECT_EQ(vexa_marshal_get_managed_wrapper(use_handle, find("HandleUser"), nullptr, &error), nullptr);
  const std::string expected = "Cannot marshal 'parameter #1': type 0x12 cannot be passed from native code.";
  EXPECT_EQ(message_start(&error, expected.size()), expected);
  vexa_error_cleanup(&error);
}

TEST(UnmanagedCallersOnly, LdftnGivesTheWrapperNativeCodeCalls) {
  intptr_t address;
  {
    ManagedScope scope;
    address = *static_cast<intptr_t*>(vexa_object_unbox(call("NativeAddress")));
  }
  ASSERT_NE(address, 0);
  auto fn = reinterpret_cast<int32_t (*)(int32_t)>(address);
  EXPECT_EQ(fn(5), 105);
  int32_t result = 1;
  on_fresh_thread([&] { result = fn(-100); });
  EXPECT_EQ(result, 0);

  // One cached wrapper per method.
  ManagedScope scope;
  VexaError error;
  VexaMethod* wrapper = vexa_marshal_get_managed_wrapper(method("Native"), nullptr, nullptr, &error);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(vexa_marshal_get_managed_wrapper(method("Native"), nullptr, nullptr, &error), wrapper);
  EXPECT_EQ(vexa_marshal_method_from_wrapper(wrapper), method("Native"));
}

TEST(UnmanagedCallersOnly, MethodsNativeCodeCannotCallAreRefused) {
  ManagedScope scope;
  struct Row {
    const char* name;
    const char* message;
  } rows[] = {
      {"NativeFlag", "method int Exec.Calls:NativeFlag (bool) with UnmanagedCallersOnlyAttribute has non-blittable "
                     "parameters or return type"},
      {"NativeInstance", "method int Exec.Calls:NativeInstance (int) with UnmanagedCallersOnlyAttribute is an instance method"},
  };
  for (const Row& r : rows) {
    VexaError error;
    EXPECT_EQ(vexa_marshal_get_managed_wrapper(method(r.name), nullptr, nullptr, &error), nullptr);
    EXPECT_EQ(message_start(&error, strlen(r.message)), r.message);
    vexa_error_cleanup(&error);
  }
  // In managed code: ldftn raises the wrapper's error when it runs, and a
  // delegate over such a method cannot be made.
  for (const char* name : {"NativeFlagAddress", "NativeAsDelegate"}) {
    VexaObject* exc = nullptr;
    vexa_runtime_invoke(method(name), nullptr, nullptr, &exc);
    ASSERT_NE(exc, nullptr) << name;
    EXPECT_STREQ(vexa_object_get_class(exc)->name,
                 std::string(name) == "NativeAsDelegate" ? "NotSupportedException" : "InvalidProgramException");
  }
}

}  // namespace
