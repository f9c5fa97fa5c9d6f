// LIFO semaphore (see lifo-semaphore.h).
#include "utils/lifo-semaphore.h"

#include "eglib/glib.h"
#include "utils/suspend-policy.h"

namespace {
// Try-lock first; if busy, wait for the mutex inside a GC-safe region.
void lock_cooperatively(VexaOSMutex* mutex) {
  // An uncontended lock is taken here without switching the thread's GC state.
  if (vexa_os_mutex_trylock(mutex) == 0) return;
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(mutex);
  VEXA_EXIT_GC_SAFE;
}
}  // namespace

extern "C" VexaLifoSemaphore* vexa_lifo_semaphore_init(void) {
  // Zeroed memory gives an empty waiter list and no pending signals.
  auto* semaphore = static_cast<VexaLifoSemaphore*>(vexaeg_malloc0(sizeof(VexaLifoSemaphore)));
  vexa_os_mutex_init(&semaphore->mutex);
  return semaphore;
}

extern "C" void vexa_lifo_semaphore_delete(VexaLifoSemaphore* semaphore) {
  // A queued waiter still needs the mutex to wake and leave, so the list must be empty before it
  // is destroyed.
  vexa_assert(semaphore->head == NULL);
  vexa_os_mutex_destroy(&semaphore->mutex);
  vexaeg_g_free(semaphore);
}

extern "C" int32_t vexa_lifo_semaphore_timed_wait(VexaLifoSemaphore* semaphore, int32_t timeout_ms) {
  // The entry lives in this stack frame, so it must be off the list before the function returns,
  // unlinked by a release or by the timeout path below.
  VexaLifoSemaphoreWaitEntry entry = {nullptr, nullptr, {}, 0};
  vexa_os_cond_init(&entry.condition);
  lock_cooperatively(&semaphore->mutex);

  // A stored signal is consumed at once, without queueing the entry or blocking.
  if (semaphore->pending_signals > 0) {
    --semaphore->pending_signals;
    vexa_os_cond_destroy(&entry.condition);
    vexa_os_mutex_unlock(&semaphore->mutex);
    return 1;
  }

  // Pushing at the head makes this the next waiter to be released; the head's previous link is
  // always null.
  entry.next = semaphore->head;
  if (semaphore->head != nullptr) semaphore->head->previous = &entry;
  semaphore->head = &entry;

  int timed_out;
  // A wake-up with signaled still 0 is spurious and leads back to waiting.
  do {
    VEXA_ENTER_GC_SAFE;
    timed_out = vexa_os_cond_timedwait(&entry.condition, &semaphore->mutex, static_cast<uint32_t>(timeout_ms));
    VEXA_EXIT_GC_SAFE;
  } while (timed_out == 0 && !entry.signaled);

  // A release can signal the entry just as the wait times out. It is then already unlinked, and
  // the call reports success so the signal is not lost.
  if (timed_out != 0 && !entry.signaled) {
    // Still on the list (a release takes an entry off before signalling it).
    if (semaphore->head == &entry) semaphore->head = entry.next;
    if (entry.next != nullptr) entry.next->previous = entry.previous;
    if (entry.previous != nullptr) entry.previous->next = entry.next;
  }

  // Release signals while holding the mutex, so it is done with the condition once this thread has
  // the mutex back.
  vexa_os_cond_destroy(&entry.condition);
  vexa_os_mutex_unlock(&semaphore->mutex);
  return entry.signaled;
}

extern "C" void vexa_lifo_semaphore_release(VexaLifoSemaphore* semaphore, uint32_t count) {
  lock_cooperatively(&semaphore->mutex);
  while (count > 0) {
    VexaLifoSemaphoreWaitEntry* wake = semaphore->head;
    if (wake == nullptr) {
      // Leftover releases are stored together: a count of 5 with two waiters wakes both and adds
      // 3.
      semaphore->pending_signals += count;
      break;
    }
    semaphore->head = wake->next;
    if (semaphore->head != nullptr) semaphore->head->previous = nullptr;
    wake->previous = nullptr;
    wake->next = nullptr;
    // Set under the mutex before signalling, so the woken thread finds it when it rechecks its
    // loop condition.
    wake->signaled = 1;
    VEXA_ENTER_GC_SAFE;
    vexa_os_cond_signal(&wake->condition);
    VEXA_EXIT_GC_SAFE;
    --count;
  }
  vexa_os_mutex_unlock(&semaphore->mutex);
}
