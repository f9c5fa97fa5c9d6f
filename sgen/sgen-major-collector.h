// The major collector's table of operations, filled at start-up by the
// chosen installer. Slots 1-5 are data; the core calls the rest. A variant
// leaves the sets and slots it does not support null.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "sgen/sgen-object-ops.h"

struct SgenThreadPoolJob;
typedef void (*IterateObjectCallbackFunc)(GCObject* obj, size_t size, void* user);
typedef void (*SgenBlockRangeCallback)(char* start, char* end, void* data);
typedef void (*SgenBlockRangeIterateFunc)(SgenBlockRangeCallback callback, void* data);

enum { ITERATE_OBJECTS_SWEEP = 1, ITERATE_OBJECTS_NON_PINNED = 2, ITERATE_OBJECTS_PINNED = 4 };
enum { CARDTABLE_SCAN_GLOBAL = 0, CARDTABLE_SCAN_MOD_UNION = 1, CARDTABLE_SCAN_MOD_UNION_PRECLEAN = 3 };

struct SgenMajorCollector {
  size_t section_size;
  int is_concurrent;
  int is_parallel;
  int supports_cardtable;
  int sweeps_lazily;

  void* (*alloc_heap)(size_t nursery_size, size_t nursery_align);
  bool (*is_object_live)(GCObject* obj);
  GCObject* (*alloc_small_pinned_obj)(GCVTable vtable, size_t size, bool has_references);
  GCObject* (*alloc_degraded)(GCVTable vtable, size_t size);

  SgenObjectOperations major_ops_serial;
  SgenObjectOperations major_ops_concurrent_start;
  SgenObjectOperations major_ops_concurrent_finish;
  SgenObjectOperations major_ops_conc_par_start;
  SgenObjectOperations major_ops_conc_par_finish;

  GCObject* (*alloc_object)(GCVTable vtable, size_t size, bool has_references);
  GCObject* (*alloc_object_par)(GCVTable vtable, size_t size, bool has_references);
  void (*iterate_objects)(int flags, IterateObjectCallbackFunc callback, void* data);
  void (*pin_objects)(SgenGrayQueue* queue);
  void (*pin_major_object)(GCObject* obj, SgenGrayQueue* queue);
  void (*scan_card_table)(int scan_type, ScanCopyContext ctx, int job_index, int job_split_count,
                          int block_count);
  void (*iterate_block_ranges)(SgenBlockRangeCallback callback, void* data);
  void (*iterate_block_ranges_in_parallel)(SgenBlockRangeCallback callback, int job_index, int job_split_count,
                                           int block_count, void* data);
  void (*update_cardtable_mod_union)(void);
  void (*init_to_space)(void);
  void (*sweep)(void);
  bool (*have_swept)(void);
  void (*finish_sweep_checking)(void);
  void (*free_swept_blocks)(size_t section_reserve);
  void (*check_scan_starts)(void);
  void (*dump_heap)(FILE* heap_dump_file);
  int64_t (*get_used_size)(void);
  void (*start_nursery_collection)(void);
  void (*finish_nursery_collection)(void);
  void (*start_major_collection)(void);
  void (*finish_major_collection)(void* heap_dump_scratch);
  bool (*ptr_is_in_non_pinned_space)(char* ptr, char** start);
  bool (*ptr_is_from_pinned_alloc)(char* ptr);
  void (*report_pinned_memory_usage)(void);
  size_t (*get_num_major_sections)(void);
  size_t (*get_num_empty_blocks)(void);
  size_t (*get_bytes_survived_last_sweep)(void);
  bool (*handle_gc_param)(const char* opt);
  void (*print_gc_param_usage)(void);
  void (*post_param_init)(SgenMajorCollector* collector);
  bool (*is_valid_object)(char* ptr);
  GCVTable (*describe_pointer)(char* pointer);
  uint8_t* (*get_cardtable_mod_union_for_reference)(char* object);
  long long (*get_and_reset_num_major_objects_marked)(void);
  void (*count_cards)(long long* num_total_cards, long long* num_marked_cards);
  void (*init_block_free_lists)(void* list_p);
  // Called with the world running after each collection: readies the blocks
  // the next minor collection is likely to promote into (null: nothing).
  void (*prepare_blocks)(void);
};

extern "C" {
extern SgenMajorCollector sgen_major_collector;
void sgen_marksweep_init(SgenMajorCollector* collector);
void sgen_marksweep_conc_init(SgenMajorCollector* collector);
void sgen_marksweep_conc_par_init(SgenMajorCollector* collector);
// After the workers of a parallel finishing pause are joined: untags the
// objects their copies left in place.
void sgen_marksweep_finish_parallel_pins(void);
// The mark-sweep options: evacuation-threshold=P, (no-)lazy-sweep, (no-)concurrent-sweep.
bool sgen_marksweep_handle_gc_param(const char* opt);
void sgen_marksweep_print_gc_param_usage(void);
}
