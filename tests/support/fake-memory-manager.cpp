// Recording wrappers around the memory managers (the test program is linked
// with --wrap for these three functions): each call is counted or recorded,
// then handed to the real function.
#include "tests/support/fake-memory-manager.h"

#include <atomic>
#include <mutex>

extern "C" {
VexaMemoryManager* __real_vexa_mem_manager_get_generic(VexaImage** images, int nimages);
void* __real_vexa_mem_manager_alloc(VexaMemoryManager* mm, uint32_t size);
void* __real_vexa_mem_manager_alloc0(VexaMemoryManager* mm, uint32_t size);
}

namespace {
std::atomic<int> allocation_count{0};
std::mutex record_lock;
std::vector<VexaImage*>& last_set() {
  static auto* v = new std::vector<VexaImage*>();
  return *v;
}
VexaMemoryManager* last_manager;
}  // namespace

namespace fake_memory_manager {
VexaMemoryManager* the_manager() {
  std::lock_guard<std::mutex> g(record_lock);
  return last_manager;
}
int allocations() { return allocation_count.load(); }
std::vector<VexaImage*> last_image_set() {
  std::lock_guard<std::mutex> g(record_lock);
  return last_set();
}
}  // namespace fake_memory_manager

extern "C" {
VexaMemoryManager* __wrap_vexa_mem_manager_get_generic(VexaImage** images, int nimages) {
  VexaMemoryManager* mm = __real_vexa_mem_manager_get_generic(images, nimages);
  std::lock_guard<std::mutex> g(record_lock);
  last_set().assign(images, images + nimages);
  last_manager = mm;
  return mm;
}

void* __wrap_vexa_mem_manager_alloc(VexaMemoryManager* mm, uint32_t size) {
  allocation_count++;
  return __real_vexa_mem_manager_alloc(mm, size);
}

void* __wrap_vexa_mem_manager_alloc0(VexaMemoryManager* mm, uint32_t size) {
  allocation_count++;
  return __real_vexa_mem_manager_alloc0(mm, size);
}
}
