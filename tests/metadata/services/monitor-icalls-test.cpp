// The core library's Monitor internal calls reached through the internal-call
// table, as compiled code reaches them: every row resolves to its built
// function, and the functions the table hands out lock, nest, release, wait
// and pulse a real object, raising the exceptions of misuse as pending
// exceptions.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>

#include "fake-engine.h"
#include "icall-table-fixture.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/services/icall-internals.h"
#include "metadata/services/icall.h"
#include "metadata/threads/monitor.h"
#include "metadata/threads/w32event.h"
#include "metadata/threads/w32handle.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/type-system.h"
#include "object-fixture.h"
#include "typesystem-fixture.h"


namespace {

// Handle-convention rows: references arrive as handles.
using ObjectCall = void (*)(VexaObjectHandle);
using TryEnterCall = void (*)(VexaObjectHandle, int32_t, bool, bool*);
using WaitCall = bool (*)(VexaObjectHandle, int32_t, bool);
using CountCall = int64_t (*)(void);

// The internal calls of the core library's Monitor class, by name and
// parameter count (Enter has a managed overload of two parameters).
const struct {
  const char* name;
  int params;
} kRows[] = {{"Enter", 1},         {"InternalExit", 1},      {"try_enter_with_atomic_var", 4},
             {"Monitor_pulse", 1}, {"Monitor_pulse_all", 1}, {"Monitor_wait", 3},
             {"get_LockContentionCount", 0}};

VexaMethod* monitor_method(const char* name) {
  VexaClass* monitor = ts_test::find(ts_test::corlib(), "System.Threading.Monitor");
  if (!monitor) return nullptr;
  for (const auto& row : kRows) {
    if (strcmp(row.name, name) != 0) continue;
    VexaError error;
    VexaMethod* m = vexa_class_get_method_from_name_checked(monitor, name, row.params, 0, &error);
    return is_ok(&error) ? m : nullptr;
  }
  return nullptr;
}

// The function the table gives for the internal call `name`, or null.
template <typename F>
F table_function(const char* name) {
  VexaMethod* m = monitor_method(name);
  if (!m) return nullptr;
  return reinterpret_cast<F>(const_cast<void*>(vexa_lookup_internal_call(m)));
}

using icall_test::class_name;

class MonitorIcalls : public icall_test::TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    vexa_w32handle_init();  // what start-up prepares for the waits
    vexa_w32event_init();
    vexa_monitor_init();
    enter_ = table_function<ObjectCall>("Enter");
    exit_ = table_function<ObjectCall>("InternalExit");
    pulse_ = table_function<ObjectCall>("Monitor_pulse");
    pulse_all_ = table_function<ObjectCall>("Monitor_pulse_all");
    try_enter_ = table_function<TryEnterCall>("try_enter_with_atomic_var");
    wait_ = table_function<WaitCall>("Monitor_wait");
    ASSERT_TRUE(enter_ && exit_ && pulse_ && pulse_all_ && try_enter_ && wait_);
  }
  VexaObjectHandle new_object() {
    VexaError error;
    VexaObjectHandle obj = vexa_object_new_handle(vexa_get_object_class(), &error);
    EXPECT_TRUE(is_ok(&error));
    return obj;
  }
  // A handle whose object is null.
  VexaObjectHandle null_handle() { return vexa_handle_new(nullptr, vexa_thread_info_current()); }

  ObjectCall enter_ = nullptr, exit_ = nullptr, pulse_ = nullptr, pulse_all_ = nullptr;
  TryEnterCall try_enter_ = nullptr;
  WaitCall wait_ = nullptr;
};

TEST_F(MonitorIcalls, EveryRowResolvesToItsBuiltFunction) {
  const void* stub = reinterpret_cast<const void*>(&vexa_icall_not_implemented);
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    VexaMethod* m = monitor_method(row.name);
    ASSERT_NE(m, nullptr);
    const void* function = vexa_lookup_internal_call(m);
    EXPECT_NE(function, nullptr);
    EXPECT_NE(function, stub);
  }
  auto count = table_function<CountCall>("get_LockContentionCount");
  EXPECT_GE(count(), 0);
}

// Nested entries need as many exits; one exit more is misuse.
TEST_F(MonitorIcalls, EnterNestsAndEachExitReleasesOneLevel) {
  VexaObjectHandle obj = new_object();
  enter_(obj);
  enter_(obj);
  exit_(obj);
  EXPECT_EQ(fake_runtime_take_pending_exception(), nullptr);
  exit_(obj);
  EXPECT_EQ(fake_runtime_take_pending_exception(), nullptr);
  exit_(obj);
  EXPECT_EQ(class_name(fake_runtime_take_pending_exception()), "System.Threading.SynchronizationLockException");
}

TEST_F(MonitorIcalls, TryEnterSetsLockTakenAndATimedOutWaitKeepsTheLock) {
  VexaObjectHandle obj = new_object();
  bool taken = false;
  try_enter_(obj, 0, true, &taken);
  ASSERT_TRUE(taken);
  EXPECT_FALSE(wait_(obj, 0, true));  // nobody pulses: the wait times out and re-acquires
  pulse_(obj);
  pulse_all_(obj);
  EXPECT_EQ(fake_runtime_take_pending_exception(), nullptr);
  exit_(obj);
  EXPECT_EQ(fake_runtime_take_pending_exception(), nullptr);
}

// Misuse through each row: the exception left pending.
TEST_F(MonitorIcalls, MisuseLeavesTheExceptionPending) {
  VexaObjectHandle unowned = new_object();
  VexaObjectHandle none = null_handle();
  bool taken = false;
  const struct {
    const char* name;
    std::function<void()> call;
    const char* exception;
  } cases[] = {
      {"enter null", [&] { enter_(none); }, "System.ArgumentNullException"},
      {"exit null", [&] { exit_(none); }, "System.ArgumentNullException"},
      {"try-enter null", [&] { try_enter_(none, 0, true, &taken); }, "System.ArgumentNullException"},
      {"exit unowned", [&] { exit_(unowned); }, "System.Threading.SynchronizationLockException"},
      {"pulse unowned", [&] { pulse_(unowned); }, "System.Threading.SynchronizationLockException"},
      {"pulse all unowned", [&] { pulse_all_(unowned); }, "System.Threading.SynchronizationLockException"},
      {"wait unowned", [&] { wait_(unowned, 0, true); }, "System.Threading.SynchronizationLockException"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.call();
    EXPECT_EQ(class_name(fake_runtime_take_pending_exception()), c.exception);
  }
  EXPECT_FALSE(taken);
}

}  // namespace
