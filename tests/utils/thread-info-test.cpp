// The thread registry: attach and detach, unregistration by the TLS
// destructor, lookups, a refused attach, thread handles, interrupts and
// sleeps; hazard pointers of threads it does not know.
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/mach-thread.h"
#include "support/fake-thread-hooks.h"
#include "utils/critical-region.h"
#include "utils/hazard-pointer.h"
#include "utils/os-event.h"
#include "utils/thread-info.h"
#include "utils/thread-state.h"
#include "utils/threads-posix.h"

namespace {

using namespace std::chrono_literals;

class ThreadRegistry : public testing::Test {
 protected:
  // Runs before each test of the fixture, so init_registry has to cope with repeated calls in one
  // process; a second vexa_thread_info_init would end it.
  void SetUp() override { fake_thread_hooks::init_registry(); }
};

// Tells whether the registry holds an entry for the thread. The lookup leaves hazard pointer 1 on
// the entry it found, so it is cleared here; the result is merely compared with null afterwards
// and not dereferenced.
bool listed(pthread_t id) {
  vexa_thread_info_register_small_id();  // hazard pointers need one
  VexaThreadInfo* info = vexa_thread_info_lookup(id);
  vexa_hazard_pointer_clear(vexa_hazard_pointer_get(), 1);
  return info != nullptr;
}

// Threads the registry does not know take hazard pointers of their own on
// first use: two of them at once hold distinct records under distinct ids.
TEST_F(ThreadRegistry, UnknownThreadsTakeHazardPointersOfTheirOwn) {
  std::atomic<int> arrived{0};
  VexaHazardPointers* records[2] = {};
  int32_t ids[2] = {-1, -1};
  auto body = [&](int i) {
    // -1 means that the thread has no id yet. Asking for its hazard pointers assigns one, with no
    // attach involved.
    EXPECT_EQ(vexa_thread_info_get_small_id(), -1);
    records[i] = vexa_hazard_pointer_get();
    ids[i] = vexa_thread_info_get_small_id();
    // Both threads stay until the other has arrived. If one ended early, its id and record could
    // be handed to the other and the comparisons below would fail for no fault.
    arrived++;
    while (arrived.load() < 2) std::this_thread::yield();
  };
  std::thread a(body, 0), b(body, 1);
  a.join();
  b.join();
  EXPECT_GE(ids[0], 0);
  EXPECT_GE(ids[1], 0);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(records[0], records[1]);
}

TEST_F(ThreadRegistry, AttachTwiceGivesTheSameEntryListedOnce) {
  std::thread t([] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    ASSERT_NE(info, nullptr);
    // A repeated attach returns the existing entry, and the single detach further down is enough
    // to undo both.
    EXPECT_EQ(vexa_thread_info_attach(), info);
    EXPECT_EQ(vexa_thread_info_current(), info);
    EXPECT_EQ(vexa_thread_info_current_state(info), STATE_RUNNING);
    EXPECT_TRUE(listed(pthread_self()));
    int entries = 0;
    // Walks the whole list, returning true to go on, and counts the nodes with this thread's key.
    // A lookup would stop at the first match and hide a duplicate.
    vexa_lls_foreach_safe(vexa_thread_info_list_head(), vexa_hazard_pointer_get(), [&](VexaLinkedListSetNode* n) {
      entries += n->key == static_cast<uintptr_t>(pthread_self());
      return true;
    });
    EXPECT_EQ(entries, 1);
    EXPECT_GE(info->small_id, 64);
    EXPECT_EQ(info->small_id, vexa_thread_info_get_small_id());
    uint8_t marker;
    // A local variable lies on the current stack, so its address must be strictly between the
    // recorded limits.
    EXPECT_LT(info->stack_start_limit, static_cast<void*>(&marker));
    EXPECT_GT(info->stack_end, static_cast<void*>(&marker));
    EXPECT_EQ(reinterpret_cast<FakeSgenThreadInfo*>(info)->attached.load(), 1);
    char name[64];
    vexa_native_thread_get_name(pthread_self(), name, sizeof name);
    char expected[32];
    // The attach names the native thread after its handle in hexadecimal; a handle of 0x2a would
    // give tid_2a.
    snprintf(expected, sizeof expected, "tid_%x", info->native_handle);
    EXPECT_STREQ(name, expected);
    vexa_thread_info_detach();
    // The unchecked getter is needed after the detach, since vexa_thread_info_current asserts that
    // there is an entry.
    EXPECT_EQ(vexa_thread_info_current_unchecked(), nullptr);
    EXPECT_TRUE(vexa_thread_info_is_exiting());
    EXPECT_FALSE(listed(pthread_self()));
  });
  t.join();
}

// Records, from a TLS destructor that runs after the registry's, whether the
// thread counted as exiting.
pthread_key_t late_key;
// Starts at -1, so a destructor that did not run can be told from one that saw the thread as not
// exiting.
std::atomic<int> exiting_in_late_destructor{-1};
void late_destructor(void*) { exiting_in_late_destructor = vexa_thread_info_is_exiting() ? 1 : 0; }

TEST_F(ThreadRegistry, AThreadThatEndsWithoutDetachingIsUnregisteredByItsTlsDestructor) {
  static std::once_flag once;
  // Creates the key once per process, even if the test is repeated.
  std::call_once(once, [] { pthread_key_create(&late_key, late_destructor); });
  int detaches = fake_thread_hooks::detach_calls.load();
  VexaThreadHandle* handle = nullptr;
  pthread_t id;
  std::thread t([&] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    // Opens a reference of the test's own, so the handle stays usable after the thread and its
    // entry are gone. It is given back by the close below.
    handle = vexa_threads_open_thread_handle(info->handle);
    id = pthread_self();
    // POSIX runs a key's destructor only for a non-null value; the address of the key serves as
    // one.
    pthread_setspecific(late_key, &late_key);
  });
  t.join();
  // A timeout of 0 just samples the event. The join has returned, so the thread's TLS destructors
  // have run and the event must be set already.
  EXPECT_EQ(vexa_thread_info_wait_one_handle(handle, 0, false), 0) << "the handle's event is set";
  vexa_threads_close_thread_handle(handle);
  EXPECT_FALSE(listed(id));
  // Exactly one more detach than before shows that the destructor unregistered the thread, and did
  // so once.
  EXPECT_EQ(fake_thread_hooks::detach_calls.load(), detaches + 1);
  EXPECT_EQ(exiting_in_late_destructor.load(), 1);
}

TEST_F(ThreadRegistry, AJoinerWaitingOnTheHandleWakesWhenTheThreadLeaves) {
  std::atomic<VexaThreadHandle*> handle{nullptr};
  std::atomic<bool> leave{false};
  std::thread t([&] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    handle = vexa_threads_open_thread_handle(info->handle);
    while (!leave) std::this_thread::sleep_for(1ms);
  });
  while (handle.load() == nullptr) std::this_thread::yield();
  // The thread is still alive, so a short wait has to time out. This rules out an event that was
  // set from the start, which would make the next wait pass for the wrong reason.
  EXPECT_EQ(vexa_thread_info_wait_one_handle(handle, 10, false), VEXA_OS_EVENT_WAIT_RET_TIMEOUT);
  leave = true;
  // The thread ends without an explicit detach, so the wakeup comes from its unregistration at
  // thread exit.
  EXPECT_EQ(vexa_thread_info_wait_one_handle(handle, VEXA_OS_EVENT_INFINITE, false), 0);
  t.join();
  vexa_threads_close_thread_handle(handle);
}

TEST_F(ThreadRegistry, ARefusedAttachUndoesEverything) {
  std::thread t([] {
    // Kept for comparison: the refused attach must put back the small id the thread had before,
    // whatever it was.
    int32_t smr_before = vexa_thread_info_get_small_id();
    fake_thread_hooks::refuse_attach = true;
    EXPECT_EQ(vexa_thread_info_attach(), nullptr);
    // The refusal is a process-wide switch and is turned off at once, so that the later attach
    // here and those of other tests go through.
    fake_thread_hooks::refuse_attach = false;
    EXPECT_EQ(vexa_thread_info_current_unchecked(), nullptr);
    EXPECT_EQ(vexa_thread_info_get_small_id(), smr_before) << "the id attach took is returned";
    EXPECT_FALSE(listed(pthread_self()));
    // A later attach works.
    VexaThreadInfo* info = vexa_thread_info_attach();
    ASSERT_NE(info, nullptr);
    vexa_thread_info_detach();
  });
  t.join();
}

TEST_F(ThreadRegistry, FlagsAndEntryData) {
  std::thread t([] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    // Taken beforehand, so that the checks measure this one change: one call of the hook before it
    // and one after it.
    int changing = fake_thread_hooks::flags_changing_calls, changed = fake_thread_hooks::flags_changed_calls;
    vexa_thread_info_set_flags(VEXA_THREAD_INFO_FLAGS_NO_GC);
    EXPECT_EQ(vexa_thread_info_get_flags(info), 1u);
    EXPECT_EQ(fake_thread_hooks::flags_changing_calls, changing + 1);
    EXPECT_EQ(fake_thread_hooks::flags_changed_calls, changed + 1);

    VexaGCHandle h;
    EXPECT_FALSE(vexa_thread_info_try_get_internal_thread_gchandle(info, &h));
    // An arbitrary bit pattern that is stored and compared, not used as a real handle.
    vexa_thread_info_set_internal_thread_gchandle(info, reinterpret_cast<VexaGCHandle>(0x40));
    ASSERT_TRUE(vexa_thread_info_try_get_internal_thread_gchandle(info, &h));
    EXPECT_EQ(h, reinterpret_cast<VexaGCHandle>(0x40));
    vexa_thread_info_unset_internal_thread_gchandle(info);
    EXPECT_FALSE(vexa_thread_info_try_get_internal_thread_gchandle(info, &h));

    vexa_thread_info_tls_set(info, TLS_KEY_LMF_ADDR, &h);
    EXPECT_EQ(vexa_thread_info_tls_get(info, TLS_KEY_LMF_ADDR), &h);
    EXPECT_FALSE(vexa_thread_info_is_async_context());
    vexa_thread_info_set_is_async_context(true);
    EXPECT_TRUE(vexa_thread_info_is_async_context());
    // Cleared before the thread leaves; setting the mark while it is already set is an assertion
    // failure.
    vexa_thread_info_set_is_async_context(false);
    vexa_thread_info_detach();
  });
  t.join();
}

// Interrupt protocol.
std::atomic<int> interrupt_callbacks;
// Adds the value behind its data pointer, so a total of 1 proves both that it ran once and that it
// got the pointer given at installation.
void count_interrupt(void* data) { interrupt_callbacks += *static_cast<int*>(data); }

TEST_F(ThreadRegistry, InterruptTokens) {
  interrupt_callbacks = 0;
  std::thread t([] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    GString* text = vexaeg_g_string_new("");
    static int one = 1;
    bool interrupted;

    vexa_thread_info_describe_interrupt_token(info, text);
    // The last argument reports whether an interrupt had already arrived. False means that the
    // callback is now installed and the thread counts as waiting.
    vexa_thread_info_install_interrupt(count_interrupt, &one, &interrupted);
    EXPECT_FALSE(interrupted);
    vexaeg_g_string_append(text, "|");
    vexa_thread_info_describe_interrupt_token(info, text);

    // Another thread interrupts: it takes the token and runs its callback.
    std::thread([info] { vexa_thread_info_finish_interrupt(vexa_thread_info_prepare_interrupt(info)); }).join();
    // The interrupting thread ran the callback itself, in two steps: prepare takes the token out
    // of the entry and finish calls it.
    EXPECT_EQ(interrupt_callbacks.load(), 1);
    vexaeg_g_string_append(text, "|");
    vexa_thread_info_describe_interrupt_token(info, text);
    EXPECT_STREQ(text->str, "not waiting|waiting|interrupted state");
    EXPECT_EQ(vexa_thread_info_prepare_interrupt(info), nullptr) << "already interrupted";

    // Tells the waiter that its token was taken in the meantime, and clears the interrupted state
    // along with it.
    vexa_thread_info_uninstall_interrupt(&interrupted);
    EXPECT_TRUE(interrupted);

    // Installing after an interrupt reports it at once and installs nothing.
    vexa_thread_info_self_interrupt();
    vexa_thread_info_install_interrupt(count_interrupt, &one, &interrupted);
    EXPECT_TRUE(interrupted);
    // The value -1 marks an interrupted thread with no callback. The failed installation must
    // leave it in place until it is cleared explicitly.
    EXPECT_EQ(info->interrupt_token.load(), reinterpret_cast<void*>(-1));
    vexa_thread_info_clear_self_interrupt();
    EXPECT_EQ(info->interrupt_token.load(), nullptr);

    // An uninstalled token never runs.
    vexa_thread_info_install_interrupt(count_interrupt, &one, &interrupted);
    vexa_thread_info_uninstall_interrupt(&interrupted);
    EXPECT_FALSE(interrupted);
    EXPECT_EQ(interrupt_callbacks.load(), 1);
    // Prepare returns null when there is nothing to run, so finish has to accept null and do
    // nothing.
    vexa_thread_info_finish_interrupt(nullptr);
    vexaeg_g_string_free(text, true);
    vexa_thread_info_detach();
  });
  t.join();
}

TEST_F(ThreadRegistry, Sleeps) {
  std::thread t([] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    // Starts as true so that the check after the sleep proves the call wrote false.
    bool alerted = true;
    EXPECT_EQ(vexa_thread_info_sleep(0, nullptr), 0u);
    EXPECT_EQ(vexa_thread_info_sleep(20, &alerted), 0u) << "a finite alertable sleep ends at its deadline";
    EXPECT_FALSE(alerted);

    vexa_thread_info_self_interrupt();
    // 192 is what an interrupted sleep returns, even one of length 0 without an alerted pointer.
    EXPECT_EQ(vexa_thread_info_sleep(0, nullptr), 192u);
    // The pending interrupt has to be noticed before the wait begins, or this endless sleep would
    // not return.
    EXPECT_EQ(vexa_thread_info_sleep(VEXA_OS_EVENT_INFINITE, &alerted), 192u) << "already interrupted";
    vexa_thread_info_clear_self_interrupt();

    // Interrupted by another thread while asleep.
    std::atomic<bool> done{false};
    // Repeats every 5 ms until told to stop. An interrupt that lands before the sleep has begun is
    // reported by the sleep at once, so the exact moment does not matter.
    std::thread interrupter([&] {
      while (!done) {
        std::this_thread::sleep_for(5ms);
        vexa_thread_info_finish_interrupt(vexa_thread_info_prepare_interrupt(info));
      }
    });
    alerted = false;
    EXPECT_EQ(vexa_thread_info_sleep(VEXA_OS_EVENT_INFINITE, &alerted), 192u);
    EXPECT_TRUE(alerted);
    done = true;
    interrupter.join();
    // The interrupter may strike again after the sleep has returned. Clearing after its join makes
    // sure that no interrupt is left over when the thread detaches.
    vexa_thread_info_clear_self_interrupt();
    vexa_thread_info_detach();
  });
  t.join();
}

TEST_F(ThreadRegistry, ANonAlertableSleepKeepsItsLengthWhenSignalledOften) {
  std::atomic<thread_act_t> port{0};
  std::atomic<bool> done{false};
  // A plain variable, written by the sleeper and read after the join, which orders the two.
  std::chrono::steady_clock::duration slept{};
  std::thread sleeper([&] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    port = info->native_handle;
    auto start = std::chrono::steady_clock::now();
    vexa_thread_info_sleep(150, nullptr);
    slept = std::chrono::steady_clock::now() - start;
    done = true;
    vexa_thread_info_detach();
  });
  while (port.load() == 0) std::this_thread::yield();
  // Suspend and resume it every few milliseconds: each round interrupts the
  // sleep. Restarting the full request would never finish.
  for (int i = 0; i < 1000 && !done; ++i) {
    // Resumes only after a successful suspend, so the suspend count stays balanced and the sleeper
    // is not left stopped.
    if (thread_suspend(port) == KERN_SUCCESS) thread_resume(port);
    std::this_thread::sleep_for(2ms);
  }
  sleeper.join();
  EXPECT_TRUE(done.load());
  // Checks the other side as well: the interruptions must not cut the sleep short of its 150 ms.
  EXPECT_GE(slept, 150ms);
}

TEST(ThreadRegistryDeathTest, MisuseStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The new thread has no entry because it did not attach, and the checked getter treats that as
  // fatal.
  EXPECT_DEATH(
      {
        fake_thread_hooks::init_registry();
        std::thread([] { vexa_thread_info_current(); }).join();
      },
      "\\* Assertion at .*, condition `info' not met, function:vexa_thread_info_current, \n");
  // Starting the registry twice ends the process by a normal exit with status 1 and not by a
  // signal, hence EXPECT_EXIT with a fixed code.
  EXPECT_EXIT(
      {
        fake_thread_hooks::init_registry();
        vexa_thread_info_init(sizeof(FakeSgenThreadInfo));
      },
      testing::ExitedWithCode(1), "Global threads inited twice");
  EXPECT_DEATH(vexa_threads_open_thread_handle(nullptr), "condition `refcount' not met");
  // Needs a process where the registry has not been started. The threadsafe style provides it, as
  // the child is a fresh start of the binary and does not inherit what earlier tests set up.
  EXPECT_DEATH(vexa_thread_info_attach(), "condition `vexa_threads_inited' not met");
  EXPECT_DEATH(
      {
        fake_thread_hooks::init_registry();
        vexa_thread_info_attach();
        vexa_thread_info_set_is_async_context(true);
        vexa_thread_info_set_is_async_context(true);
      },
      "!async_context \\|\\| !info->is_async_context");
}

TEST(ThreadRegistryDeathTest, SleepAbortLimitFromTheEnvironment) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The rows sit on both sides of the minimum: 39 and a word that is no number give a warning and
  // -1, while 40 is the first value taken as it is.
  struct {
    const char* value;
    int expected;
    bool warns;
  } rows[] = {{"39", -1, true}, {"abc", -1, true}, {"40", 40, false}, {"250", 250, false}};
  for (auto& row : rows) {
    // The variable is set before the registry starts, as it is read then. The pattern lets other
    // text and newlines stand between warning and result: for 39 it wants the warning followed
    // later by limit=-1, for 250 just limit=250.
    EXPECT_EXIT(
        {
          setenv("VEXA_SLEEP_ABORT_LIMIT", row.value, 1);
          fake_thread_hooks::init_registry();
          fprintf(stderr, "limit=%d\n", vexa_thread_info_sleep_abort_duration());
          exit(0);
        },
        testing::ExitedWithCode(0),
        testing::ContainsRegex(std::string(row.warns ? "VEXA_SLEEP_ABORT_LIMIT must be a number >= 40(.|\n)*" : "") +
                               "limit=" + std::to_string(row.expected)))
        << row.value;
  }
}

}  // namespace
