// The Objective-C implementations managed code installs on the classes it
// defines: retain and release, which switch the native object's GC handle
// strong or weak when the managed peer's reference becomes the only one, and
// the identity selectors, which keep the handle and flags in the associated
// object and in the process-wide dictionary the getters read.
#include <pthread.h>

#include <unordered_map>

#include "metadata/objects/handles.h"
#include "metadata/threads/thread-attach.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "runtime/bridge/identity-internal.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"

namespace {

struct Entry {
  VexaGCHandle handle;
  uint32_t flags;
};

// gchandle_hash and its lock: the lock guards the map only and is never
// held while another lock is taken.
pthread_mutex_t gchandle_hash_lock = PTHREAD_MUTEX_INITIALIZER;
std::unordered_map<const void*, Entry>* gchandle_hash;

pthread_mutex_t refcount_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

class HashLock {
 public:
  HashLock() { pthread_mutex_lock(&gchandle_hash_lock); }
  ~HashLock() { pthread_mutex_unlock(&gchandle_hash_lock); }
  HashLock(const HashLock&) = delete;
  HashLock& operator=(const HashLock&) = delete;
};

const Entry* find_entry(id self) {
  if (!gchandle_hash) return nullptr;
  auto found = gchandle_hash->find(self);
  return found == gchandle_hash->end() ? nullptr : &found->second;
}

// Sends `sel` to the first implementation up the receiver's class chain that
// is not the bridge's own `skip`.
template <typename R>
R send_inherited(id self, SEL sel, IMP skip) {
  Class cls = object_getClass(self);
  IMP imp = class_getMethodImplementation(cls, sel);
  while (imp == skip && cls) {
    cls = class_getSuperclass(cls);
    imp = cls ? class_getMethodImplementation(cls, sel) : nullptr;
  }
  return bridge::from_imp<R(id, SEL)>(imp)(self, sel);
}

uintptr_t retain_count(id self) {
  return reinterpret_cast<uintptr_t (*)(id, SEL)>(&objc_msgSend)(self, sel_registerName("retainCount"));
}

}  // namespace

extern "C" {

id tavrine_retain_trampoline(id self, SEL sel) {
  pthread_mutex_lock(&refcount_mutex);
  tavrine_switch_gchandle(self, false);
  pthread_mutex_unlock(&refcount_mutex);
  return send_inherited<id>(self, sel, bridge::as_imp(&tavrine_retain_trampoline));
}

void tavrine_release_trampoline(id self, SEL sel) {
  pthread_mutex_lock(&refcount_mutex);
  if (retain_count(self) == 2 && tavrine_has_managed_ref_safe(self)) {
    tavrine_switch_gchandle(self, true);
    pthread_mutex_unlock(&refcount_mutex);
    send_inherited<void>(self, sel, bridge::as_imp(&tavrine_release_trampoline));
    // A release from a thread's last autorelease-pool drain: the thread
    // does not come back to managed code.
    vexa_thread_detach_if_exiting();
    return;
  }
  pthread_mutex_unlock(&refcount_mutex);
  send_inherited<void>(self, sel, bridge::as_imp(&tavrine_release_trampoline));
}

VexaGCHandle tavrine_get_gchandle_trampoline(id self, SEL) {
  HashLock lock;
  const Entry* entry = find_entry(self);
  return entry ? entry->handle : nullptr;
}

uint32_t tavrine_get_flags_trampoline(id self, SEL) {
  HashLock lock;
  const Entry* entry = find_entry(self);
  return entry ? entry->flags : 0;
}

BOOL tavrine_set_gchandle_trampoline(id self, SEL, VexaGCHandle handle, uint32_t flags) {
  const bridge::AssociatedLayout& layout = bridge::associated_layout();
  uint32_t stored_flags = flags & ~kTavrineFlagOnlyIfNone;
  if (id associated = objc_getAssociatedObject(self, bridge::kAssociatedKey)) {
    if ((flags & kTavrineFlagOnlyIfNone) && layout.gc_handle(associated)) return NO;
    layout.gc_handle(associated) = handle;
    layout.flags(associated) = stored_flags;
  } else if (handle) {
    id created = reinterpret_cast<id (*)(id, SEL)>(&objc_msgSend)(
        reinterpret_cast<id>(layout.cls), sel_registerName("alloc"));
    created = reinterpret_cast<id (*)(id, SEL)>(&objc_msgSend)(created, sel_registerName("init"));
    layout.gc_handle(created) = handle;
    layout.flags(created) = stored_flags;
    layout.native_object(created) = self;
    objc_setAssociatedObject(self, bridge::kAssociatedKey, created, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    objc_release(created);
  }
  HashLock lock;
  if (!gchandle_hash) gchandle_hash = new std::unordered_map<const void*, Entry>();
  if (handle) (*gchandle_hash)[self] = Entry{handle, stored_flags};
  else gchandle_hash->erase(self);
  return YES;
}

void tavrine_set_flags_trampoline(id self, SEL, uint32_t flags) {
  HashLock lock;
  if (!gchandle_hash) return;
  auto found = gchandle_hash->find(self);
  if (found != gchandle_hash->end()) found->second.flags = flags;
}

void tavrine_notify_dealloc(id native_object, VexaGCHandle handle) {
  vexa_jit_thread_attach(nullptr);
  VexaGCHandle exception = nullptr;
  tavrine_unregister_nsobject(native_object, handle, &exception);
  tavrine_free_gchandle(native_object, handle);
  tavrine_process_managed_exception_gchandle(exception);
  vexa_thread_detach_if_exiting();
}
}
