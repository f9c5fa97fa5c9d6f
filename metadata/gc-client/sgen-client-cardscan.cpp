// The card-by-card scan of large arrays: only the 512-byte windows whose cards
// are marked are scanned, element by element, and a window never reaches past
// the element data into the bounds records that follow it in arrays of rank
// 2 and more. The cards come from a mod-union array or from the shadow card
// table, whose run may wrap around the table's end.
#include "sgen/sgen-public.h"

namespace {

struct ArrayScan {
  GCObject* obj;
  char* base;  // start of the object's first card
  char* elems;
  char* elems_end;
  size_t elem_size;
  uintptr_t elem_desc;
  bool valuetype;
  ScanCopyContext ctx;
};

void scan_card(const ArrayScan& a, char* card_start) {
  char* card_end = card_start + CARD_SIZE_IN_BYTES;
  if (card_end > a.elems_end) card_end = a.elems_end;
  if (card_end <= a.elems) return;
  size_t first = card_start < a.elems ? 0 : (size_t)(card_start - a.elems) / a.elem_size;
  for (char* e = a.elems + first * a.elem_size; e < card_end; e += a.elem_size) {
    if (a.valuetype) {
      a.ctx.ops->scan_vtype(a.obj, e, a.elem_desc, a.ctx.queue);
    } else {
      for (char* slot = e; slot < e + a.elem_size && slot < card_end; slot += sizeof(void*))
        a.ctx.ops->scan_ptr_field(a.obj, (GCObject**)slot, a.ctx.queue);
    }
  }
}

// The marked cards of run[0, count), the first standing for card first_index
// of the object.
void scan_run(const ArrayScan& a, uint8_t* run, size_t first_index, size_t count) {
  for (uint8_t* c = sgen_find_next_card(run, run + count); c < run + count; c = sgen_find_next_card(c + 1, run + count))
    scan_card(a, a.base + CARD_SIZE_IN_BYTES * (first_index + (size_t)(c - run)));
}

}  // namespace

extern "C" bool sgen_client_cardtable_scan_object(GCObject* obj, uint8_t* cards, ScanCopyContext ctx) {
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  uintptr_t desc = sgen_client_vtable_get_descriptor(vt);
  if (!sgen_gc_descr_has_references(desc)) SGEN_FATAL("Why would we ever call this on reference-free objects?");
  if (!sgen_client_vtable_get_rank(vt)) return false;
  ArrayScan a{obj, (char*)((uintptr_t)obj & ~(uintptr_t)(CARD_SIZE_IN_BYTES - 1)), (char*)obj + SGEN_CLIENT_ARRAY_DATA_OFFSET,
              nullptr, 0, 0, false, ctx};
  sgen_client_array_element_layout(vt, &a.elem_size, &a.elem_desc, &a.valuetype);
  if ((desc & 7) == DESC_TYPE_VECTOR) a.elem_size = (desc >> 3) & 0x3FF;
  a.elems_end = a.elems + a.elem_size * sgen_client_array_length(obj);
  size_t size = sgen_client_par_object_get_size(vt, obj);
  size_t ncards = sgen_card_table_number_of_cards_in_range((uintptr_t)obj, size);
  if (cards) {
    scan_run(a, cards, 0, ncards);
    return true;
  }
  size_t index = sgen_card_table_card_index(obj);
  size_t first_part = ncards;
  if (index + ncards > CARD_COUNT_IN_BYTES) first_part = CARD_COUNT_IN_BYTES - index;
  scan_run(a, sgen_shadow_cardtable + index, 0, first_part);
  if (first_part < ncards) scan_run(a, sgen_shadow_cardtable, first_part, ncards - first_part);
  return true;
}
