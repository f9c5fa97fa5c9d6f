// Thread-static layout and per-thread buckets (see thread-statics.h).
#include "metadata/threads/thread-statics.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "eglib/glib.h"
#include "metadata/threads/thread-globals.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"

// Hands out places for thread-static fields and keeps the storage of attached threads in step with
// them. Placing a field moves a shared cursor, a bucket index and a byte offset, notes which of
// its words hold references, and extends the blocks of the registered threads before the lock is
// released. A thread that attaches later gets the buckets up to the cursor. Access then only
// splits the encoded offset and indexes the current thread's block, so the thread must be attached
// first. Marking walks the reference bits against one block.
extern "C" const uint32_t vexa_static_data_size[VEXA_STATIC_DATA_BUCKETS] = {
    1024, 4096, 16384, 65536, 262144, 1048576, 4194304, 16777216};

namespace {

// Bucket 0 begins with the table of bucket pointers, 8 * 8 = 64 bytes with 8-byte pointers, and
// fields there start after it.
constexpr uint32_t kBucketTableBytes = VEXA_STATIC_DATA_BUCKETS * sizeof(void*);
const char kRootName[] = "ThreadStatic Fields";

}  // namespace

// All guarded by threads_mutex.
struct VexaThreadStaticLayout {
  // `idx` and `offset` are the cursor: the bucket being filled and its first free byte. It only
  // moves forward, so space is not reused.
  int32_t idx = 0;
  int32_t offset = 0;
  // An entry stays null until a field is placed in that bucket.
  uint64_t* reference_bits[VEXA_STATIC_DATA_BUCKETS] = {};
  std::vector<VexaInternalThread*> threads;  // attached threads holding buckets
};

namespace {

using Layout = VexaThreadStaticLayout;

// Never deleted, so it stays usable while static destructors run at process exit.
Layout& layout() {
  static Layout* l = new Layout;
  return *l;
}

// The first field in bucket 0 leaves `offset` at 64 or more, so 0 in both members means that
// nothing has been placed.
bool laid_out_any(const Layout& l) { return l.idx > 0 || l.offset != 0; }
uint32_t encoded_cursor(const Layout& l) { return ((uint32_t)l.offset << 6) | (uint32_t)l.idx; }

// Bit i of `bitmap` stands for the field's i-th 8-byte word. For a field at offset 72, bit 1 marks
// word 72 / 8 + 1 = 10 of the bucket.
void mark_references(Layout& l, uint32_t offset, uintptr_t* bitmap, int numbits) {
  uint64_t*& bits = l.reference_bits[l.idx];
  // One bit per 8-byte word: bucket 0 needs 1024 / 8 / 8 = 16 bytes.
  if (!bits) bits = static_cast<uint64_t*>(vexaeg_malloc0(vexa_static_data_size[l.idx] / 8 / 8));
  constexpr int kWordBits = (int)(sizeof(uintptr_t) * 8);
  for (int i = 0; i < numbits; i++) {
    if (!(bitmap[i / kWordBits] & ((uintptr_t)1 << (i % kWordBits)))) continue;
    const uint32_t word = offset / 8 + (uint32_t)i;
    bits[word / 64] |= (uint64_t)1 << (word % 64);
  }
}

}  // namespace

extern "C" {

// Buckets that exist are left alone, so addresses into them stay valid and the call can be
// repeated whenever the layout grows.
void vexa_alloc_static_data(void*** slots, uint32_t encoded, void* key) {
  const uint32_t last = encoded & 0x3f;
  void** block = *slots;
  if (!block) {
    block = static_cast<void**>(
        vexa_gc_alloc_fixed(vexa_static_data_size[0], nullptr, VEXA_ROOT_SOURCE_THREAD_STATIC, key, kRootName));
    // With word 0 pointing at the block itself, a lookup treats bucket 0 like the others.
    block[0] = block;
    *slots = block;
  }
  for (uint32_t i = 1; i <= last && i < VEXA_STATIC_DATA_BUCKETS; i++) {
    if (block[i]) continue;
    block[i] = vexa_gc_alloc_fixed(vexa_static_data_size[i], nullptr, VEXA_ROOT_SOURCE_THREAD_STATIC, key, kRootName);
  }
}

void vexa_free_static_data(void** slots) {
  if (!slots) return;
  // Starts at 1 because word 0 is the block, which goes last since it holds the pointers being
  // read.
  for (int i = 1; i < VEXA_STATIC_DATA_BUCKETS; i++)
    if (slots[i]) vexa_gc_free_fixed(slots[i]);
  vexa_gc_free_fixed(slots);
}

VexaThreadStaticLayout* vexa_thread_static_layout_new(void) { return new VexaThreadStaticLayout; }

void vexa_thread_static_layout_free(VexaThreadStaticLayout* l) {
  for (uint64_t* bits : l->reference_bits) vexaeg_g_free(bits);
  delete l;
}

// A field that does not fit the next bucket, or a ninth bucket, answers
// VEXA_SPECIAL_STATIC_NO_ROOM: the class's vtable creation then fails with a
// TypeLoadException instead of stopping the process.
uint32_t vexa_thread_static_layout_place(VexaThreadStaticLayout* lp, int32_t size, uint32_t align,
                                         uintptr_t* bitmap, int numbits) {
  if (size < 0) return VEXA_SPECIAL_STATIC_NO_ROOM;
  if (align == 0) align = 1;
  vexa_threads_lock();
  Layout& l = *lp;
  uint32_t offset = laid_out_any(l) ? (uint32_t)l.offset : kBucketTableBytes;
  // Rounds up to a multiple of `align`: offset 70 with alignment 8 gives 77 / 8 * 8 = 72.
  offset = (offset + align - 1) / align * align;
  int32_t idx = l.idx;
  // A field ending exactly at the bucket's end moves on as well.
  if ((uint64_t)offset + (uint32_t)size >= vexa_static_data_size[idx]) {
    // The rest of the old bucket is left unused. At offset 1000 a 24-byte field reaches 1024 and
    // moves to bucket 1, offset 0. In the new bucket an exact fit is accepted, so 4096 bytes may
    // fill bucket 1. The layout is unchanged on failure, as `l` is written only afterwards.
    idx++;
    offset = 0;
    if (idx >= VEXA_STATIC_DATA_BUCKETS || (uint32_t)size > vexa_static_data_size[idx]) {
      vexa_threads_unlock();
      return VEXA_SPECIAL_STATIC_NO_ROOM;
    }
  }
  l.idx = idx;
  // Offset 72 in bucket 1 becomes 72 * 64 + 1 = 4609.
  const uint32_t result = (offset << 6) | (uint32_t)idx;
  l.offset = (int32_t)(offset + (uint32_t)size);
  mark_references(l, offset, bitmap, numbits);
  // Threads attached earlier get the bucket before the lock is released, so the returned offset is
  // usable on them at once.
  for (VexaInternalThread* t : l.threads)
    vexa_alloc_static_data(&t->static_slots, result, reinterpret_cast<void*>((uintptr_t)t->native_id));
  vexa_threads_unlock();
  return result;
}

uint32_t vexa_alloc_special_static_data(uint32_t kind, int32_t size, uint32_t align, uintptr_t* bitmap,
                                        int numbits) {
  vexa_assert_text(kind == VEXA_SPECIAL_STATIC_THREAD, "static_type == SPECIAL_STATIC_THREAD");
  return vexa_thread_static_layout_place(&layout(), size, align, bitmap, numbits);
}

// Undoes the encoding: 4609 gives bucket 4609 & 63 = 1 and byte 4609 >> 6 = 72.
void* vexa_get_special_static_data(uint32_t offset) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  vexa_assert(thread && thread->static_slots);
  return static_cast<char*>(thread->static_slots[offset & 0x3f]) + (offset >> 6);
}

void vexa_thread_static_layout_attach(VexaThreadStaticLayout* lp, VexaInternalThread* thread) {
  vexa_threads_lock();
  Layout& l = *lp;
  // With nothing laid out yet the thread's block stays null; the first placement then creates it,
  // because the thread is registered under this same lock.
  if (laid_out_any(l))
    vexa_alloc_static_data(&thread->static_slots, encoded_cursor(l),
                           reinterpret_cast<void*>((uintptr_t)thread->native_id));
  l.threads.push_back(thread);
  vexa_threads_unlock();
}

void vexa_thread_static_layout_detach(VexaThreadStaticLayout* lp, VexaInternalThread* thread) {
  vexa_threads_lock();
  auto& threads = lp->threads;
  // The thread leaves the list before its block is freed, so a concurrent placement can't allocate
  // into that block.
  threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
  vexa_threads_unlock();
  vexa_free_static_data(thread->static_slots);
  thread->static_slots = nullptr;
}

void vexa_thread_statics_attach(VexaInternalThread* thread) { vexa_thread_static_layout_attach(&layout(), thread); }
void vexa_thread_statics_detach(VexaInternalThread* thread) { vexa_thread_static_layout_detach(&layout(), thread); }

void vexa_thread_static_layout_mark(VexaThreadStaticLayout* lp, void* block, VexaTlsSlotMarkFunc mark,
                                    void* user_data) {
  void** table = static_cast<void**>(block);
  Layout& l = *lp;
  for (int b = 0; b < VEXA_STATIC_DATA_BUCKETS; b++) {
    const uint64_t* bits = l.reference_bits[b];
    if (!table[b] || !bits) continue;
    void** bucket = static_cast<void**>(table[b]);
    const uint32_t words = vexa_static_data_size[b] / 8 / 64;
    for (uint32_t w = 0; w < words; w++) {
      // Each round clears the lowest set bit, and the count of trailing zeros gives its position:
      // bit 3 of word 1 is slot 67.
      for (uint64_t set = bits[w]; set; set &= set - 1) {
        void** slot = &bucket[w * 64 + (uint32_t)__builtin_ctzll(set)];
        if (*slot) mark(slot, user_data);
      }
    }
  }
}

void mark_tls_slots(void* block, VexaTlsSlotMarkFunc mark, void* user_data) {
  vexa_thread_static_layout_mark(&layout(), block, mark, user_data);
}
}
