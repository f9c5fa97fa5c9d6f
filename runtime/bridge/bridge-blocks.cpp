// Blocks across the bridge (bridge-blocks.h): the descriptor template and
// its helpers, the release of blocks on the main thread, and the conversions
// between delegates and blocks through the managed callbacks.
#include "runtime/bridge/bridge-blocks.h"

#include <pthread.h>
#include <stdlib.h>

#include <unordered_map>

#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "metadata/reflection/reflection-objects.h"
#include "platform/foundation/dispatch-main-queue.h"
#include "platform/foundation/foundation.h"
#include "platform/objc/blocks.h"
#include "runtime/bridge/callback-wrappers.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/managed-callbacks.h"

namespace {

using bridge::delegates;
using bridge::slot_linked_away;

// Carries delegates and blocks across the bridge by calling managed code through a table of
// callback slots. Objects cross as temporary 32-bit GC handles, and a managed exception comes back
// as a handle that goes to the caller's out pointer or is freed when there is none. A native block
// becomes a delegate by way of a creator, either resolved from a token or found in a cache that a
// lock guards. The copy and dispose helpers balance the GC handle and the descriptor count of each
// heap copy.
uint32_t as_uint32(VexaGCHandle handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

template <typename F>
F slot(TavrineDelegateSlot index) {
  return reinterpret_cast<F>(delegates.slots[index]);
}

// The creators managed code gave, per method and parameter; the collector
// keeps them alive through the normal GC handles the cache holds. Entries
// are never removed.
struct CreatorKey {
  VexaMethod* method;
  int32_t parameter;
  bool operator==(const CreatorKey& other) const { return method == other.method && parameter == other.parameter; }
};
struct CreatorKeyHash {
  size_t operator()(const CreatorKey& key) const {
    // Only the low 32 bits of the method pointer are hashed, so parameters 0 and 1 of one method
    // share a hash and operator== tells them apart.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key.method));
  }
};

pthread_mutex_t creator_lock = PTHREAD_MUTEX_INITIALIZER;
std::unordered_map<CreatorKey, uint32_t, CreatorKeyHash>* creators;

// A new GC handle of the cached creator for the key, or 0.
uint32_t cached_creator(const CreatorKey& key) {
  // The new handle is made while the lock is held, because cache_creator may replace the entry and
  // then free the handle stored there. The caller owns the handle it gets and frees it without
  // touching the cached one.
  pthread_mutex_lock(&creator_lock);
  uint32_t handle = 0;
  if (creators) {
    auto found = creators->find(key);
    if (found != creators->end()) handle = tavrine_gchandle_new(tavrine_gchandle_get_target(found->second), false);
  }
  pthread_mutex_unlock(&creator_lock);
  return handle;
}

void cache_creator(const CreatorKey& key, VexaObject* creator) {
  uint32_t handle = tavrine_gchandle_new(creator, false);
  pthread_mutex_lock(&creator_lock);
  if (!creators) creators = new std::unordered_map<CreatorKey, uint32_t, CreatorKeyHash>();
  uint32_t& entry = (*creators)[key];
  // The lock is not held while managed code makes a creator, so two threads can both miss and each
  // make one. The later thread finds the earlier handle here, swaps in its own and frees the
  // earlier one after unlocking; a first insertion finds 0.
  uint32_t replaced = entry;
  entry = handle;
  pthread_mutex_unlock(&creator_lock);
  tavrine_gchandle_free(replaced);
}

void release_block(void* block) { _Block_release(block); }

bool on_main_thread() {
  vexa_foundation_initialize();
  return reinterpret_cast<BOOL (*)(id, SEL)>(objc_msgSend)(reinterpret_cast<id>(objc_getClass("NSThread")),
                                                           sel_registerName("isMainThread")) != NO;
}

VexaObject* method_object(VexaMethod* method) {
  return method ? vexa_method_get_object(vexa_domain_get(), method, nullptr) : nullptr;
}

const TavrineBlockDescriptor kTemplate = {0, sizeof(TavrineBlockLiteral), tavrine_copy_helper, tavrine_dispose_helper,
                                          nullptr, 0};

}  // namespace

extern "C" {

const TavrineBlockDescriptor* tavrine_get_block_descriptor(void) { return &kTemplate; }

void tavrine_copy_helper(void* destination, void* source) {
  auto* to = static_cast<TavrineBlockLiteral*>(destination);
  auto* from = static_cast<TavrineBlockLiteral*>(source);
  // _Block_copy has already copied the literal's bytes when it calls this helper. The copy gets
  // its own handle to the delegate, so it does not depend on the original's local_handle staying
  // allocated.
  to->global_handle = tavrine_gchandle_new(tavrine_gchandle_get_target(static_cast<uint32_t>(from->local_handle)), false);
  __atomic_add_fetch(&from->descriptor->ref_count, 1, __ATOMIC_SEQ_CST);
  to->descriptor = from->descriptor;
}

void tavrine_dispose_helper(void* block) {
  auto* literal = static_cast<TavrineBlockLiteral*>(block);
  if (literal->global_handle) tavrine_gchandle_free(static_cast<uint32_t>(literal->global_handle));
  literal->global_handle = 0;
  if (TavrineBlockDescriptor* descriptor = literal->descriptor) {
    // Each heap copy holds one count besides the creator's. With one copy the count is 2; the
    // creator dropping its reference leaves 1, and disposing of the copy reaches 0 and frees the
    // descriptor.
    if (__atomic_sub_fetch(&descriptor->ref_count, 1, __ATOMIC_SEQ_CST) == 0) free(descriptor);
  }
  literal->descriptor = nullptr;
}

void tavrine_release_block_on_main_thread(void* block) {
  if (on_main_thread()) _Block_release(block);
  else dispatch_async_f(dispatch_get_main_queue(), block, release_block);
}

void* tavrine_get_block_for_delegate(VexaMethod* method, VexaObject* delegate, void* pointer, uint32_t token,
                                     VexaGCHandle* exception_gchandle) {
  void* thrown = nullptr;
  uint32_t method_handle = tavrine_gchandle_new(method_object(method), false);
  uint32_t delegate_handle = tavrine_gchandle_new(delegate, false);
  void* block = slot<void* (*)(uint32_t, uint32_t, void*, uint32_t, void**)>(kTavrineCreateDelegateProxy)(
      method_handle, delegate_handle, pointer, token, &thrown);
  tavrine_gchandle_free(method_handle);
  tavrine_gchandle_free(delegate_handle);
  if (exception_gchandle) *exception_gchandle = static_cast<VexaGCHandle>(thrown);
  else tavrine_gchandle_free(as_uint32(static_cast<VexaGCHandle>(thrown)));
  return block;
}

VexaObject* tavrine_get_block_wrapper_creator(VexaObject* method, uint32_t parameter,
                                              VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (slot_linked_away(kTavrineGetBlockWrapperCreator, "get_block_wrapper_creator", exception_gchandle))
    return nullptr;
  void* thrown = nullptr;
  uint32_t method_handle = tavrine_gchandle_new(method, false);
  uint32_t result =
      slot<uint32_t (*)(uint32_t, uint32_t, void**)>(kTavrineGetBlockWrapperCreator)(method_handle, parameter, &thrown);
  tavrine_gchandle_free(method_handle);
  // The target is read before the handle is freed, since a freed handle no longer leads to the
  // object.
  VexaObject* creator = tavrine_gchandle_get_target(result);
  tavrine_gchandle_free(result);
  if (exception_gchandle) *exception_gchandle = static_cast<VexaGCHandle>(thrown);
  else tavrine_gchandle_free(as_uint32(static_cast<VexaGCHandle>(thrown)));
  return thrown ? nullptr : creator;
}

VexaObject* tavrine_get_delegate_for_block_parameter(VexaMethod* method, uint32_t token, int32_t parameter,
                                                     void* block, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (!block) return nullptr;
  VexaGCHandle failure = nullptr;
  uint32_t creator = 0;
  // Token 0xFFFFFFFF, which is -1 as unsigned, means no token: the creator then comes from the
  // cache under method and parameter. Any other token is resolved by managed code on each call and
  // is not cached.
  if (token != 0xFFFFFFFFu) {
    void* thrown = nullptr;
    creator = slot<uint32_t (*)(uint32_t, void**)>(kTavrineGetMethodFromToken)(token, &thrown);
    if (thrown) {
      tavrine_gchandle_free(creator);
      if (exception_gchandle) *exception_gchandle = static_cast<VexaGCHandle>(thrown);
      else tavrine_gchandle_free(as_uint32(static_cast<VexaGCHandle>(thrown)));
      return nullptr;
    }
  } else {
    CreatorKey key{method, parameter};
    creator = cached_creator(key);
    if (!creator) {
      VexaObject* made = tavrine_get_block_wrapper_creator(method_object(method), static_cast<uint32_t>(parameter),
                                                           &failure);
      if (failure) {
        if (exception_gchandle) *exception_gchandle = failure;
        else tavrine_gchandle_free(as_uint32(failure));
        return nullptr;
      }
      cache_creator(key, made);
      creator = tavrine_gchandle_new(made, false);
    }
  }
  // A block on the stack dies with its frame, so the delegate is given a heap copy; for a block
  // already on the heap this only adds a reference. The failure path below gives that reference
  // back.
  void* copy = _Block_copy(block);
  void* thrown = nullptr;
  uint32_t result =
      slot<uint32_t (*)(uint32_t, void*, void**)>(kTavrineCreateBlockProxy)(creator, copy, &thrown);
  VexaObject* delegate = nullptr;
  if (thrown) {
    _Block_release(copy);
    tavrine_gchandle_free(result);
    if (exception_gchandle) *exception_gchandle = static_cast<VexaGCHandle>(thrown);
    else tavrine_gchandle_free(as_uint32(static_cast<VexaGCHandle>(thrown)));
  } else {
    delegate = tavrine_gchandle_get_target(result);
    tavrine_gchandle_free(result);
  }
  // Both ways of finding a creator leave this call with a handle of its own, so it is freed after
  // success and failure alike; the cache's handle stays.
  tavrine_gchandle_free(creator);
  return delegate;
}
}
