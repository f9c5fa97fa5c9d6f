// Attribute lists of emitted owners: made from the CustomAttributeBuilder
// arrays managed code fills, stored as image property 4096 of the owner's
// record, and handed out as copies that their users free.
#include <string.h>

#include "metadata/image/image.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/objects/object.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/builder-tokens.h"
#include "metadata/reflection/custom-attr-builders.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

namespace {

// A constructor object's runtime method: RuntimeConstructorInfo and
// RuntimeConstructorBuilder (once its class is complete) both hold it at 16.
VexaMethod* ctor_method(VexaObject* ctor) {
  return ctor ? *reinterpret_cast<VexaMethod**>(reinterpret_cast<char*>(ctor) + sizeof(VexaObject)) : nullptr;
}

bool visible_from(VexaClass* klass, VexaImage* image) {
  // Assemblies are compared, not images, so a class from another module of the same assembly
  // counts as visible.
  if (klass->image && image && klass->image->assembly == image->assembly) return true;
  // The low three bits of the flags hold the visibility; 1 is public and 2 nested public.
  uint32_t visibility = vexa_class_get_flags(klass) & 7;
  return visibility == 1 || visibility == 2;
}

}  // namespace

extern "C" {

VexaCustomAttrInfo* vexa_custom_attrs_from_builders(VexaImage* alloc_img, VexaImage* image, VexaArray* cattrs,
                                                    bool respect_visibility) {
  if (!cattrs) return nullptr;
  uint32_t count = (uint32_t)cattrs->max_length;
  auto** builders = reinterpret_cast<VexaReflectionCattrBuilder**>(cattrs->vector);
  // The list, its entries and the copies of their blobs are one block, so
  // that freeing a heap list frees everything it holds.
  uint32_t kept = 0;
  // This pass sizes the block and the second fills it. Both must leave out the same builders, or
  // the second could run past the end. Two kept blobs of 4 and 9 bytes add 13 bytes, and their
  // copies start at `header` and `header + 4`.
  size_t data_bytes = 0;
  for (uint32_t i = 0; i < count; i++) {
    VexaReflectionCattrBuilder* cb = builders[i];
    VexaMethod* ctor = cb ? ctor_method(cb->ctor) : nullptr;
    vexa_assert(!cb || ctor);
    if (!cb || (respect_visibility && !visible_from(ctor->klass, image))) continue;
    kept++;
    data_bytes += cb->data ? cb->data->max_length : 0;
  }
  size_t header = sizeof(VexaCustomAttrInfo) + sizeof(VexaCustomAttrEntry) * kept;
  auto* ainfo = static_cast<VexaCustomAttrInfo*>(vexa_image_g_malloc0(alloc_img, (uint32_t)(header + data_bytes)));
  ainfo->num_attrs = (int32_t)kept;
  // Tells who owns the memory: 1 for a list that goes with its image, 0 for a heap list that its
  // user frees.
  ainfo->cached = alloc_img ? 1 : 0;
  ainfo->image = image;
  unsigned char* data = reinterpret_cast<unsigned char*>(ainfo) + header;
  uint32_t slot = 0;
  for (uint32_t i = 0; i < count; i++) {
    VexaReflectionCattrBuilder* cb = builders[i];
    if (!cb) continue;
    VexaMethod* ctor = ctor_method(cb->ctor);
    if (respect_visibility && !visible_from(ctor->klass, image)) continue;
    // Called for its side effect: the dynamic image gets its reference row for the attribute
    // class's image now, and the returned index is not needed.
    if (image && image->is_dynamic && ctor->klass->image)
      vexa_reflection_resolution_scope_from_image(reinterpret_cast<VexaDynamicImage*>(image), ctor->klass->image);
    uint32_t size = cb->data ? (uint32_t)cb->data->max_length : 0;
    if (size) memcpy(data, cb->data->vector, size);
    ainfo->attrs[slot].ctor = ctor;
    ainfo->attrs[slot].data = data;
    ainfo->attrs[slot].data_size = size;
    data += size;
    slot++;
  }
  return ainfo;
}

VexaCustomAttrInfo* vexa_custom_attrs_stored_copy(VexaImage* image, void* owner) {
  auto* stored =
      static_cast<VexaCustomAttrInfo*>(vexa_image_property_lookup(image, owner, VEXA_CUSTOM_ATTRS_PROPERTY));
  if (!stored) return nullptr;
  // The size covers the entries but not the blobs behind them, so the copied `data` pointers still
  // lead into the stored list.
  size_t size = sizeof(VexaCustomAttrInfo) + sizeof(VexaCustomAttrEntry) * (size_t)stored->num_attrs;
  auto* copy = static_cast<VexaCustomAttrInfo*>(vexaeg_g_memdup(stored, (uint32_t)size));
  // The original may be image memory, but the copy is on the heap, and 0 lets its user free it.
  copy->cached = 0;
  return copy;
}

void vexa_custom_attrs_store(VexaImage* image, void* owner, VexaCustomAttrInfo* ainfo) {
  // Lookup, insert and free form one step under the lock; otherwise two callers could find the
  // same old list and both free it.
  vexa_loader_lock();
  auto* old = static_cast<VexaCustomAttrInfo*>(vexa_image_property_lookup(image, owner, VEXA_CUSTOM_ATTRS_PROPERTY));
  vexa_image_property_insert(image, owner, VEXA_CUSTOM_ATTRS_PROPERTY, ainfo);
  if (old && !old->cached) vexaeg_g_free(old);
  vexa_loader_unlock();
}

void ves_icall_AssemblyBuilder_UpdateNativeCustomAttributes(VexaObjectHandle assembly_builder, VexaError* error) {
  error_init(error);
  auto* ab = reinterpret_cast<VexaReflectionAssemblyBuilder*>(*assembly_builder);
  vexa_assert(ab->assembly);
  // An empty array returns before the store, so a list stored earlier stays in place.
  if (!ab->cattrs || !ab->cattrs->max_length) return;
  VexaImage* image = ab->assembly->image;
  vexa_custom_attrs_store(image, ab->assembly, vexa_custom_attrs_from_builders(image, image, ab->cattrs, false));
}

}  // extern "C"
