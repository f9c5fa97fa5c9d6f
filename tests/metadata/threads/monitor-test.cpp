// Monitors and the lock word: the word's transitions (thin up to depth 256,
// hash-only, inflated), the identity hash, ownership errors, try-enter
// without waiting, wait and pulse, an interrupted entrant that keeps
// waiting without using the processor, and the pool's reuse of monitors
// whose objects died.
#include <sys/mman.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/threads/monitor.h"
#include "monitor-fixture.h"

extern "C" {
// These entry points are declared by hand with C linkage. Their names carry no parameter types, so
// the linker will not notice if a signature here drifts from its definition.
int32_t vexa_monitor_enter_fast(VexaObject* obj);
int32_t vexa_monitor_enter_v4_fast(VexaObject* obj, bool* lock_taken);
void vexa_monitor_enter_v4_internal_impl(VexaObject** obj, bool* lock_taken, VexaError* error);
void ves_icall_System_Threading_Monitor_Monitor_Enter(VexaObject** obj, VexaError* error);
void vexa_monitor_exit_icall(VexaObject** obj, VexaError* error);
void ves_icall_System_Threading_Monitor_Monitor_try_enter_with_atomic_var(VexaObject** obj, int32_t ms,
                                                                          bool allow_interruption, bool* lock_taken,
                                                                          VexaError* error);
bool ves_icall_System_Threading_Monitor_Monitor_wait(VexaObject** obj, int32_t ms, bool allow_interruption,
                                                     VexaError* error);
void ves_icall_System_Threading_Monitor_Monitor_pulse_all(VexaObject** obj, VexaError* error);
int64_t ves_icall_System_Threading_Monitor_Monitor_LockContentionCount(void);
}

namespace {

using namespace std::chrono_literals;
using monitor_test::Obj;

// Locks are recorded under the small id of the thread that takes them, so the test's own thread is
// attached before each test and its id kept for working out expected words. The registry has to be
// set up before the attach.
class MonitorTest : public testing::Test {
 protected:
  void SetUp() override {
    monitor_test::init();
    vexa_thread_info_attach();
    id_ = vexa_thread_info_get_small_id();
  }
  void TearDown() override { vexa_thread_info_detach(); }

  // The word expected for a thin lock: the owner's id in the upper part, the depth less one in the
  // nest field, and status bits of 0. Depth 1 stores 0 and depth 256 stores 255; 257 has no thin
  // form.
  static uintptr_t thin(int32_t id, int32_t depth) {
    return (static_cast<uintptr_t>(id) << VEXA_LOCK_WORD_OWNER_SHIFT) |
           (static_cast<uintptr_t>(depth - 1) << VEXA_LOCK_WORD_NEST_SHIFT);
  }
  // The exception an error record stands for, with the message of a
  // generic one; the record is emptied.
  static std::string error_name(VexaError* error) {
    std::string name;
    switch (vexa_error_get_error_code(error)) {
      case VEXA_ERROR_NONE: return "<none>";
      case VEXA_ERROR_ARGUMENT_NULL: name = "ArgumentNullException"; break;
      case VEXA_ERROR_ARGUMENT: name = "ArgumentException"; break;
      case VEXA_ERROR_GENERIC: {
        std::string message = vexa_error_get_message(error);
        // The text from " assembly:" on is cut off so that the comparison does not depend on it.
        // When it is absent, find returns npos and substr keeps the whole message.
        name = std::string(vexa_error_get_exception_name_space(error)) + "." + vexa_error_get_exception_name(error) +
               ": " + message.substr(0, message.find(" assembly:"));
        break;
      }
      default: name = "code " + std::to_string(vexa_error_get_error_code(error));
    }
    // The name is already a copy of the record's strings, so the record can be emptied here and
    // initialised again. Tests can then pass the same record to the next call and check it with
    // is_ok.
    vexa_error_cleanup(error);
    error_init(error);
    return name;
  }
  int32_t id_ = -1;
};

// Written in the form error_name builds for a generic error: name space, dot, name, colon,
// message.
const char kUnsynchronized[] =
    "System.Threading.SynchronizationLockException: Object synchronization method was called from an "
    "unsynchronized block of code.";

// Walks one thread through 257 nested enters and as many exits. The first 256 change just the nest
// field of the word; the next one moves owner and depth into a monitor, which must carry on from
// 257 and not start again at 1.
TEST_F(MonitorTest, ThinUpToDepth256ThenInflatedAt257) {
  ASSERT_GE(id_, 64) << "small ids below 64 are reserved, so a held thin lock is never 0";
  Obj obj;
  VexaError error;
  error_init(&error);
  for (int depth = 1; depth <= 256; depth++) {
    ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), VEXA_INFINITE_WAIT, true), 1);
    ASSERT_EQ(obj.word(), thin(id_, depth)) << "depth " << depth;
  }
  ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), VEXA_INFINITE_WAIT, true), 1);
  VexaMonitor* mon = vexa_monitor_of(obj.p());
  ASSERT_NE(mon, nullptr) << "the 257th enter inflates";
  // From here on the word holds the monitor's address with a status mark in its low bits, so the
  // address has to leave those bits clear.
  EXPECT_EQ(obj.word(), reinterpret_cast<uintptr_t>(mon) | VEXA_LOCK_WORD_INFLATED);
  EXPECT_EQ(mon->nest, 257);
  EXPECT_EQ(mon->owner_status, VEXA_MONITOR_STATUS_INITIAL | static_cast<uint32_t>(id_));
  for (int i = 0; i < 257; i++) {
    vexa_monitor_exit_internal(obj.p(), &error);
    ASSERT_TRUE(is_ok(&error)) << "exit " << i;
  }
  EXPECT_EQ(mon->owner_status, VEXA_MONITOR_STATUS_INITIAL) << "released, no entrants";
  // A free monitor rests at nest 1, not 0: the last exit gives up the owner and leaves the count
  // ready for the next one to enter.
  EXPECT_EQ(mon->nest, 1);
  vexa_monitor_exit_internal(obj.p(), &error);
  EXPECT_EQ(error_name(&error), kUnsynchronized) << "one exit too many";
}

// Hash and thin lock compete for the same word, so whichever comes second forces a monitor. Both
// orders are tried, and the hash must keep its value through inflation and after the lock is
// released.
TEST_F(MonitorTest, HashThenLockAndLockThenHash) {
  VexaError error;
  error_init(&error);
  // Hash on a free object: stored in the word; entering inflates and keeps it.
  Obj a;
  EXPECT_EQ(vexa_object_try_get_hash_internal(a.p()), 0) << "no hash is created by asking";
  const int32_t ha = vexa_object_hash_internal(a.p());
  // A hash-only word is the hash shifted up by two with 1 in the status bits, so a hash of 5 would
  // give 21. The cast to 32 unsigned bits comes first so that a negative hash does not spread its
  // sign over the upper half.
  EXPECT_EQ(a.word(), (static_cast<uintptr_t>(static_cast<uint32_t>(ha)) << 2) | 1);
  ASSERT_EQ(vexa_monitor_try_enter_internal(a.p(), 0, false), 1);
  VexaMonitor* ma = vexa_monitor_of(a.p());
  ASSERT_NE(ma, nullptr);
  EXPECT_EQ(a.word() & VEXA_LOCK_WORD_STATUS_MASK, 3u) << "inflated with the hash in the monitor";
  EXPECT_EQ(ma->hash_code, ha);
  EXPECT_EQ(vexa_object_hash_internal(a.p()), ha);
  vexa_monitor_exit_internal(a.p(), &error);
  EXPECT_TRUE(is_ok(&error));

  // Hash on a thin lock held three deep: the owner inflates at that depth.
  Obj b;
  for (int i = 0; i < 3; i++) ASSERT_EQ(vexa_monitor_try_enter_internal(b.p(), 0, false), 1);
  const int32_t hb = vexa_object_hash_internal(b.p());
  VexaMonitor* mb = vexa_monitor_of(b.p());
  ASSERT_NE(mb, nullptr);
  // The monitor must take over the depth from the thin word, or the three exits below would not
  // balance.
  EXPECT_EQ(mb->nest, 3);
  EXPECT_EQ(b.word() & VEXA_LOCK_WORD_STATUS_MASK, 3u);
  EXPECT_EQ(vexa_object_try_get_hash_internal(b.p()), hb);
  for (int i = 0; i < 3; i++) vexa_monitor_exit_internal(b.p(), &error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_object_hash_internal(b.p()), hb) << "the hash outlives the lock";
  EXPECT_EQ(vexa_object_hash_internal(nullptr), 0);
}

TEST_F(MonitorTest, AnAddressWithBits3To31ClearHashesTo1) {
  // An address on a 4 GiB boundary: (low 32 bits >> 3) is 0, and so is the
  // product. Candidates lie above a sanitizer's shadow memory.
  void* page = MAP_FAILED;
  // The candidates run from 0x2000 to 0x20ff, each shifted up by 32 bits, so the low half of the
  // address is 0. MAP_FIXED_NOREPLACE makes the call fail on a range already in use instead of
  // replacing what is mapped there.
  for (uintptr_t k = 0x2000; k < 0x2100 && page == MAP_FAILED; k++)
    page = mmap(reinterpret_cast<void*>(k << 32), 4096, PROT_READ | PROT_WRITE,
                MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (page == MAP_FAILED) GTEST_SKIP() << "no address on a 4 GiB boundary is free";
  // Anonymous pages start zero-filled, so the header reads as an object with no lock and no hash.
  auto* obj = static_cast<VexaObject*>(page);
  // A computed 0 is replaced by 1, because 0 is what asking for a missing hash returns. The word
  // is then 1 shifted up by two, plus the hash status 1, which makes 5.
  EXPECT_EQ(vexa_object_hash_internal(obj), 1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(obj->synchronisation), 5u);
  munmap(page, 4096);
}

TEST_F(MonitorTest, OwnershipErrors) {
  VexaError error;
  error_init(&error);
  Obj obj;
  vexa_monitor_exit_internal(obj.p(), &error);
  EXPECT_EQ(error_name(&error), kUnsynchronized) << "exit of a free object";
  vexa_object_hash_internal(obj.p());
  vexa_monitor_exit_internal(obj.p(), &error);
  EXPECT_EQ(error_name(&error), kUnsynchronized) << "exit of a hash-only object";
  EXPECT_FALSE(vexa_monitor_wait_checked(obj.p(), 0, true, &error));
  EXPECT_EQ(error_name(&error), kUnsynchronized) << "wait without the lock";
  vexa_monitor_exit_internal(nullptr, &error);
  EXPECT_EQ(error_name(&error), "ArgumentNullException");

  // Held by another thread: pulse and exit are refused; a try-enter of 0 ms
  // fails at once and counts one contention.
  Obj held;
  // The stages run 0, 1 once the owner holds the lock, and 2 when it may let go. All refusals are
  // checked between 1 and 2, while the lock is surely held elsewhere.
  std::atomic<int> stage{0};
  std::thread owner = monitor_test::registered([&] {
    EXPECT_EQ(vexa_monitor_try_enter_internal(held.p(), 0, false), 1);
    stage = 1;
    while (stage != 2) std::this_thread::sleep_for(1ms);
    VexaError e;
    error_init(&e);
    vexa_monitor_exit_internal(held.p(), &e);
    EXPECT_TRUE(is_ok(&e));
  });
  while (stage != 1) std::this_thread::sleep_for(1ms);
  vexa_monitor_pulse(held.p(), false, &error);
  EXPECT_EQ(error_name(&error), kUnsynchronized);
  vexa_monitor_exit_internal(held.p(), &error);
  EXPECT_EQ(error_name(&error), kUnsynchronized);
  // The count runs on across tests, so the check is on the difference. The one second limit below
  // is generous for slow machines and still catches an enter that sleeps.
  const int64_t contentions = vexa_monitor_contention_count();
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(vexa_monitor_try_enter_internal(held.p(), 0, true), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
  EXPECT_EQ(vexa_monitor_contention_count(), contentions + 1);
  EXPECT_NE(vexa_monitor_of(held.p()), nullptr) << "contention inflates";
  // The owner took a thin lock, but the failed try-enter has inflated it meanwhile, so its exit
  // now has to find its ownership in the monitor.
  stage = 2;
  owner.join();
  EXPECT_EQ(vexa_monitor_try_enter_internal(held.p(), 0, true), 1) << "free again";
  vexa_monitor_exit_internal(held.p(), &error);
  EXPECT_TRUE(is_ok(&error));
}

// The pulser starts while this thread holds the lock three deep, so it cannot pulse before the
// wait has begun, and the pulse cannot be lost. If the wait gave up one level only, both threads
// would hang.
TEST_F(MonitorTest, AWaitReleasesEveryLevelAndRestoresTheDepth) {
  VexaError error;
  error_init(&error);
  Obj obj;
  for (int i = 0; i < 3; i++) ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), 0, false), 1);
  std::atomic<bool> pulsed{false};
  std::thread pulser = monitor_test::registered([&] {
    // Can enter only once the waiter released all three levels.
    EXPECT_EQ(vexa_monitor_try_enter_internal(obj.p(), VEXA_INFINITE_WAIT, false), 1);
    VexaError e;
    error_init(&e);
    vexa_monitor_pulse(obj.p(), false, &e);
    pulsed = true;
    vexa_monitor_exit_internal(obj.p(), &e);
    EXPECT_TRUE(is_ok(&e));
  });
  EXPECT_TRUE(vexa_monitor_wait_checked(obj.p(), VEXA_INFINITE_WAIT, true, &error));
  // The pulser sets the flag before its exit, and the wait returns after taking the lock back, so
  // the flag must be seen as true here.
  EXPECT_TRUE(pulsed);
  pulser.join();
  EXPECT_EQ(vexa_monitor_of(obj.p())->nest, 3);
  EXPECT_EQ(vexa_monitor_of(obj.p())->wait_list, nullptr);
  for (int i = 0; i < 3; i++) vexa_monitor_exit_internal(obj.p(), &error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_monitor_try_enter_internal(obj.p(), 0, false), 1) << "fully released";
  vexa_monitor_exit_internal(obj.p(), &error);
}

// Builds a wait list in a known order, 0, 1, 2, then pulses once and after that pulses all. The
// joins are part of the check: if the first pulse woke another waiter, the join of waiter 0 would
// hang.
TEST_F(MonitorTest, PulseWakesTheOldestWaiterAndPulseAllTheRest) {
  VexaError error;
  error_init(&error);
  Obj obj;
  std::atomic<int> waiting{0};
  std::vector<int> woken;  // written under the monitor
  std::vector<std::thread> waiters;
  for (int n = 0; n < 3; n++) {
    waiters.push_back(monitor_test::registered([&, n] {
      VexaError e;
      error_init(&e);
      EXPECT_EQ(vexa_monitor_try_enter_internal(obj.p(), VEXA_INFINITE_WAIT, false), 1);
      // Raised while the lock is held, so this thread's enter below cannot succeed until the wait
      // has queued the waiter and released the lock.
      waiting++;
      EXPECT_TRUE(vexa_monitor_wait_checked(obj.p(), VEXA_INFINITE_WAIT, true, &e));
      woken.push_back(n);
      vexa_monitor_exit_internal(obj.p(), &e);
      EXPECT_TRUE(is_ok(&e));
    }));
    // The next waiter starts once this one is in the wait list.
    while (waiting != n + 1) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), VEXA_INFINITE_WAIT, false), 1);
    vexa_monitor_exit_internal(obj.p(), &error);
  }
  ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), VEXA_INFINITE_WAIT, false), 1);
  vexa_monitor_pulse(obj.p(), false, &error);
  vexa_monitor_exit_internal(obj.p(), &error);
  waiters[0].join();
  ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), VEXA_INFINITE_WAIT, false), 1);
  EXPECT_EQ(woken, std::vector<int>{0}) << "the oldest waiter first";
  vexa_monitor_pulse(obj.p(), true, &error);
  // The pulse empties the list at once, though the woken threads cannot return from their waits
  // until this thread exits the monitor.
  EXPECT_EQ(vexa_monitor_of(obj.p())->wait_list, nullptr);
  vexa_monitor_exit_internal(obj.p(), &error);
  waiters[1].join();
  waiters[2].join();
  // Just the number is checked, as waiters 1 and 2 race for the lock and may record themselves in
  // either order.
  EXPECT_EQ(woken.size(), 3u);
  EXPECT_TRUE(is_ok(&error));
}

TEST_F(MonitorTest, WaitTimeoutsWithAndWithoutAPulseBeforeTheLockIsBack) {
  VexaError error;
  error_init(&error);
  Obj obj;
  ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), 0, false), 1);
  EXPECT_FALSE(vexa_monitor_wait_checked(obj.p(), 10, true, &error)) << "nobody pulses";
  EXPECT_EQ(vexa_monitor_of(obj.p())->wait_list, nullptr) << "a timed-out waiter leaves the list";
  vexa_monitor_exit_internal(obj.p(), &error);

  // The waiter times out while this thread holds the lock, then is pulsed
  // before it gets the lock back: the wait counts as pulsed. A waiter that
  // got the lock back before this thread took it tries again.
  bool checked = false;
  // Whether this thread gets in before the waiter's 200 ms run out depends on scheduling, so up to
  // five attempts are made. An attempt in which the waiter had already left proves nothing and is
  // not counted.
  for (int attempt = 0; attempt < 5 && !checked; attempt++) {
    Obj o;
    std::atomic<bool> about_to_wait{false};
    // Starts at -1, which neither result of the wait can produce: it stores 0 for a timeout and 1
    // for a pulse.
    std::atomic<int> pulsed{-1};
    std::thread waiter = monitor_test::registered([&] {
      VexaError e;
      error_init(&e);
      EXPECT_EQ(vexa_monitor_try_enter_internal(o.p(), VEXA_INFINITE_WAIT, false), 1);
      about_to_wait = true;
      pulsed = vexa_monitor_wait_checked(o.p(), 200, true, &e);
      vexa_monitor_exit_internal(o.p(), &e);
      EXPECT_TRUE(is_ok(&e));
    });
    while (!about_to_wait) std::this_thread::sleep_for(1ms);
    // Granted once the waiter's wait released the lock (or once it left).
    ASSERT_EQ(vexa_monitor_try_enter_internal(o.p(), VEXA_INFINITE_WAIT, false), 1);
    // Read with the lock held. A waiter whose time runs out from now on still needs the lock
    // before it can return, so it stays on the list for the pulse to find.
    const bool waiting = vexa_monitor_of(o.p()) && vexa_monitor_of(o.p())->wait_list;
    if (waiting) {
      std::this_thread::sleep_for(400ms);  // the waiter's 200 ms run out meanwhile
      vexa_monitor_pulse(o.p(), false, &error);
    }
    vexa_monitor_exit_internal(o.p(), &error);
    waiter.join();
    if (waiting) {
      EXPECT_EQ(pulsed, 1);
      checked = true;
    }
  }
  EXPECT_TRUE(checked) << "the waiter never waited while this thread held the lock";
  EXPECT_TRUE(is_ok(&error));
}

// Reads the processor time the given thread has used, not the time passed, so sleeping adds
// nothing. The thread must still be running, since the clock belongs to it.
double thread_cpu_ms(pthread_t thread) {
  clockid_t clock;
  pthread_getcpuclockid(thread, &clock);
  timespec ts{};
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// An entrant that may not stop has to absorb the interruption, go back to sleep, and raise it
// again once it has the lock. Its processor time is measured in between, because a pending
// interruption could make each new sleep return at once.
TEST_F(MonitorTest, AnInterruptedEntrantThatMayNotStopSleepsUntilTheLockIsFree) {
  VexaError error;
  error_init(&error);
  Obj obj;
  ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), 0, false), 1);
  std::atomic<VexaThreadInfo*> info{nullptr};
  std::atomic<bool> still_interrupted{false};
  std::thread entrant = monitor_test::registered([&] {
    info = vexa_thread_info_current();
    EXPECT_EQ(vexa_monitor_try_enter_internal(obj.p(), VEXA_INFINITE_WAIT, false), 1);
    // The interruption is raised again for the next alertable wait.
    bool interrupted = false;
    // Installing reports through the flag whether an interruption is already pending. Only if none
    // was is there a callback to uninstall.
    vexa_thread_info_install_interrupt([](void*) {}, nullptr, &interrupted);
    if (!interrupted) vexa_thread_info_uninstall_interrupt(&interrupted);
    still_interrupted = interrupted;
    vexa_thread_info_clear_self_interrupt();
    VexaError e;
    error_init(&e);
    vexa_monitor_exit_internal(obj.p(), &e);
  });
  while (!info) std::this_thread::sleep_for(1ms);
  while (!monitor_test::has_entrant(obj.p()))
    std::this_thread::sleep_for(1ms);  // until the entrant sleeps on the entry condition
  monitor_test::interrupt(info);
  // A short pause lets the entrant deal with the interruption first, so that this work is not
  // measured. Over the 200 ms that follow, a spinning thread would use close to 200 ms, while a
  // sleeping one stays well below the limit of 20.
  std::this_thread::sleep_for(20ms);
  const double before = thread_cpu_ms(entrant.native_handle());
  std::this_thread::sleep_for(200ms);
  const double used = thread_cpu_ms(entrant.native_handle()) - before;
  EXPECT_LT(used, 20.0) << "the interrupted entrant spins";
  // Released after both readings, since the entrant could otherwise finish and its clock would be
  // gone.
  vexa_monitor_exit_internal(obj.p(), &error);
  entrant.join();
  EXPECT_TRUE(still_interrupted);
  EXPECT_TRUE(is_ok(&error));
}

// The first enter gives up with -1. The second returns 0 after its 30 ms, which shows that the
// interruption was used up and does not stop the next wait as well. The entrant gets the lock
// neither time, so it has nothing to exit.
TEST_F(MonitorTest, AnInterruptibleEntrantStopsWhenInterrupted) {
  VexaError error;
  error_init(&error);
  Obj obj;
  ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), 0, false), 1);
  std::atomic<VexaThreadInfo*> info{nullptr};
  std::thread entrant = monitor_test::registered([&] {
    info = vexa_thread_info_current();
    EXPECT_EQ(vexa_monitor_try_enter_internal(obj.p(), VEXA_INFINITE_WAIT, true), -1);
    EXPECT_EQ(vexa_monitor_try_enter_internal(obj.p(), 30, true), 0) << "a timed enter runs out";
  });
  while (!info) std::this_thread::sleep_for(1ms);
  while (!monitor_test::has_entrant(obj.p()))
    std::this_thread::sleep_for(1ms);
  monitor_test::interrupt(info);
  entrant.join();
  // The comparison is exact: an entrant still counted after giving up, by interruption or by
  // timeout, would change the status word.
  EXPECT_EQ(monitor_test::status_of(vexa_monitor_of(obj.p())), VEXA_MONITOR_STATUS_INITIAL | static_cast<uint32_t>(id_))
      << "no entrant left counted";
  vexa_monitor_exit_internal(obj.p(), &error);
  EXPECT_TRUE(is_ok(&error));
}

// Uses up the free monitors and then asks for one more, so that the pool must either reclaim the
// dead object's monitor or grow. The total before and after tells which it did.
TEST_F(MonitorTest, ThePoolReusesTheMonitorOfADeadObjectBeforeGrowing) {
  auto* first = new Obj;
  vexa_object_hash_internal(first->p());
  ASSERT_EQ(vexa_monitor_try_enter_internal(first->p(), 0, false), 1);
  // The pointer stays readable after the object is deleted, because the monitor belongs to the
  // pool. The delete merely clears the target of its weak handle.
  VexaMonitor* dead = vexa_monitor_of(first->p());
  ASSERT_NE(dead, nullptr);
  // The object dies still locked: nobody can reach its lock any more.
  delete first;
  size_t total = 0, free_count = 0;
  vexa_monitor_pool_counts(&total, &free_count);
  // Sized to the free count, so that these objects take exactly the free monitors. A hash followed
  // by an enter makes each of them need one.
  std::vector<Obj> live(free_count);
  for (Obj& o : live) vexa_object_hash_internal(o.p()), vexa_monitor_try_enter_internal(o.p(), 0, false);
  size_t after = 0;
  vexa_monitor_pool_counts(&after, &free_count);
  ASSERT_EQ(free_count, 0u);
  ASSERT_EQ(after, total) << "the free monitors were used first";
  Obj next;
  // This enter fits in the word and needs no monitor. The hash that follows does, at a moment when
  // none is free.
  ASSERT_EQ(vexa_monitor_try_enter_internal(next.p(), 0, false), 1);
  vexa_object_hash_internal(next.p());
  // Reclaiming also frees the monitors of objects earlier tests left; the
  // dead object's is among them.
  EXPECT_TRUE(vexa_monitor_of(next.p()) == dead || dead->owner_status == 0) << "reclaimed through its weak handle";
  // The dead object's lock was still held, so a reclaimed monitor has to be reset before it serves
  // another object.
  EXPECT_EQ(vexa_monitor_of(next.p())->nest, 1);
  vexa_monitor_pool_counts(&after, &free_count);
  EXPECT_EQ(after, total) << "no growth while a dead object's monitor is reusable";
  VexaError error;
  error_init(&error);
  for (Obj& o : live) vexa_monitor_exit_internal(o.p(), &error);
  vexa_monitor_exit_internal(next.p(), &error);
  EXPECT_TRUE(is_ok(&error));
}

TEST_F(MonitorTest, TheJitCallsAndTheirLockTakenFlag) {
  Obj obj;
  EXPECT_EQ(vexa_monitor_enter_fast(nullptr), 0);
  EXPECT_EQ(vexa_monitor_enter_fast(obj.p()), 1);
  VexaError error;
  error_init(&error);
  vexa_monitor_exit_internal(obj.p(), &error);
  bool taken = false;
  EXPECT_EQ(vexa_monitor_try_enter_loop_if_interrupted(obj.p(), 0, true, &taken, &error), 1);
  EXPECT_TRUE(taken);
  vexa_monitor_exit_internal(obj.p(), &error);
  EXPECT_TRUE(is_ok(&error));
  // With the flag already true and a null object, it is the null that gets reported.
  taken = true;
  EXPECT_EQ(vexa_monitor_try_enter_loop_if_interrupted(nullptr, 0, true, &taken, &error), 0);
  EXPECT_EQ(error_name(&error), "ArgumentNullException");
}

// These calls take the address of a reference. The depth matters in the second half: the try-enter
// makes it 1, the two calls with the flag already true add nothing, and the two after a reset make
// it 3, which the three exits at the end undo.
TEST_F(MonitorTest, TheMonitorClassInternalCalls) {
  Obj obj;
  VexaObject* ref = obj.p();
  VexaObject* null_ref = nullptr;
  VexaError error;
  error_init(&error);
  ves_icall_System_Threading_Monitor_Monitor_Enter(&ref, &error);
  EXPECT_TRUE(is_ok(&error));
  // A wait of 0 ms still gives the lock up and takes it back, so the pulse and the exit that
  // follow are made as owner.
  EXPECT_FALSE(ves_icall_System_Threading_Monitor_Monitor_wait(&ref, 0, true, &error)) << "nobody pulses";
  ves_icall_System_Threading_Monitor_Monitor_pulse_all(&ref, &error);
  vexa_monitor_exit_icall(&ref, &error);
  EXPECT_TRUE(is_ok(&error));
  vexa_monitor_exit_icall(&ref, &error);
  EXPECT_EQ(error_name(&error), kUnsynchronized);
  ves_icall_System_Threading_Monitor_Monitor_Enter(&null_ref, &error);
  EXPECT_EQ(error_name(&error), "ArgumentNullException");

  bool taken = false;
  ves_icall_System_Threading_Monitor_Monitor_try_enter_with_atomic_var(&ref, 0, true, &taken, &error);
  EXPECT_TRUE(taken);
  vexa_monitor_enter_v4_internal_impl(&ref, &taken, &error);
  EXPECT_EQ(error_name(&error), "ArgumentException") << "lockTaken is already true";
  EXPECT_EQ(vexa_monitor_enter_v4_fast(obj.p(), &taken), 0) << "lockTaken already true";
  taken = false;
  EXPECT_EQ(vexa_monitor_enter_v4_fast(obj.p(), &taken), 1) << "recursive";
  EXPECT_TRUE(taken);
  taken = false;
  vexa_monitor_enter_v4_internal_impl(&ref, &taken, &error);
  EXPECT_TRUE(taken);
  for (int i = 0; i < 3; i++) vexa_monitor_exit_icall(&ref, &error);
  EXPECT_TRUE(is_ok(&error));
  // No other thread of this test is running, so the two reads of the count must agree.
  EXPECT_EQ(ves_icall_System_Threading_Monitor_Monitor_LockContentionCount(), vexa_monitor_contention_count());
}

}  // namespace
