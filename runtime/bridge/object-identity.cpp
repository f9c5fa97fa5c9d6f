// Object identity: the storage of a native object's GC handle and flags (the
// associated object and the dictionary), the weak/strong switch, the
// toggle-reference callback, the framework-peer lock and the finaliser
// callbacks. The Objective-C implementations of the identity selectors and
// of retain/release are in refcount-trampolines.cpp.
#include "runtime/bridge/object-identity.h"

#include <pthread.h>

#include <mutex>

#include "metadata/diagnostics/profiler.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/gc-client/sgen-toggleref.h"
#include "metadata/objects/handles.h"
#include "metadata/services/icall.h"
#include "metadata/types/class-queries.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/identity-internal.h"

namespace {

// Ties a native object to its managed peer by choosing how strongly the stored GC handle holds the
// peer. Handle and flags are read and written by messages to the native object, so its class
// decides where they live. Retain and release switch the handle between strong and weak, while the
// collector asks the toggle-reference callback whether a peer should be held. Setup builds two
// Objective-C classes at run time, and the framework-peer lock must exist before collector events
// or releases reach it.
pthread_mutex_t framework_peer_lock;
std::once_flag framework_peer_lock_once;
VexaClass* nsobject_class;
// Separates "not looked up yet" from "looked up and not found": the first makes
// is_class_finalization_aware answer false, the second stops the process.
bool nsobject_resolved;

// objc_msgSend has to be called through the exact type of the target method. The argument types
// are deduced, which is why callers spell out casts such as uint32_t{0}.
template <typename R, typename... A>
R send(id receiver, SEL sel, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(&objc_msgSend)(receiver, sel, args...);
}

struct Selectors {
  SEL get_gchandle = sel_registerName("tavrineGetGCHandle");
  SEL set_gchandle = sel_registerName("tavrineSetGCHandle:flags:");
  SEL get_flags = sel_registerName("tavrineGetFlags");
  SEL set_flags = sel_registerName("tavrineSetFlags:");
  SEL retain_count = sel_registerName("retainCount");
  SEL dealloc = sel_registerName("dealloc");
};
const Selectors& selectors() {
  static const Selectors known;
  return known;
}

void* peer_native_handle(VexaObject* peer) { return tavrine_get_nsobject_handle(peer); }

// Passes no native object, so the callback reads it from the peer, and does so after the flags
// have shown that it is needed.
VexaToggleRefStatus toggleref_adapter(VexaObject* peer) {
  return static_cast<VexaToggleRefStatus>(
      tavrine_gc_toggleref_callback(tavrine_get_nsobject_flags(peer), nullptr, peer_native_handle, peer));
}

// Asked for each class the collector makes a vtable for, from the moment
// the callbacks are registered; classes made before the platform binding
// assembly's classes were resolved cannot derive from its NSObject.
bool is_class_finalization_aware(VexaClass* klass) {
  if (!nsobject_resolved) return false;
  if (!nsobject_class)
    tavrine_assertion_message(
        "Internal consistency error, please file a bug (the project's issue tracker). Additional data: can't get "
        "the %s class because it's been linked away.\n",
        "Foundation.NSObject");
  return vexa_class_is_assignable_from(nsobject_class, klass) != 0;
}

// ORs the bit in so that the others survive: 0x20 becomes 0x30.
void object_queued_for_finalization(VexaObject* peer) {
  reinterpret_cast<uint8_t*>(peer)[kTavrinePeerFlagsOffset] |= kTavrinePeerInFinalizerQueue;
}

VexaGCFinalizerCallbacks finalizer_callbacks = {1, is_class_finalization_aware, object_queued_for_finalization};

// For a custom type the switch to weak also sets kTavrinePeerHandleSwitched, provided a strong
// handle is stored; without that bit the callback answers 0 and the peer leaves the list.
void register_toggle_ref(VexaObject* peer, id native_object, bool is_custom_type) {
  vexa_gc_toggleref_add(peer, true);
  if (is_custom_type) tavrine_switch_gchandle(native_object, true);
}

// The bridge's profiler: its user data is the address of this word.
int profiler_word;

// TavrineAssociatedObject: dealloc tells managed code the native object is
// gone, then clears the fields and runs NSObject's dealloc.
void associated_dealloc(id self, SEL sel) {
  const bridge::AssociatedLayout& layout = bridge::associated_layout();
  id native_object = layout.native_object(self);
  VexaGCHandle handle = layout.gc_handle(self);
  // Managed code is told while the fields are still filled; both values were read into locals
  // beforehand.
  tavrine_notify_dealloc(native_object, handle);
  layout.native_object(self) = nullptr;
  layout.gc_handle(self) = nullptr;
  // Starts from the superclass of the known class, not of self's class, so a subclass instance
  // would not re-enter this dealloc.
  objc_super super_call = {self, class_getSuperclass(layout.cls)};
  reinterpret_cast<void (*)(objc_super*, SEL)>(&objc_msgSendSuper)(&super_call, sel);
}

// TavrineGCHandle: one GC handle, freed with the object.
ptrdiff_t gchandle_ivar_offset;
// The class is built at run time, so no C++ struct describes it and the field is reached through
// the offset define_gchandle_class stored.
VexaGCHandle& owned_handle(id self) {
  return *reinterpret_cast<VexaGCHandle*>(reinterpret_cast<char*>(self) + gchandle_ivar_offset);
}
// Ownership of the handle moves to the new object. The caller gets an autoreleased instance, so
// the handle dies with the pool unless someone retains the object.
id create_with_handle(id cls, SEL, VexaGCHandle handle) {
  id object = send<id>(send<id>(cls, sel_registerName("alloc")), sel_registerName("init"));
  owned_handle(object) = handle;
  return objc_autorelease(object);
}
VexaGCHandle get_handle(id self, SEL) { return owned_handle(self); }
void gchandle_dealloc(id self, SEL sel) {
  // Objective-C zeroes instance variables on alloc, so an instance made without createWithHandle:
  // has nothing to free here.
  if (VexaGCHandle handle = owned_handle(self)) vexa_gchandle_free(handle);
  owned_handle(self) = nullptr;
  objc_super super_call = {self, class_getSuperclass(objc_getClass("TavrineGCHandle"))};
  reinterpret_cast<void (*)(objc_super*, SEL)>(&objc_msgSendSuper)(&super_call, sel);
}

void define_gchandle_class() {
  if (!objc_getClass("TavrineGCHandle")) {
    if (Class created = objc_allocateClassPair(objc_getClass("NSObject"), "TavrineGCHandle", 0)) {
      // Instance variables can be added only before the class is registered. The alignment is
      // given as a power of two: 3 means 8 bytes.
      class_addIvar(created, "handle", sizeof(void*), 3, "^v");
      // The class of a class object is its metaclass, so adding the method there makes it a class
      // method.
      class_addMethod(object_getClass(reinterpret_cast<id>(created)), sel_registerName("createWithHandle:"),
                      bridge::as_imp(&create_with_handle), "@24@0:8^v16");
      class_addMethod(created, sel_registerName("getHandle"), bridge::as_imp(&get_handle), "^v16@0:8");
      class_addMethod(created, selectors().dealloc, bridge::as_imp(&gchandle_dealloc), "v16@0:8");
      objc_registerClassPair(created);
    }
  }
  Class cls = objc_getClass("TavrineGCHandle");
  if (!cls) tavrine_assertion_message("Could not create the class TavrineGCHandle");
  gchandle_ivar_offset = ivar_getOffset(class_getInstanceVariable(cls, "handle"));
}

// NSObject(NonTavrineObject): objects of classes managed code never
// registered have neither handle nor flags.
VexaGCHandle no_gchandle(id, SEL) { return nullptr; }
uint32_t no_flags(id, SEL) { return 0; }

// Creates or finds the class, then reads the offsets from the registered class instead of assuming
// them, so a class that already existed works too.
bridge::AssociatedLayout make_layout() {
  bridge::AssociatedLayout layout{};
  Class cls = objc_getClass("TavrineAssociatedObject");
  if (!cls) {
    Class created = objc_allocateClassPair(objc_getClass("NSObject"), "TavrineAssociatedObject", 0);
    if (created) {
      class_addIvar(created, "native_object", sizeof(void*), 3, "@");
      class_addIvar(created, "gc_handle", sizeof(void*), 3, "^v");
      class_addIvar(created, "flags", sizeof(uint32_t), 2, "I");
      class_addMethod(created, selectors().dealloc, bridge::as_imp(&associated_dealloc), "v16@0:8");
      objc_registerClassPair(created);
    }
    // Looks the name up again even if allocation failed, which covers another thread having
    // registered the class in between.
    cls = objc_getClass("TavrineAssociatedObject");
  }
  if (!cls) tavrine_assertion_message("Could not create the class TavrineAssociatedObject");
  layout.cls = cls;
  layout.native_object_offset = ivar_getOffset(class_getInstanceVariable(cls, "native_object"));
  layout.gc_handle_offset = ivar_getOffset(class_getInstanceVariable(cls, "gc_handle"));
  layout.flags_offset = ivar_getOffset(class_getInstanceVariable(cls, "flags"));
  Class root = objc_getClass("NSObject");
  // class_addMethod leaves an implementation already on NSObject alone, and subclasses override
  // these two. Any NSObject can therefore be asked for its handle and flags and answers 0 by
  // default.
  class_addMethod(root, selectors().get_gchandle, bridge::as_imp(&no_gchandle), "^v16@0:8");
  class_addMethod(root, selectors().get_flags, bridge::as_imp(&no_flags), "I16@0:8");
  define_gchandle_class();
  return layout;
}

}  // namespace

namespace bridge {

const AssociatedLayout& associated_layout() {
  // The function-local static builds the layout once; threads arriving during that first call wait
  // for it.
  static const AssociatedLayout layout = make_layout();
  return layout;
}

}  // namespace bridge

extern "C" {

void tavrine_identity_classes_init(void) { bridge::associated_layout(); }

// Reads the peer's memory directly, so the peer must not be null and must not move during the
// read.
void* tavrine_get_nsobject_handle(VexaObject* peer) {
  return *reinterpret_cast<void**>(reinterpret_cast<char*>(peer) + kTavrinePeerHandleOffset);
}

uint8_t tavrine_get_nsobject_flags(VexaObject* peer) {
  return reinterpret_cast<uint8_t*>(peer)[kTavrinePeerFlagsOffset];
}

// Returns the setter's answer: the bridge's own setter gives NO when kTavrineFlagOnlyIfNone is set
// and a handle is already stored.
BOOL tavrine_set_gchandle_with_flags_safe(id native_object, VexaGCHandle handle, uint32_t flags) {
  return send<BOOL>(native_object, selectors().set_gchandle, handle, flags);
}

// Frees the handle and then clears the stored copy with flags 0, so that later getters do not
// return a freed handle. A null handle leaves the stored state untouched.
void tavrine_free_gchandle(id native_object, VexaGCHandle handle) {
  if (!handle) return;
  vexa_gchandle_free(handle);
  send<BOOL>(native_object, selectors().set_gchandle, static_cast<VexaGCHandle>(nullptr), uint32_t{0});
}

bool tavrine_has_managed_ref_safe(id native_object) {
  return (send<uint32_t>(native_object, selectors().get_flags) & kTavrineFlagHasManagedRef) != 0;
}

// Replaces the stored handle with one of the other strength for the same peer. Going weak turns
// flags 0x2 into 0x3, and going strong turns them back into 0x2. The two messages that read the
// state are separate, so retain and release call this under their own mutex.
void tavrine_switch_gchandle(id native_object, bool to_weak) {
  VexaGCHandle old_handle = send<VexaGCHandle>(native_object, selectors().get_gchandle);
  uint32_t flags = send<uint32_t>(native_object, selectors().get_flags);
  // Also protects objects with the default getters, which are given no setter here.
  if (!old_handle) return;
  // Repeated retains end here once the handle is strong, without attaching the thread or making a
  // handle.
  if (((flags & kTavrineFlagWeakHandle) != 0) == to_weak) return;
  vexa_jit_thread_attach(nullptr);
  // The peer is held by a raw pointer between reading the old handle and
  // making the new one: GC-unsafe, so that no collection moves it meanwhile
  // (a thread in GC-safe code runs on while the world is stopped).
  VexaGCHandle new_handle;
  VEXA_ENTER_GC_UNSAFE;
  VexaObject* target = vexa_gchandle_get_target_internal(old_handle);
  // The new handle exists before the old one is freed. The target is null when a weak handle's
  // peer is already collected; the flag update below then has nothing to mark.
  new_handle = to_weak ? vexa_gchandle_new_weakref_internal(target, true) : vexa_gchandle_new_internal(target, false);
  vexa_gchandle_free_internal(old_handle);
  if (target) reinterpret_cast<uint8_t*>(target)[kTavrinePeerFlagsOffset] |= kTavrinePeerHandleSwitched;
  VEXA_EXIT_GC_UNSAFE;
  if (to_weak) flags |= kTavrineFlagWeakHandle;
  else flags &= ~kTavrineFlagWeakHandle;
  // Sent after leaving the GC-unsafe region, because the setter takes a lock and may allocate,
  // which would otherwise hold up a collection.
  send<BOOL>(native_object, selectors().set_gchandle, new_handle, flags);
}

void tavrine_release_managed_ref(id native_object, bool user_type) {
  if (user_type) {
    uint32_t flags = send<uint32_t>(native_object, selectors().get_flags);
    // Cleared before the release below, since tavrine_release_trampoline reads this bit: with it
    // gone, a count of 2 no longer makes the handle weak. Flags 0x3 become 0x1.
    send<void>(native_object, selectors().set_flags, flags & ~kTavrineFlagHasManagedRef);
  } else {
    tavrine_framework_peer_waypoint();
  }
  objc_release(native_object);
}

// Waits until a collection that holds the lock has restarted the world, then lets go at once; the
// lock is not held during the release that follows.
void tavrine_framework_peer_waypoint(void) {
  pthread_mutex_lock(&framework_peer_lock);
  pthread_mutex_unlock(&framework_peer_lock);
}

// Flags 0x20 with retain count 1 give 2, since just one reference is left; a count of 2 gives 1.
// Flags 0x21 (disposed) or 0x00 (never switched) give 0 before the native object is touched, as
// does a peer without a native handle.
int tavrine_gc_toggleref_callback(uint8_t flags, id native_object, void* (*get_handle)(VexaObject*),
                                  VexaObject* peer) {
  if (!(flags & kTavrinePeerHandleSwitched) || (flags & kTavrinePeerDisposed)) return 0;
  if (!native_object) native_object = static_cast<id>(get_handle(peer));
  if (!native_object) return 0;
  return send<uintptr_t>(native_object, selectors().retain_count) == 1 ? 2 : 1;
}

// The lock stays held between the two events, so both must arrive on the same thread: a recursive
// mutex can be unlocked only by its owner.
void tavrine_gc_event_callback(void*, uint32_t event, uint32_t, uint32_t) {
  if (event == VEXA_GC_EVENT_WORLD_STOPPING) pthread_mutex_lock(&framework_peer_lock);
  else if (event == VEXA_GC_EVENT_WORLD_RESTARTED) pthread_mutex_unlock(&framework_peer_lock);
}

// Initialising a live mutex again is undefined, hence call_once. Being recursive, it lets the
// thread that holds it pass the waypoint without deadlock.
void tavrine_create_framework_peer_lock(void) {
  std::call_once(framework_peer_lock_once, [] {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&framework_peer_lock, &attr);
    pthread_mutexattr_destroy(&attr);
  });
}

void tavrine_register_finalizer_callbacks(void) { vexa_gc_register_finalizer_callbacks(&finalizer_callbacks); }

void tavrine_install_profiler(void) { vexa_profiler_install(&profiler_word, nullptr); }

void tavrine_enable_new_refcount(void) {
  vexa_gc_toggleref_register_callback(toggleref_adapter);
  vexa_add_internal_call("Foundation.NSObject::RegisterToggleRef", reinterpret_cast<const void*>(&register_toggle_ref));
  // From here on collections take the framework-peer lock, so tavrine_create_framework_peer_lock
  // must have run.
  vexa_profiler_install_gc(tavrine_gc_event_callback, nullptr);
}

// Marks the class as resolved even when it is null, which turns the next finalisation query into
// the "linked away" assertion.
void tavrine_set_nsobject_class(VexaClass* klass) {
  nsobject_class = klass;
  nsobject_resolved = true;
}
}
