// The large-object space: objects above 8000 bytes, each in its own run of
// memory behind a two-word header, never moved. Objects up to 1,044,464
// bytes are carved from 1 MB sections of 4 KB chunks; larger ones get pages
// of their own. The size word's bit 0 is the mark bit.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sgen/sgen-array-list.h"
#include "sgen/sgen-conf.h"

struct LOSObject {
  uintptr_t size;  // bit 0: marked
  uint8_t* cardtable_mod_union;
  // The object follows, 8-byte aligned.
};
static_assert(sizeof(LOSObject) == 16);

struct LOSSection {
  LOSSection* next;
  size_t num_free_chunks;
  uint8_t* free_chunk_map;
};

struct LOSFreeChunks {
  LOSFreeChunks* next_size;
  size_t size;
};

inline constexpr size_t LOS_CHUNK_SIZE = 4096;
inline constexpr size_t LOS_SECTION_SIZE = 1024 * 1024;
inline constexpr size_t LOS_SECTION_NUM_CHUNKS = LOS_SECTION_SIZE / LOS_CHUNK_SIZE - 1;
inline constexpr size_t LOS_SECTION_OBJECT_LIMIT = LOS_SECTION_SIZE - LOS_CHUNK_SIZE - sizeof(LOSObject);
inline constexpr int LOS_NUM_FAST_SIZES = 32;
static_assert(LOS_SECTION_OBJECT_LIMIT == 1044464);

inline GCObject* sgen_los_object_data(LOSObject* header) { return (GCObject*)(header + 1); }
inline size_t sgen_los_object_size(const LOSObject* header) { return header->size & ~(uintptr_t)1; }

typedef void (*SgenLosRangeCallback)(char* obj, size_t size, void* data);
typedef void (*IterateObjectCallbackFunc)(GCObject* obj, size_t size, void* user);

extern "C" {
extern size_t sgen_los_memory_usage;
extern size_t sgen_los_memory_usage_total;
extern SgenArrayList sgen_los_object_array_list;

GCObject* sgen_los_alloc_large_inner(GCVTable vtable, size_t size);
void sgen_los_free_object(LOSObject* obj);
void sgen_los_sweep(void);
void sgen_los_pin_objects(SgenGrayQueue* gray_queue, bool finish_concurrent_mode);
void sgen_los_pin_object(GCObject* obj);
bool sgen_los_pin_object_par(GCObject* obj);
bool sgen_los_object_is_pinned(GCObject* obj);
// Mod-union cards of the large objects: fold the live cards in, mark one.
void sgen_los_update_cardtable_mod_union(void);
void sgen_los_mark_mod_union_card(GCObject* obj, void* ptr);
LOSObject* sgen_los_header_for_object(GCObject* data);
void sgen_los_scan_card_table(int scan_type, ScanCopyContext ctx, int job_index, int job_split_count);
void sgen_los_iterate_objects(IterateObjectCallbackFunc cb, void* user_data);
void sgen_los_iterate_live_block_ranges(SgenLosRangeCallback callback, void* data);
void sgen_los_iterate_live_block_range_jobs(SgenLosRangeCallback callback, void* data, int job_index,
                                            int job_split_count);
bool sgen_ptr_is_in_los(char* ptr, char** start);
bool sgen_los_is_valid_object(char* object);
bool vexa_sgen_los_describe_pointer(char* ptr);
// Counts for tests and the heap checks.
size_t sgen_los_num_sections(void);
size_t sgen_los_num_objects(void);
// The first run of each free list (list 0: 32 chunks or more), or null.
LOSFreeChunks* sgen_los_free_list_head(int list);
}
