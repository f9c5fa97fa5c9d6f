// The wrappers of the managed callbacks (managed-callbacks.h) and the
// process's initialisation record and tables (init-record.h); the entry
// points of the trampoline table are the assembly trampolines
// (trampolines-x86-64.S) and the identity implementations
// (object-identity.h).
#include "runtime/bridge/managed-callbacks.h"

#include <stdio.h>
#include <stdlib.h>

#include "metadata/objects/handles.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/object-identity.h"

extern "C" {
// Carries calls from native code into managed code through a table of function pointers. A wrapper
// turns its object into a 32-bit handle, looks up its slot in `delegates`, calls it with a local
// exception word, then hands that word to its caller. The slots must be filled before a wrapper
// runs; the two assembly registrations check theirs first and report an empty one through the
// product-exception wrapper. `trampolines` serves the opposite direction, giving managed code the
// native entry points it installs on classes.
void tavrine_trampoline(void);
void tavrine_stret_trampoline(void);
void tavrine_fpret_single_trampoline(void);
void tavrine_fpret_double_trampoline(void);
void tavrine_static_trampoline(void);
void tavrine_ctor_trampoline(void);
void tavrine_static_fpret_single_trampoline(void);
void tavrine_static_fpret_double_trampoline(void);
void tavrine_static_stret_trampoline(void);
void tavrine_longret_trampoline(void);
void tavrine_static_longret_trampoline(void);
}

namespace bridge {

TavrineInitializationOptions options;
TavrineDelegates delegates;
// The initialiser is positional: an entry's place decides which field it fills, so the order must
// match TavrineTrampolines and the two nulls must stay to keep later entries in their fields.
TavrineTrampolines trampolines = {
    reinterpret_cast<void*>(&tavrine_trampoline),
    reinterpret_cast<void*>(&tavrine_stret_trampoline),
    reinterpret_cast<void*>(&tavrine_fpret_single_trampoline),
    reinterpret_cast<void*>(&tavrine_fpret_double_trampoline),
    reinterpret_cast<void*>(&tavrine_release_trampoline),
    reinterpret_cast<void*>(&tavrine_retain_trampoline),
    reinterpret_cast<void*>(&tavrine_static_trampoline),
    reinterpret_cast<void*>(&tavrine_ctor_trampoline),
    nullptr,
    reinterpret_cast<void*>(&tavrine_static_fpret_single_trampoline),
    reinterpret_cast<void*>(&tavrine_static_fpret_double_trampoline),
    reinterpret_cast<void*>(&tavrine_static_stret_trampoline),
    nullptr,
    reinterpret_cast<void*>(&tavrine_longret_trampoline),
    reinterpret_cast<void*>(&tavrine_static_longret_trampoline),
    reinterpret_cast<void*>(&tavrine_get_gchandle_trampoline),
    reinterpret_cast<void*>(&tavrine_set_gchandle_trampoline),
    reinterpret_cast<void*>(&tavrine_get_flags_trampoline),
    reinterpret_cast<void*>(&tavrine_set_flags_trampoline),
};

}  // namespace bridge

namespace {

using bridge::delegates;

// The cast checks nothing: `F` must match the managed callback's exact signature. An empty slot
// comes back as a null function pointer, so a slot that may be empty needs slot_linked_away first.
template <typename F>
F slot(TavrineDelegateSlot index) {
  return reinterpret_cast<F>(delegates.slots[index]);
}

// Widening goes through uintptr_t, so the upper half is zero and handle 0 becomes a null
// VexaGCHandle.
VexaGCHandle as_gchandle(uint32_t handle) { return reinterpret_cast<VexaGCHandle>(static_cast<uintptr_t>(handle)); }
// Keeps the low 32 bits; a handle survives the trip through as_gchandle when its value fits in
// them.
uint32_t as_uint32(VexaGCHandle handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

}  // namespace

namespace bridge {

bool slot_linked_away(TavrineDelegateSlot index, const char* name, VexaGCHandle* exception_gchandle) {
  if (delegates.slots[index]) return false;
  char* message = nullptr;
  // When asprintf fails, the pointer's content is unspecified, so it is reset; the exception then
  // carries the bare name and the later free gets null.
  if (asprintf(&message, "The runtime function %s has been linked away.", name) < 0) message = nullptr;
  // Relies on the kTavrineCreateProductException slot, which is called without an emptiness check.
  VexaGCHandle exception = tavrine_create_product_exception(8028, message ? message : name);
  free(message);
  // The caller takes over the handle here; with nowhere to store it, it is freed at once so that
  // it does not keep the exception alive.
  if (exception_gchandle) *exception_gchandle = exception;
  else tavrine_gchandle_free(as_uint32(exception));
  return true;
}

}  // namespace bridge

namespace {

using bridge::slot_linked_away;

// Calls a slot that takes one managed object and the exception word.
void call_with_object(TavrineDelegateSlot index, VexaObject* object, VexaGCHandle* exception_gchandle) {
  void* exception = nullptr;
  // The handle keeps the object reachable during the call and is gone afterwards, so the callee
  // cannot keep this number for later use. A null object travels as handle 0.
  uint32_t handle = tavrine_gchandle_new(object, false);
  slot<void (*)(uint32_t, void**)>(index)(handle, &exception);
  tavrine_gchandle_free(handle);
  // Written on success too, so a caller's earlier value is replaced with null.
  if (exception_gchandle) *exception_gchandle = static_cast<VexaGCHandle>(exception);
}

}  // namespace

extern "C" {

uint32_t tavrine_gchandle_new(VexaObject* object, bool pinned) {
  return object ? as_uint32(vexa_gchandle_new(object, pinned)) : 0;
}

void tavrine_gchandle_free(uint32_t handle) {
  if (handle) vexa_gchandle_free(as_gchandle(handle));
}

VexaObject* tavrine_gchandle_get_target(uint32_t handle) {
  return handle ? vexa_gchandle_get_target(as_gchandle(handle)) : nullptr;
}

void tavrine_gc_collect(VexaGCHandle* exception_gchandle) {
  void* exception = nullptr;
  slot<void (*)(void**)>(kTavrineGcCollect)(&exception);
  if (exception_gchandle) *exception_gchandle = static_cast<VexaGCHandle>(exception);
}

void tavrine_register_assembly(VexaObject* assembly, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (slot_linked_away(kTavrineRegisterAssembly, "register_assembly", exception_gchandle)) return;
  call_with_object(kTavrineRegisterAssembly, assembly, exception_gchandle);
}

void tavrine_register_entry_assembly(VexaObject* assembly, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (slot_linked_away(kTavrineRegisterEntryAssembly, "register_entry_assembly", exception_gchandle)) return;
  call_with_object(kTavrineRegisterEntryAssembly, assembly, exception_gchandle);
}

void tavrine_unregister_nsobject(void* native_object, VexaGCHandle gchandle, VexaGCHandle* exception_gchandle) {
  void* exception = nullptr;
  // The peer's handle is passed on as a number and stays allocated; tavrine_notify_dealloc frees
  // it after this call.
  slot<void (*)(void*, uint32_t, void**)>(kTavrineUnregisterNSObject)(native_object, as_uint32(gchandle),
                                                                       &exception);
  if (exception_gchandle) *exception_gchandle = static_cast<VexaGCHandle>(exception);
}

VexaGCHandle tavrine_create_product_exception(int32_t code, const char* message) {
  return tavrine_create_product_exception_with_inner_exception(code, nullptr, message);
}

VexaGCHandle tavrine_create_product_exception_with_inner_exception(int32_t code, VexaGCHandle inner,
                                                                   const char* message) {
  void* exception = nullptr;
  uint32_t result = slot<uint32_t (*)(int32_t, uint32_t, const char*, void**)>(kTavrineCreateProductException)(
      code, as_uint32(inner), message, &exception);
  // A thrown exception wins over the returned handle. It arrives as a pointer-sized word and needs
  // no widening, unlike `result`.
  if (exception) return static_cast<VexaGCHandle>(exception);
  return as_gchandle(result);
}
}
