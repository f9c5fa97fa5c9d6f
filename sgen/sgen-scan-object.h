// The descriptor walk: every scanning, copying, marking and checking pass of
// the collector visits an object's reference slots through this one template,
// instantiated per operation set with its own slot visitor (a fully expanded
// instance per mode, without copied code).
//
// visit(GCObject** slot) is called for every reference slot the descriptor
// names, in increasing address order. For a value type embedded in an object
// or array (kVtype), descriptor word offsets count from two words before the
// value's start, as if it had an object header; complex arrays cannot occur
// there.
#pragma once

#include "sgen/sgen-descriptor.h"

namespace sgen {

template <typename Visit>
inline void walk_bitmap_words(char** base, const uintptr_t* words, size_t nwords, Visit& visit) {
  for (size_t i = 0; i < nwords; ++i)
    for (uintptr_t bits = words[i]; bits; bits &= bits - 1)
      visit((GCObject**)(base + i * 64 + __builtin_ctzll(bits)));
}

// Visits the reference slots of the elements of an array at obj.
template <typename Visit>
inline void walk_vector(char* obj, SgenDescriptor desc, Visit& visit) {
  if ((desc & 0xFFFFC000u) == 0) return;  // no references
  size_t elem_size = (desc >> VECTOR_ELSIZE_SHIFT) & VECTOR_ELSIZE_MASK;
  char* elems = obj + SGEN_CLIENT_ARRAY_DATA_OFFSET;
  char* end = elems + elem_size * sgen_client_array_length((GCObject*)obj);
  SgenDescriptor kind = (desc >> VECTOR_INFO_SHIFT) & 3;
  if (kind == VECTOR_KIND_REFS) {
    for (auto** p = (GCObject**)elems; p < (GCObject**)end; ++p) visit(p);
  } else if (kind == VECTOR_KIND_BITMAP) {
    uintptr_t bitmap = desc >> VECTOR_BITMAP_SHIFT;
    for (char* e = elems; e < end; e += elem_size)
      for (uintptr_t bits = bitmap; bits; bits &= bits - 1) visit((GCObject**)e + __builtin_ctzll(bits));
  }
}

template <bool kVtype, typename Visit>
inline void walk_descriptor(char* start, SgenDescriptor desc, Visit&& visit) {
  char* obj = kVtype ? start - SGEN_CLIENT_OBJECT_HEADER_SIZE : start;
  auto** words = (char**)obj;
  switch (desc & DESC_TYPE_MASK) {
    case DESC_TYPE_RUN_LENGTH: {
      size_t first = (desc >> RUN_LENGTH_FIRST_SHIFT) & 0xFF;
      size_t count = (desc >> RUN_LENGTH_COUNT_SHIFT) & 0xFF;
      for (size_t i = 0; i < count; ++i) visit((GCObject**)(words + first + i));
      break;
    }
    case DESC_TYPE_SMALL_BITMAP:
      for (uintptr_t bits = desc >> SMALL_BITMAP_SHIFT; bits; bits &= bits - 1)
        visit((GCObject**)(words + 2 + __builtin_ctzll(bits)));
      break;
    case DESC_TYPE_SMALL_PTRFREE:
    case DESC_TYPE_LARGE_PTRFREE:
      break;
    case DESC_TYPE_COMPLEX: {
      uintptr_t* entry = sgen_get_complex_descriptor(desc);
      walk_bitmap_words(words, entry + 1, entry[0] - 1, visit);
      break;
    }
    case DESC_TYPE_VECTOR:
      walk_vector(obj, desc, visit);
      break;
    case DESC_TYPE_COMPLEX_ARR: {
      if (kVtype) SGEN_UNREACHABLE();
      GCVTable vt = (GCVTable)((uintptr_t)sgen_client_object_vtable_word((GCObject*)obj) & ~(uintptr_t)7);
      auto* klass = *(VexaClass**)((char*)vt + SGEN_CLIENT_VTABLE_KLASS_OFFSET);
      size_t elem_size = (size_t)vexa_array_element_size(klass);
      uintptr_t* entry = sgen_get_complex_descriptor(desc);
      char* elems = obj + SGEN_CLIENT_ARRAY_DATA_OFFSET;
      char* end = elems + elem_size * sgen_client_array_length((GCObject*)obj);
      for (char* e = elems; e < end; e += elem_size) walk_bitmap_words((char**)e, entry + 1, entry[0] - 1, visit);
      break;
    }
    default:
      SGEN_UNREACHABLE();
  }
}

}  // namespace sgen
