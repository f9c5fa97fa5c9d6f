// The code region: an address range reserved without access, from which
// pieces are cut by one atomic add and then given access. Pieces are never
// returned to the region; the code manager keeps released chunks on its free
// lists for reuse.
#include "utils/code-region.h"

#include <atomic>

#include "utils/valloc.h"

namespace {

constexpr size_t kMaxRegion = size_t{2} << 30;

std::atomic<uint8_t*> region_start{nullptr};
uint8_t* region_end;
std::atomic<size_t> region_used{0};

}  // namespace

extern "C" bool vexa_code_region_reserve(size_t size) {
  if (size == 0 || size > kMaxRegion || region_start.load(std::memory_order_acquire))
    return false;
  size_t page = (size_t)vexa_pagesize();
  size = (size + page - 1) & ~(page - 1);
  auto* start = static_cast<uint8_t*>(vexa_valloc(nullptr, size, VEXA_MMAP_NONE, VEXA_MEM_ACCOUNT_OTHER));
  if (!start)
    return false;
  uint8_t* expected = nullptr;
  region_end = start + size;
  if (!region_start.compare_exchange_strong(expected, start, std::memory_order_acq_rel)) {
    vexa_vfree(start, size, VEXA_MEM_ACCOUNT_OTHER);
    return false;
  }
  return true;
}

extern "C" void* vexa_code_region_take(size_t size) {
  uint8_t* start = region_start.load(std::memory_order_acquire);
  if (!start || size == 0)
    return nullptr;
  size_t page = (size_t)vexa_pagesize();
  size = (size + page - 1) & ~(page - 1);
  size_t limit = (size_t)(region_end - start);
  size_t at = region_used.load(std::memory_order_relaxed);
  do {
    if (size > limit - at)
      return nullptr;
  } while (!region_used.compare_exchange_weak(at, at + size, std::memory_order_relaxed));
  if (vexa_mprotect(start + at, size, VEXA_MMAP_READ | VEXA_MMAP_WRITE | VEXA_MMAP_EXEC) != 0)
    return nullptr;
  return start + at;
}

extern "C" bool vexa_code_region_contains(const void* addr) {
  uint8_t* start = region_start.load(std::memory_order_acquire);
  return start && (const uint8_t*)addr >= start && (const uint8_t*)addr < region_end;
}

extern "C" void vexa_code_region_bounds(uint8_t** start, uint8_t** end) {
  *start = region_start.load(std::memory_order_acquire);
  *end = *start ? region_end : nullptr;
}
