// What compiled code's inline write barriers compile in: the card table's
// base, shift and mask, and the nursery's start and size in address bits.
// A file of its own, so that a program that links the collector beside a
// stand-in for these two links only one of them.
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-nursery.h"

extern "C" uint8_t* vexa_gc_get_card_table(int* shift_bits, uintptr_t* mask) {
  return sgen_get_card_table_configuration(shift_bits, mask);
}

extern "C" uint8_t* vexa_gc_get_nursery(int* shift_bits, size_t* size) {
  *shift_bits = sgen_nursery_bits;
  *size = sgen_nursery_size;
  return (uint8_t*)sgen_nursery_start;
}
