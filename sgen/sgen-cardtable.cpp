// The card table and its barriers.
//
// Card index = (address >> 9) & 0x7fffff: the mask replaces a range check,
// so the table has a fixed size and ranges that run past its last byte wrap
// to index 0. The field barrier stores first and marks second, keeping the
// stored value live across the card store so that a thread stopped between
// the two still holds the young object where the conservative scan sees it.
// A minor collection moves the live cards of every old range (major blocks,
// large objects, write-barrier roots) to the shadow table and clears them;
// all copies finish before any clearing, since ranges 4 GiB apart share cards.
#include "sgen/sgen-cardtable.h"

#include <string.h>

#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object-ops.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-public.h"
#include "sgen/sgen-roots.h"
#include "utils/gc-memfuncs.h"

uint8_t* sgen_cardtable;
uint8_t* sgen_shadow_cardtable;

namespace {

bool need_mod_union;

// Keeps value in a register or stack slot up to this point.
inline void keep_live(const void* value) { asm volatile("" : : "r"(value) : "memory"); }

inline void mark_card_if_needed(const void* slot, const void* value) {
  if (need_mod_union || sgen_ptr_in_nursery(value)) sgen_card_table_mark_address(slot);
}

// Applies op(index, count) to the cards of [start, start + size), split where
// the run wraps past the table's end.
template <typename Op>
void for_card_run(const void* start, size_t size, Op&& op) {
  size_t n = sgen_card_table_number_of_cards_in_range((uintptr_t)start, size);
  if (n >= CARD_COUNT_IN_BYTES) {
    op(0, CARD_COUNT_IN_BYTES);
    return;
  }
  size_t i = sgen_card_table_card_index(start);
  if (i + n > CARD_COUNT_IN_BYTES) {
    op(i, CARD_COUNT_IN_BYTES - i);
    op(0, n - (CARD_COUNT_IN_BYTES - i));
  } else {
    op(i, n);
  }
}

void mark_range(const void* start, size_t size) {
  if (sgen_card_table_number_of_cards_in_range((uintptr_t)start, size) > CARD_COUNT_IN_BYTES)
    SGEN_FATAL("How did we get an object larger than the card table?");
  for_card_run(start, size, [](size_t i, size_t n) { memset(sgen_cardtable + i, 1, n); });
}

void move_cards_to_shadow_table(char* start, size_t size) {
  for_card_run(start, size, [](size_t i, size_t n) { memcpy(sgen_shadow_cardtable + i, sgen_cardtable + i, n); });
}

void clear_cards_range(char* start, size_t size) {
  for_card_run(start, size, [](size_t i, size_t n) { memset(sgen_cardtable + i, 0, n); });
}

// Every old range that may hold references to young objects: major blocks,
// large objects, then write-barrier roots.
typedef void (*RangeOp)(char* start, size_t size);
void foreach_remembered_range(RangeOp op) {
  sgen_major_collector_iterate_block_ranges(
      [](char* start, char* end, void* data) { ((RangeOp)data)(start, (size_t)(end - start)); }, (void*)op);
  sgen_los_iterate_live_block_ranges([](char* start, size_t size, void* data) { ((RangeOp)data)(start, size); },
                                     (void*)op);
  sgen_wbroots_iterate_live_block_ranges(op);
}

// Every range is copied before any is cleared; in parallel the nursery
// workers share each of the two walks.
void sgen_card_table_start_scan_remsets(bool is_parallel) {
  if (is_parallel) {
    sgen_iterate_all_block_ranges(move_cards_to_shadow_table, true);
    sgen_iterate_all_block_ranges(clear_cards_range, true);
    return;
  }
  foreach_remembered_range(move_cards_to_shadow_table);
  foreach_remembered_range(clear_cards_range);
}

void sgen_card_table_clear_cards(void) { foreach_remembered_range(clear_cards_range); }

bool sgen_card_table_find_address(char* addr) { return sgen_cardtable[sgen_card_table_card_index(addr)] != 0; }

bool sgen_card_table_find_address_with_cards(char* cards_start, uint8_t* cards, char* addr) {
  return cards[(addr - (char*)sgen_card_table_align_pointer(cards_start)) >> CARD_BITS];
}
}  // namespace

extern "C" size_t sgen_card_table_number_of_cards_in_range(uintptr_t address, size_t size) {
  size_t end = address + (size ? size - 1 : 0);
  return (end >> CARD_BITS) - (address >> CARD_BITS) + 1;
}

extern "C" void* sgen_card_table_align_pointer(void* ptr) {
  return (void*)((uintptr_t)ptr & ~(CARD_SIZE_IN_BYTES - 1));
}

// Reference stores release and reference loads here acquire, as plain moves
// do on x86: the concurrent marking worker that reads a stored reference may
// then read the object's header, which a minor collection on the storing
// thread wrote when it promoted the object.
extern "C" void sgen_card_table_wbarrier_set_field(GCObject* /*obj*/, void* field_ptr, GCObject* value) {
  std::atomic_ref<GCObject*>(*(GCObject**)field_ptr).store(value, std::memory_order_release);
  mark_card_if_needed(field_ptr, value);
  keep_live(value);
}

extern "C" void sgen_card_table_wbarrier_arrayref_copy(void* dest_ptr, const void* src_ptr, int count) {
  auto** dest = (GCObject**)dest_ptr;
  auto** src = (GCObject**)src_ptr;
  auto copy = [](GCObject** d, GCObject** s) {
    GCObject* value = std::atomic_ref<GCObject*>(*s).load(std::memory_order_acquire);
    std::atomic_ref<GCObject*>(*d).store(value, std::memory_order_release);
    mark_card_if_needed(d, value);
    keep_live(value);
  };
  if (src < dest && dest < src + count) {
    for (int i = count; i-- > 0;) copy(dest + i, src + i);
  } else {
    for (int i = 0; i < count; ++i) copy(dest + i, src + i);
  }
}

extern "C" void sgen_card_table_wbarrier_value_copy(void* dest, const void* src, int count, size_t element_size) {
  size_t size = (size_t)count * element_size;
  SgenClientThreadInfo& info = sgen_thread_info_current()->client_info;
  sgen_client_enter_critical_region(&info);
  vexa_gc_memmove_atomic(dest, src, size);
  mark_range(dest, size);
  sgen_client_leave_critical_region(&info);
}

extern "C" void sgen_card_table_wbarrier_object_copy(GCObject* obj, GCObject* src) {
  size_t size = sgen_client_par_object_get_size(sgen_object_vtable(obj), obj);
  SgenClientThreadInfo& info = sgen_thread_info_current()->client_info;
  sgen_client_enter_critical_region(&info);
  vexa_gc_memmove_atomic((char*)obj + SGEN_CLIENT_OBJECT_HEADER_SIZE, (char*)src + SGEN_CLIENT_OBJECT_HEADER_SIZE,
                         size - SGEN_CLIENT_OBJECT_HEADER_SIZE);
  mark_range(obj, size);
  sgen_client_leave_critical_region(&info);
}

extern "C" void sgen_card_table_wbarrier_generic_nostore(void* ptr) { sgen_card_table_mark_address(ptr); }
extern "C" void sgen_card_table_record_pointer(void* ptr) { sgen_card_table_mark_address(ptr); }

extern "C" void sgen_card_table_wbarrier_range_copy(void* dest, const void* src, int size) {
  uint8_t* card = sgen_card_table_get_card_address(dest);
  auto** d = (GCObject**)dest;
  auto** s = (GCObject**)src;
  for (size_t i = 0; i < (size_t)size / sizeof(void*); ++i) {
    GCObject* value = std::atomic_ref<GCObject*>(s[i]).load(std::memory_order_acquire);
    std::atomic_ref<GCObject*>(d[i]).store(value, std::memory_order_release);
    if (sgen_ptr_in_nursery(value) || sgen_concurrent_collection_in_progress())
      std::atomic_ref<uint8_t>(*card).store(1, std::memory_order_relaxed);
    keep_live(value);
  }
}

extern "C" uint8_t* sgen_find_next_card(uint8_t* from, uint8_t* end) {
  while (from < end && ((uintptr_t)from & 7)) {
    if (*from) return from;
    ++from;
  }
  while (end - from >= 8) {
    uint64_t word;
    memcpy(&word, from, 8);
    if (word) return from + __builtin_ctzll(word) / 8;
    from += 8;
  }
  for (; from < end; ++from)
    if (*from) return from;
  return end;
}

extern "C" void sgen_cardtable_scan_object(GCObject* obj, size_t obj_size, uint8_t* cards, ScanCopyContext ctx) {
  if (sgen_client_cardtable_scan_object(obj, cards, ctx)) return;
  bool marked;
  if (cards) {
    size_t n = sgen_card_table_number_of_cards_in_range((uintptr_t)obj, obj_size);
    marked = sgen_find_next_card(cards, cards + n) != cards + n;
  } else {
    marked = false;
    for_card_run(obj, obj_size, [&](size_t i, size_t n) {
      marked = marked || sgen_find_next_card(sgen_shadow_cardtable + i, sgen_shadow_cardtable + i + n) !=
                             sgen_shadow_cardtable + i + n;
    });
  }
  if (!marked) return;
  GCVTable vt = sgen_object_vtable(obj);
  ctx.ops->scan_object(obj, sgen_client_vtable_get_descriptor(vt), ctx.queue);
}

// Mod-union arrays: one byte per card of one heap range, counted from the
// card of its first byte. They gather the live cards of the range across the
// minor collections of a concurrent mark, so that its finishing pause knows
// what the program changed meanwhile.
extern "C" uint8_t* sgen_card_table_alloc_mod_union(char* start, size_t size) {
  size_t n = sgen_card_table_number_of_cards_in_range((uintptr_t)start, size);
  return (uint8_t*)sgen_alloc_internal_dynamic(n, INTERNAL_MEM_CARDTABLE_MOD_UNION, true);
}

extern "C" void sgen_card_table_free_mod_union(uint8_t* mod_union, char* start, size_t size) {
  if (!mod_union) return;
  sgen_free_internal_dynamic(mod_union, sgen_card_table_number_of_cards_in_range((uintptr_t)start, size),
                             INTERNAL_MEM_CARDTABLE_MOD_UNION);
}

// ORs the live cards of the range into the array (a clean live card leaves
// its byte as it was). *out_last_run, when given, receives the card count of
// the last piece of the run, which is the whole count unless the range wraps
// past the table's end.
extern "C" void sgen_card_table_update_mod_union(uint8_t* mod_union, char* start, size_t size,
                                                 size_t* out_last_run) {
  if (!mod_union) SGEN_FATAL("Why don't we have a mod union?");
  size_t last_run = 0;
  for_card_run(start, size, [&](size_t i, size_t n) {
    for (size_t k = 0; k < n; ++k)
      if (std::atomic_ref<uint8_t>(sgen_cardtable[i + k]).load(std::memory_order_relaxed))
        std::atomic_ref<uint8_t>(mod_union[k]).store(1, std::memory_order_relaxed);
    mod_union += n;
    last_run = n;
  });
  if (out_last_run) *out_last_run = last_run;
}

// Moves the marks of count mod-union cards into copy: a card is cleared only
// when the copy holds its mark, so a mark set after the copy survives. The
// fence orders the clearing before the caller scans the copied cards' objects.
// Cards are single bytes that the marking worker and a minor collection's
// update may set at the same time: each is read and written whole.
extern "C" void sgen_card_table_preclean_mod_union(uint8_t* cards, uint8_t* copy, size_t count) {
  for (size_t i = 0; i < count; ++i) copy[i] = std::atomic_ref<uint8_t>(cards[i]).load(std::memory_order_relaxed);
  for (size_t i = 0; i < count; ++i)
    if (copy[i]) std::atomic_ref<uint8_t>(cards[i]).store(0, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_seq_cst);
}

extern "C" uint8_t* sgen_get_card_table_configuration(int* shift_bits, uintptr_t* mask) {
  if (!sgen_cardtable) return nullptr;
  *shift_bits = CARD_BITS;
  *mask = CARD_MASK;
  return sgen_cardtable;
}

extern "C" uint8_t* sgen_get_target_card_table_configuration(int* shift_bits, uintptr_t* mask) {
  return sgen_get_card_table_configuration(shift_bits, mask);
}

extern "C" void sgen_card_table_init(SgenRememberedSet* remset) {
  sgen_cardtable = (uint8_t*)sgen_alloc_os_memory(CARD_COUNT_IN_BYTES, SGEN_ALLOC_ACTIVATE, "card table",
                                                  VEXA_MEM_ACCOUNT_SGEN_CARD_TABLE);
  sgen_shadow_cardtable = (uint8_t*)sgen_alloc_os_memory(CARD_COUNT_IN_BYTES, SGEN_ALLOC_ACTIVATE,
                                                         "shadow card table", VEXA_MEM_ACCOUNT_SGEN_SHADOW_CARD_TABLE);
  remset->wbarrier_set_field = sgen_card_table_wbarrier_set_field;
  remset->wbarrier_arrayref_copy = sgen_card_table_wbarrier_arrayref_copy;
  remset->wbarrier_value_copy = sgen_card_table_wbarrier_value_copy;
  remset->wbarrier_object_copy = sgen_card_table_wbarrier_object_copy;
  remset->wbarrier_generic_nostore = sgen_card_table_wbarrier_generic_nostore;
  remset->record_pointer = sgen_card_table_record_pointer;
  remset->wbarrier_range_copy = sgen_card_table_wbarrier_range_copy;
  remset->start_scan_remsets = sgen_card_table_start_scan_remsets;
  remset->clear_cards = sgen_card_table_clear_cards;
  remset->find_address = sgen_card_table_find_address;
  remset->find_address_with_cards = sgen_card_table_find_address_with_cards;
  need_mod_union = sgen_major_collector.is_concurrent;
}
