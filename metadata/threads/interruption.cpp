// The interruption word and the global request counter (see interruption.h).
#include "metadata/threads/interruption.h"

#include <atomic>

#include "eglib/glib.h"
#include "metadata/threads/thread-record.h"
#include "utils/assert-text.h"
#include "utils/os-event.h"
#include "utils/suspend-policy.h"

// Keeps interruption requests in an atomic word per thread and mirrors the deliverable ones in a
// global counter. Each update loops on compare-and-swap, then moves the counter according to the
// word it replaced, so racing updates cannot both count one transition. The two request bits are
// counted apart, so one thread can add two to the counter. Self-suspension is separate: it works
// on the state bits under `synch_cs` and touches neither word nor counter.
int32_t vexa_thread_interruption_request_flag = 0;

namespace {

std::atomic_ref<uintptr_t> word_of(VexaInternalThread* thread) { return std::atomic_ref<uintptr_t>(thread->interruption_word); }
std::atomic_ref<int32_t> request_counter() { return std::atomic_ref<int32_t>(vexa_thread_interruption_request_flag); }

uintptr_t depth_of(uintptr_t word) { return (word & VEXA_ABORT_PROT_BLOCK_MASK) >> VEXA_ABORT_PROT_BLOCK_SHIFT; }

// Word 2 (asynchronous, depth 0) passes; word 6 (the same bit at depth 1) fails, because the
// comparison keeps the depth bits; word 7 passes through its synchronous bit, which protection
// does not hide.
bool deliverable(uintptr_t word) {
  return (word & VEXA_INTERRUPTION_SYNC) ||
         (word & (VEXA_INTERRUPTION_ASYNC | VEXA_ABORT_PROT_BLOCK_MASK)) == VEXA_INTERRUPTION_ASYNC;
}

void counter_up() { request_counter().fetch_add(1); }

void counter_down() {
  // fetch_sub returns the value before the subtraction, hence the extra - 1. A count below zero is
  // only warned about, not restored.
  if (request_counter().fetch_sub(1) - 1 < 0) vexaeg_g_warning("bad vexa_thread_interruption_request_flag state");
}

}  // namespace

extern "C" {

bool vexa_thread_interruption_deliverable(const VexaInternalThread* thread) {
  return deliverable(std::atomic_ref<const uintptr_t>(thread->interruption_word).load());
}

int vexa_thread_protected_depth(const VexaInternalThread* thread) {
  return (int)depth_of(std::atomic_ref<const uintptr_t>(thread->interruption_word).load());
}

bool vexa_thread_set_interruption_requested(VexaInternalThread* thread, bool self) {
  const uintptr_t bit = self ? VEXA_INTERRUPTION_SYNC : VEXA_INTERRUPTION_ASYNC;
  auto word = word_of(thread);
  uintptr_t old = word.load();
  do {
    // A repeated request is not counted again, so one later clear balances it.
    if (old & bit) return false;
  } while (!word.compare_exchange_weak(old, old | bit));
  // An asynchronous request waits while the thread is in a protected block;
  // the block's end makes it deliverable.
  if (!self && depth_of(old) != 0) return false;
  counter_up();
  return true;
}

// Each call drains one request: word 3 goes to 2 and then to 0, lowering the counter twice, while
// word 6 is left as it is.
bool vexa_thread_clear_interruption_requested(VexaInternalThread* thread) {
  auto word = word_of(thread);
  uintptr_t old = word.load(), updated;
  do {
    if (old & VEXA_INTERRUPTION_SYNC)
      updated = old & ~VEXA_INTERRUPTION_SYNC;
    else if (deliverable(old))
      updated = old & ~VEXA_INTERRUPTION_ASYNC;
    else
      return false;
  } while (!word.compare_exchange_weak(old, updated));
  counter_down();
  return true;
}

// Both requests are withdrawn: a thread that leaves with a synchronous and an
// asynchronous request pending must not leave one of them counted, or compiled
// code would stay on the slow checkpoint path for good.
void vexa_thread_withdraw_interruptions(VexaInternalThread* thread) {
  auto word = word_of(thread);
  uintptr_t old = word.load();
  while (!word.compare_exchange_weak(old, old & ~(VEXA_INTERRUPTION_SYNC | VEXA_INTERRUPTION_ASYNC))) {
  }
  if (old & VEXA_INTERRUPTION_SYNC) counter_down();
  if ((old & VEXA_INTERRUPTION_ASYNC) && depth_of(old) == 0) counter_down();
}

void vexa_thread_begin_protected_block(VexaInternalThread* thread) {
  auto word = word_of(thread);
  uintptr_t old = word.load(), updated;
  do {
    updated = old + (1u << VEXA_ABORT_PROT_BLOCK_SHIFT);
    // The depth stops at 255; one more would carry into bit 10 and read back as depth 0.
    vexa_assert_text(depth_of(old) + 1 < (1u << VEXA_ABORT_PROT_BLOCK_BITS),
                     "new_val < (1 << ABORT_PROT_BLOCK_BITS)");
  } while (!word.compare_exchange_weak(old, updated));
  if (depth_of(old) == 0 && (old & VEXA_INTERRUPTION_ASYNC)) counter_down();
}

bool vexa_thread_end_protected_block(VexaInternalThread* thread) {
  auto word = word_of(thread);
  uintptr_t old = word.load(), updated;
  do {
    vexa_assert_text(depth_of(old) > 0, "new_val >= 0");
    updated = old - (1u << VEXA_ABORT_PROT_BLOCK_SHIFT);
  } while (!word.compare_exchange_weak(old, updated));
  // `old` is the word before the decrement, so depth 1 means the outermost block ends here: 6
  // becomes 2 and is counted again, while 10 becomes 6 and stays hidden.
  const bool async_now = (old & VEXA_INTERRUPTION_ASYNC) && depth_of(old) == 1;
  if (async_now) counter_up();
  return (old & VEXA_INTERRUPTION_SYNC) || async_now;
}

void vexa_thread_self_suspend_internal(VexaInternalThread* thread) {
  constexpr uint32_t kSuspendBits = VEXA_THREAD_STATE_SUSPEND_REQUESTED | VEXA_THREAD_STATE_SUSPENDED;
  thread->self_suspended = 1;
  // Other state bits survive: 6 (background, suspend requested) becomes 68 (background,
  // suspended).
  thread->state_bits = (thread->state_bits & ~kSuspendBits) | VEXA_THREAD_STATE_SUSPENDED;
  // Released before the wait, so that other threads can take the lock while this one sleeps.
  vexa_os_mutex_unlock(thread->longlived->synch_cs);
  int32_t res;
  VEXA_ENTER_GC_SAFE;
  res = vexa_os_event_wait_one(thread->suspended, VEXA_OS_EVENT_INFINITE, true);
  VEXA_EXIT_GC_SAFE;
  // An alert ends the suspension just as the event does.
  vexa_assert(res == VEXA_OS_EVENT_WAIT_RET_SUCCESS_0 || res == VEXA_OS_EVENT_WAIT_RET_ALERTED);
  // The thread runs again: it is no longer suspended.
  vexa_thread_lock_synch(thread->longlived->synch_cs);
  thread->state_bits &= ~VEXA_THREAD_STATE_SUSPENDED;
  thread->self_suspended = 0;
  vexa_os_mutex_unlock(thread->longlived->synch_cs);
}
}
