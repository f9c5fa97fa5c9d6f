// Gray queue: a stack of sections. Pushes and pops move `cursor` within the
// head section; a full head gets a new section in front of it (from the
// queue's free list, else the internal allocator), an emptied head is
// unlinked onto the free list. Thieves take the tail section under
// `steal_mutex` (try-lock only). The owner and a thief only meet when one
// section is left: `num_sections`, decremented atomically by both, tells
// which of them may take it, and the owner then unlinks under the mutex.
// Free sections survive the queue: disposal hands them to the next queue
// created with reuse.
#include "sgen/sgen-gray.h"

#include <string.h>

#include "sgen/sgen-internal.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr int kMaxFreeSections = 64;
constexpr int kLast = SGEN_GRAY_QUEUE_SECTION_SIZE - 1;

// Free sections of the last disposed queue, taken over by the next queue
// created with reuse. Used only by the collecting thread.
SgenGrayQueueSection* last_gray_queue_free_list;

void add_sections(SgenGrayQueue* q, int n, bool is_parallel) {
  if (is_parallel)
    q->num_sections.fetch_add(n);
  else
    q->num_sections.store(q->num_sections.load(kRelaxed) + n, kRelaxed);
}

SgenGrayQueueSection* take_free_section(SgenGrayQueue* q) {
  SgenGrayQueueSection* section = q->free_list;
  if (section)
    q->free_list = section->next;
  else
    section = (SgenGrayQueueSection*)sgen_alloc_internal(INTERNAL_MEM_GRAY_QUEUE);
  section->size = 0;
  section->next = section->prev = nullptr;
  return section;
}

int32_t head_size(SgenGrayQueue* q) { return (int32_t)(q->cursor - q->first->entries) + 1; }

// Links section in as the new head; the cursor goes to its top entry.
void push_section(SgenGrayQueue* q, SgenGrayQueueSection* section, bool is_parallel) {
  if (q->first) {
    q->first->size = head_size(q);
    q->first->prev = section;
  } else {
    q->last = section;
  }
  section->next = q->first;
  section->prev = nullptr;
  q->first = section;
  q->cursor = section->entries + section->size - 1;
  add_sections(q, 1, is_parallel);
}

// Unlinks the (already emptied or detached) head section.
void unlink_head(SgenGrayQueue* q) {
  SgenGrayQueueSection* next = q->first->next;
  if (next)
    next->prev = nullptr;
  else
    q->last = nullptr;
  q->first = next;
  q->cursor = next ? next->entries + next->size - 1 : nullptr;
}

}  // namespace

extern "C" void sgen_init_gray_queues(void) {}

extern "C" void sgen_gray_object_queue_init(SgenGrayQueue* q, bool reuse_free_list) {
  q->cursor = nullptr;
  q->first = q->last = q->free_list = nullptr;
  q->num_sections.store(0, kRelaxed);
  vexa_os_mutex_init(&q->steal_mutex);
  if (reuse_free_list) {
    q->free_list = last_gray_queue_free_list;
    last_gray_queue_free_list = nullptr;
  }
}

extern "C" void sgen_gray_object_queue_dispose(SgenGrayQueue* q) {
  if (!sgen_gray_object_queue_is_empty(q)) SGEN_FATAL("Why are we disposing a gray queue that's not empty?");
  sgen_gray_object_queue_trim_free_list(q);
  if (last_gray_queue_free_list) SGEN_FATAL("Are we disposing two gray queues after another?");
  last_gray_queue_free_list = q->free_list;
  vexa_os_mutex_destroy(&q->steal_mutex);
  q->cursor = nullptr;
  q->first = q->last = q->free_list = nullptr;
  q->num_sections.store(0, kRelaxed);
}

extern "C" void sgen_gray_object_queue_trim_free_list(SgenGrayQueue* q) {
  SgenGrayQueueSection** link = &q->free_list;
  for (int kept = 0; *link && kept < kMaxFreeSections; ++kept) link = &(*link)->next;
  SgenGrayQueueSection* rest = *link;
  *link = nullptr;
  while (rest) {
    SgenGrayQueueSection* next = rest->next;
    sgen_free_internal(rest, INTERNAL_MEM_GRAY_QUEUE);
    rest = next;
  }
}

extern "C" void sgen_gray_object_enqueue(SgenGrayQueue* q, GCObject* obj, SgenDescriptor desc, bool is_parallel) {
  if (!q->first || q->cursor == &q->first->entries[kLast]) push_section(q, take_free_section(q), is_parallel);
  ++q->cursor;
  q->cursor->obj = obj;
  q->cursor->desc = desc;
}

extern "C" SgenGrayQueueEntry sgen_gray_object_dequeue(SgenGrayQueue* q, bool is_parallel) {
  if (sgen_gray_object_queue_is_empty(q)) return SgenGrayQueueEntry{nullptr, 0};
  SgenGrayQueueEntry entry = *q->cursor;
  SgenGrayQueueSection* section = q->first;
  if (q->cursor-- != &section->entries[0]) return entry;

  // The head section is now empty: unlink it.
  bool locked = false;
  if (is_parallel) {
    int32_t old = q->num_sections.fetch_sub(1);
    if (old == 1 || old - 1 < 0) {
      vexa_os_mutex_lock(&q->steal_mutex);
      locked = true;
    } else if (!section->next) {
      SGEN_FATAL("Why do we have an inconsistent number of sections ?");
    }
  } else {
    q->num_sections.store(q->num_sections.load(kRelaxed) - 1, kRelaxed);
  }
  unlink_head(q);
  section->next = q->free_list;
  q->free_list = section;
  if (locked) vexa_os_mutex_unlock(&q->steal_mutex);
  return entry;
}

extern "C" SgenGrayQueueSection* sgen_gray_object_dequeue_section(SgenGrayQueue* q) {
  if (!q->first) return nullptr;
  SgenGrayQueueSection* section = q->first;
  section->size = head_size(q);
  unlink_head(q);
  section->next = nullptr;
  q->num_sections.fetch_sub(1);
  return section;
}

extern "C" void sgen_gray_object_enqueue_section(SgenGrayQueue* q, SgenGrayQueueSection* section,
                                                 bool is_parallel) {
  push_section(q, section, is_parallel);
}

extern "C" SgenGrayQueueSection* sgen_gray_object_steal_section(SgenGrayQueue* q) {
  if (q->num_sections.load() <= 1) return nullptr;
  if (vexa_os_mutex_trylock(&q->steal_mutex) != 0) return nullptr;
  int32_t old = q->num_sections.fetch_sub(1);
  if (old < 2) {
    q->num_sections.fetch_add(1);
    vexa_os_mutex_unlock(&q->steal_mutex);
    return nullptr;
  }
  SgenGrayQueueSection* section = q->last;
  if (!section) SGEN_FATAL("Why we don't have any sections to steal?");
  if (section->next) SGEN_FATAL("Why aren't we stealing the tail?");
  if (!section->prev) SGEN_FATAL("Why are we stealing the last section?");
  q->last = section->prev;
  q->last->next = nullptr;
  section->prev = nullptr;
  vexa_os_mutex_unlock(&q->steal_mutex);
  return section;
}

// The owner of a queue that is a single section gives away the older half of
// its entries as a section of their own (null when it holds fewer than two
// entries or more than one section, whose tail thieves can take already).
// Under the steal mutex: a thief that took the tail meanwhile may still be
// unlinking it from the section left. In a depth-first walk the oldest
// entries are the largest pending subgraphs.
extern "C" SgenGrayQueueSection* sgen_gray_object_share_section(SgenGrayQueue* q) {
  if (!q->first) return nullptr;
  vexa_os_mutex_lock(&q->steal_mutex);
  bool single = q->first->next == nullptr;
  vexa_os_mutex_unlock(&q->steal_mutex);
  int32_t n = head_size(q);
  if (!single || n < 2) return nullptr;
  int32_t half = n / 2;
  SgenGrayQueueSection* section = take_free_section(q);
  SgenGrayQueueEntry* entries = q->first->entries;
  memcpy(section->entries, entries, sizeof(SgenGrayQueueEntry) * (size_t)half);
  memmove(entries, entries + half, sizeof(SgenGrayQueueEntry) * (size_t)(n - half));
  section->size = half;
  q->cursor -= half;
  return section;
}

extern "C" void sgen_gray_object_spread(SgenGrayQueue* q, int num_sections) {
  if (q->num_sections.load() >= num_sections || sgen_gray_object_queue_is_empty(q)) return;
  q->first->size = head_size(q);
  int total = q->first->size;
  for (SgenGrayQueueSection* s = q->first->next; s; s = s->next) {
    if (s->size != SGEN_GRAY_QUEUE_SECTION_SIZE) SGEN_FATAL("We expect all section aside from the first one to be full");
    total += s->size;
  }
  if (num_sections > total) num_sections = total;
  int per = total / num_sections;

  // New empty sections at the head until there are num_sections.
  for (int n = q->num_sections.load(); n < num_sections; ++n) {
    SgenGrayQueueSection* section = take_free_section(q);
    section->next = q->first;
    q->first->prev = section;
    q->first = section;
    add_sections(q, 1, true);
  }

  // Top up every section below `per`, from the head toward the tail, with
  // entries taken one at a time from the end of the section nearest the tail
  // that holds more than `per`; the walk stops at that section. A source
  // gives entries only down to `per`, so no section is left empty: an empty
  // section in the middle would make its owner pop before its first entry.
  // (Spreading three full sections into four leaves 381, 384, 381, 381.)
  SgenGrayQueueSection* source = q->last;
  for (SgenGrayQueueSection* s = q->first; s && s != source; s = s->next) {
    while (s->size < per) {
      while (source != s && source->size <= per) source = source->prev;
      if (source == s) break;
      s->entries[s->size++] = source->entries[--source->size];
    }
  }
  q->cursor = q->first->entries + q->first->size - 1;
  q->num_sections.store(num_sections);
}

extern "C" void sgen_section_gray_queue_init(SgenSectionGrayQueue* q, bool locked) {
  SGEN_ASSERT(sgen_section_gray_queue_is_empty(q));
  q->locked = locked;
  if (locked) vexa_os_mutex_init_recursive(&q->lock);
}

extern "C" bool sgen_section_gray_queue_is_empty(SgenSectionGrayQueue* q) { return !q->first; }

extern "C" SgenGrayQueueSection* sgen_section_gray_queue_dequeue(SgenSectionGrayQueue* q) {
  if (q->locked) vexa_os_mutex_lock(&q->lock);
  SgenGrayQueueSection* section = q->first;
  if (section) {
    q->first = section->next;
    section->next = nullptr;
  }
  if (q->locked) vexa_os_mutex_unlock(&q->lock);
  return section;
}

extern "C" void sgen_section_gray_queue_enqueue(SgenSectionGrayQueue* q, SgenGrayQueueSection* section) {
  if (q->locked) vexa_os_mutex_lock(&q->lock);
  section->next = q->first;
  q->first = section;
  if (q->locked) vexa_os_mutex_unlock(&q->lock);
}
