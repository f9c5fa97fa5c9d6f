// Reference queues (see reference-queue.h).
//
// The list of queues is guarded by a recursive mutex that the first user
// creates; a three-state flag lets concurrent first users wait for it. An
// entry is unlinked by compare-and-swap on the link that points to it, so a
// push racing at the head is never lost: when the swap fails the walk starts
// again from that link.
#include "metadata/objects/reference-queue.h"

#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "utils/assert-text.h"
#include "utils/os-mutex.h"
#include "utils/thread-info.h"

namespace {

VexaOSMutex reference_queue_mutex;
std::atomic<int32_t> mutex_state{0};  // 0 untouched, 1 being created, 2 ready
VexaReferenceQueue* ref_queues;

void ensure_mutex() {
  int32_t state = mutex_state.load(std::memory_order_acquire);
  if (state == 2) return;
  if (state == 0 && mutex_state.compare_exchange_strong(state, 1)) {
    vexa_os_mutex_init_recursive(&reference_queue_mutex);
    mutex_state.store(2, std::memory_order_release);
    return;
  }
  while (mutex_state.load(std::memory_order_acquire) != 2) vexa_thread_info_yield();
}

std::atomic_ref<VexaReferenceQueueEntry*> link_ref(VexaReferenceQueueEntry** link) {
  return std::atomic_ref<VexaReferenceQueueEntry*>(*link);
}

void process_queue(VexaReferenceQueue* queue) {
  VexaReferenceQueueEntry** link = &queue->queue;
  for (VexaReferenceQueueEntry* entry = link_ref(link).load(std::memory_order_acquire); entry;) {
    if (vexa_gchandle_get_target_internal(entry->gchandle)) {
      link = &entry->next;
      entry = link_ref(link).load(std::memory_order_acquire);
      continue;
    }
    VexaReferenceQueueEntry* expected = entry;
    if (!link_ref(link).compare_exchange_strong(expected, entry->next, std::memory_order_acq_rel)) {
      entry = expected;  // a push at the head: walk again from this link
      continue;
    }
    vexa_gchandle_free_internal(entry->gchandle);
    queue->callback(entry->user_data);
    VexaReferenceQueueEntry* next = link_ref(link).load(std::memory_order_acquire);
    vexaeg_g_free(entry);
    entry = next;
  }
}

}  // namespace

extern "C" {

VexaReferenceQueue* vexa_gc_reference_queue_new_internal(VexaReferenceQueueCallback callback) {
  auto* queue = static_cast<VexaReferenceQueue*>(vexaeg_malloc0(sizeof(VexaReferenceQueue)));
  queue->callback = callback;
  ensure_mutex();
  vexa::OSMutexGuard guard(&reference_queue_mutex);
  queue->next = ref_queues;
  ref_queues = queue;
  return queue;
}

bool vexa_gc_reference_queue_add_internal(VexaReferenceQueue* queue, VexaObject* obj, void* user_data) {
  if (std::atomic_ref<int32_t>(queue->should_be_deleted).load(std::memory_order_relaxed)) return false;
  vexa_assert_text(obj != nullptr, "obj != NULL");
  auto* entry = static_cast<VexaReferenceQueueEntry*>(vexaeg_malloc0(sizeof(VexaReferenceQueueEntry)));
  entry->gchandle = vexa_gchandle_new_weakref_internal(obj, true);
  entry->domain = vexa_domain_get();
  entry->user_data = user_data;
  VexaReferenceQueueEntry* head = link_ref(&queue->queue).load(std::memory_order_relaxed);
  do {
    entry->next = head;
  } while (!link_ref(&queue->queue).compare_exchange_weak(head, entry, std::memory_order_release,
                                                         std::memory_order_relaxed));
  return true;
}

void vexa_gc_reference_queues_process(void) {
  ensure_mutex();
  vexa::OSMutexGuard guard(&reference_queue_mutex);
  for (VexaReferenceQueue* queue = ref_queues; queue; queue = queue->next) process_queue(queue);
}

}  // extern "C"
