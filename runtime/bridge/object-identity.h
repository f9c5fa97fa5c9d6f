// Object identity between native Objective-C objects and their managed
// peers. Each native object keeps one GC handle of its peer and a flags word,
// stored twice: in an associated object of class TavrineAssociatedObject
// (key "x") and in a process-wide dictionary keyed by the object's address,
// which the getters read. The handle is strong while native code needs the
// peer and weak while only the peer keeps the native object alive; the
// collector asks about peers on its toggle-reference list, and the
// framework-peer lock keeps peer releases out of a collection's
// stop-the-world phase.
#pragma once

#include <stdint.h>

#include "platform/objc/objc-runtime.h"
#include "utils/collector-services.h"

typedef struct VexaObject VexaObject;
typedef struct VexaClass VexaClass;

// Native flags word.
enum : uint32_t {
  kTavrineFlagWeakHandle = 0x1,     // the stored GC handle is weak
  kTavrineFlagHasManagedRef = 0x2,  // the managed side holds a reference to the native object
  kTavrineFlagOnlyIfNone = 0x4,     // set requests only: store only when no handle is stored; never stored
};

// Flags byte of a managed peer (offset 32 of Foundation.NSObject; its native
// handle is at offset 16).
enum : uint8_t {
  kTavrinePeerDisposed = 0x01,       // set by managed code: drop from the toggle-reference list
  kTavrinePeerInFinalizerQueue = 0x10,
  kTavrinePeerHandleSwitched = 0x20,  // only such peers stay on the toggle-reference list
};
inline constexpr int kTavrinePeerHandleOffset = 16;
inline constexpr int kTavrinePeerFlagsOffset = 32;

extern "C" {

// The identity classes (TavrineAssociatedObject, TavrineGCHandle and the
// getters of the NSObject(NonTavrineObject) category); idempotent.
// TavrineGCHandle owns one GC handle: +createWithHandle: gives a new
// autoreleased instance, -getHandle the handle, and its dealloc frees it.
void tavrine_identity_classes_init(void);

void* tavrine_get_nsobject_handle(VexaObject* peer);
uint8_t tavrine_get_nsobject_flags(VexaObject* peer);

BOOL tavrine_set_gchandle_with_flags_safe(id native_object, VexaGCHandle handle, uint32_t flags);
void tavrine_free_gchandle(id native_object, VexaGCHandle handle);
bool tavrine_has_managed_ref_safe(id native_object);
void tavrine_switch_gchandle(id native_object, bool to_weak);
void tavrine_release_managed_ref(id native_object, bool user_type);
void tavrine_framework_peer_waypoint(void);

// Answers 0 (drop), 1 (strong) or 2 (weak) for a peer on the
// toggle-reference list.
int tavrine_gc_toggleref_callback(uint8_t flags, id native_object, void* (*get_handle)(VexaObject*),
                                  VexaObject* peer);

// The collector's events through the bridge's profiler: 6 takes the
// framework-peer lock, 9 releases it.
void tavrine_gc_event_callback(void* profiler, uint32_t event, uint32_t generation, uint32_t is_serial);

// The framework-peer lock (a recursive mutex) and the finaliser callbacks;
// then toggle references: the collector callback, the internal call
// Foundation.NSObject::RegisterToggleRef and the GC-event listener (the
// profiler must be installed first).
void tavrine_create_framework_peer_lock(void);
// The bridge's legacy profiler, whose GC-event callback the toggle
// references install.
void tavrine_install_profiler(void);
void tavrine_register_finalizer_callbacks(void);
void tavrine_enable_new_refcount(void);

// The managed class Foundation.NSObject the bridge resolved at start-up
// (null before); the finaliser callbacks and the toggle-reference
// registration use it.
void tavrine_set_nsobject_class(VexaClass* klass);

// Objective-C implementations of retain, release and the identity
// selectors, handed to managed code in the trampoline table.
id tavrine_retain_trampoline(id self, SEL sel);
void tavrine_release_trampoline(id self, SEL sel);
VexaGCHandle tavrine_get_gchandle_trampoline(id self, SEL sel);
BOOL tavrine_set_gchandle_trampoline(id self, SEL sel, VexaGCHandle handle, uint32_t flags);
uint32_t tavrine_get_flags_trampoline(id self, SEL sel);
void tavrine_set_flags_trampoline(id self, SEL sel, uint32_t flags);
// Tells managed code that the native object is gone and frees its handle.
void tavrine_notify_dealloc(id native_object, VexaGCHandle handle);
}
