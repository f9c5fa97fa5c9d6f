// The collector core's process-wide state: start-up, the configuration it
// fixes, the GC lock and the interruption mutex, the heap boundaries, and the
// counters that the modules of later collector work own.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-conf.h"
#include "utils/os-mutex.h"

struct SgenMajorCollector;
struct SgenMinorCollector;
struct SgenRememberedSet;
typedef void (*SgenBlockRangeCallback)(char* start, char* end, void* data);

enum { GENERATION_NURSERY = 0, GENERATION_OLD = 1 };

// When freed nursery memory is zeroed.
enum {
  CLEAR_AT_GC = 0,
  CLEAR_AT_TLAB_CREATION = 1,
  CLEAR_AT_TLAB_CREATION_DEBUG = 2,
};

extern "C" {
extern VexaOSMutex sgen_gc_mutex;
extern VexaOSMutex sgen_interruption_mutex;
extern int64_t sgen_init_timestamp;

extern bool sgen_dynamic_nursery;
extern int sgen_max_pause_time;
extern float sgen_max_pause_margin;
extern bool sgen_precleaning_enabled;
extern bool sgen_remset_copy_clear_par;
extern int sgen_nursery_clear_policy;
extern bool sgen_has_per_allocation_action;
extern int sgen_verify_before_allocs;
extern int sgen_collect_before_allocs;
extern bool sgen_enable_nursery_canaries;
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

void sgen_gc_init(void);
bool sgen_gc_initialized(void);
void sgen_gc_lock(void);
void sgen_gc_unlock(void);
void sgen_env_var_error(const char* env_var, const char* fallback, const char* description_format, ...)
    VEXAEG_PRINTF(3, 4);
int64_t sgen_timestamp(void);
void sgen_update_heap_boundaries(uintptr_t low, uintptr_t high);
int sgen_get_nursery_clear_policy(void);
bool sgen_nursery_canaries_enabled(void);
SgenMajorCollector* sgen_get_major_collector(void);
SgenMinorCollector* sgen_get_minor_collector(void);
SgenRememberedSet* sgen_get_remset(void);
void sgen_major_collector_iterate_block_ranges(SgenBlockRangeCallback callback, void* data);

// Owned by later collector modules; until they exist each answers as its
// module does with the feature off (sgen-module-stubs.cpp).
extern size_t sgen_total_promoted_size;
extern size_t sgen_total_allocated_major;
bool sgen_concurrent_collection_in_progress(void);
bool sgen_world_is_stopped(void);
bool sgen_workers_is_worker_thread(void);
void sgen_init_fin_weak_hash(void);
void sgen_init_bridge(void);
void sgen_binary_protocol_init(const char* filename, long long limit);
void sgen_heap_dump_init(const char* filename);
void sgen_pin_stats_enable(void);

// Collections: -1 outside them, else the generation being collected. The
// entry points that run one stop the process until collections exist.
extern int sgen_current_collection_generation;
void sgen_ensure_free_space(size_t size, int generation);
void sgen_perform_collection(size_t requested_size, int generation_to_collect, const char* reason, bool forced,
                             bool stw);
void sgen_gc_collect(int generation);
void sgen_stop_world(int generation, bool serial_collection);
void sgen_restart_world(int generation, bool serial_collection);
void sgen_check_whole_heap_stw(void);
}
