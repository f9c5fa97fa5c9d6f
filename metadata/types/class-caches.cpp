// Creation and release of the per-image and per-memory-manager class caches
// (see class-caches.h).
#include "metadata/types/class-caches.h"

#include <mutex>

#include "metadata/types/class-internals.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"

namespace {

// The unload hook is registered before the first per-image record is made, so no record can exist
// without it.
std::once_flag hook_once;

void drop_image_class_data(VexaImage* image, void*) {
  auto* data = static_cast<VexaImageClassData*>(image->class_cache);
  image->class_cache = nullptr;
  delete data;
}

std::mutex mm_data_lock;
// Never destroyed: memory managers live for the process.
auto& mm_data = *new std::unordered_map<VexaMemoryManager*, VexaMemoryManagerClassData*>();

}  // namespace

// The strings are owned by the cache and go with it. The bitset is freed last, since the id
// release call still needs it.
VexaImageClassData::~VexaImageClassData() {
  if (VexaNameCache* cache = name_cache.load()) {
    for (std::string* s : cache->owned) delete s;
    delete cache;
  }
  if (interface_ids) {
    vexa_unload_interface_ids(interface_ids);
    vexa_bitset_free(interface_ids);
  }
}

VexaImageClassData* vexa_image_class_data(VexaImage* image) {
  std::call_once(hook_once, [] { vexa_install_image_unload_hook(drop_image_class_data, nullptr); });
  auto* slot = reinterpret_cast<std::atomic<void*>*>(&image->class_cache);
  if (void* d = slot->load(std::memory_order_acquire)) return static_cast<VexaImageClassData*>(d);
  vexa_image_lock(image);
  // The slot is read again under the lock, as another thread may have installed a record since the
  // first look. The release store pairs with the acquire load above, so a reader that skips the
  // lock sees a constructed record.
  void* d = slot->load(std::memory_order_acquire);
  if (!d) {
    d = new VexaImageClassData();
    slot->store(d, std::memory_order_release);
  }
  vexa_image_unlock(image);
  return static_cast<VexaImageClassData*>(d);
}

VexaMemoryManagerClassData* vexa_mem_manager_class_data(VexaMemoryManager* mm) {
  // This lock covers only the map; the record's own tables have their own lock.
  std::lock_guard<std::mutex> guard(mm_data_lock);
  // Indexing inserts a null entry for a new manager, which is then filled.
  auto& d = mm_data[mm];
  if (!d) d = new VexaMemoryManagerClassData();
  return d;
}

VexaMemoryManager* vexa_class_derived_cache_owner(VexaClass* klass) {
  if (klass->class_kind == VEXA_CLASS_GINST || klass->rank || klass->class_kind == VEXA_CLASS_POINTER)
    return vexa_metadata_get_mem_manager_for_class(klass);
  return nullptr;
}
