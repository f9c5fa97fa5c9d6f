// The runtime's native allocation entry points and store barriers. Each
// entry first bumps the thread's TLAB inline; arrays and strings then try the
// lock-free path inside the thread's allocation critical region (a stop of
// the world retries a thread caught there) and fall back to the locked path;
// the length is stored before the object is handed out, so that a collection
// never sees an array without its length. Field and slot stores mark cards
// only for slots outside the nursery.
#include "metadata/gc-client/sgen-runtime.h"
#include "sgen/sgen-public.h"

namespace {

constexpr size_t kMaxSize = 0xFFFFFFFFFFFFFFF8ull;

// Every case but the TLAB bump: the lock-free path for the thread, then the
// locked one. Kept out of line so that the bump needs no stack frame.
template <typename Init>
[[gnu::noinline]] GCObject* alloc_with_length_slow(GCVTable vtable, size_t size, Init init) {
  if (size > kMaxSize) return nullptr;
  SgenThreadInfo* info = sgen_thread_info_current();
  sgen_client_enter_critical_region(&info->client_info);
  GCObject* obj = sgen_try_alloc_obj_for_thread(info, vtable, size);
  if (obj) {
    init(obj);
    sgen_client_leave_critical_region(&info->client_info);
    return obj;
  }
  sgen_client_leave_critical_region(&info->client_info);
  sgen_gc_lock();
  obj = sgen_alloc_obj_nolock(vtable, size);
  if (obj) init(obj);
  sgen_gc_unlock();
  return obj;
}

// Allocates size bytes and lets init lay the length fields, before the
// object can be seen by a collection.
template <typename Init>
GCObject* alloc_with_length(GCVTable vtable, size_t size, Init init) {
  SgenThreadInfo* info = sgen_thread_info_current();
  sgen_client_enter_critical_region(&info->client_info);
  GCObject* obj = sgen_try_alloc_obj_in_tlab(info, vtable, size);
  if (G_LIKELY(obj != nullptr)) init(obj);
  sgen_client_leave_critical_region(&info->client_info);
  return G_LIKELY(obj != nullptr) ? obj : alloc_with_length_slow(vtable, size, init);
}

void set_length(GCObject* obj, size_t offset, uint32_t length) { *(uint32_t*)((char*)obj + offset) = length; }

}  // namespace

extern "C" {

VexaObject* vexa_gc_alloc_obj(VexaVTable* vtable, size_t size) {
  // The TLAB bump inline when no per-allocation debug action is set (those
  // run in sgen_alloc_obj before any allocation); everything else there.
  SgenThreadInfo* info = sgen_thread_info_current();
  if (G_LIKELY(info != nullptr && !sgen_has_per_allocation_action)) {
    sgen_client_enter_critical_region(&info->client_info);
    GCObject* obj = sgen_try_alloc_obj_in_tlab(info, vtable, size);
    sgen_client_leave_critical_region(&info->client_info);
    if (G_LIKELY(obj != nullptr)) return (VexaObject*)obj;
  }
  return (VexaObject*)sgen_alloc_obj(vtable, size);
}
VexaObject* vexa_gc_alloc_pinned_obj(VexaVTable* vtable, size_t size) {
  return (VexaObject*)sgen_alloc_obj_pinned(vtable, size);
}
VexaObject* vexa_gc_alloc_mature(VexaVTable* vtable, size_t size) {
  return (VexaObject*)sgen_alloc_obj_mature(vtable, size);
}

VexaObject* vexa_gc_alloc_vector(VexaVTable* vtable, size_t size, uintptr_t max_length) {
  return (VexaObject*)alloc_with_length(
      vtable, size, [=](GCObject* obj) { set_length(obj, SGEN_CLIENT_ARRAY_LENGTH_OFFSET, (uint32_t)max_length); });
}

VexaObject* vexa_gc_alloc_array(VexaVTable* vtable, size_t size, uintptr_t max_length, uintptr_t bounds_size) {
  return (VexaObject*)alloc_with_length(vtable, size, [=](GCObject* obj) {
    set_length(obj, SGEN_CLIENT_ARRAY_LENGTH_OFFSET, (uint32_t)max_length);
    *(char**)((char*)obj + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET) = (char*)obj + size - bounds_size;
  });
}

VexaObject* vexa_gc_alloc_string(VexaVTable* vtable, size_t size, int32_t len) {
  return (VexaObject*)alloc_with_length(
      vtable, size, [=](GCObject* obj) { set_length(obj, SGEN_CLIENT_STRING_LENGTH_OFFSET, (uint32_t)len); });
}

VexaObject* vexa_gc_alloc_pinned_vector(VexaVTable* vtable, size_t size, uintptr_t max_length) {
  if (size > kMaxSize) return nullptr;
  GCObject* obj = sgen_alloc_obj_pinned(vtable, size);
  if (obj) set_length(obj, SGEN_CLIENT_ARRAY_LENGTH_OFFSET, (uint32_t)max_length);
  return (VexaObject*)obj;
}

void vexa_gc_wbarrier_set_field_internal(VexaObject* obj, void* field_ptr, VexaObject* value) {
  if (sgen_ptr_in_nursery(field_ptr)) {
    *(VexaObject**)field_ptr = value;
    return;
  }
  sgen_get_remset()->wbarrier_set_field((GCObject*)obj, field_ptr, (GCObject*)value);
}

void vexa_gc_wbarrier_set_arrayref_internal(VexaObject* array, void* slot_ptr, VexaObject* value) {
  vexa_gc_wbarrier_set_field_internal(array, slot_ptr, value);
}

int vexa_gc_card_table_nursery_check(void) { return !sgen_major_collector_is_concurrent(); }
}
