// Recording stand-in for the collector's fixed-root allocation
// (vexa_gc_alloc_fixed) and root descriptors made from bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fake_collector_fixed {
struct FixedAlloc {
  void* block;
  size_t size;
  void* descr;
  int source;
  void* key;
  std::string msg;
};
// The most recent fixed allocation (block null when none).
FixedAlloc last_alloc();
// The bitmap and bit count of the most recent descriptor request.
uintptr_t last_bitmap();
int last_bitmap_bits();
}  // namespace fake_collector_fixed
