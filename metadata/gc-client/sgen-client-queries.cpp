// The collector client's queries over the type system's records: object
// sizes (the descriptor first, then the class's instance or element size,
// read as plain fields: the collector asks during collections, when every
// class with a vtable has its sizes), class names for diagnostics, the
// domains GC handles record (one domain: the root domain), critical
// finalisers, weak fields (none: no class marks weak fields), and the
// degraded-allocation warning. The GC-handle events and the bridge's hooks
// have no listener yet and do nothing.
#include <atomic>

#include "eglib/glib.h"
#include "eglib/vexa-logger.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/sgen-client.h"
#include "sgen/sgen-public.h"

namespace {
std::atomic<int> num_degraded{0};
std::atomic<int> last_major_gc_warned{-1};

VexaClass* class_of(GCVTable vtable) { return ((VexaVTable*)vtable)->klass; }

// Whether klass derives from parent, through the supertypes every class with a
// vtable has set up.
bool derives_from(VexaClass* klass, VexaClass* parent) {
  if (!parent || !parent->idepth || klass->idepth < parent->idepth) return false;
  VexaClass** supertypes = klass->supertypes.load(std::memory_order_acquire);
  return supertypes && supertypes[parent->idepth - 1] == parent;
}
}  // namespace

extern "C" {

size_t sgen_client_par_object_get_size(GCVTable vtable, GCObject* obj) {
  size_t size;
  if (sgen_client_size_from_descriptor(sgen_client_vtable_get_descriptor(vtable), vtable, obj, &size)) return size;
  VexaClass* klass = class_of(vtable);
  if (!klass->rank) return (size_t)klass->instance_size;
  return sgen_client_array_size((size_t)klass->sizes.element_size, sgen_client_array_length(obj), klass->rank,
                                sgen_client_array_has_bounds(obj));
}

const char* sgen_client_vtable_get_namespace(GCVTable vtable) { return class_of(vtable)->name_space; }
const char* sgen_client_vtable_get_name(GCVTable vtable) { return class_of(vtable)->name; }
const char* sgen_client_vtable_get_parent_name(GCVTable vtable) {
  VexaClass* parent = class_of(vtable)->parent;
  return parent ? parent->name : nullptr;
}

void* sgen_client_default_metadata(void) { return vexa_get_root_domain(); }
void* sgen_client_metadata_for_object(GCObject* obj) {
  auto* vtable = (VexaVTable*)((uintptr_t)sgen_client_object_vtable_word(obj) & ~(uintptr_t)7);
  return vtable->domain;
}

bool sgen_client_object_has_critical_finalizer(GCObject* obj) {
  auto* vtable = (VexaVTable*)((uintptr_t)sgen_client_object_vtable_word(obj) & ~(uintptr_t)7);
  return derives_from(vtable->klass, vexa_defaults.critical_finalizer_object);
}

uintptr_t* sgen_client_get_weak_bitmap(GCVTable, int* nbits) {
  *nbits = 0;
  return nullptr;
}

void sgen_client_gchandle_created(int, GCObject*, SgenGCHandle) {}
void sgen_client_gchandle_destroyed(int, SgenGCHandle) {}
void sgen_client_ensure_weak_gchandles_accessible(void) {}
void sgen_client_describe_invalid_pointer(GCObject*) {}

// At most once per major collection: the first and third degraded
// allocations warn, the tenth warns that they repeat.
void sgen_client_degraded_allocation(void) {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  int major = vexa_gc_stats.major_gc_count;
  std::atomic_thread_fence(std::memory_order_seq_cst);
  int warned = last_major_gc_warned.load();
  if (warned >= major) return;
  int count = num_degraded.fetch_add(1) + 1;
  if (count == 1 || count == 3)
    vexa_trace(G_LOG_LEVEL_WARNING, VEXA_TRACE_GC,
               "Warning: Degraded allocation.  Consider increasing nursery-size if the warning persists.");
  else if (count == 10)
    vexa_trace(G_LOG_LEVEL_WARNING, VEXA_TRACE_GC, "Warning: Repeated degraded allocation.  Consider increasing nursery-size.");
  while (warned < major && !last_major_gc_warned.compare_exchange_weak(warned, major)) {
  }
}

}  // extern "C"
