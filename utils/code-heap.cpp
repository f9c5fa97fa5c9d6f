// Code heap: the general-purpose allocator behind dynamic code managers.
//
// Every byte comes from vexa_valloc as read+write+execute memory accounted as
// code, so anything handed out can hold generated code.
//
// Layout. Memory is taken from the system in segments of whole 64 KiB units.
// A segment is a run of chunks with boundary tags: every chunk starts with a
// 16-byte header {prev_size, size | flags}; prev_size is valid only when the
// previous chunk is free. Payloads are 16-byte aligned. A segment ends with a
// zero-size "in use" fence so coalescing never walks past it. Free chunks hold
// list links in their payload and sit in size-segregated bins: exact bins of 16
// bytes up to 512 bytes, then one bin per power of two; a search takes the
// first fit from the smallest bin that can hold the request. Freed chunks merge
// with free neighbours at once. A segment that becomes wholly free is released
// unless it can stay as part of a reserve of at most 2 MiB of free segments.
//
// Requests of 256 KiB or more get a mapping of their own, released at free.
//
// One global mutex serialises every call.
#include <errno.h>
#include <string.h>

#include "eglib/glib.h"
#include "utils/code-manager.h"
#include "utils/os-mutex.h"
#include "utils/valloc.h"

namespace {
constexpr size_t kAlign = 16;
constexpr size_t kHeader = 16;
constexpr size_t kMinChunk = 32;  // header + two list links
constexpr size_t kGranularity = 64 * 1024;
constexpr size_t kMmapThreshold = 256 * 1024;
constexpr size_t kTrimThreshold = 2 * 1024 * 1024;
constexpr int kFlags = VEXA_MMAP_READ | VEXA_MMAP_WRITE | VEXA_MMAP_EXEC | VEXA_MMAP_JIT;

constexpr size_t IN_USE = 1;
constexpr size_t PREV_IN_USE = 2;
constexpr size_t MAPPED = 4;
constexpr size_t FLAG_MASK = 15;

struct Chunk {
  size_t prev_size;  // size of the previous chunk when it is free; for a mapped chunk, its offset into the mapping
  size_t head;       // size | flags
  // Free chunks only:
  Chunk* next;
  Chunk* prev;
};

struct Segment {
  Segment* next;
  Segment* prev;
  size_t size;  // bytes of the mapping
  size_t pad;
};
static_assert(sizeof(Segment) % kAlign == 0);

constexpr int kSmallBins = 32;  // sizes 16*i for i < 32 (bins 0 and 1 unused)
constexpr int kLargeBins = 40;  // one per power of two from 512

VexaOSMutex heap_mutex = PTHREAD_MUTEX_INITIALIZER;
Chunk* bins[kSmallBins + kLargeBins];
Segment* segments;
size_t free_segment_bytes;  // bytes of wholly free segments kept in reserve

size_t chunk_size(const Chunk* c) { return c->head & ~FLAG_MASK; }
Chunk* chunk_at(void* p, size_t offset) { return (Chunk*)((char*)p + offset); }
Chunk* next_chunk(Chunk* c) { return chunk_at(c, chunk_size(c)); }
void* payload(Chunk* c) { return (char*)c + kHeader; }
Chunk* chunk_of(void* mem) { return (Chunk*)((char*)mem - kHeader); }

int bin_index(size_t size) {
  if (size < kSmallBins * kAlign) return (int)(size / kAlign);
  int log = 63 - __builtin_clzll(size);  // 9 for 512..1023
  int i = kSmallBins + (log - 9);
  return i < kSmallBins + kLargeBins ? i : kSmallBins + kLargeBins - 1;
}

void bin_insert(Chunk* c) {
  int i = bin_index(chunk_size(c));
  c->prev = nullptr;
  c->next = bins[i];
  if (bins[i]) bins[i]->prev = c;
  bins[i] = c;
}

void bin_remove(Chunk* c) {
  if (c->prev)
    c->prev->next = c->next;
  else
    bins[bin_index(chunk_size(c))] = c->next;
  if (c->next) c->next->prev = c->prev;
}

// Marks a free chunk of the given size: header, the next chunk's prev_size and PREV_IN_USE bit.
void set_free(Chunk* c, size_t size, size_t prev_in_use) {
  c->head = size | prev_in_use;
  Chunk* n = chunk_at(c, size);
  n->prev_size = size;
  n->head &= ~PREV_IN_USE;
}

void set_in_use(Chunk* c, size_t size, size_t prev_in_use) {
  c->head = size | IN_USE | prev_in_use;
  chunk_at(c, size)->head |= PREV_IN_USE;
}

// Gives the tail of an in-use chunk beyond size back to the bins when it is big enough.
void split_tail(Chunk* c, size_t size) {
  size_t total = chunk_size(c);
  if (total - size < kMinChunk) return;
  Chunk* rest = chunk_at(c, size);
  c->head = size | (c->head & FLAG_MASK);
  Chunk* after = chunk_at(rest, total - size);
  if (!(after->head & IN_USE)) {  // merge with a free chunk that follows
    bin_remove(after);
    total += chunk_size(after);
  }
  set_free(rest, total - size, PREV_IN_USE);
  bin_insert(rest);
}

Chunk* add_segment(size_t need) {
  size_t size = (need + sizeof(Segment) + kHeader + kGranularity - 1) & ~(kGranularity - 1);
  auto* seg = (Segment*)vexa_valloc(nullptr, size, kFlags, VEXA_MEM_ACCOUNT_CODE);
  if (seg == nullptr) return nullptr;
  seg->size = size;
  seg->prev = nullptr;
  seg->next = segments;
  if (segments) segments->prev = seg;
  segments = seg;
  Chunk* first = chunk_at(seg, sizeof(Segment));
  size_t usable = size - sizeof(Segment) - kHeader;  // the fence header takes the last 16 bytes
  Chunk* fence = chunk_at(first, usable);
  fence->head = 0 | IN_USE;
  first->head = 0;
  set_free(first, usable, PREV_IN_USE);
  return first;
}

Segment* segment_if_whole(Chunk* c) {
  // A free chunk that starts right after a segment header and ends at the fence spans the segment.
  if (chunk_size(next_chunk(c)) != 0) return nullptr;  // does not end at a fence
  Segment* seg = (Segment*)((char*)c - sizeof(Segment));
  for (Segment* s = segments; s; s = s->next)
    if (s == seg && chunk_size(c) == s->size - sizeof(Segment) - kHeader) return s;
  return nullptr;
}

void release_segment(Segment* seg) {
  if (seg->prev)
    seg->prev->next = seg->next;
  else
    segments = seg->next;
  if (seg->next) seg->next->prev = seg->prev;
  vexa_vfree(seg, seg->size, VEXA_MEM_ACCOUNT_CODE);
}

void* alloc_mapped(size_t bytes, size_t alignment) {
  size_t total = bytes + alignment + kHeader;
  total = (total + (size_t)vexa_pagesize() - 1) & ~((size_t)vexa_pagesize() - 1);
  char* base = (char*)vexa_valloc(nullptr, total, kFlags, VEXA_MEM_ACCOUNT_CODE);
  if (base == nullptr) return nullptr;
  uintptr_t mem = ((uintptr_t)base + kHeader + alignment - 1) & ~(uintptr_t)(alignment - 1);
  Chunk* c = chunk_of((void*)mem);
  c->prev_size = (size_t)((char*)c - base);
  c->head = total | IN_USE | MAPPED;
  return (void*)mem;
}

void* alloc_locked(size_t bytes) {
  size_t need = (bytes + kHeader + kAlign - 1) & ~(kAlign - 1);
  if (need < kMinChunk) need = kMinChunk;
  for (int i = bin_index(need); i < kSmallBins + kLargeBins; ++i) {
    for (Chunk* c = bins[i]; c; c = c->next) {
      if (chunk_size(c) < need) continue;
      bin_remove(c);
      if (segment_if_whole(c)) free_segment_bytes -= chunk_size(c);
      set_in_use(c, chunk_size(c), c->head & PREV_IN_USE);
      split_tail(c, need);
      return payload(c);
    }
  }
  Chunk* c = add_segment(need);
  if (c == nullptr) return nullptr;
  set_in_use(c, chunk_size(c), PREV_IN_USE);
  split_tail(c, need);
  return payload(c);
}

void free_locked(void* mem) {
  Chunk* c = chunk_of(mem);
  if (c->head & MAPPED) {
    vexa_vfree((char*)c - c->prev_size, chunk_size(c), VEXA_MEM_ACCOUNT_CODE);
    return;
  }
  vexa_assert(c->head & IN_USE);
  size_t size = chunk_size(c);
  size_t prev_flag = c->head & PREV_IN_USE;
  if (!prev_flag) {  // merge with the free chunk before
    Chunk* before = chunk_at(c, 0 - c->prev_size);
    bin_remove(before);
    size += chunk_size(before);
    prev_flag = before->head & PREV_IN_USE;
    c = before;
  }
  Chunk* after = chunk_at(c, size);
  if (!(after->head & IN_USE)) {
    bin_remove(after);
    size += chunk_size(after);
  }
  set_free(c, size, prev_flag);
  if (Segment* seg = segment_if_whole(c)) {
    if (free_segment_bytes + size > kTrimThreshold) {
      release_segment(seg);
      return;
    }
    free_segment_bytes += size;
  }
  bin_insert(c);
}
}  // namespace

extern "C" void* vexa_dlmalloc(size_t bytes) {
  if (bytes >= (SIZE_MAX >> 2)) {
    errno = ENOMEM;
    return nullptr;
  }
  if (bytes >= kMmapThreshold) return alloc_mapped(bytes, kAlign);
  vexa::OSMutexGuard guard(&heap_mutex);
  return alloc_locked(bytes);
}

extern "C" void vexa_dlfree(void* mem) {
  if (mem == nullptr) return;
  vexa::OSMutexGuard guard(&heap_mutex);
  free_locked(mem);
}

extern "C" void* vexa_dlmemalign(size_t alignment, size_t bytes) {
  if (alignment <= 8) return vexa_dlmalloc(bytes);
  if (alignment < 32) alignment = 32;
  if (alignment & (alignment - 1)) {
    size_t a = 32;
    while (a < alignment) a <<= 1;
    alignment = a;
  }
  if (bytes >= (SIZE_MAX >> 2) - alignment || alignment >= (SIZE_MAX >> 2)) {
    errno = ENOMEM;
    return nullptr;
  }
  if (bytes >= kMmapThreshold) return alloc_mapped(bytes, alignment);
  vexa::OSMutexGuard guard(&heap_mutex);
  // Over-allocate, then give back the misaligned head (as a free chunk) and the unused tail.
  char* mem = (char*)alloc_locked(bytes + alignment + kMinChunk);
  if (mem == nullptr) return nullptr;
  Chunk* c = chunk_of(mem);
  uintptr_t aligned = ((uintptr_t)mem + alignment - 1) & ~(uintptr_t)(alignment - 1);
  if (aligned != (uintptr_t)mem) {
    if (aligned - (uintptr_t)mem < kMinChunk) aligned += alignment;  // leave room for a free head chunk
    size_t lead = aligned - (uintptr_t)mem;
    size_t total = chunk_size(c);
    Chunk* ac = chunk_of((void*)aligned);
    size_t prev_flag = c->head & PREV_IN_USE;
    ac->head = (total - lead) | IN_USE;
    set_free(c, lead, prev_flag);  // also records lead as ac's prev_size
    if (!prev_flag) {              // the head merges with a free chunk before it
      Chunk* before = chunk_at(c, 0 - c->prev_size);
      bin_remove(before);
      size_t merged = chunk_size(before) + lead;
      set_free(before, merged, before->head & PREV_IN_USE);
      c = before;
    }
    bin_insert(c);
    c = ac;
  }
  size_t need = (bytes + kHeader + kAlign - 1) & ~(kAlign - 1);
  if (need < kMinChunk) need = kMinChunk;
  split_tail(c, need);
  return payload(c);
}
