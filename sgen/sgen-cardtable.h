// The remembered set: a card table of one byte per 512 bytes of address
// space, 8 MiB covering 4 GiB (addresses 4 GiB apart share a card), marked by
// the write barriers and copied into a shadow table that minor collections
// scan. The eleven remembered-set operations are installed into the core's
// `SgenRememberedSet` record at start-up.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-public.h"

extern "C" {

void sgen_card_table_init(SgenRememberedSet* remset);
void* sgen_card_table_align_pointer(void* ptr);
void sgen_cardtable_scan_object(GCObject* obj, size_t obj_size, uint8_t* cards, ScanCopyContext ctx);
uint8_t* sgen_get_card_table_configuration(int* shift_bits, uintptr_t* mask);
uint8_t* sgen_get_target_card_table_configuration(int* shift_bits, uintptr_t* mask);

void sgen_card_table_wbarrier_set_field(GCObject* obj, void* field_ptr, GCObject* value);
void sgen_card_table_wbarrier_arrayref_copy(void* dest_ptr, const void* src_ptr, int count);
void sgen_card_table_wbarrier_value_copy(void* dest, const void* src, int count, size_t element_size);
void sgen_card_table_wbarrier_object_copy(GCObject* obj, GCObject* src);
void sgen_card_table_wbarrier_generic_nostore(void* ptr);
void sgen_card_table_record_pointer(void* ptr);
void sgen_card_table_wbarrier_range_copy(void* dest, const void* src, int size);
// Mod-union card arrays of one heap range (a block or a large object).
uint8_t* sgen_card_table_alloc_mod_union(char* start, size_t size);
void sgen_card_table_free_mod_union(uint8_t* mod_union, char* start, size_t size);
void sgen_card_table_update_mod_union(uint8_t* mod_union, char* start, size_t size, size_t* out_last_run);
void sgen_card_table_preclean_mod_union(uint8_t* cards, uint8_t* copy, size_t count);
}

inline uint8_t* sgen_card_table_get_card_address(const void* p) { return sgen_cardtable + sgen_card_table_card_index(p); }
inline uint8_t* sgen_card_table_get_shadow_card_address(const void* p) {
  return sgen_shadow_cardtable + sgen_card_table_card_index(p);
}
// A card mark: a plain byte store of 1 (relaxed atomic: idempotent races).
inline void sgen_card_table_mark_address(const void* p) {
  std::atomic_ref<uint8_t>(*sgen_card_table_get_card_address(p)).store(1, std::memory_order_relaxed);
}
