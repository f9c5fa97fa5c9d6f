// The JIT helpers of the marshalling layer's wrappers that are object-model
// operations: the instance test of the cast wrappers, which records its
// answer in the call site's cache cell, and the implementations behind four
// handle-convention helpers (their wrappers are in
// metadata/services/icall-wrappers.cpp): the instance test of array stores,
// whose interface case answers from the object's interface bitmap, and three
// string conversions.
#include "metadata/objects/marshal-icalls.h"

#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "utils/thread-info.h"

extern "C" {

// The cast cell records the vtable last tested, bit 0 set when the answer was no.
VexaObject* vexa_marshal_isinst_with_cache(VexaObject* obj, VexaClass* klass, uintptr_t* cache) {
  VexaError error;
  error_init(&error);
  VexaObject* isinst = vexa_object_isinst_checked(obj, klass, &error);
  if (!is_ok(&error)) {
    vexa_error_set_pending_exception_slow(&error);
    return nullptr;
  }
  uintptr_t vtable = reinterpret_cast<uintptr_t>(obj->vtable);
  *cache = isinst ? vtable : (vtable | 1);
  return isinst;
}

// Interfaces answer from the interface bitmap when it has their bit; every
// other case takes the general test.
VexaObjectHandle vexa_object_isinst_icall_impl(VexaObjectHandle obj, VexaClass* klass, VexaError* error) {
  if (!klass) return nullptr;
  if (vexa_class_get_flags(klass) & 0x20) {
    if (!(klass->flags.load(std::memory_order_acquire) & VEXA_CLASS_INITED)) vexa_class_init_internal(klass);
    VexaVTable* vt = (*obj)->vtable;
    uint32_t iid = klass->interface_id;
    if (vt->max_interface_id >= iid && (vt->interface_bitmap[iid >> 3] & (1u << (iid & 7)))) return obj;
  }
  return vexa_object_handle_isinst(obj, klass, error);
}

VexaObjectHandle ves_icall_vexa_string_from_utf16_impl(const uint16_t* data, VexaError* error) {
  VexaString* s = vexa_string_from_utf16_checked(data, error);
  return is_ok(error) ? vexa_handle_new(reinterpret_cast<VexaObject*>(s), vexa_thread_info_current()) : nullptr;
}

char* ves_icall_vexa_string_to_utf8_impl(VexaObjectHandle str, VexaError* error) {
  return vexa_string_handle_to_utf8(str, error);
}

VexaObjectHandle ves_icall_string_new_wrapper_impl(const char* text, VexaError* error) {
  return text ? vexa_string_new_handle(text, error) : nullptr;
}

}  // extern "C"
