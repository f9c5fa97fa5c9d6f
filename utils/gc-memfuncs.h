// Zeroing and copying that never tear a pointer-sized word.
//
// The collector clears and moves memory that other threads may be reading
// concurrently (scanning threads, the concurrent mark). Every aligned 8-byte
// word is written by one store, so a reader sees the old pointer or the new
// one, never a mix. The operations do not order their stores.
#pragma once

#include <stddef.h>

extern "C" {
// dest must be 8-byte aligned; trailing bytes (size % 8) are cleared one at a time.
void vexa_gc_bzero_aligned(void* dest, size_t size);
// Byte-wise when dest is unaligned, else vexa_gc_bzero_aligned.
void vexa_gc_bzero_atomic(void* dest, size_t size);
// Both addresses 8-byte aligned; overlapping ranges are handled.
void vexa_gc_memmove_aligned(void* dest, const void* src, size_t size);
// An ordinary move when either address is unaligned, else vexa_gc_memmove_aligned.
void vexa_gc_memmove_atomic(void* dest, const void* src, size_t size);
}
