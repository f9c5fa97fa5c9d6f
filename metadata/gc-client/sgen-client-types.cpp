// The collector client's ties to the type system's records: the layout
// constants the collector core reads checked against the runtime vtable, the
// filler class's vtable, built by start-up as soon as the root domain exists
// so that no allocation can need a filler before it, the collector's bits of
// a new vtable, and the copy barriers for value types and whole objects,
// which read class sizes and descriptors.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/gc-client/sgen-client-threads.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/loader/type-system.h"
#include "sgen/sgen-public.h"
#include "utils/assert-text.h"
#include "utils/gc-memfuncs.h"
#include "utils/collector-services.h"

static_assert(offsetof(VexaVTable, klass) == SGEN_CLIENT_VTABLE_KLASS_OFFSET);
static_assert(offsetof(VexaVTable, gc_descr) == SGEN_CLIENT_VTABLE_DESCRIPTOR_OFFSET);
static_assert(offsetof(VexaVTable, domain) == SGEN_CLIENT_VTABLE_DOMAIN_OFFSET);
static_assert(offsetof(VexaVTable, loader_alloc) == SGEN_CLIENT_VTABLE_LOADER_ALLOC_OFFSET);
static_assert(offsetof(VexaVTable, rank) == SGEN_CLIENT_VTABLE_RANK_OFFSET);
static_assert(offsetof(VexaVTable, state) == SGEN_CLIENT_VTABLE_GC_BITS_OFFSET);
static_assert(VEXA_VTABLE_AVAILABLE_GC_BITS == 4 && SGEN_CLIENT_VTABLE_GC_BITS_MASK == 0xF);
static_assert(alignof(VexaVTable) % SGEN_CLIENT_VTABLE_ALIGNMENT == 0);

extern "C" void vexa_sgen_init_array_fill_vtable(void) {
  if (sgen_client_get_array_fill_vtable()) return;
  VexaDomain* domain = vexa_get_root_domain();
  vexa_assert(domain);
  auto* vtable = (VexaVTable*)vexaeg_malloc0(sizeof(VexaVTable));
  vtable->klass = vexa_class_create_array_fill_type();
  vtable->gc_descr = (uintptr_t)vexa_gc_make_descr_for_array(1, nullptr, 0, 8);
  vtable->domain = domain;
  vtable->rank = 1;
  sgen_client_set_array_fill_vtable(vtable);
}

extern "C" void sgen_client_array_element_layout(GCVTable vtable, size_t* element_size,
                                                 uintptr_t* element_descriptor, bool* valuetype) {
  VexaClass* klass = ((VexaVTable*)vtable)->klass;
  VexaClass* element = klass->element_class;
  *element_size = (size_t)vexa_array_element_size(klass);
  *element_descriptor = element->gc_descr;
  *valuetype = (element->flags.load(std::memory_order_relaxed) & VEXA_CLASS_VALUETYPE) != 0;
}

namespace {
// The collector bits of a class's bridge kind. The kind queries read a
// vtable's class and descriptor words; the class's own vtable is still being
// built, so a view of those two words stands for it.
int bridge_bits(VexaClass* klass) {
  if (!sgen_need_bridge_processing()) return 0;
  const uintptr_t view[2] = {(uintptr_t)klass, klass->gc_descr};
  switch (sgen_bridge_class_kind((GCVTable)view)) {
    case GC_BRIDGE_OPAQUE_CLASS:
      return SGEN_GC_BIT_BRIDGE_OPAQUE_OBJECT;
    case GC_BRIDGE_TRANSPARENT_BRIDGE_CLASS:
    case GC_BRIDGE_OPAQUE_BRIDGE_CLASS:
      return SGEN_GC_BIT_BRIDGE_OBJECT;
    default:
      return 0;
  }
}
}  // namespace

extern "C" int vexa_gc_get_vtable_bits(VexaClass* klass) {
  int bits = bridge_bits(klass);
  if (sgen_client_class_is_finalization_aware(klass)) bits |= 4;
  if (klass->image == vexa_get_corlib() && !strcmp(klass->name_space, "System") &&
      !strncmp(klass->name, "WeakReference", 13))
    bits |= 8;
  return bits;
}

namespace {
// Stores into the calling thread's own stack need no card: the stack is a root.
__attribute__((noinline)) bool on_own_stack(const void* p) {
  char here;
  SgenThreadInfo* info = sgen_thread_info_current();
  return info && p >= (void*)&here && p < info->client_info.info.stack_end;
}
}  // namespace

extern "C" void vexa_gc_wbarrier_value_copy_internal(void* dest, const void* src, int count, VexaClass* klass) {
  vexa_assert_text(m_class_is_valuetype(klass), "m_class_is_valuetype (klass)");
  size_t element_size = (size_t)vexa_class_value_size(klass, nullptr);
  if (count <= 0) return;
  if (sgen_ptr_in_nursery(dest) || on_own_stack(dest) || !sgen_gc_descr_has_references(klass->gc_descr)) {
    vexa_gc_memmove_atomic(dest, src, (size_t)count * element_size);
    return;
  }
  sgen_get_remset()->wbarrier_value_copy(dest, src, count, element_size);
}

extern "C" void vexa_gc_wbarrier_object_copy_internal(VexaObject* obj, VexaObject* src) {
  auto* src_vtable = *(VexaVTable**)src;
  if (sgen_ptr_in_nursery(obj) || !sgen_gc_descr_has_references(src_vtable->gc_descr)) {
    size_t size = (size_t)(*(VexaVTable**)obj)->klass->instance_size - SGEN_CLIENT_OBJECT_HEADER_SIZE;
    vexa_gc_memmove_aligned((char*)obj + SGEN_CLIENT_OBJECT_HEADER_SIZE, (char*)src + SGEN_CLIENT_OBJECT_HEADER_SIZE,
                            size);
    return;
  }
  sgen_get_remset()->wbarrier_object_copy((GCObject*)obj, (GCObject*)src);
}
