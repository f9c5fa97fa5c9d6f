// The simple nursery: every object that survives a minor collection is
// promoted into the major heap at once. Its serial operations copy reachable
// nursery objects out (forwarding the originals), rewrite every slot that
// referred to them, and remember old-generation slots that still refer to a
// nursery object pinned in place. The nursery keeps no fragments of its own
// and has no to-space. The parallel operations do the same on several
// workers at once: the copy is the racing one, and a drain returns after a
// bounded number of objects so that its worker can hand surplus sections to
// idle ones. The split nursery's serial operations share these walks: its
// copies may stay in the nursery (aged), so an object in this collection's
// to-space is never copied again and a copy left in the nursery is
// remembered like a pinned object.
#include "sgen/sgen-copy-object.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-scan-object.h"
#include "sgen/sgen-workers.h"
#include "utils/process-info.h"

SgenMinorCollector sgen_minor_collector;

namespace {

GCObject* alloc_for_promotion(GCVTable vtable, GCObject*, size_t objsize, bool has_references) {
  // One writer (the collecting thread); the sweep thread may read it.
  std::atomic_ref<size_t> promoted(sgen_total_promoted_size);
  promoted.store(promoted.load(std::memory_order_relaxed) + objsize, std::memory_order_relaxed);
  return sgen_major_collector.alloc_object(vtable, objsize, has_references);
}

// A parallel worker's promotion: from its own free-block lists.
GCObject* alloc_for_promotion_par(GCVTable vtable, GCObject*, size_t objsize, bool has_references) {
  sgen_add_promoted_size_par(objsize);
  return sgen_major_collector.alloc_object_par(vtable, objsize, has_references);
}

enum class Copy { kSerial, kParallel, kSplit };

template <Copy kCopy>
inline GCObject* copy_no_checks(GCObject* obj, SgenGrayQueue* queue) {
  if constexpr (kCopy == Copy::kParallel)
    return sgen_copy_object_no_checks_par(obj, queue);
  else
    return sgen_copy_object_no_checks(obj, queue);
}

// A root slot: copied and rewritten, never remembered.
template <Copy kCopy>
void copy_object(GCObject** slot, SgenGrayQueue* queue) {
  GCObject* obj = *slot;
  if (!sgen_ptr_in_nursery(obj)) return;
  if (GCObject* fwd = sgen_object_is_forwarded(obj)) {
    *slot = fwd;
    return;
  }
  if (sgen_object_is_pinned(obj)) return;
  if (kCopy == Copy::kSplit && sgen_nursery_in_to_space(obj)) return;
  *slot = copy_no_checks<kCopy>(obj, queue);
}

// A slot inside an object: as a root slot, and an old-generation slot left
// referring to a nursery object (pinned, or pinned because its copy failed)
// goes into the global remembered set unless that object is cemented.
// The slot is rewritten with a release store: a concurrent major
// collection's marking worker may read it meanwhile and then the copy.
inline void publish(GCObject** slot, GCObject* value) {
  std::atomic_ref<GCObject*>(*slot).store(value, std::memory_order_release);
}

template <Copy kCopy>
inline void visit_slot(GCObject** slot, SgenGrayQueue* queue) {
  GCObject* obj = std::atomic_ref<GCObject*>(*slot).load(std::memory_order_relaxed);
  if (!sgen_ptr_in_nursery(obj)) return;
  uintptr_t word = sgen_object_header(obj);
  if (GCObject* fwd = sgen_object_is_forwarded(obj)) {
    publish(slot, fwd);
    if (kCopy != Copy::kSplit || !sgen_ptr_in_nursery(fwd)) return;
    obj = fwd;
  } else if (!(word & SGEN_PINNED_BIT) && !(kCopy == Copy::kSplit && sgen_nursery_in_to_space(obj))) {
    GCObject* copy = copy_no_checks<kCopy>(obj, queue);
    publish(slot, copy);
    if (copy != obj && (kCopy != Copy::kSplit || !sgen_ptr_in_nursery(copy))) return;
    obj = copy;
  }
  if (!sgen_ptr_in_nursery(slot) && !sgen_object_is_cemented(obj)) sgen_add_to_global_remset(slot, obj);
}

template <Copy kCopy>
void scan_object(GCObject* obj, SgenDescriptor desc, SgenGrayQueue* queue) {
  sgen::walk_descriptor<false>((char*)obj, desc, [queue](GCObject** slot) { visit_slot<kCopy>(slot, queue); });
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  if (GCObject* class_obj = sgen_loader_allocator_target(vt)) {
    GCObject* ptr_loc = class_obj;
    visit_slot<kCopy>(&ptr_loc, queue);
    SGEN_ASSERT(ptr_loc == class_obj);
  }
}

template <Copy kCopy>
void scan_vtype(GCObject*, char* start, SgenDescriptor desc, SgenGrayQueue* queue) {
  sgen::walk_descriptor<true>(start, desc, [queue](GCObject** slot) { visit_slot<kCopy>(slot, queue); });
}

template <Copy kCopy>
void scan_ptr_field(GCObject*, GCObject** slot, SgenGrayQueue* queue) {
  visit_slot<kCopy>(slot, queue);
}

template <Copy kCopy>
bool drain_gray_stack(SgenGrayQueue* queue) {
  for (;;) {
    SgenGrayQueueEntry entry = sgen_gray_object_dequeue_fast(queue);
    if (!entry.obj) return true;
    scan_object<kCopy>(entry.obj, entry.desc, queue);
  }
}

// Objects a parallel drain scans before it returns to its worker.
constexpr int kParallelDrainBound = 32;

// Pops and pushes with the parallel section counting: other workers may
// steal this queue's tail section meanwhile.
bool drain_gray_stack_par(SgenGrayQueue* queue) {
  for (int i = 0; i < kParallelDrainBound; ++i) {
    SgenGrayQueueEntry entry = sgen_gray_object_dequeue_fast(queue, true);
    if (!entry.obj) return true;
    scan_object<Copy::kParallel>(entry.obj, entry.desc, queue);
  }
  return false;
}

void prepare_to_space(char*, size_t) {}
void clear_fragments(void) {}
SgenFragment* build_fragments_get_exclude_head(void) { return nullptr; }
void build_fragments_release_exclude_head(void) {}
void build_fragments_finish(SgenFragmentAllocator*) {}

void init_nursery(SgenFragmentAllocator* allocator, char* start, char* end) {
  char* limit = sgen_nursery_start + sgen_nursery_size;
  if (start < limit && limit < end) {
    sgen_fragment_allocator_add(allocator, start, limit);
    sgen_fragment_allocator_add(allocator, limit, end);
  } else {
    sgen_fragment_allocator_add(allocator, start, end);
  }
}

}  // namespace

extern "C" SgenObjectOperations sgen_split_nursery_serial_ops(void) {
  return SgenObjectOperations{copy_object<Copy::kSplit>, scan_object<Copy::kSplit>, scan_vtype<Copy::kSplit>,
                              scan_ptr_field<Copy::kSplit>, drain_gray_stack<Copy::kSplit>};
}

extern "C" void sgen_simple_nursery_init(SgenMinorCollector* collector, bool parallel) {
  *collector = SgenMinorCollector{};
  collector->is_split = false;
  collector->is_parallel = parallel && vexa_cpu_limit() >= 2;
  if (collector->is_parallel) sgen_workers_create_context(GENERATION_NURSERY, vexa_cpu_count());
  collector->alloc_for_promotion = alloc_for_promotion;
  collector->alloc_for_promotion_par = alloc_for_promotion_par;
  SgenObjectOperations serial = {copy_object<Copy::kSerial>, scan_object<Copy::kSerial>, scan_vtype<Copy::kSerial>,
                                  scan_ptr_field<Copy::kSerial>, drain_gray_stack<Copy::kSerial>};
  collector->serial_ops = serial;
  collector->serial_ops_with_concurrent_major = serial;
  SgenObjectOperations par = {copy_object<Copy::kParallel>, scan_object<Copy::kParallel>,
                              scan_vtype<Copy::kParallel>, scan_ptr_field<Copy::kParallel>, drain_gray_stack_par};
  collector->parallel_ops = par;
  collector->parallel_ops_with_concurrent_major = par;
  collector->prepare_to_space = prepare_to_space;
  collector->clear_fragments = clear_fragments;
  collector->build_fragments_get_exclude_head = build_fragments_get_exclude_head;
  collector->build_fragments_release_exclude_head = build_fragments_release_exclude_head;
  collector->build_fragments_finish = build_fragments_finish;
  collector->init_nursery = init_nursery;
}
