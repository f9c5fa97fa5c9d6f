// Process-wide interface ids. Each interface and generic-parameter class gets
// the lowest free id of a global bit set (bit 0 reserved, the set doubled when
// full), recorded also in its image's own set so that closing the image gives
// the ids back. The sets are guarded by the classes mutex, taken inside the
// loader lock.
#include <string.h>

#include <mutex>

#include "eglib/glib.h"
#include "metadata/types/class-caches.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/loader/domain.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"

namespace {

std::mutex classes_mutex;
VexaBitSet* global_ids;  // classes mutex

constexpr const char* array_special_interfaces[] = {"IList`1", "ICollection`1", "IEnumerable`1", "IEnumerator`1"};

bool is_array_special(VexaClass* klass) {
  if (klass->image != vexa_get_corlib() || strcmp(klass->name_space, "System.Collections.Generic") != 0) return false;
  for (const char* name : array_special_interfaces)
    if (!strcmp(klass->name, name)) return true;
  return false;
}

void remember_in_image(VexaClass* klass, uint32_t id) {
  VexaImageClassData* data = vexa_image_class_data(klass->image);
  VexaBitSet*& set = data->interface_ids;
  if (!set) {
    set = vexa_bitset_new(id + 1, 0);
  } else if (vexa_bitset_size(set) <= id) {
    VexaBitSet* grown = vexa_bitset_clone(set, id + 1);
    vexa_bitset_free(set);
    set = grown;
  }
  vexa_bitset_set(set, id);
}

}  // namespace

extern "C" {

void vexa_class_setup_interface_id_nolock(VexaClass* klass) {
  if (klass->interface_id) return;
  if (klass->class_kind != VEXA_CLASS_GPARAM && !vexa_class_is_interface(klass)) return;
  uint32_t id;
  {
    std::lock_guard<std::mutex> guard(classes_mutex);
    if (!global_ids) {
      global_ids = vexa_bitset_new(128, 0);
      vexa_bitset_set(global_ids, 0);
    }
    int free_bit = vexa_bitset_find_first_unset(global_ids, -1);
    if (free_bit < 0) {
      id = vexa_bitset_size(global_ids);
      VexaBitSet* grown = vexa_bitset_clone(global_ids, id * 2);
      vexa_bitset_free(global_ids);
      global_ids = grown;
    } else {
      id = (uint32_t)free_bit;
    }
    vexa_bitset_set(global_ids, id);
    if (klass->class_kind != VEXA_CLASS_GINST && klass->image) remember_in_image(klass, id);
  }
  if (id >= 0x7FFFFFFF) vexaeg_g_error("Interface id space exhausted");
  klass->interface_id = id;
  if (is_array_special(klass)) vexa_class_put_flag(klass, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE, true);
}

void vexa_class_setup_interface_id(VexaClass* klass) {
  vexa_assert(klass->class_kind == VEXA_CLASS_GPARAM || vexa_class_is_interface(klass));
  vexa_loader_lock();
  vexa_class_setup_interface_id_nolock(klass);
  vexa_loader_unlock();
}

void vexa_unload_interface_ids(VexaBitSet* bitset) {
  std::lock_guard<std::mutex> guard(classes_mutex);
  if (global_ids) vexa_bitset_sub(global_ids, bitset);
}

void vexa_unload_interface_id(VexaClass* klass) {
  std::lock_guard<std::mutex> guard(classes_mutex);
  if (global_ids && klass->interface_id) vexa_bitset_clear(global_ids, klass->interface_id);
}

}  // extern "C"
