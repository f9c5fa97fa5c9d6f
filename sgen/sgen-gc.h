// The collector core's process-wide state: start-up, the configuration it
// fixes, the GC lock and the interruption mutex, the heap boundaries, and the
// counters that the modules of later collector work own.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-object-ops.h"
#include "sgen/sgen-public.h"
#include "utils/os-mutex.h"

struct SgenMajorCollector;
struct SgenMinorCollector;
struct SgenRememberedSet;
typedef void (*SgenBlockRangeCallback)(char* start, char* end, void* data);

// When freed nursery memory is zeroed.
enum {
  CLEAR_AT_GC = 0,
  CLEAR_AT_TLAB_CREATION = 1,
  CLEAR_AT_TLAB_CREATION_DEBUG = 2,
};

extern "C" {
extern VexaOSMutex sgen_gc_mutex;
extern int64_t sgen_init_timestamp;

extern bool sgen_dynamic_nursery;
extern int sgen_max_pause_time;
extern float sgen_max_pause_margin;
extern bool sgen_precleaning_enabled;
extern bool sgen_remset_copy_clear_par;
extern int sgen_nursery_clear_policy;
extern int sgen_verify_before_allocs;
extern bool sgen_disable_minor_collections;
extern bool sgen_disable_major_collections;
extern bool sgen_whole_heap_check_before_collection;
extern bool sgen_remset_consistency_checks;
extern bool sgen_mod_union_consistency_check;
extern bool sgen_check_mark_bits_after_major_collection;
extern bool sgen_check_nursery_objects_untag;
extern bool sgen_do_scan_starts_check;
extern bool sgen_do_verify_nursery;
extern bool sgen_do_concurrent_checks;
extern bool sgen_do_dump_nursery_content;
extern bool sgen_coop_no_stack_scan;
extern std::atomic<uintptr_t> sgen_lowest_heap_address;
extern std::atomic<uintptr_t> sgen_highest_heap_address;

bool sgen_gc_initialized(void);
int64_t sgen_timestamp(void);
void sgen_update_heap_boundaries(uintptr_t low, uintptr_t high);
int sgen_get_nursery_clear_policy(void);
SgenMajorCollector* sgen_get_major_collector(void);
SgenMinorCollector* sgen_get_minor_collector(void);
void sgen_major_collector_iterate_block_ranges(SgenBlockRangeCallback callback, void* data);

// Owned by later collector modules; until they exist each answers as its
// module does with the feature off (sgen-module-stubs.cpp).
extern size_t sgen_total_promoted_size;
extern size_t sgen_total_allocated_major;
// A parallel worker's additions to the two totals: gathered per thread and
// added in one step when they grow large and whenever the worker runs out of
// work (sgen-worker-totals.cpp), so that the workers of a parallel collection
// do not all update the same two words for every object they copy.
void sgen_add_promoted_size_par(size_t size);
void sgen_add_allocated_major_par(size_t size);
void sgen_flush_worker_totals(void);
bool sgen_concurrent_collection_in_progress(void);
bool sgen_moved_object_events_enabled(void);

// Collection triggers, the GC lock and stopping the world
// (sgen-collection.cpp).
void sgen_ensure_free_space(size_t size, int generation);
void sgen_perform_collection(size_t requested_size, int generation_to_collect, const char* reason, bool forced,
                             bool stw);
void sgen_stop_world(int generation, bool serial_collection);
void sgen_restart_world(int generation, bool serial_collection);
bool sgen_world_is_stopped(void);
bool sgen_is_world_stopped(void);
void sgen_check_whole_heap_stw(void);
void sgen_gc_get_gctimeinfo(uint64_t* time_last, uint64_t* time_since_last, uint64_t* time_max);
int sgen_get_current_collection_generation(void);
void sgen_add_collection_time(int generation, int64_t ticks);

// The phase time counters (100 ns ticks, registered at start-up in this
// order). Card-scan jobs on several workers add to them concurrently.
enum SgenTimeCounter {
  SGEN_TIME_COLLECTION_MAX, SGEN_TIME_MINOR_FRAGMENT_CLEAR, SGEN_TIME_MINOR_PINNING,
  SGEN_TIME_MINOR_SCAN_REMSETS, SGEN_TIME_MINOR_SCAN_MAJOR_BLOCKS, SGEN_TIME_MINOR_SCAN_LOS,
  SGEN_TIME_MINOR_SCAN_PINNED, SGEN_TIME_MINOR_SCAN_ROOTS, SGEN_TIME_MINOR_FRAGMENT_CREATION,
  SGEN_TIME_MAJOR_FRAGMENT_CLEAR, SGEN_TIME_MAJOR_PINNING, SGEN_TIME_MAJOR_SCAN_PINNED,
  SGEN_TIME_MAJOR_SCAN_ROOTS, SGEN_TIME_MAJOR_SCAN_MOD_UNION_BLOCKS, SGEN_TIME_MAJOR_SCAN_MOD_UNION_LOS,
  SGEN_TIME_MAJOR_FINISH_GRAY_STACK, SGEN_TIME_MAJOR_FREE_BIG_OBJECTS, SGEN_TIME_MAJOR_LOS_SWEEP,
  SGEN_TIME_MAJOR_SWEEP, SGEN_TIME_MAJOR_FRAGMENT_CREATION, SGEN_TIME_COUNTER_COUNT
};
void sgen_time_counter_add(int counter, int64_t ticks);
uint64_t sgen_time_counter_get(int counter);

// Minor collection (sgen-minor-collection.cpp) and major collection
// (sgen-major-collection.cpp): true when a collection of the other kind must
// follow.
bool sgen_collect_nursery(const char* reason, bool is_overflow);
bool sgen_major_do_collection(const char* reason, bool is_overflow, bool forced);
// The two pauses of a concurrent major collection (world stopped, GC lock
// held): the start hands marking to the worker; the finish completes it and
// sweeps.
void sgen_major_start_concurrent_collection(const char* reason);
void sgen_major_finish_concurrent_collection(bool forced);
void sgen_pin_object(GCObject* object, SgenGrayQueue* queue);
// Pins a nursery object in place from a parallel worker whose copy found no
// room; returns the object, or its copy when another worker forwarded it.
GCObject* sgen_pin_object_par(GCObject* object, SgenGrayQueue* queue, size_t objsize);
void sgen_set_pinned_from_failed_allocation(size_t objsize);
size_t sgen_bytes_pinned_from_failed_allocation(void);
void sgen_add_to_global_remset(void* ptr, GCObject* obj);
typedef void (*IterateObjectCallbackFunc)(GCObject* obj, size_t size, void* user);
void sgen_scan_area_with_callback(char* start, char* end, IterateObjectCallbackFunc callback, void* data,
                                  bool allow_flags);
void sgen_check_canary_for_object(GCObject* obj);
void sgen_check_scan_starts(void);
void sgen_pin_objects_in_nursery(bool do_scan_objects, ScanCopyContext ctx);
void sgen_pin_from_roots(void* start_nursery, void* end_nursery, ScanCopyContext ctx);
}

