// Marking in the mark-sweep heap: the serial object operations of a major
// collection (mark small objects in their block's bitmap, pin large objects,
// copy nursery objects and objects of evacuated size classes), the pinning of
// major-heap objects from the pin queue, the scan of blocks by their dirty
// cards for minor collections, object and block-range walks, and the start of
// a major collection.
//
// One visit decides what happens to a referent; it is expanded into every
// slot loop through the shared descriptor walk. A slot outside the nursery
// left referring to a nursery object is remembered, as in minor collections.
//
// The concurrent collector adds the marking worker's set (marks without
// moving anything while the program runs, leaving mod-union cards for the
// finishing pause) and the finishing pause's set (the serial one, with a
// value-type scan for the mod-union card scans of struct arrays). The
// concurrent-parallel collector adds the same two for several workers at
// once: atomic mark bits and pins, the racing copy in the finishing pause.
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-copy-object.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-marksweep.h"
#include "sgen/sgen-pinning-stats.h"
#include "sgen/sgen-pinning.h"
#include "sgen/sgen-public.h"
#include "sgen/sgen-scan-object.h"
#include "sgen/sgen-workers.h"

using namespace sgen::ms;

namespace {

uint8_t* major_get_cardtable_mod_union_for_reference(char* ptr);

inline bool is_large(SgenDescriptor desc, GCVTable vt, GCObject* obj) {
  return (desc & 4) && SGEN_ALIGN_UP(sgen_par_object_get_size(vt, obj)) > SGEN_MAX_SMALL_OBJ_SIZE;
}

// Marks a small object in place; pushes it when it must be scanned.
inline void mark_small(GCObject* obj, GCVTable vt, SgenDescriptor desc, SgenGrayQueue* queue) {
  if (mark_bit_is_set(obj)) return;
  mark_bit_set(obj);
  if (sgen_object_needs_scanning(vt, desc)) sgen_gray_object_enqueue_fast(queue, obj, desc);
}

enum class Remember { kNo, kYes };

// The visit of one reference slot. kRoot: a root slot, never remembered.
// kEvacuating: some size class is being evacuated, so old objects may be
// forwarded or moved. Returns whether the slot must be remembered.
template <bool kRoot, bool kEvacuating>
inline Remember visit(GCObject** slot, SgenGrayQueue* queue) {
  GCObject* obj = *slot;
  if (!obj) return Remember::kNo;
  if (sgen_ptr_in_nursery(obj)) {
    uintptr_t word = sgen_object_header(obj);
    if (word & SGEN_PINNED_BIT) return Remember::kYes;
    if (GCObject* fwd = sgen_object_is_forwarded(obj)) {
      *slot = fwd;
      return sgen_ptr_in_nursery(fwd) ? Remember::kYes : Remember::kNo;
    }
    if (sgen_nursery_in_to_space(obj)) return Remember::kYes;
  } else {
    if (kEvacuating || kRoot) {
      if (GCObject* fwd = sgen_object_is_forwarded(obj)) {
        *slot = fwd;
        return Remember::kNo;
      }
    }
    auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
    SgenDescriptor desc = sgen_client_vtable_get_descriptor(vt);
    if (is_large(desc, vt, obj)) {
      if (sgen_los_object_is_pinned(obj)) return Remember::kNo;
      sgen_los_pin_object(obj);
      if (sgen_object_needs_scanning(vt, desc)) sgen_gray_object_enqueue_fast(queue, obj, desc);
      return Remember::kNo;
    }
    MarkSweepBlock* block = block_for(obj);
    if (!(kEvacuating || kRoot) || !evacuate_block_obj_sizes[block->obj_size_index] || block->has_pinned ||
        block->is_to_space) {
      mark_small(obj, vt, desc, queue);
      return Remember::kNo;
    }
  }
  GCObject* copy = sgen_copy_object_no_checks(obj, queue);
  if (copy != obj) {
    *slot = copy;
    if (sgen_ptr_in_nursery(copy)) return Remember::kYes;
    mark_bit_set(copy);
    return Remember::kNo;
  }
  if (sgen_ptr_in_nursery(obj)) return Remember::kYes;
  MarkSweepBlock* block = block_for(obj);
  evacuate_block_obj_sizes[block->obj_size_index] = 0;
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  mark_small(obj, vt, sgen_client_vtable_get_descriptor(vt), queue);
  return Remember::kNo;
}

template <bool kEvacuating>
inline void visit_slot(GCObject** slot, SgenGrayQueue* queue) {
  if (visit<false, kEvacuating>(slot, queue) == Remember::kNo || sgen_ptr_in_nursery(slot)) return;
  GCObject* obj = *slot;
  if (!sgen_object_is_cemented(obj)) sgen_add_to_global_remset(slot, obj);
}

void major_copy_or_mark_object_canonical(GCObject** slot, SgenGrayQueue* queue) { visit<true, true>(slot, queue); }

// Visits the loader-allocator object that keeps obj's class alive, if any,
// through a local copy: that object never moves.
template <typename VisitSlot>
inline void visit_class_object(GCObject* obj, VisitSlot&& visit_slot_fn) {
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  if (GCObject* class_obj = sgen_loader_allocator_target(vt)) {
    GCObject* ptr_loc = class_obj;
    visit_slot_fn(&ptr_loc);
    SGEN_ASSERT(ptr_loc == class_obj);
  }
}

void major_scan_object_with_evacuation(GCObject* obj, SgenDescriptor desc, SgenGrayQueue* queue) {
  auto visit_fn = [queue](GCObject** slot) { visit_slot<true>(slot, queue); };
  sgen::walk_descriptor<false>((char*)obj, desc, visit_fn);
  visit_class_object(obj, visit_fn);
}

void major_scan_ptr_field_with_evacuation(GCObject*, GCObject** slot, SgenGrayQueue* queue) {
  visit_slot<true>(slot, queue);
}

void drain_evacuating(SgenGrayQueue* queue) {
  for (;;) {
    SgenGrayQueueEntry entry = sgen_gray_object_dequeue_fast(queue);
    if (!entry.obj) return;
    major_scan_object_with_evacuation(entry.obj, entry.desc, queue);
  }
}

// Old-generation referents met while no size class is evacuated wait in a
// small ring with their header and mark word prefetched, so that the cache
// misses of several objects overlap instead of following one another. Such a
// visit never changes the slot or remembers it, so only the object is kept.
class PrefetchRing {
 public:
  static constexpr unsigned kSize = 8;
  bool empty() const { return count_ == 0; }
  // Adds obj; returns the oldest object when the ring was full, else null.
  GCObject* push(GCObject* obj) {
    __builtin_prefetch(obj);
    size_t word;
    uint32_t bit;
    mark_bit_pos(obj, &word, &bit);
    __builtin_prefetch(&block_for(obj)->mark_words[word]);
    GCObject* oldest = nullptr;
    if (count_ == kSize)
      oldest = objs_[head_];
    else
      ++count_;
    objs_[head_] = obj;
    head_ = (head_ + 1) % kSize;
    return oldest;
  }
  GCObject* pop() {
    --count_;
    return objs_[(head_ + kSize - count_ - 1) % kSize];
  }

 private:
  GCObject* objs_[kSize];
  unsigned head_ = 0, count_ = 0;
};

inline void visit_old(GCObject* obj, SgenGrayQueue* queue) {
  GCObject* slot = obj;
  visit<false, false>(&slot, queue);
}

void drain_prefetching(SgenGrayQueue* queue) {
  PrefetchRing ring;
  auto visit_slot_via_ring = [&](GCObject** slot) {
    GCObject* obj = *slot;
    if (!obj) return;
    if (sgen_ptr_in_nursery(obj)) {
      visit_slot<false>(slot, queue);
    } else if (GCObject* oldest = ring.push(obj)) {
      visit_old(oldest, queue);
    }
  };
  for (;;) {
    SgenGrayQueueEntry entry = sgen_gray_object_dequeue_fast(queue);
    if (!entry.obj) {
      if (ring.empty()) return;
      visit_old(ring.pop(), queue);
      continue;
    }
    sgen::walk_descriptor<false>((char*)entry.obj, entry.desc, visit_slot_via_ring);
    visit_class_object(entry.obj, visit_slot_via_ring);
  }
}

bool drain_gray_stack(SgenGrayQueue* queue) {
  bool evacuating = false;
  for (int i = 0; i < num_block_obj_sizes; ++i) evacuating |= evacuate_block_obj_sizes[i] != 0;
  if (evacuating)
    drain_evacuating(queue);
  else
    drain_prefetching(queue);
  return true;
}

// Value-type instances embedded in an object or array, as the card scan of
// arrays of structs meets them in a concurrent collection's finishing pause.
void major_scan_vtype_with_evacuation(GCObject*, char* start, SgenDescriptor desc, SgenGrayQueue* queue) {
  sgen::walk_descriptor<true>(start, desc, [queue](GCObject** slot) { visit_slot<true>(slot, queue); });
}

// The finishing pause of a concurrent collection runs with the world
// stopped and marks exactly as a serial collection does.
void major_copy_or_mark_object_concurrent_finish_canonical(GCObject** slot, SgenGrayQueue* queue) {
  visit<true, true>(slot, queue);
}

// ---- Concurrent marking ----
// The marking worker runs while the mutators store into the objects it
// scans: nothing moves, no slot is rewritten, and each slot is read once.
// A referent the worker leaves for the finishing pause (a nursery object, an
// object of a size class being evacuated) gets the mod-union card of the
// slot that refers to it, so that the pause finds the slot again.

// Acquire: a minor collection may just have published a promoted copy here.
inline GCObject* load_slot(GCObject** slot) {
  return std::atomic_ref<GCObject*>(*slot).load(std::memory_order_acquire);
}

void set_mod_union_card(GCObject* container, GCObject** slot) {
  auto vt = (GCVTable)(sgen_object_header(container) & ~SGEN_VTABLE_BITS_MASK);
  if (is_large(sgen_client_vtable_get_descriptor(vt), vt, container)) {
    sgen_los_mark_mod_union_card(container, slot);
    return;
  }
  if (block_for(container) != block_for(slot)) SGEN_FATAL("How can an object and a reference inside it not be in the same block?");
  std::atomic_ref<uint8_t>(*major_get_cardtable_mod_union_for_reference((char*)slot)).store(1, std::memory_order_relaxed);
}

// Sets obj's mark bit with a compare-and-swap on its word; true only for the
// thread whose swap set it, which alone pushes the object.
inline bool mark_bit_set_par(const void* p) {
  size_t word;
  uint32_t bit;
  mark_bit_pos(p, &word, &bit);
  std::atomic_ref<uint32_t> w = mark_word(block_for(p), word);
  uint32_t old = w.load(std::memory_order_relaxed);
  do {
    if (old & bit) return false;
  } while (!w.compare_exchange_weak(old, old | bit, std::memory_order_release, std::memory_order_relaxed));
  return true;
}

inline void mark_small_par(GCObject* obj, GCVTable vt, SgenDescriptor desc, SgenGrayQueue* queue) {
  if (!mark_bit_set_par(obj)) return;
  if (sgen_object_needs_scanning(vt, desc)) sgen_gray_object_enqueue_fast(queue, obj, desc, true);
}

// Another worker may set the flag (a copy that found no room) meanwhile.
inline bool block_has_pinned(MarkSweepBlock* block) {
  return std::atomic_ref<uint8_t>(block->has_pinned).load(std::memory_order_relaxed);
}

// One slot of `container` (null for a root). kParallel: several workers
// mark at once, so mark bits and large-object pins are set atomically and
// only the thread that set one pushes the object; otherwise one worker marks
// by plain updates.
template <bool kParallel>
inline void visit_concurrent(GCObject* container, GCObject** slot, SgenGrayQueue* queue) {
  GCObject* obj = load_slot(slot);
  if (!obj) return;
  bool remember = container && !sgen_ptr_in_nursery(slot);
  if (sgen_ptr_in_nursery(obj)) {
    if (remember && !sgen_cement_is_forced(obj)) set_mod_union_card(container, slot);
    return;
  }
  if (container) __builtin_prefetch(obj, 0, 1);
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  SgenDescriptor desc = sgen_client_vtable_get_descriptor(vt);
  if (is_large(desc, vt, obj)) {
    if constexpr (kParallel) {
      if (sgen_los_pin_object_par(obj) && sgen_object_needs_scanning(vt, desc))
        sgen_gray_object_enqueue(queue, obj, desc, true);
    } else {
      if (sgen_los_object_is_pinned(obj)) return;
      sgen_los_pin_object(obj);
      if (sgen_object_needs_scanning(vt, desc)) sgen_gray_object_enqueue_fast(queue, obj, desc);
    }
    return;
  }
  MarkSweepBlock* block = block_for(obj);
  if (evacuate_block_obj_sizes[block->obj_size_index] && !block->has_pinned && !block->is_to_space) {
    if (remember) set_mod_union_card(container, slot);
    return;
  }
  if constexpr (kParallel)
    mark_small_par(obj, vt, desc, queue);
  else
    mark_small(obj, vt, desc, queue);
}

template <bool kParallel>
void copy_or_mark_concurrent(GCObject** slot, SgenGrayQueue* queue) {
  visit_concurrent<kParallel>(nullptr, slot, queue);
}

template <bool kParallel>
void scan_object_concurrent(GCObject* obj, SgenDescriptor desc, SgenGrayQueue* queue) {
  sgen::walk_descriptor<false>((char*)obj, desc,
                               [obj, queue](GCObject** slot) { visit_concurrent<kParallel>(obj, slot, queue); });
  // The class object is visited through a copy on this stack: no container.
  visit_class_object(obj, [queue](GCObject** slot) { visit_concurrent<kParallel>(nullptr, slot, queue); });
}

template <bool kParallel>
void scan_vtype_concurrent(GCObject* full, char* start, SgenDescriptor desc, SgenGrayQueue* queue) {
  sgen::walk_descriptor<true>(start, desc,
                              [full, queue](GCObject** slot) { visit_concurrent<kParallel>(full, slot, queue); });
}

template <bool kParallel>
void scan_ptr_field_concurrent(GCObject* full, GCObject** slot, SgenGrayQueue* queue) {
  visit_concurrent<kParallel>(full, slot, queue);
}

// Objects a concurrent or parallel drain scans per call: its worker returns
// to the thread pool between batches.
constexpr int kDrainBatch = 32;

// True only when it found the queue empty.
template <bool kParallel>
bool drain_gray_stack_concurrent(SgenGrayQueue* queue) {
  for (int i = 0; i < kDrainBatch; ++i) {
    SgenGrayQueueEntry entry = sgen_gray_object_dequeue_fast(queue, kParallel);
    if (!entry.obj) return true;
    scan_object_concurrent<kParallel>(entry.obj, entry.desc, queue);
  }
  return false;
}

// The concurrent marking's set, for one worker or several.
template <bool kParallel>
SgenObjectOperations concurrent_start_set() {
  return SgenObjectOperations{copy_or_mark_concurrent<kParallel>, scan_object_concurrent<kParallel>,
                              scan_vtype_concurrent<kParallel>, scan_ptr_field_concurrent<kParallel>,
                              drain_gray_stack_concurrent<kParallel>};
}

// ---- Parallel finishing pause ----
// The world is stopped and several workers finish the marking of a
// concurrent collection together: objects move again. Mark bits and
// large-object pins are set atomically; nursery objects and objects of
// evacuated size classes are copied by the racing copy, whose forwarding
// compare-and-swap picks the one copy that survives. A slot may be visited
// by two workers at once (an object on a dirty mod-union card is rescanned
// whether or not a worker scans it from its queue); both store the same
// address. A slot's new address is stored with release and read with
// acquire (`load_slot`): the worker that reads it next may read the copy's
// header, which the copying worker wrote.

inline void store_slot(GCObject** slot, GCObject* value) {
  std::atomic_ref<GCObject*>(*slot).store(value, std::memory_order_release);
}

Remember visit_par(GCObject** slot, SgenGrayQueue* queue) {
  GCObject* obj = load_slot(slot);
  if (!obj) return Remember::kNo;
  if (sgen_ptr_in_nursery(obj)) {
    uintptr_t word = sgen_object_header(obj);
    if (word & SGEN_PINNED_BIT) return Remember::kYes;
    if (GCObject* fwd = sgen_object_is_forwarded(obj)) {
      store_slot(slot, fwd);
      return sgen_ptr_in_nursery(fwd) ? Remember::kYes : Remember::kNo;
    }
    if (sgen_nursery_in_to_space(obj)) return Remember::kYes;
  } else {
    if (GCObject* fwd = sgen_object_is_forwarded(obj)) {
      store_slot(slot, fwd);
      return Remember::kNo;
    }
    auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
    SgenDescriptor desc = sgen_client_vtable_get_descriptor(vt);
    if (is_large(desc, vt, obj)) {
      if (sgen_los_pin_object_par(obj) && sgen_object_needs_scanning(vt, desc))
        sgen_gray_object_enqueue(queue, obj, desc, true);
      return Remember::kNo;
    }
    MarkSweepBlock* block = block_for(obj);
    if (!evacuate_block_obj_sizes[block->obj_size_index] || block_has_pinned(block) || block->is_to_space) {
      mark_small_par(obj, vt, desc, queue);
      return Remember::kNo;
    }
  }
  GCObject* copy = sgen_copy_object_no_checks_par(obj, queue);
  store_slot(slot, copy);
  if (copy != obj) {
    if (sgen_ptr_in_nursery(copy)) return Remember::kYes;
    mark_bit_set_par(copy);
    return Remember::kNo;
  }
  if (sgen_ptr_in_nursery(obj)) return Remember::kYes;
  // Left in place because a copy found no room: marked like a pinned one.
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  mark_small_par(obj, vt, sgen_client_vtable_get_descriptor(vt), queue);
  return Remember::kNo;
}

inline void visit_slot_par(GCObject** slot, SgenGrayQueue* queue) {
  if (visit_par(slot, queue) == Remember::kNo || sgen_ptr_in_nursery(slot)) return;
  GCObject* obj = load_slot(slot);
  if (!sgen_object_is_cemented(obj)) sgen_add_to_global_remset(slot, obj);
}

void major_copy_or_mark_object_concurrent_par_finish_canonical(GCObject** slot, SgenGrayQueue* queue) {
  visit_par(slot, queue);
}

void major_scan_object_par_with_evacuation(GCObject* obj, SgenDescriptor desc, SgenGrayQueue* queue) {
  auto visit_fn = [queue](GCObject** slot) { visit_slot_par(slot, queue); };
  sgen::walk_descriptor<false>((char*)obj, desc, visit_fn);
  visit_class_object(obj, visit_fn);
}

void major_scan_vtype_par_with_evacuation(GCObject*, char* start, SgenDescriptor desc, SgenGrayQueue* queue) {
  sgen::walk_descriptor<true>(start, desc, [queue](GCObject** slot) { visit_slot_par(slot, queue); });
}

void major_scan_ptr_field_par_with_evacuation(GCObject*, GCObject** slot, SgenGrayQueue* queue) {
  visit_slot_par(slot, queue);
}

bool drain_gray_stack_par(SgenGrayQueue* queue) {
  for (int i = 0; i < kDrainBatch; ++i) {
    SgenGrayQueueEntry entry = sgen_gray_object_dequeue_fast(queue, true);
    if (!entry.obj) return true;
    major_scan_object_par_with_evacuation(entry.obj, entry.desc, queue);
  }
  return false;
}

// Objects of the major heap that a parallel copy left in place, their
// header tagged pinned so that no other worker copies them any more. The
// collecting thread takes the tags off after joining the workers.
VexaOSMutex parallel_pinned_lock = PTHREAD_MUTEX_INITIALIZER;
SgenPointerQueue parallel_pinned_objects{nullptr, 0, {0}, INTERNAL_MEM_PIN_QUEUE};

// Pins one small object and marks it when it was not yet marked.
void pin_and_mark(MarkSweepBlock* block, GCObject* obj, SgenGrayQueue* queue) {
  block->has_pinned = 1;
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  mark_small(obj, vt, sgen_client_vtable_get_descriptor(vt), queue);
}

void major_pin_objects(SgenGrayQueue* queue) {
  foreach_block([&](MarkSweepBlock* block, void**) {
    char* first_slot = block_obj(block, 0);
    size_t first, last;
    sgen_find_optimized_pin_queue_area(first_slot, (char*)block + kBlockSize, &first, &last);
    size_t last_index = ~(size_t)0;
    bool pinned = false;
    for (size_t i = first; i < last; ++i) {
      size_t index = (size_t)((char*)*sgen_pinning_get_entry(i) - first_slot) / block->obj_size;
      if (index == last_index || index >= block_slots(block)) continue;
      char* obj = block_obj(block, index);
      if (!slot_is_allocated(block, obj)) continue;
      auto vt = (GCVTable)(sgen_object_header((GCObject*)obj) & ~SGEN_VTABLE_BITS_MASK);
      mark_small((GCObject*)obj, vt, sgen_client_vtable_get_descriptor(vt), queue);
      sgen_pin_stats_register_object((GCObject*)obj, GENERATION_OLD);
      sgen_client_pinned_major_heap_object((GCObject*)obj);
      last_index = index;
      pinned = true;
    }
    if (pinned) block->has_pinned = 1;
  });
}

void pin_major_object(GCObject* obj, SgenGrayQueue* queue) { pin_and_mark(block_for(obj), obj, queue); }

void major_iterate_objects(int flags, IterateObjectCallbackFunc callback, void* data) {
  major_finish_sweep_checking();
  foreach_block([&](MarkSweepBlock* block, void**) {
    if (block->pinned ? !(flags & ITERATE_OBJECTS_PINNED) : !(flags & ITERATE_OBJECTS_NON_PINNED)) return;
    int32_t state = block->state.load();
    if ((flags & ITERATE_OBJECTS_SWEEP) && lazy_sweep && state != BLOCK_SWEPT && state != BLOCK_MARKING)
      sweep_block(block);
    for (size_t i = 0; i < block_slots(block); ++i) {
      char* obj = block_obj(block, i);
      if (slot_is_allocated(block, obj)) callback((GCObject*)obj, block->obj_size, data);
    }
  });
}

// The block's mod-union array, created on first use. Several threads may
// race to create it: one array is installed, the others are freed.
uint8_t* get_or_create_mod_union(MarkSweepBlock* block) {
  std::atomic_ref<uint8_t*> field(block->cardtable_mod_union);
  uint8_t* mod_union = field.load(std::memory_order_acquire);
  if (mod_union) return mod_union;
  uint8_t* fresh = sgen_card_table_alloc_mod_union((char*)block, kBlockSize);
  if (field.compare_exchange_strong(mod_union, fresh, std::memory_order_acq_rel)) {
    if (field.load(std::memory_order_acquire) != fresh) SGEN_FATAL("Why did CAS not replace?");
    return fresh;
  }
  sgen_card_table_free_mod_union(fresh, (char*)block, kBlockSize);
  return mod_union;
}

// Scans the allocated slots of a block that lie on its marked cards: the
// shadow table's for a global scan; the block's mod-union array (or, while
// precleaning, a copy of its marks, which are cleared) for a mod-union scan,
// which visits marked objects only.
void scan_card_table_for_block(MarkSweepBlock* block, int scan_type, ScanCopyContext ctx) {
  uint8_t* cards;
  uint8_t precleaned[kCardsPerBlock];
  if (scan_type == CARDTABLE_SCAN_GLOBAL) {
    cards = sgen_card_table_get_shadow_card_address(block);
  } else {
    cards = std::atomic_ref<uint8_t*>(block->cardtable_mod_union).load(std::memory_order_acquire);
    if (!cards) return;
    if (scan_type == CARDTABLE_SCAN_MOD_UNION_PRECLEAN) {
      if (evacuate_block_obj_sizes[block->obj_size_index] && !block->has_pinned && !block->is_to_space) return;
      sgen_card_table_preclean_mod_union(cards, precleaned, kCardsPerBlock);
      cards = precleaned;
    }
  }
  bool marked_only = scan_type != CARDTABLE_SCAN_GLOBAL;
  uint8_t* cards_end = cards + kCardsPerBlock;
  char* first_slot = block_obj(block, 0);
  size_t obj_size = block->obj_size;
  size_t slots = block_slots(block);
  uint8_t* card = sgen_find_next_card(cards + ((size_t)(first_slot - (char*)block) >> CARD_BITS), cards_end);
  char* scan_front = nullptr;
  while (card < cards_end) {
    int32_t state = block->state.load();
    if (state != BLOCK_SWEPT && state != BLOCK_MARKING) sweep_block(block);
    char* card_start = (char*)block + ((size_t)(card - cards) << CARD_BITS);
    char* card_end = card_start + CARD_SIZE_IN_BYTES;
    size_t index = card_start < first_slot ? 0 : (size_t)(card_start - first_slot) / obj_size;
    for (; index < slots; ++index) {
      char* obj = block_obj(block, index);
      if (obj >= card_end) break;
      if (scan_front && obj < scan_front) continue;
      scan_front = obj + obj_size;
      if (!slot_is_allocated(block, obj)) continue;
      if (marked_only && !mark_bit_is_set((GCObject*)obj)) continue;
      if (obj_size >= CARD_SIZE_IN_BYTES) {
        sgen_cardtable_scan_object((GCObject*)obj, obj_size, cards + ((size_t)(obj - (char*)block) >> CARD_BITS), ctx);
      } else {
        auto vt = (GCVTable)(sgen_object_header((GCObject*)obj) & ~SGEN_VTABLE_BITS_MASK);
        ctx.ops->scan_object((GCObject*)obj, sgen_client_vtable_get_descriptor(vt), ctx.queue);
      }
    }
    if (index >= slots) break;  // the rest of the block holds no slot
    // With slots of a card or more, the next card to look at holds the first
    // slot not yet visited.
    uint8_t* next = card + 1;
    if (obj_size >= CARD_SIZE_IN_BYTES && scan_front) {
      uint8_t* front_card = cards + ((size_t)(scan_front - (char*)block) >> CARD_BITS);
      if (front_card > next) next = front_card;
    }
    card = next < cards_end ? sgen_find_next_card(next, cards_end) : cards_end;
  }
}

void job_slice(int job_index, int job_split_count, int blocks_per_job, uint32_t* first, uint32_t* last) {
  uint32_t n = allocated_blocks.next_slot.load(std::memory_order_acquire);
  *first = (uint32_t)(job_index * blocks_per_job);
  *last = job_index == job_split_count - 1 ? n : (uint32_t)((job_index + 1) * blocks_per_job);
  if (*last > n) *last = n;
}

void major_scan_card_table(int scan_type, ScanCopyContext ctx, int job_index, int job_split_count,
                           int blocks_per_job) {
  if (scan_type != CARDTABLE_SCAN_GLOBAL) {
    SGEN_ASSERT_TEXT(concurrent_mark, "scan_type == CARDTABLE_SCAN_GLOBAL");
    int32_t state = sweep_state.load();
    if (state >= SWEEP_RUNNING && state <= SWEEP_FINISHING)
      SGEN_FATAL("Sweep should be finished when we scan mod union card table");
  }
  uint32_t first, last;
  job_slice(job_index, job_split_count, blocks_per_job, &first, &last);
  for (uint32_t i = first; i < last; ++i) {
    void** slot = sgen_array_list_get_slot(&allocated_blocks, i);
    if (!((uintptr_t)std::atomic_ref<void*>(*slot).load(std::memory_order_acquire) & MS_TAG_HAS_REFS)) continue;
    MarkSweepBlock* block = block_entry(slot);
    if (scan_type != CARDTABLE_SCAN_GLOBAL) {
      if (block) scan_card_table_for_block(block, scan_type, ctx);
      continue;
    }
    uint8_t* cards = sgen_card_table_get_shadow_card_address(block);
    if (sgen_find_next_card(cards, cards + kCardsPerBlock) == cards + kCardsPerBlock) continue;
    int32_t state = sweep_state.load();
    if (state >= SWEEP_RUNNING && state <= SWEEP_FINISHING) {
      if (!ensure_block_is_checked_for_sweeping(i, true)) continue;
    } else if (i >= allocated_blocks.capacity.load()) {
      SGEN_FATAL("Why are we accessing an entry that is not allocated");
    }
    if ((block = block_entry(slot))) scan_card_table_for_block(block, scan_type, ctx);
  }
}

void major_iterate_block_ranges_in_parallel(SgenBlockRangeCallback callback, int job_index, int job_split_count,
                                            int blocks_per_job, void* data) {
  uint32_t first, last;
  job_slice(job_index, job_split_count, blocks_per_job, &first, &last);
  for (uint32_t i = first; i < last; ++i) {
    void** slot = sgen_array_list_get_slot(&allocated_blocks, i);
    MarkSweepBlock* block = block_entry(slot);
    if (block && ((uintptr_t)*slot & MS_TAG_HAS_REFS)) callback((char*)block, (char*)block + kBlockSize, data);
  }
}

void major_start_major_collection(void) {
  major_finish_sweep_checking();
  for (int i = 0; i < num_block_obj_sizes; ++i) {
    if (!evacuate_block_obj_sizes[i]) continue;
    sgen_evacuation_freelist_blocks(&free_block_lists[block_kind(false, false)][i], i);
    sgen_evacuation_freelist_blocks(&free_block_lists[block_kind(false, true)][i], i);
  }
  for (int generation : {GENERATION_NURSERY, GENERATION_OLD})
    sgen_workers_foreach(generation, sgen_worker_clear_free_block_lists_evac);
  finish_sweeping();
  foreach_block([](MarkSweepBlock* block, void**) {
    int32_t state = block->state.load();
    if (state != BLOCK_SWEPT) SGEN_FATAL("All blocks must be swept when we're pinning.");
    block->state.store(BLOCK_MARKING);
    if (evacuate_block_obj_sizes[block->obj_size_index] && !std::atomic_ref<void**>(block->free_list).load())
      block->is_to_space = 1;
  });
  int32_t expected = SWEEP_SWEPT;
  if (!sweep_state.compare_exchange_strong(expected, SWEEP_PENDING)) SGEN_FATAL("Could not set sweep state.");
}

// Folds the live cards of every block with a marked one into its mod-union
// array (the concurrent collector, before its cards are cleared).
void major_update_cardtable_mod_union(void) {
  foreach_block([](MarkSweepBlock* block, void**) {
    uint8_t* cards = sgen_card_table_get_card_address(block);
    if (sgen_find_next_card(cards, cards + kCardsPerBlock) == cards + kCardsPerBlock) return;
    sgen_card_table_update_mod_union(get_or_create_mod_union(block), (char*)block, kBlockSize, nullptr);
  });
}

uint8_t* major_get_cardtable_mod_union_for_reference(char* ptr) {
  MarkSweepBlock* block = block_for(ptr);
  uint8_t* mod_union = get_or_create_mod_union(block);
  if (!mod_union) SGEN_FATAL("FIXME: optionally allocate the mod union if it's not here and CAS it in.");
  return mod_union + ((size_t)(ptr - (char*)block) >> CARD_BITS);
}
}  // namespace

extern "C" void sgen_marksweep_fill_mod_union(SgenMajorCollector* collector) {
  collector->update_cardtable_mod_union = major_update_cardtable_mod_union;
  collector->get_cardtable_mod_union_for_reference = major_get_cardtable_mod_union_for_reference;
}

// An evacuation copy that found no room leaves the object where it is,
// pinned and marked. Copies are made only in pauses, also by the concurrent
// collector (its finishing pause; the marking worker never copies), so this
// one fallback serves both: nothing else runs while the block's pinned flag
// and the mark bit are set.
extern "C" void sgen_pin_major_object_for_copy(GCObject* obj, SgenGrayQueue* queue) {
  SGEN_ASSERT_TEXT(SGEN_ALIGN_UP(sgen_par_object_get_size(sgen_object_vtable(obj), obj)) <= SGEN_MAX_SMALL_OBJ_SIZE,
                   "objsize <= SGEN_MAX_SMALL_OBJ_SIZE");
  pin_major_object(obj, queue);
}

// The failure path of a parallel evacuation copy (several workers, world
// stopped): the object stays where it is. Its header is tagged pinned by a
// compare-and-swap, which also decides against a racing copy (a worker that
// forwarded it first wins, and its copy is taken); the block counts as
// pinned, so no worker tries to move its objects any more; the object is
// marked and pushed once.
extern "C" GCObject* sgen_pin_major_object_par(GCObject* obj, SgenGrayQueue* queue, size_t size) {
  if (GCObject* other = sgen_object_try_pin_par(obj)) return other;
  MarkSweepBlock* block = block_for(obj);
  std::atomic_ref<uint8_t>(block->has_pinned).store(1, std::memory_order_relaxed);
  {
    vexa::OSMutexGuard guard(&parallel_pinned_lock);
    sgen_pointer_queue_add(&parallel_pinned_objects, obj);
  }
  sgen_set_pinned_from_failed_allocation(size);  // an atomic add
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  mark_small_par(obj, vt, sgen_client_vtable_get_descriptor(vt), queue);
  return obj;
}

// After the workers are joined: takes the pinned tags off the objects left
// in place, and stops evacuating their size classes, as a serial collection
// does after a failed copy.
extern "C" void sgen_marksweep_finish_parallel_pins(void) {
  while (!sgen_pointer_queue_is_empty(&parallel_pinned_objects)) {
    auto* obj = (GCObject*)sgen_pointer_queue_pop(&parallel_pinned_objects);
    sgen_unpin_object_tag(obj);
    evacuate_block_obj_sizes[block_for(obj)->obj_size_index] = 0;
  }
}

extern "C" void sgen_marksweep_fill_marking(SgenMajorCollector* collector) {
  collector->major_ops_serial = SgenObjectOperations{major_copy_or_mark_object_canonical,
                                                     major_scan_object_with_evacuation, nullptr,
                                                     major_scan_ptr_field_with_evacuation, drain_gray_stack};
  if (concurrent_mark) {
    collector->major_ops_concurrent_start = concurrent_start_set<false>();
    collector->major_ops_concurrent_finish = SgenObjectOperations{
        major_copy_or_mark_object_concurrent_finish_canonical, major_scan_object_with_evacuation,
        major_scan_vtype_with_evacuation, major_scan_ptr_field_with_evacuation, drain_gray_stack};
  }
  if (concurrent_mark && collector->is_parallel) {
    collector->major_ops_conc_par_start = concurrent_start_set<true>();
    collector->major_ops_conc_par_finish = SgenObjectOperations{
        major_copy_or_mark_object_concurrent_par_finish_canonical, major_scan_object_par_with_evacuation,
        major_scan_vtype_par_with_evacuation, major_scan_ptr_field_par_with_evacuation, drain_gray_stack_par};
  }
  collector->pin_objects = major_pin_objects;
  collector->pin_major_object = pin_major_object;
  collector->iterate_objects = major_iterate_objects;
  collector->scan_card_table = major_scan_card_table;
  collector->iterate_block_ranges_in_parallel = major_iterate_block_ranges_in_parallel;
  collector->start_major_collection = major_start_major_collection;
}
