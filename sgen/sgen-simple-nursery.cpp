// The simple nursery: every object that survives a minor collection is
// promoted into the major heap at once. Its serial operations copy reachable
// nursery objects out (forwarding the originals), rewrite every slot that
// referred to them, and remember old-generation slots that still refer to a
// nursery object pinned in place. The nursery keeps no fragments of its own
// and has no to-space.
#include "sgen/sgen-copy-object.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-scan-object.h"

SgenMinorCollector sgen_minor_collector;

namespace {

GCObject* alloc_for_promotion(GCVTable vtable, GCObject*, size_t objsize, bool has_references) {
  sgen_total_promoted_size += objsize;
  return sgen_major_collector.alloc_object(vtable, objsize, has_references);
}

// A parallel worker's promotion: from its own free-block lists.
GCObject* alloc_for_promotion_par(GCVTable vtable, GCObject*, size_t objsize, bool has_references) {
  std::atomic_ref<size_t>(sgen_total_promoted_size).fetch_add(objsize);
  return sgen_major_collector.alloc_object_par(vtable, objsize, has_references);
}

// A root slot: copied and rewritten, never remembered.
void copy_object(GCObject** slot, SgenGrayQueue* queue) {
  GCObject* obj = *slot;
  if (!sgen_ptr_in_nursery(obj)) return;
  if (GCObject* fwd = sgen_object_is_forwarded(obj)) {
    *slot = fwd;
    return;
  }
  if (sgen_object_is_pinned(obj)) return;
  *slot = sgen_copy_object_no_checks(obj, queue);
}

// A slot inside an object: as a root slot, and an old-generation slot left
// referring to a nursery object (pinned, or pinned because its copy failed)
// goes into the global remembered set unless that object is cemented.
inline void visit_slot(GCObject** slot, SgenGrayQueue* queue) {
  GCObject* obj = *slot;
  if (!sgen_ptr_in_nursery(obj)) return;
  uintptr_t word = sgen_object_header(obj);
  if (GCObject* fwd = sgen_object_is_forwarded(obj)) {
    *slot = fwd;
    return;
  }
  if (!(word & SGEN_PINNED_BIT)) {
    GCObject* copy = sgen_copy_object_no_checks(obj, queue);
    *slot = copy;
    if (copy != obj) return;
  }
  if (!sgen_ptr_in_nursery(slot) && !sgen_object_is_cemented(obj)) sgen_add_to_global_remset(slot, obj);
}

void scan_object(GCObject* obj, SgenDescriptor desc, SgenGrayQueue* queue) {
  sgen::walk_descriptor<false>((char*)obj, desc, [queue](GCObject** slot) { visit_slot(slot, queue); });
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  if (GCObject* class_obj = sgen_loader_allocator_target(vt)) {
    GCObject* ptr_loc = class_obj;
    visit_slot(&ptr_loc, queue);
    SGEN_ASSERT(ptr_loc == class_obj);
  }
}

void scan_vtype(GCObject*, char* start, SgenDescriptor desc, SgenGrayQueue* queue) {
  sgen::walk_descriptor<true>(start, desc, [queue](GCObject** slot) { visit_slot(slot, queue); });
}

void scan_ptr_field(GCObject*, GCObject** slot, SgenGrayQueue* queue) { visit_slot(slot, queue); }

bool drain_gray_stack(SgenGrayQueue* queue) {
  for (;;) {
    SgenGrayQueueEntry entry = sgen_gray_object_dequeue_fast(queue);
    if (!entry.obj) return true;
    scan_object(entry.obj, entry.desc, queue);
  }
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

extern "C" void sgen_simple_nursery_init(SgenMinorCollector* collector, bool parallel) {
  *collector = SgenMinorCollector{};
  collector->is_split = false;
  collector->is_parallel = parallel;
  collector->alloc_for_promotion = alloc_for_promotion;
  collector->alloc_for_promotion_par = alloc_for_promotion_par;
  SgenObjectOperations serial = {copy_object, scan_object, scan_vtype, scan_ptr_field, drain_gray_stack};
  collector->serial_ops = serial;
  collector->serial_ops_with_concurrent_major = serial;
  collector->prepare_to_space = prepare_to_space;
  collector->clear_fragments = clear_fragments;
  collector->build_fragments_get_exclude_head = build_fragments_get_exclude_head;
  collector->build_fragments_release_exclude_head = build_fragments_release_exclude_head;
  collector->build_fragments_finish = build_fragments_finish;
  collector->init_nursery = init_nursery;
}
