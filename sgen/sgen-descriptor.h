// Object and root descriptors: the per-vtable word from which the collector
// finds an object's references (and, for most objects, its size), and the
// separate encoding of registered roots. Layouts that do not fit in one word
// live in the shared complex-descriptor table.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sgen/sgen-conf.h"
#include "utils/collector-services.h"

// Object descriptor kinds (low 3 bits).
enum {
  DESC_TYPE_RUN_LENGTH = 1,
  DESC_TYPE_SMALL_BITMAP = 2,
  DESC_TYPE_SMALL_PTRFREE = 3,
  DESC_TYPE_COMPLEX = 4,
  DESC_TYPE_VECTOR = 5,
  DESC_TYPE_COMPLEX_ARR = 6,
  DESC_TYPE_LARGE_PTRFREE = 7,
  DESC_TYPE_MASK = 7,
};
inline constexpr int LOW_TYPE_BITS = 3;
inline constexpr size_t SGEN_MAX_SMALL_OBJ_SIZE = 8000;
inline constexpr int SMALL_BITMAP_SHIFT = 3;
inline constexpr int SMALL_BITMAP_SIZE = 61;
// Vector descriptors.
inline constexpr int VECTOR_INFO_SHIFT = 14;
inline constexpr int VECTOR_BITMAP_SHIFT = 16;
inline constexpr int VECTOR_BITMAP_SIZE = 48;
inline constexpr int VECTOR_ELSIZE_SHIFT = 3;
inline constexpr SgenDescriptor VECTOR_ELSIZE_MASK = 0x3FF;
inline constexpr SgenDescriptor VECTOR_SUBTYPE_NOBOUNDS_MASK = (SgenDescriptor)1 << 13;  // set when bounded
inline constexpr SgenDescriptor VECTOR_KIND_PTRFREE = 0;
inline constexpr SgenDescriptor VECTOR_KIND_REFS = 1;
inline constexpr SgenDescriptor VECTOR_KIND_BITMAP = 3;
inline constexpr SgenDescriptor VECTOR_REFS_MASK = ((SgenDescriptor)VECTOR_KIND_REFS << VECTOR_INFO_SHIFT) |
                                                   (~(SgenDescriptor)0 << VECTOR_BITMAP_SHIFT);
inline constexpr SgenDescriptor SGEN_DESC_STRING = SGEN_CLIENT_STRING_DESCRIPTOR;
// Run-length descriptors.
inline constexpr int RUN_LENGTH_FIRST_SHIFT = 16;
inline constexpr int RUN_LENGTH_COUNT_SHIFT = 24;

// Root descriptor kinds.
enum {
  ROOT_DESC_CONSERVATIVE = 0,
  ROOT_DESC_BITMAP = 1,
  ROOT_DESC_COMPLEX = 3,
  ROOT_DESC_VECTOR = 4,
  ROOT_DESC_USER = 5,
  ROOT_DESC_TYPE_MASK = 7,
};
inline constexpr int MAX_USER_DESCRIPTORS = 16;

// A descriptor has references unless it is pointer-free (kinds 3 and 7) or a
// vector of pointer-free elements.
inline bool sgen_gc_descr_has_references(SgenDescriptor desc) {
  if ((desc & 3) == 3) return false;
  if ((desc & 0xC007) == DESC_TYPE_VECTOR) return false;
  return true;
}

typedef void (*SgenUserMarkFuncForRoot)(GCObject** addr, void* gc_data);
typedef void (*SgenUserRootMarkFunc)(void* addr, SgenUserMarkFuncForRoot mark_func, void* gc_data);

extern "C" {
// Builders exported to the type system; descriptors travel as pointer-sized words.
// The string descriptor; the layout arguments are not needed (15 whatever they say).
void* vexa_gc_make_root_descr_all_refs(int numbits);
void* vexa_gc_make_root_descr_user(SgenUserRootMarkFunc marker);

SgenDescriptor sgen_make_user_root_descriptor(SgenUserRootMarkFunc marker);
// The complex entry of an object or root descriptor: its length word (bitmap
// words + 1), then the bitmap words.
uintptr_t* sgen_get_complex_descriptor(SgenDescriptor desc);
uintptr_t* sgen_get_complex_descriptor_bitmap(SgenDescriptor desc);
SgenUserRootMarkFunc sgen_get_user_descriptor_func(SgenDescriptor desc);
void sgen_init_descriptors(void);
}

// Calls visit(slot) for every slot of a root at start that a bitmap or
// complex root descriptor names as a reference (null or not).
template <typename Visit>
inline void sgen_foreach_root_bitmap_slot(void** start, SgenDescriptor desc, Visit&& visit) {
  if ((desc & ROOT_DESC_TYPE_MASK) == ROOT_DESC_BITMAP) {
    desc >>= LOW_TYPE_BITS;
    for (void** p = start; desc; desc >>= 1, ++p)
      if (desc & 1) visit(p);
    return;
  }
  uintptr_t* bitmap = sgen_get_complex_descriptor_bitmap(desc);
  size_t words = bitmap[0] - 1;
  for (size_t w = 0; w < words; ++w)
    for (uintptr_t bits = bitmap[1 + w]; bits; bits &= bits - 1) visit(start + 64 * w + __builtin_ctzll(bits));
}

// The object size from its vtable, one rule for the whole collector.
inline size_t sgen_par_object_get_size(GCVTable vtable, GCObject* obj) {
  return sgen_client_par_object_get_size(vtable, obj);
}
