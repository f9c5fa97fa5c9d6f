// One reserved range of addresses for generated code. Start-up reserves it
// once (at most 2 GiB, no memory committed), and code chunks are then cut
// from it in address order, so that any instruction of generated code reaches
// any other with a 32-bit relative displacement. Pieces are made readable,
// writable and executable when taken; this host needs no separate write view.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Reserves the region; false when one exists already, when the size is
// above 2 GiB or when the system refuses the mapping.
bool vexa_code_region_reserve(size_t size);
// A page-aligned executable piece of `size` bytes (rounded up to pages), or
// null when there is no region or it is exhausted. Thread-safe, lock-free.
void* vexa_code_region_take(size_t size);
bool vexa_code_region_contains(const void* addr);
// Bounds of the region (both null without one).
void vexa_code_region_bounds(uint8_t** start, uint8_t** end);
}
