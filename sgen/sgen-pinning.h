// The pin queue (candidate addresses of a collection's conservative roots,
// sorted and made unique, then sliced per heap space) and cementing (nursery
// objects referenced from the old generation 1000 times stay pinned until
// the next major collection).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sgen/sgen-conf.h"

struct SgenNurserySection;
struct SgenPointerQueue;

inline constexpr uint32_t SGEN_CEMENT_THRESHOLD = 1000;
inline constexpr int SGEN_CEMENT_HASH_SIZE = 64;

extern "C" {
void sgen_pinning_init(void);
void sgen_init_pinning(void);
void sgen_init_pinning_for_conc(void);
void sgen_finish_pinning_for_conc(void);
void sgen_finish_pinning(void);
void sgen_pin_stage_ptr(void* ptr);
void sgen_optimize_pin_queue(void);
size_t sgen_get_pinned_count(void);
void** sgen_pinning_get_entry(size_t index);
bool sgen_find_optimized_pin_queue_area(void* start, void* end, size_t* first_out, size_t* last_out);
void sgen_find_section_pin_queue_start_end(SgenNurserySection* section);
void sgen_pinning_setup_section(SgenNurserySection* section);
void sgen_pinning_trim_queue_to_section(SgenNurserySection* section);
void sgen_pin_queue_clear_discarded_entries(SgenNurserySection* section, size_t max_pin_slot);
void sgen_pinning_register_pinned_in_nursery(GCObject* obj);
void sgen_scan_pin_queue_objects(ScanCopyContext ctx);
void sgen_dump_pin_queue(void);

void sgen_cement_init(bool enabled);
void sgen_cement_reset(void);
void sgen_cement_force_pinned(void);
bool sgen_cement_is_forced(GCObject* obj);
bool sgen_cement_lookup(GCObject* obj);
bool sgen_cement_lookup_or_register(GCObject* obj);
void sgen_pin_cemented_objects(void);
void sgen_cement_clear_below_threshold(void);
}
