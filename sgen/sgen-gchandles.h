// GC handles: 32-bit tokens (slot index << 3 | type + 1) naming an object
// strongly, pinned, or weakly. Each type keeps its targets in a lock-free
// array list; weak slots store the pointer bit-inverted so that no memory
// scan takes it for a reference.
#pragma once

#include <stdint.h>

#include "sgen/sgen-array-list.h"
#include "sgen/sgen-conf.h"
#include "sgen/sgen-public.h"

// Slot word bits.
inline constexpr uintptr_t SGEN_HANDLE_OCCUPIED = 1;
inline constexpr uintptr_t SGEN_HANDLE_VALID = 2;

inline uint32_t sgen_gchandle_index(SgenGCHandle handle) { return handle >> 3; }

inline uintptr_t sgen_gchandle_hide_mask(int type) { return sgen_gchandle_type_is_weak(type) ? ~(uintptr_t)0 : 0; }
inline uintptr_t sgen_gchandle_object_word(GCObject* obj, int type) {
  return ((uintptr_t)obj ^ sgen_gchandle_hide_mask(type)) | SGEN_HANDLE_OCCUPIED | SGEN_HANDLE_VALID;
}
inline uintptr_t sgen_gchandle_metadata_word(void* metadata, int type) {
  return (((uintptr_t)metadata ^ sgen_gchandle_hide_mask(type)) & ~(uintptr_t)3) | SGEN_HANDLE_OCCUPIED;
}
inline GCObject* sgen_gchandle_reveal(uintptr_t word, int type) {
  return (GCObject*)((word ^ sgen_gchandle_hide_mask(type)) & ~(uintptr_t)3);
}
inline bool sgen_gchandle_word_has_object(uintptr_t word) {
  return (word & (SGEN_HANDLE_OCCUPIED | SGEN_HANDLE_VALID)) == (SGEN_HANDLE_OCCUPIED | SGEN_HANDLE_VALID);
}

// Called for every occupied slot; returns the slot's new word (0 frees it).
typedef uintptr_t (*SgenGCHandleIterateCallback)(uintptr_t hidden, int handle_type, int max_generation,
                                                 void* user);
typedef bool (*SgenObjectPredicateFunc)(GCObject* obj, void* data);

extern "C" {
void sgen_init_gchandles(void);
void sgen_gchandle_iterate(int handle_type, int max_generation, SgenGCHandleIterateCallback callback, void* user);
void sgen_null_links_if(SgenObjectPredicateFunc predicate, void* data, int generation, bool track);
void sgen_gchandle_stats_enable(void);
// After each minor collection when enabled: handles per class and type.
void sgen_gchandle_stats_report(void);
// The array list of a handle type (statistics and tests).
SgenArrayList* sgen_gchandle_entries(int handle_type);
}
