// The minor collector's table of operations, filled at start-up by the
// chosen nursery installer.
#pragma once

#include <stddef.h>

#include "sgen/sgen-object-ops.h"

struct SgenFragment;
struct SgenFragmentAllocator;

struct SgenMinorCollector {
  int is_split;
  int is_parallel;

  GCObject* (*alloc_for_promotion)(GCVTable vtable, GCObject* obj, size_t objsize, bool has_references);
  GCObject* (*alloc_for_promotion_par)(GCVTable vtable, GCObject* obj, size_t objsize, bool has_references);

  SgenObjectOperations serial_ops;
  SgenObjectOperations serial_ops_with_concurrent_major;
  SgenObjectOperations parallel_ops;
  SgenObjectOperations parallel_ops_with_concurrent_major;

  void (*prepare_to_space)(char* to_space_bitmap, size_t space_bitmap_size);
  void (*clear_fragments)(void);
  SgenFragment* (*build_fragments_get_exclude_head)(void);
  void (*build_fragments_release_exclude_head)(void);
  void (*build_fragments_finish)(SgenFragmentAllocator* allocator);
  void (*init_nursery)(SgenFragmentAllocator* allocator, char* start, char* end);

  bool (*handle_gc_param)(const char* opt);
  void (*print_gc_param_usage)(void);
};

extern "C" {
extern SgenMinorCollector sgen_minor_collector;
void sgen_simple_nursery_init(SgenMinorCollector* collector, bool parallel);
void sgen_split_nursery_init(SgenMinorCollector* collector);
// The split nursery's serial operations (the simple nursery's walks with the
// to-space and aging rules).
SgenObjectOperations sgen_split_nursery_serial_ops(void);
// The split nursery's promotion barrier (the end of the mutators' part).
char* sgen_split_nursery_promotion_barrier(void);
}
