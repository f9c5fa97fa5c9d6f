// The core library's Thread class over the real collector: its fields lie
// where the runtime's thread record has them, and the internal calls the
// table hands out initialise, read and change a thread object made by
// managed code (state bits, name, priority, the join of a thread never
// started, the finaliser's release); the exit notifications of detached
// threads.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "icall-table-fixture.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/services/icall.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/exiting-threads.h"
#include "metadata/threads/internal-thread.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-object.h"
#include "metadata/threads/thread-record.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/runtime-callbacks.h"
#include "object-fixture.h"
#include "typesystem-fixture.h"
#include "utils/thread-info.h"
#include "utils/type-system-names.h"


namespace {

VexaClass* thread_class() { return ts_test::find(ts_test::corlib(), "System.Threading.Thread"); }

template <typename F>
F table_function(const char* name, int params) {
  return icall_test::table_function<F>(thread_class(), name, params);
}

using icall_test::class_name;
using ThreadIcalls = icall_test::TableTest;

#define RECORD_FIELD(name) {#name, offsetof(VexaInternalThread, name)}

TEST_F(ThreadIcalls, TheClassFieldsAreTheRecordFields) {
  VexaClass* thread = thread_class();
  ASSERT_NE(thread, nullptr);
  const struct {
    const char* name;
    size_t offset;
  } fields[] = {
      RECORD_FIELD(reserved_16),   RECORD_FIELD(thread_handle),     RECORD_FIELD(os_handle),
      RECORD_FIELD(name_chars),    RECORD_FIELD(name_owned),        RECORD_FIELD(name_length),
      RECORD_FIELD(state_bits),    RECORD_FIELD(abort_exc),         RECORD_FIELD(abort_state_handle),
      RECORD_FIELD(native_id),     RECORD_FIELD(debugger_mark),     RECORD_FIELD(static_slots),
      RECORD_FIELD(registry_entry), RECORD_FIELD(reserved_112),     RECORD_FIELD(longlived),
      RECORD_FIELD(pool_worker),   RECORD_FIELD(event_loop),        RECORD_FIELD(apartment),
      RECORD_FIELD(managed_id),    RECORD_FIELD(small_id),          RECORD_FIELD(reserved_144),
      RECORD_FIELD(thread_flags),  RECORD_FIELD(pinning_ref),       RECORD_FIELD(priority),
      RECORD_FIELD(owned_locks),   RECORD_FIELD(suspended),         RECORD_FIELD(self_suspended),
      RECORD_FIELD(interruption_word), RECORD_FIELD(internal_thread), RECORD_FIELD(pending_exception),
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    VexaClassField* field = vexa_class_get_field_from_name(thread, f.name);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(static_cast<size_t>(field->offset), f.offset);
  }
  EXPECT_GE(static_cast<size_t>(vexa_class_instance_size(thread)), sizeof(VexaInternalThread));
}

TEST_F(ThreadIcalls, AThreadObjectMadeByManagedCode) {
  using ThreadCall = void (*)(VexaObjectHandle);
  using StateCall = void (*)(VexaObjectHandle, uint32_t);
  using PriorityCall = void (*)(VexaObjectHandle, int32_t);
  auto init = table_function<ThreadCall>("InitInternal", 1);
  auto get_state = table_function<int32_t (*)(VexaObjectHandle)>("GetState", 1);
  auto set_state = table_function<StateCall>("SetState", 2);
  auto clr_state = table_function<StateCall>("ClrState", 2);
  auto set_name = table_function<void (*)(VexaObjectHandle, const uint16_t*, int32_t)>("SetName_icall", 3);
  auto set_priority = table_function<PriorityCall>("SetPriority", 2);
  auto join = table_function<bool (*)(VexaObjectHandle, int32_t)>("JoinInternal", 2);
  auto free_internal = table_function<ThreadCall>("FreeInternal", 1);
  ASSERT_TRUE(init && get_state && set_state && clr_state && set_name && set_priority && join && free_internal);

  VexaError error;
  VexaObjectHandle obj = vexa_object_new_handle(thread_class(), &error);
  ASSERT_TRUE(is_ok(&error));
  init(obj);
  auto* t = reinterpret_cast<VexaInternalThread*>(vexa_handle_get(obj));
  EXPECT_EQ(get_state(obj), static_cast<int32_t>(VEXA_THREAD_STATE_UNSTARTED));
  EXPECT_EQ(t->internal_thread, t);
  EXPECT_GT(t->managed_id, 0);
  EXPECT_EQ(t->priority, VEXA_THREAD_PRIORITY_NORMAL);
  EXPECT_EQ(t->apartment, 2);
  EXPECT_NE(t->longlived, nullptr);

  EXPECT_FALSE(join(obj, -1));
  EXPECT_EQ(class_name(fake_runtime_take_pending_exception()), "System.Threading.ThreadStateException");

  set_state(obj, VEXA_THREAD_STATE_BACKGROUND | VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
  EXPECT_EQ(get_state(obj), static_cast<int32_t>(VEXA_THREAD_STATE_UNSTARTED | VEXA_THREAD_STATE_BACKGROUND |
                                                 VEXA_THREAD_STATE_WAIT_SLEEP_JOIN));
  clr_state(obj, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
  EXPECT_EQ(get_state(obj), static_cast<int32_t>(VEXA_THREAD_STATE_UNSTARTED | VEXA_THREAD_STATE_BACKGROUND));

  const uint16_t name[] = {'w', 'o', 'r', 'k', 'e', 'r'};
  set_name(obj, name, 6);
  ASSERT_EQ(t->name_length, 6);
  EXPECT_EQ(std::string(t->name_chars, 6), "worker");
  set_priority(obj, 4);  // not started: stored only
  EXPECT_EQ(t->priority, 4);
  EXPECT_EQ(fake_runtime_take_pending_exception(), nullptr);

  // The finaliser of a thread never started releases the long-lived record
  // whole (the leak check of this binary sees a reference left behind).
  free_internal(obj);
  EXPECT_EQ(t->longlived, nullptr);
  EXPECT_EQ(t->name_chars, nullptr);
  EXPECT_EQ(t->suspended, nullptr);
  vexa_thread_object_unpin(t);  // it never ran, so never detached
}

// Start runs the object's StartCallback on a new managed thread, which the
// join waits for; a second start is refused.
TEST_F(ThreadIcalls, StartRunsTheStartCallbackOnANewThread) {
  using ThreadCall = void (*)(VexaObjectHandle);
  auto init = table_function<ThreadCall>("InitInternal", 1);
  auto start = table_function<void (*)(VexaObjectHandle, int32_t)>("StartInternal", 2);
  auto get_state = table_function<int32_t (*)(VexaObjectHandle)>("GetState", 1);
  auto join = table_function<bool (*)(VexaObjectHandle, int32_t)>("JoinInternal", 2);
  auto free_internal = table_function<ThreadCall>("FreeInternal", 1);
  ASSERT_TRUE(init && start && get_state && join && free_internal);

  VexaError error;
  VexaObjectHandle obj = vexa_object_new_handle(thread_class(), &error);
  ASSERT_TRUE(is_ok(&error));
  init(obj);
  auto* t = reinterpret_cast<VexaInternalThread*>(vexa_handle_get(obj));
  struct Ran {
    std::string method;
    void* target = nullptr;
    VexaInternalThread* current = nullptr;
    int32_t state = 0;
  } ran;
  engine_.invoke = [&](VexaMethod* m, void* target, void**, VexaObject**, VexaError*) -> VexaObject* {
    ran = {m->name, target, vexa_thread_internal_current(), static_cast<int32_t>(vexa_thread_get_state(t))};
    return nullptr;
  };
  start(obj, 0);
  EXPECT_EQ(fake_runtime_take_pending_exception(), nullptr);
  EXPECT_TRUE(join(obj, -1));
  EXPECT_EQ(ran.method, "StartCallback");
  EXPECT_EQ(ran.target, t);
  EXPECT_EQ(ran.current, t) << "the new thread runs as the object's thread";
  EXPECT_EQ(ran.state & VEXA_THREAD_STATE_UNSTARTED, 0);
  EXPECT_EQ(get_state(obj), static_cast<int32_t>(VEXA_THREAD_STATE_STOPPED));

  start(obj, 0);
  EXPECT_EQ(class_name(fake_runtime_take_pending_exception()), "System.Threading.ThreadStateException");
  free_internal(obj);
}

// A native thread entering managed code without a thread object gets a
// mature one of the Thread class, attached as its own, which GetCurrentThread
// then answers; a second attach answers the same object.
TEST_F(ThreadIcalls, AForeignThreadGetsItsThreadObjectOnAttach) {
  auto current = table_function<VexaObject* (*)(void)>("GetCurrentThread", 0);
  ASSERT_NE(current, nullptr);
  struct Seen {
    VexaObject* before = reinterpret_cast<VexaObject*>(1);
    VexaObject* attached = nullptr;
    VexaInternalThread* record = nullptr;
    bool same_again = false, own_record = false, this_thread = false;
    VexaClass* klass = nullptr;
    uint32_t state = ~0u;
    VexaObject* after = reinterpret_cast<VexaObject*>(1);
  } seen;
  std::thread([&] {
    seen.before = current();
    VexaInternalThread* t = vexa_thread_internal_attach_current();
    seen.record = t;
    seen.attached = current();
    seen.same_again = vexa_thread_internal_attach_current() == t;
    seen.own_record = t->internal_thread == t;
    seen.this_thread = t->native_id == (uint64_t)pthread_self();
    seen.klass = vexa_object_get_class(&t->obj);
    seen.state = vexa_thread_get_state(t);
    vexa_thread_detach_internal(t);
    seen.after = current();
    vexa_thread_free_internal(t);  // what its finaliser does
    vexa_thread_info_detach();
  }).join();
  EXPECT_EQ(seen.before, nullptr);
  ASSERT_NE(seen.record, nullptr);
  EXPECT_EQ(seen.attached, &seen.record->obj);
  EXPECT_TRUE(seen.same_again);
  EXPECT_TRUE(seen.own_record);
  EXPECT_TRUE(seen.this_thread);
  EXPECT_EQ(seen.klass, thread_class());
  EXPECT_EQ(seen.state, 0u) << "running, foreground";
  EXPECT_EQ(seen.after, nullptr);
  EXPECT_EQ(current(), nullptr) << "this thread was never attached";
}

// Native code entering managed code on a thread the runtime never saw: the
// thread is attached as a background thread, and the cookie of the GC-unsafe
// region is handed back for the matching detach.
TEST_F(ThreadIcalls, EnteringManagedCodeFromNativeCodeAttachesInTheBackground) {
  VexaObject* attached = nullptr;
  uint32_t state = 0;
  void* cookie = nullptr;
  bool same_again = false;
  std::thread([&] {
    EXPECT_EQ(vexa_threads_attach_coop(nullptr, &cookie), nullptr);
    attached = vexa_thread_current();
    auto* t = reinterpret_cast<VexaInternalThread*>(attached);
    state = vexa_thread_get_state(t);
    vexa_threads_detach_coop(nullptr, &cookie);  // back in native code
    void* again = nullptr;
    vexa_threads_attach_coop(nullptr, &again);  // attached already: the same object
    same_again = vexa_thread_current() == attached;
    // The thread ends from managed code: it detaches as running.
    vexa_thread_detach_internal(t);
    vexa_thread_free_internal(t);
    vexa_thread_info_detach();
  }).join();
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(state, VEXA_THREAD_STATE_BACKGROUND);
  EXPECT_TRUE(same_again);
}

// A handler may not swallow the thread's abort exception: leaving a catch
// asks for it, and gets it (its earlier trace dropped) unless a
// runtime-invoke wrapper is innermost; a thread with none gets null.
TEST_F(ThreadIcalls, TheUndeniableExceptionIsTheAbortException) {
  VexaClass* exception_class = ts_test::find(ts_test::corlib(), "System.Exception");
  ASSERT_NE(exception_class, nullptr);
  VexaClassField* trace = vexa_class_get_field_from_name(exception_class, "trace_ips");
  ASSERT_NE(trace, nullptr);
  struct Seen {
    VexaObject* without = reinterpret_cast<VexaObject*>(1);
    VexaObject* with = nullptr;
    VexaObject* inside_wrapper = reinterpret_cast<VexaObject*>(1);
    void* trace_after = reinterpret_cast<void*>(1);
  } seen;
  VexaError error;
  VexaObject* exc = vexa_object_new_pinned(exception_class, &error);
  ASSERT_TRUE(is_ok(&error));
  std::thread([&] {
    VexaInternalThread* t = vexa_thread_internal_attach_current();
    seen.without = vexa_thread_get_undeniable_exception();
    *reinterpret_cast<VexaObject**>((char*)exc + trace->offset) = exc;  // any non-null trace
    t->abort_exc = exc;
    vexa_thread_set_checkpoint_wrapper_query([] { return true; });
    seen.inside_wrapper = vexa_thread_get_undeniable_exception();
    vexa_thread_set_checkpoint_wrapper_query(nullptr);
    seen.with = vexa_thread_get_undeniable_exception();
    seen.trace_after = *reinterpret_cast<void**>((char*)exc + trace->offset);
    t->abort_exc = nullptr;
    vexa_thread_detach_internal(t);
    vexa_thread_free_internal(t);
    vexa_thread_info_detach();
  }).join();
  EXPECT_EQ(seen.without, nullptr);
  EXPECT_EQ(seen.inside_wrapper, nullptr);
  EXPECT_EQ(seen.with, exc);
  EXPECT_EQ(seen.trace_after, nullptr);
}

// Each detached thread's exit notification runs once, later, on the thread
// that runs the queue (the finaliser thread): the static OnThreadExiting with
// the thread object; one that throws does not stop the next.
TEST_F(ThreadIcalls, ExitNotificationsRunOnceEachAndSwallowExceptions) {
  vexa_threads_exiting();  // what earlier tests' threads queued
  VexaInternalThread* records[2] = {};
  for (auto*& record : records) {
    std::thread([&] {
      record = vexa_thread_internal_attach_current();
      vexa_thread_detach_internal(record);
      vexa_thread_info_detach();
    }).join();
  }
  struct Call {
    std::string method;
    void* target;
    void* arg;
  };
  std::vector<Call> calls;
  engine_.invoke = [&](VexaMethod* m, void* target, void** args, VexaObject** exc, VexaError*) -> VexaObject* {
    calls.push_back({m->name, target, args[0]});
    if (calls.size() == 1) *exc = static_cast<VexaObject*>(args[0]);  // the first one throws
    return nullptr;
  };
  vexa_threads_exiting();
  vexa_threads_exiting();
  ASSERT_EQ(calls.size(), 2u) << "once each";
  for (const Call& call : calls) {
    EXPECT_EQ(call.method, "OnThreadExiting");
    EXPECT_EQ(call.target, nullptr) << "static";
  }
  EXPECT_EQ(calls[0].arg, records[1]) << "the latest detach first";
  EXPECT_EQ(calls[1].arg, records[0]);
  EXPECT_EQ(fake_runtime_take_pending_exception(), nullptr);
  for (VexaInternalThread* record : records) vexa_thread_free_internal(record);
}

TEST_F(ThreadIcalls, CallsWithoutAThread) {
  auto os_id = table_function<uint64_t (*)(void)>("GetCurrentOSThreadId", 0);
  auto yield = table_function<bool (*)(void)>("YieldInternal", 0);
  ASSERT_TRUE(os_id && yield);
  EXPECT_EQ(os_id(), static_cast<uint64_t>(syscall(SYS_gettid)));
  EXPECT_TRUE(yield());
}

}  // namespace

namespace {

int thresholds_cleared;
void clear_threshold() { thresholds_cleared++; }

// Resetting an abort withdraws the request bit and the abort exception and
// clears the engine's abort threshold; other state bits stay.
TEST(ThreadAbortReset, WithdrawsTheRequestAndItsException) {
  VexaEHCallbacks saved = *vexa_get_eh_callbacks();
  VexaEHCallbacks recording = saved;
  recording.clear_abort_threshold = clear_threshold;
  vexa_install_eh_callbacks(&recording);
  thresholds_cleared = 0;
  VexaInternalThread t{};
  vexa_thread_init_record(&t);
  VexaObject abort{};

  t.state_bits = VEXA_THREAD_STATE_ABORT_REQUESTED | VEXA_THREAD_STATE_BACKGROUND;
  vexa_thread_internal_reset_abort(&t);
  EXPECT_EQ(t.state_bits, (uint32_t)VEXA_THREAD_STATE_BACKGROUND);
  EXPECT_EQ(thresholds_cleared, 0) << "no abort exception, no threshold";

  t.state_bits |= VEXA_THREAD_STATE_ABORT_REQUESTED;
  t.abort_exc = &abort;
  vexa_thread_internal_reset_abort(&t);
  EXPECT_EQ(t.state_bits, (uint32_t)VEXA_THREAD_STATE_BACKGROUND);
  EXPECT_EQ(t.abort_exc, nullptr);
  EXPECT_EQ(t.abort_state_handle, nullptr);
  EXPECT_EQ(thresholds_cleared, 1);

  vexa_install_eh_callbacks(&saved);
  vexa_thread_longlived_unref(t.longlived);
  vexa_thread_free_internal(&t);
}

}  // namespace

