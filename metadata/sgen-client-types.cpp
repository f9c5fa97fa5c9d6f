// The collector client's ties to the type system's records: the layout
// constants the collector core reads checked against the runtime vtable, and
// the filler class's vtable, built by start-up as soon as the root domain
// exists so that no allocation can need a filler before it.
#include "eglib/glib.h"
#include "metadata/class-internals.h"
#include "metadata/domain.h"
#include "metadata/runtime-vtable.h"
#include "metadata/sgen-runtime.h"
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
