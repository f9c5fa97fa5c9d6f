// Object and root descriptors: the per-vtable word from which the collector
// finds an object's references (and, for most objects, its size), and the
// separate encoding of registered roots. Layouts that do not fit in one word
// live in the shared complex-descriptor table.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-public.h"
#include "utils/collector-services.h"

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

inline constexpr int MAX_USER_DESCRIPTORS = 16;

extern "C" {
SgenDescriptor sgen_make_user_root_descriptor(SgenUserRootMarkFunc marker);
// The complex entry of an object or root descriptor: its length word (bitmap
// words + 1), then the bitmap words.
uintptr_t* sgen_get_complex_descriptor(SgenDescriptor desc);
void sgen_init_descriptors(void);
}

