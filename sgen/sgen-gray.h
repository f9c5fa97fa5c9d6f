// The gray queue: objects reached but not yet scanned, as a stack of 8 KB
// sections of 509 (object, descriptor) entries. The owner pushes and pops at
// the head with a pointer bump; other threads may only steal the tail
// section. A section gray queue passes whole sections between threads.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-conf.h"
#include "utils/os-mutex.h"

struct SgenGrayQueueEntry {
  GCObject* obj;
  SgenDescriptor desc;
};

inline constexpr int SGEN_GRAY_QUEUE_SECTION_SIZE = 509;

struct SgenGrayQueueSection {
  int32_t size;  // entries in use; exact for every section but the head
  SgenGrayQueueSection* next;  // older, toward the tail
  SgenGrayQueueSection* prev;  // newer, toward the head
  SgenGrayQueueEntry entries[SGEN_GRAY_QUEUE_SECTION_SIZE];
};
static_assert(sizeof(SgenGrayQueueSection) == 8168);

struct SgenGrayQueue {
  SgenGrayQueueEntry* cursor;  // topmost entry in use of the head section
  SgenGrayQueueSection* first;
  SgenGrayQueueSection* last;
  SgenGrayQueueSection* free_list;
  VexaOSMutex steal_mutex;
  std::atomic<int32_t> num_sections;
};

struct SgenSectionGrayQueue {
  SgenGrayQueueSection* first;
  bool locked;
  VexaOSMutex lock;
};

extern "C" {
void sgen_init_gray_queues(void);
void sgen_gray_object_queue_init(SgenGrayQueue* queue, bool reuse_free_list);
void sgen_gray_object_queue_dispose(SgenGrayQueue* queue);
void sgen_gray_object_queue_trim_free_list(SgenGrayQueue* queue);
void sgen_gray_object_enqueue(SgenGrayQueue* queue, GCObject* obj, SgenDescriptor desc, bool is_parallel);
SgenGrayQueueEntry sgen_gray_object_dequeue(SgenGrayQueue* queue, bool is_parallel);
SgenGrayQueueSection* sgen_gray_object_dequeue_section(SgenGrayQueue* queue);
void sgen_gray_object_enqueue_section(SgenGrayQueue* queue, SgenGrayQueueSection* section, bool is_parallel);
SgenGrayQueueSection* sgen_gray_object_steal_section(SgenGrayQueue* queue);
SgenGrayQueueSection* sgen_gray_object_share_section(SgenGrayQueue* queue);
void sgen_gray_object_spread(SgenGrayQueue* queue, int num_sections);

void sgen_section_gray_queue_init(SgenSectionGrayQueue* queue, bool locked);
bool sgen_section_gray_queue_is_empty(SgenSectionGrayQueue* queue);
SgenGrayQueueSection* sgen_section_gray_queue_dequeue(SgenSectionGrayQueue* queue);
void sgen_section_gray_queue_enqueue(SgenSectionGrayQueue* queue, SgenGrayQueueSection* section);
}

inline bool sgen_gray_object_queue_is_empty(SgenGrayQueue* queue) { return queue->first == nullptr; }

// The common push: a compare, a bump and two stores; a full or missing head
// section takes the slow path (with the parallel section counting when other
// workers may steal from the queue).
inline void sgen_gray_object_enqueue_fast(SgenGrayQueue* queue, GCObject* obj, SgenDescriptor desc,
                                          bool is_parallel = false) {
  SgenGrayQueueEntry* cursor = queue->cursor;
  if (G_LIKELY(queue->first && cursor != &queue->first->entries[SGEN_GRAY_QUEUE_SECTION_SIZE - 1])) {
    ++cursor;
    cursor->obj = obj;
    cursor->desc = desc;
    queue->cursor = cursor;
  } else {
    sgen_gray_object_enqueue(queue, obj, desc, is_parallel);
  }
}

// The common pop: taken from the head unless it empties the section.
inline SgenGrayQueueEntry sgen_gray_object_dequeue_fast(SgenGrayQueue* queue, bool is_parallel = false) {
  SgenGrayQueueSection* first = queue->first;
  if (G_LIKELY(first && queue->cursor > &first->entries[0])) return *queue->cursor--;
  return sgen_gray_object_dequeue(queue, is_parallel);
}
