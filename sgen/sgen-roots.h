// Registered roots: memory the collector does not own that holds references
// (static fields, handle tables, the collector's own GC-handle table), kept
// in three tables by root type and keyed by the root's start address.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-hash-table.h"
#include "sgen/sgen-object-ops.h"
#include "sgen/sgen-public.h"
#include "utils/collector-services.h"

// Root source kind of the collector's own GC-handle roots.
inline constexpr int SGEN_ROOT_SOURCE_GC_HANDLE = VEXA_ROOT_SOURCE_GC_HANDLE;

extern "C" {
extern SgenHashTable sgen_roots_hash[ROOT_TYPE_NUM];
// Bytes of all registered roots.
extern size_t roots_size;
// The tables' hash: the root's start address shifted right by 3, truncated.
uint32_t sgen_aligned_addr_hash(const void* addr);

// Root-scanning jobs of a collection (sgen-root-jobs.cpp). With the enqueue
// flag off they run at once on the calling thread.
void enqueue_scan_from_roots_jobs(SgenGrayQueue* queue, char* heap_start, char* heap_end,
                                       SgenObjectOperations* ops, bool enqueue);
// The card-table jobs of a minor collection: write-barrier roots, then each
// piece of the major heap and the large-object space.
void sgen_enqueue_scan_remsets_jobs(SgenGrayQueue* queue, SgenObjectOperations* ops, bool enqueue);
void sgen_wbroots_scan_card_table(ScanCopyContext ctx);
// Every range that may hold references from old objects to young ones: each
// write-barrier root, each block of the major heap with references and each
// large object with references, as (start, size). With the parallel flag the
// nursery workers share the walk.
typedef void (*SgenBlockRangeSizeCallback)(char* start, size_t size);
void sgen_wbroots_iterate_live_block_ranges(SgenBlockRangeSizeCallback callback);
void sgen_iterate_all_block_ranges(SgenBlockRangeSizeCallback callback, bool parallel);
// Calls the marking operation of ctx (a ScanCopyContext*) on one slot; handed
// to user root functions.
void single_arg_user_copy_or_mark(GCObject** obj, void* gc_data);
// The finalisation queues every collection scans as roots.
extern SgenPointerQueue sgen_fin_ready_queue;
extern SgenPointerQueue sgen_critical_fin_queue;

// The core's generic write barriers are declared by utils/collector-services.h,
// the seam through which the layers below call them.
}
