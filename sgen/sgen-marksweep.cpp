// Installation of the mark-sweep major collector: its options, the table of
// operations the core calls, and the small queries that have no other home
// (liveness by mark bit, pointer classification, used size, card counts).
// The marking, pinning and card-scanning slots come from
// sgen-marksweep-mark.cpp. The concurrent collector adds its two operation
// sets, the mod-union slots and a worker context of one marking worker; the
// parallel sets stay null (choosing the concurrent-parallel variant stops
// start-up, sgen-gc.cpp).
#include <stdlib.h>
#include <string.h>

#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-marksweep.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-thread-pool.h"
#include "sgen/sgen-workers.h"
#include "utils/process-info.h"

// Installs the mark-sweep heap behind a table of function pointers that the core calls through.
// The three extern init functions differ only in two flags and lead to one routine, which sets up
// size classes and counters, clears the table, fills it and creates the thread contexts. Options
// arrive afterwards through the table itself, and post_param_init then copies the lazy-sweep
// choice into it. The queries walk the shared block list or mask a pointer down to its block
// header, and the ones that count used bytes or cards first deal with a sweep still under way.
SgenMajorCollector sgen_major_collector;

namespace sgen::ms {
float evacuation_threshold = 0.666f;
bool lazy_sweep = true;
bool concurrent_sweep = true;
int sweep_pool_context = -1;
bool concurrent_mark;
}  // namespace sgen::ms

using namespace sgen::ms;

namespace {

// The memory comes through the governor, so it is counted in its mapped total. Because a
// description is passed along, a failed mapping ends the process instead of returning null.
void* major_alloc_heap(size_t nursery_size, size_t nursery_align) {
  int flags = SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE;
  if (nursery_align)
    return sgen_alloc_os_memory_aligned(nursery_size, nursery_align, flags, "nursery", VEXA_MEM_ACCOUNT_SGEN_NURSERY);
  return sgen_alloc_os_memory(nursery_size, flags, "nursery", VEXA_MEM_ACCOUNT_SGEN_NURSERY);
}

// False covers more than dead objects: nursery and large objects have no mark bit in a block, so
// the answer says nothing about them.
bool major_is_object_live(GCObject* obj) {
  if (sgen_ptr_in_nursery(obj)) return false;
  // Must come before the mark test, which masks the address down to a 16 KB boundary and would
  // read unrelated memory as the header of a large object.
  if (SGEN_ALIGN_UP(sgen_par_object_get_size(sgen_object_vtable(obj), obj)) > SGEN_MAX_SMALL_OBJ_SIZE)
    return false;
  return mark_bit_is_set(obj);
}

GCObject* major_alloc_object(GCVTable vtable, size_t size, bool has_references) {
  return (GCObject*)alloc_obj(vtable, size, false, has_references);
}

// Tries twice at most: a failed allocation triggers one old-generation collection, and the second
// result is returned even if it is null.
GCObject* major_alloc_small_pinned_obj(GCVTable vtable, size_t size, bool has_references) {
  if (void* obj = alloc_obj(vtable, size, true, has_references)) return (GCObject*)obj;
  sgen_perform_collection(0, GENERATION_OLD, "pinned alloc failure", true, true);
  return (GCObject*)alloc_obj(vtable, size, true, has_references);
}

GCObject* major_alloc_degraded(GCVTable vtable, size_t size) {
  return (GCObject*)alloc_obj(vtable, size, false,
                              sgen_gc_descr_has_references(sgen_client_vtable_get_descriptor(vtable)));
}

void major_iterate_block_ranges(SgenBlockRangeCallback callback, void* data) {
  foreach_block([&](MarkSweepBlock* block, void** slot) {
    // The flag sits in the low bits of the list entry, so blocks without references are skipped
    // without reading their headers. The range handed over is the whole block, header included.
    if ((uintptr_t)*slot & MS_TAG_HAS_REFS) callback((char*)block, (char*)block + kBlockSize, data);
  });
}

void major_do_nothing(void) {}
void major_finish_major_collection(void*) {}
void major_report_pinned_memory_usage(void) { SGEN_UNREACHABLE(); }

int64_t major_get_used_size(void) {
  major_finish_sweep_checking();
  int64_t size = 0;
  foreach_block([&](MarkSweepBlock* block, void**) {
    int32_t state = block->state.load();
    // With lazy sweep a block may still hold dead objects, whose slots look allocated; sweeping it
    // here keeps them out of the sum. Blocks in the marking state are counted as they stand.
    if (lazy_sweep && state != BLOCK_SWEPT && state != BLOCK_MARKING) sweep_block(block);
    // Counts whole slots, not object sizes: 10 objects in 64-byte slots add 640 bytes even if each
    // object is smaller.
    for (size_t i = 0; i < block_slots(block); ++i)
      if (slot_is_allocated(block, block_obj(block, i))) size += block->obj_size;
  });
  return size;
}

bool major_ptr_is_in_non_pinned_space(char* ptr, char** start) {
  bool pinned;
  return ptr_is_in_major_block(ptr, start, &pinned) && !pinned;
}

bool ptr_is_from_pinned_alloc(char* ptr) {
  bool pinned;
  return ptr_is_in_major_block(ptr, nullptr, &pinned) && pinned;
}

bool major_is_valid_object(char* ptr) {
  char* start;
  if (!ptr_is_in_major_block(ptr, &start, nullptr)) return false;
  // The slot start is null for a pointer into the header or the unused tail, so those fail the
  // comparison. A free slot fails the second test, as its first word is zero or links within the
  // block.
  return start == ptr && slot_is_allocated(block_for(ptr), ptr);
}

// Returns the vtable of the object that contains ptr, so an interior pointer works too. Null means
// outside the major blocks, in a block's header or tail, or in a free slot.
GCVTable major_describe_pointer(char* ptr) {
  char* start;
  if (!ptr_is_in_major_block(ptr, &start, nullptr)) return nullptr;
  MarkSweepBlock* block = block_for(ptr);
  SGEN_LOG(0, "%s major-ptr (block %p sz %d pin %d ref %d)\n\n", (void*)block, block->obj_size, block->pinned,
           block->has_references);
  if (!start) return nullptr;
  bool allocated = slot_is_allocated(block, start);
  if (start == ptr) {
    SGEN_LOG(0, "%s \t(\n");
    SGEN_LOG(0, allocated ? "%s object\n" : "%s dead-object\n");
  } else {
    SGEN_LOG(0, allocated ? "%s interior-ptr offset %zud\n" : "%s dead-interior-ptr offset %zud\n",
             (size_t)(ptr - start));
  }
  SGEN_LOG(0, "%s  marked %d)\n\n", mark_bit_is_set(start) ? 1 : 0);
  return allocated ? sgen_object_vtable((GCObject*)start) : nullptr;
}

long long major_get_and_reset_num_major_objects_marked(void) { return 0; }

void major_count_cards(long long* num_total_cards, long long* num_marked_cards) {
  int32_t state = sweep_state.load();
  // Reports -1 for both counts while a sweep is running, checking or finishing, rather than
  // counting over a list the sweep is working on.
  if (state >= SWEEP_RUNNING && state <= SWEEP_FINISHING) {
    *num_total_cards = *num_marked_cards = -1;
    return;
  }
  long long total = 0, marked = 0;
  foreach_block([&](MarkSweepBlock* block, void** slot) {
    if (!((uintptr_t)*slot & MS_TAG_HAS_REFS)) return;
    total += (long long)kCardsPerBlock;
    const uint8_t* cards = sgen_card_table_get_shadow_card_address((char*)block);
    for (size_t i = 0; i < kCardsPerBlock; ++i) marked += cards[i] != 0;
  });
  *num_total_cards = total;
  *num_marked_cards = marked;
}

size_t get_num_major_sections(void) { return num_major_sections.load(); }
size_t get_num_empty_blocks(void) { return num_empty_blocks.load(); }

// Runs after option parsing, since lazy_sweep may have changed after the table was filled.
void post_param_init(SgenMajorCollector* collector) { collector->sweeps_lazily = lazy_sweep; }

// Slots whose step needs no work here share one empty function, so the core can call them without
// a null test. The marking slots are filled last by another routine.
void fill_table(SgenMajorCollector* collector) {
  collector->alloc_heap = major_alloc_heap;
  collector->is_object_live = major_is_object_live;
  collector->alloc_small_pinned_obj = major_alloc_small_pinned_obj;
  collector->alloc_degraded = major_alloc_degraded;
  collector->alloc_object = major_alloc_object;
  collector->alloc_object_par = major_alloc_object_par;
  collector->init_block_free_lists = sgen_init_block_free_lists;
  collector->iterate_block_ranges = major_iterate_block_ranges;
  collector->init_to_space = major_do_nothing;
  collector->sweep = major_sweep;
  collector->have_swept = major_have_swept;
  collector->finish_sweep_checking = major_finish_sweep_checking;
  collector->free_swept_blocks = major_free_swept_blocks;
  collector->check_scan_starts = major_do_nothing;
  collector->get_used_size = major_get_used_size;
  collector->start_nursery_collection = major_start_nursery_collection;
  collector->finish_nursery_collection = major_do_nothing;
  collector->finish_major_collection = major_finish_major_collection;
  collector->dump_heap = major_dump_heap;
  collector->ptr_is_in_non_pinned_space = major_ptr_is_in_non_pinned_space;
  collector->ptr_is_from_pinned_alloc = ptr_is_from_pinned_alloc;
  collector->report_pinned_memory_usage = major_report_pinned_memory_usage;
  collector->get_num_major_sections = get_num_major_sections;
  collector->get_num_empty_blocks = get_num_empty_blocks;
  collector->get_bytes_survived_last_sweep = get_bytes_survived_last_sweep;
  collector->handle_gc_param = sgen_marksweep_handle_gc_param;
  collector->print_gc_param_usage = sgen_marksweep_print_gc_param_usage;
  collector->post_param_init = post_param_init;
  collector->is_valid_object = major_is_valid_object;
  collector->describe_pointer = major_describe_pointer;
  collector->get_and_reset_num_major_objects_marked = major_get_and_reset_num_major_objects_marked;
  collector->count_cards = major_count_cards;
  collector->prepare_blocks = prepare_empty_blocks;
  sgen_marksweep_fill_marking(collector);
}

void sgen_marksweep_init_internal(SgenMajorCollector* collector, bool is_concurrent, bool is_parallel) {
  // The header takes 296 bytes, rounded up to a multiple of 16, which makes 304.
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_MS_BLOCK_INFO, kBlockSkip);
  int cpus = vexa_cpu_limit();
  init_size_classes();
  // With one usable processor the parallel request falls back, so the worker context below gets
  // one worker.
  if (is_parallel && cpus < 2) is_parallel = false;
  register_block_counters();
  *collector = SgenMajorCollector{};
  // The assignment above wipes the whole table, so slots and flags must be set after it.
  collector->section_size = kBlockSize;
  collector->is_concurrent = is_concurrent;
  collector->is_parallel = is_parallel;
  collector->supports_cardtable = 1;
  concurrent_mark = is_concurrent;
  fill_table(collector);
  if (is_concurrent) sgen_marksweep_fill_mod_union(collector);
  if (kBlockFree < 16000) SGEN_FATAL("MAX_SMALL_OBJ_SIZE must be at most MS_BLOCK_FREE / 2");
  SGEN_ASSERT_TEXT((kBlockSize % (8 * 512)) == 0, "(ms_block_size % (8 * CARD_SIZE_IN_BYTES)) == 0");
  // The sweep thread's context exists with the default setting, even if
  // "no-concurrent-sweep" follows; it then receives no work.
  if (concurrent_sweep) sweep_pool_context = sgen_thread_pool_create_context(1, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Concurrent marking runs on one old-generation worker; the parallel
  // collector's finishing pause runs on one per usable processor.
  if (is_concurrent) sgen_workers_create_context(GENERATION_OLD, is_parallel ? cpus : 1);
}

}  // namespace

// False means the option is not one of these, leaving the caller to deal with it.
extern "C" bool sgen_marksweep_handle_gc_param(const char* opt) {
  const char* prefix = "evacuation-threshold=";
  if (!strncmp(opt, prefix, strlen(prefix))) {
    int percentage = atoi(opt + strlen(prefix));
    // A percentage out of range ends the process; 0 and 100 are both accepted, and 66 is stored as
    // 0.66.
    if (percentage < 0 || percentage > 100) {
      fprintf(stderr, "evacuation-threshold must be an integer in the range 0-100.\n");
      exit(1);
    }
    evacuation_threshold = (float)percentage / 100.0f;
  } else if (!strcmp(opt, "lazy-sweep")) {
    lazy_sweep = true;
  } else if (!strcmp(opt, "no-lazy-sweep")) {
    lazy_sweep = false;
  } else if (!strcmp(opt, "concurrent-sweep")) {
    concurrent_sweep = true;
  } else if (!strcmp(opt, "no-concurrent-sweep")) {
    concurrent_sweep = false;
  } else {
    return false;
  }
  return true;
}

extern "C" void sgen_marksweep_print_gc_param_usage(void) {
  fprintf(stderr,
          "  evacuation-threshold=P (where P is a percentage, an integer in 0-100)\n"
          "  (no-)lazy-sweep\n"
          "  (no-)concurrent-sweep\n");
}

extern "C" void sgen_marksweep_init(SgenMajorCollector* collector) {
  sgen_marksweep_init_internal(collector, false, false);
}

extern "C" void sgen_marksweep_conc_init(SgenMajorCollector* collector) {
  sgen_marksweep_init_internal(collector, true, false);
}

extern "C" void sgen_marksweep_conc_par_init(SgenMajorCollector* collector) {
  sgen_marksweep_init_internal(collector, true, true);
}
