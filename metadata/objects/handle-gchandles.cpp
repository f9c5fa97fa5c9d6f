// The GC-handle operations that take handles, pinning through GC handles,
// reference-array copies between handles, and the public GC-handle entry
// points, which run their collector calls in a GC-unsafe region.
#include "eglib/glib.h"
#include "metadata/objects/handles.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"

extern "C" {

// Carries object references between handles, GC handles and reference arrays. The handle forms
// read the object with vexa_handle_get, so a null handle pointer and a handle holding null act
// alike. The pin functions build on vexa_gchandle_from_handle and return a raw address that stays
// valid until the caller frees the GC handle. The last functions take bare objects and wrap the
// internal calls in a GC-unsafe region.
VexaGCHandle vexa_gchandle_from_handle(VexaObject** handle, bool pinned) {
  return vexa_gchandle_new_internal(vexa_handle_get(handle), pinned);
}

VexaGCHandle vexa_gchandle_new_weakref_from_handle(VexaObjectHandle handle) {
  return vexa_gchandle_new_weakref_internal(vexa_handle_get(handle), false);
}

VexaGCHandle vexa_gchandle_new_weakref_from_handle_track_resurrection(VexaObjectHandle handle) {
  return vexa_gchandle_new_weakref_internal(vexa_handle_get(handle), true);
}

void vexa_gchandle_set_target_handle(VexaGCHandle gchandle, VexaObjectHandle handle) {
  vexa_gchandle_set_target(gchandle, vexa_handle_get(handle));
}

bool vexa_gchandle_target_equal(VexaGCHandle gchandle, VexaObjectHandle handle) {
  return vexa_gchandle_get_target_internal(gchandle) == vexa_handle_get(handle);
}

// Pushes the target on the calling thread's handle stack, so the result lasts as long as the
// caller's frame. A null target gives a handle that holds null, not a null handle pointer.
VexaObjectHandle vexa_gchandle_get_target_handle(VexaGCHandle gchandle) {
  return vexa_handle_new(vexa_gchandle_get_target_internal(gchandle), nullptr);
}

void* vexa_array_handle_pin_with_size(VexaObjectHandle array, int size, uintptr_t index, VexaGCHandle* gchandle) {
  vexa_assert_text(gchandle != nullptr, "gchandle != NULL");
  *gchandle = vexa_gchandle_from_handle(array, true);
  return vexa_array_addr_with_size_fast(reinterpret_cast<VexaArray*>(*array), (size_t)size, index);
}

uint16_t* vexa_string_handle_pin_chars(VexaObjectHandle str, VexaGCHandle* gchandle) {
  vexa_assert_text(gchandle != nullptr, "gchandle != NULL");
  *gchandle = vexa_gchandle_from_handle(str, true);
  return vexa_string_chars(reinterpret_cast<VexaString*>(*str));
}

void* vexa_object_handle_pin_unbox(VexaObjectHandle obj, VexaGCHandle* gchandle) {
  vexa_assert_text(gchandle != nullptr, "gchandle != NULL");
  // Both checks run before the GC handle is made, so a failed one leaves no pinned handle behind.
  vexa_assert_text(!VEXA_HANDLE_IS_NULL(obj), "!VEXA_HANDLE_IS_NULL (obj)");
  VexaClass* klass = *reinterpret_cast<VexaClass**>((*obj)->vtable);
  vexa_assert_text(m_class_is_valuetype(klass), "m_class_is_valuetype (klass)");
  *gchandle = vexa_gchandle_from_handle(obj, true);
  // A boxed value's data starts right after the object header.
  return reinterpret_cast<char*>(*obj) + sizeof(VexaObject);
}

// Indexes and len count elements, not bytes. The copy goes through the write barrier because a
// plain memory copy would hide the new references from the collector.
void vexa_array_handle_memcpy_refs(VexaObjectHandle dest, uintptr_t dest_idx, VexaObjectHandle src, uintptr_t src_idx,
                                   uintptr_t len) {
  auto* d = reinterpret_cast<VexaArray*>(*dest);
  auto* s = reinterpret_cast<VexaArray*>(*src);
  vexa_gc_wbarrier_arrayref_copy_internal(vexa_array_addr_with_size_fast(d, sizeof(void*), dest_idx),
                                          vexa_array_addr_with_size_fast(s, sizeof(void*), src_idx), (int)len);
}

// Overwrites the slot of an existing handle instead of pushing a new one. That slot lies on the
// handle stack, which the collector scans itself, so a plain store is enough.
void vexa_handle_array_getref(VexaObjectHandle dest, VexaObjectHandle array, uintptr_t index) {
  vexa_assert_text(dest != nullptr, "dest.__raw");
  auto* a = reinterpret_cast<VexaArray*>(*array);
  *dest = *reinterpret_cast<VexaObject**>(vexa_array_addr_with_size_fast(a, sizeof(void*), index));
}

VexaGCHandle vexa_gchandle_new(VexaObject* obj, bool pinned) {
  // Declared outside the region because the enter macro opens a block that the exit macro closes.
  // A return between the two would skip leaving the region.
  VexaGCHandle h;
  VEXA_ENTER_GC_UNSAFE;
  h = vexa_gchandle_new_internal(obj, pinned);
  VEXA_EXIT_GC_UNSAFE;
  return h;
}

VexaGCHandle vexa_gchandle_new_weakref(VexaObject* obj, bool track_resurrection) {
  VexaGCHandle h;
  VEXA_ENTER_GC_UNSAFE;
  h = vexa_gchandle_new_weakref_internal(obj, track_resurrection);
  VEXA_EXIT_GC_UNSAFE;
  return h;
}

// The result is a bare reference with no handle behind it, so a caller that needs the object
// across a collection must root it.
VexaObject* vexa_gchandle_get_target(VexaGCHandle gchandle) {
  VexaObject* obj;
  VEXA_ENTER_GC_UNSAFE;
  obj = vexa_gchandle_get_target_internal(gchandle);
  VEXA_EXIT_GC_UNSAFE;
  return obj;
}

void vexa_gchandle_free(VexaGCHandle gchandle) {
  VEXA_ENTER_GC_UNSAFE;
  vexa_gchandle_free_internal(gchandle);
  VEXA_EXIT_GC_UNSAFE;
}

void vexa_gc_wbarrier_set_arrayref(VexaArray* arr, void* slot_ptr, VexaObject* value) {
  VEXA_ENTER_GC_UNSAFE;
  vexa_gc_wbarrier_set_arrayref_internal(&arr->obj, slot_ptr, value);
  VEXA_EXIT_GC_UNSAFE;
}

}  // extern "C"
