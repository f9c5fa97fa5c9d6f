#include "fake-collector-fixed.h"

#include <cstdlib>
#include <mutex>

#include "metadata/domain.h"

namespace fake_collector_fixed {
namespace {
std::mutex lock;
FixedAlloc last{};
uintptr_t bitmap = 0;
int bits = 0;
char descr_marker;
}  // namespace

FixedAlloc last_alloc() {
  std::lock_guard<std::mutex> g(lock);
  return last;
}
uintptr_t last_bitmap() {
  std::lock_guard<std::mutex> g(lock);
  return bitmap;
}
int last_bitmap_bits() {
  std::lock_guard<std::mutex> g(lock);
  return bits;
}
}  // namespace fake_collector_fixed

using namespace fake_collector_fixed;

extern "C" {

void* vexa_gc_make_descr_from_bitmap(uintptr_t* bm, int numbits) {
  std::lock_guard<std::mutex> g(lock);
  bitmap = bm ? bm[0] : 0;
  bits = numbits;
  return &descr_marker;
}

// The blocks stay allocated, like the fixed roots they stand in for.
void* vexa_gc_alloc_fixed(size_t size, void* descr, int source, void* key, const char* msg) {
  void* block = calloc(1, size);
  std::lock_guard<std::mutex> g(lock);
  last = {block, size, descr, source, key, msg ? msg : ""};
  return block;
}

// The project's collector moves objects.
int vexa_gc_is_moving(void) { return 1; }

}  // extern "C"
