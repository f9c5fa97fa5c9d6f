// Finishing the gray stack (weak links, finalisation, ephemerons in their
// fixed order), the liveness tests those steps use, the finalisation ready
// queues and their drain by the finaliser thread (sgen-finish-gray.cpp), and
// the per-generation tables of finalisable objects with their lock-free
// staging area (sgen-fin-weak-hash.cpp).
#pragma once

#include <stdint.h>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-object-ops.h"
#include "sgen/sgen-public.h"

extern "C" {
void sgen_finish_gray_stack(int generation, ScanCopyContext ctx);
bool sgen_nursery_object_survived(GCObject* obj);
void sgen_queue_finalization_entry(GCObject* obj);

void sgen_init_fin_weak_hash(void);
void sgen_finalize_in_range(int generation, ScanCopyContext ctx);
// The bridge: unreachable bridge objects of a generation's table are kept
// alive and registered with the bridge; a dead component's objects are
// tagged so that the next collection finalises them instead.
void sgen_collect_bridge_objects(int generation, ScanCopyContext ctx);
void sgen_mark_bridge_object(GCObject* obj);

// Weak GC handles after marking (sgen-gchandles.cpp).
void sgen_null_link_in_range(int generation, ScanCopyContext ctx, bool track);
}
