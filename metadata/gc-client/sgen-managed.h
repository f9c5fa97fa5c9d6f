// What compiled code gets from the collector: the managed allocators (small
// generated methods that bump the thread's allocation buffer and fall back to
// the native entry points), the managed write barrier, the card-table and
// range-copy geometry, and the table of IL emitters that builds their bodies.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/marshal/method-builder.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/services/startup-services.h"
#include "metadata/types/method.h"

// Allocator kinds, the index of each cache.
enum VexaManagedAllocatorKind {
  VEXA_ALLOCATOR_OBJECT = 0,  // size from the class
  VEXA_ALLOCATOR_VECTOR = 1,  // one-dimensional zero-based array
  VEXA_ALLOCATOR_SMALL = 2,   // size passed by the caller, known to be small
  VEXA_ALLOCATOR_STRING = 3,
  VEXA_ALLOCATOR_KIND_COUNT = 4,
};

// Allocator variants, the index of the three caches.
enum VexaManagedAllocatorVariant {
  VEXA_ALLOCATOR_REGULAR = 0,
  VEXA_ALLOCATOR_SLOW_PATH = 1,
  VEXA_ALLOCATOR_PROFILER = 2,
  VEXA_ALLOCATOR_VARIANT_COUNT = 3,
};

enum { VEXA_SGEN_VEXA_CALLBACKS_VERSION = 1 };

// The IL emitters of the allocator and write-barrier bodies.
typedef struct VexaSgenVexaCallbacks {
  int32_t version;
  void (*emit_nursery_check)(VexaMethodBuilder* mb, bool concurrent);
  void (*emit_managed_allocator)(VexaMethodBuilder* mb, bool slowpath, bool profiler, int atype);
} VexaSgenVexaCallbacks;

extern "C" {

// The emitters (installed by vexa_sgen_vexa_ilgen_init on first use).
void emit_managed_allocator_ilgen(VexaMethodBuilder* mb, bool slowpath, bool profiler, int atype);
void emit_nursery_check_ilgen(VexaMethodBuilder* mb, bool concurrent);
void vexa_sgen_vexa_ilgen_init(void);
void vexa_install_sgen_vexa_callbacks(VexaSgenVexaCallbacks* cb);

// The managed allocator for instances of `klass` (the second argument is
// not read); null when the class must take the native entry points.
VexaMethod* vexa_gc_get_managed_allocator(VexaClass* klass, bool for_box, bool known_instance_size);
VexaMethod* vexa_gc_get_managed_array_allocator(VexaClass* klass);
VexaMethod* vexa_gc_get_managed_allocator_by_type(int atype, int variant);
// True when `method` is one of the cached allocators: a thread stopped
// inside one is resumed until it has left it.
bool vexa_gc_is_critical_method(VexaMethod* method);

// The managed write barrier (argument: the address of the slot just written).
VexaMethod* vexa_gc_get_write_barrier(void);
VexaMethod* vexa_gc_get_specific_write_barrier(bool is_concurrent);
// The card table of the code-generation target (the running one): base, shift, mask.
uint8_t* vexa_gc_get_target_card_table(int* shift_bits, uintptr_t* mask);
// The copy of a range of references that marks the destination's cards.
typedef void (*VexaGCRangeCopyFunc)(void* dest, const void* src, int size);
VexaGCRangeCopyFunc vexa_gc_get_range_copy_func(void);

// vexa_gc_init_icalls (startup-services.h) registers the allocation entry
// points above as JIT internal calls.

}  // extern "C"
