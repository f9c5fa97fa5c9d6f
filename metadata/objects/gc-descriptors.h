// Reference bitmaps of classes and their GC descriptors (gc-descriptors.cpp).
#pragma once

#include <stdint.h>

#include "metadata/types/class-internals.h"

// The caller's buffer of the common case: 256 bits.
enum { kVexaBitmapBufferBits = 256, kVexaBitmapBufferWords = kVexaBitmapBufferBits / 64 };

extern "C" {

// The reference bitmap of the class's instances (or, with `static_fields`, of
// its static area) with `offset` added to every bit position (-2 drops the
// object header). Fills `bitmap` (`size` bits) or, when the class needs more,
// returns a new zero-filled bitmap the caller frees. `max_set` is raised to
// the highest bit set.
uintptr_t* vexa_class_compute_bitmap(VexaClass* klass, uintptr_t* bitmap, int size, int offset, int* max_set,
                                     int static_fields);
// Computes and publishes the class's GC descriptor once.
void vexa_class_compute_gc_descriptor(VexaClass* klass);

}  // extern "C"
