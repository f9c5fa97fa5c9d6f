// Heap consistency checks, run at fixed points of collections when the
// matching "VEXA_GC_DEBUG" option is on (sgen-debug.cpp).
#pragma once

#include "sgen/sgen-conf.h"

extern "C" {
void sgen_check_remset_consistency(void);
void sgen_check_major_refs(void);
void sgen_check_whole_heap(bool allow_missing_pinned);
void sgen_check_heap_marked(bool nursery_must_be_pinned);
void sgen_debug_check_nursery_untag(void);
void sgen_debug_verify_nursery(bool dump_contents);
void sgen_describe_pointer(char* ptr);
// Concurrent collections: every marked old object's reference to an unmarked
// old object lies on a set mod-union card; no nursery object is forwarded or
// pinned.
void sgen_check_mod_union_consistency(void);
void sgen_debug_check_nursery_is_clean(void);
}
