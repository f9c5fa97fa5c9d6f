// Stand-in for the memory managers of the load-context layer: every image set
// maps to one manager whose memory comes from one pool. It counts its
// allocations and remembers the last image set it was asked about, so tests
// can check what the interning code allocates and which images it collects.
#include "tests/support/fake-memory-manager.h"

#include <atomic>
#include <mutex>

#include "metadata/class-services.h"
#include "metadata/mempool.h"

struct VexaMemoryManager {
  VexaMemPool* pool;
  std::mutex pool_lock;
  std::recursive_mutex lock;
  std::atomic<int> allocations{0};
  std::mutex set_lock;
  std::vector<VexaImage*> last_set;
};

namespace {
VexaMemoryManager* manager() {
  static VexaMemoryManager* mm = [] {
    auto* m = new VexaMemoryManager();
    m->pool = vexa_mempool_new();
    return m;
  }();
  return mm;
}
}  // namespace

namespace fake_memory_manager {
VexaMemoryManager* the_manager() { return manager(); }
int allocations() { return manager()->allocations.load(); }
std::vector<VexaImage*> last_image_set() {
  std::lock_guard<std::mutex> g(manager()->set_lock);
  return manager()->last_set;
}
}  // namespace fake_memory_manager

extern "C" {
VexaMemoryManager* vexa_mem_manager_get_generic(VexaImage** images, int nimages) {
  VexaMemoryManager* mm = manager();
  std::lock_guard<std::mutex> g(mm->set_lock);
  mm->last_set.assign(images, images + nimages);
  return mm;
}

void* vexa_mem_manager_alloc(VexaMemoryManager* mm, uint32_t size) {
  std::lock_guard<std::mutex> g(mm->pool_lock);
  mm->allocations++;
  return vexa_mempool_alloc(mm->pool, size);
}

void* vexa_mem_manager_alloc0(VexaMemoryManager* mm, uint32_t size) {
  std::lock_guard<std::mutex> g(mm->pool_lock);
  mm->allocations++;
  return vexa_mempool_alloc0(mm->pool, size);
}

void vexa_mem_manager_lock(VexaMemoryManager* mm) { mm->lock.lock(); }
void vexa_mem_manager_unlock(VexaMemoryManager* mm) { mm->lock.unlock(); }
}
