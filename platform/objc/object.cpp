// Objects: allocation with the hidden prefix, reference counting, disposal
// and associated objects.
//
// objc_retain and objc_release count in the prefix directly unless the class
// overrides reference counting (its custom-RR flag), in which case they send
// the message. Class objects are never counted. The count reaching zero
// sends dealloc; NSObject's dealloc ends in object_dispose, which releases the
// associations after the subclasses' dealloc methods ran, then frees.
#include "platform/autorelease-pool.h"
#include "platform/objc/objc-internal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace objc {

struct Association {
  const void* key;
  id value;
  objc_AssociationPolicy policy;
};

struct AssociationTable {
  std::vector<Association> entries;
};

namespace {

// Association tables are guarded by one of a few locks, picked by object address.
std::mutex& association_lock(id object) {
  static std::array<std::mutex, 16> locks;
  return locks[(reinterpret_cast<uintptr_t>(object) >> 4) % locks.size()];
}

bool counted(id object) { return object && !has_flag(object->isa, kClassMeta); }

// The count of an object whose dealloc is running: far from both zero and overflow.
constexpr uintptr_t kDeallocating = UINTPTR_MAX / 2;

bool retains(objc_AssociationPolicy policy) {
  return policy == OBJC_ASSOCIATION_RETAIN_NONATOMIC || policy == OBJC_ASSOCIATION_RETAIN ||
         policy == OBJC_ASSOCIATION_COPY_NONATOMIC || policy == OBJC_ASSOCIATION_COPY;
}

bool copies(objc_AssociationPolicy policy) {
  return policy == OBJC_ASSOCIATION_COPY_NONATOMIC || policy == OBJC_ASSOCIATION_COPY;
}

void release_associated(const std::vector<Association>& entries) {
  for (const Association& entry : entries)
    if (retains(entry.policy))
      objc_release(entry.value);
}

void release_from_pool(void* object) { objc_release(static_cast<id>(object)); }

}  // namespace

// An object autoreleased on a thread without a pool goes to a pool of the
// thread's own, drained when the thread ends: released at once, it would be
// gone before the caller that received it could retain it.
void autorelease_into_pool(void* object, void (*release)(void*)) {
  if (vexa_autorelease_pool_depth() == 0)
    vexa_autorelease_pool_push();
  vexa_autorelease(object, release);
}

}  // namespace objc

using namespace objc;

extern "C" id class_createInstance(Class cls, size_t extra_bytes) {
  if (!cls || has_flag(cls, kClassMeta))
    return nullptr;
  size_t size = sizeof(ObjectPrefix) + cls->instance_size;
  if (extra_bytes > SIZE_MAX - size)
    return nullptr;
  void* memory = std::calloc(1, size + extra_bytes);
  if (!memory)
    return nullptr;
  auto* prefix = new (memory) ObjectPrefix{};
  prefix->retain_count.store(1, std::memory_order_relaxed);
  auto object = reinterpret_cast<id>(prefix + 1);
  object->isa = cls;
  return object;
}

extern "C" id object_dispose(id object) {
  if (!counted(object))
    return nullptr;
  objc_removeAssociatedObjects(object);
  ObjectPrefix* prefix = prefix_of(object);
  prefix->~ObjectPrefix();
  std::free(prefix);
  return nullptr;
}

// The root class's own retain, release and retainCount: the stored count.
id objc::root_retain(id object) {
  if (counted(object))
    prefix_of(object)->retain_count.fetch_add(1, std::memory_order_relaxed);
  return object;
}

void objc::root_release(id object) {
  if (!counted(object))
    return;
  std::atomic<uintptr_t>& count = prefix_of(object)->retain_count;
  if (count.fetch_sub(1, std::memory_order_acq_rel) != 1)
    return;
  // Balanced retains and releases while dealloc runs (a dealloc method that
  // hands self to code that retains it) must not reach zero a second time.
  count.store(kDeallocating, std::memory_order_release);
  send<void>(object, known_selectors().dealloc);
}

extern "C" uintptr_t vexa_objc_retain_count(id object) {
  return counted(object) ? prefix_of(object)->retain_count.load(std::memory_order_acquire) : UINTPTR_MAX;
}

extern "C" id objc_retain(id object) {
  if (!counted(object))
    return object;
  if (has_flag(object->isa, kClassCustomRR))
    return send(object, known_selectors().retain);
  return root_retain(object);
}

extern "C" void objc_release(id object) {
  if (!counted(object))
    return;
  if (has_flag(object->isa, kClassCustomRR))
    return send<void>(object, known_selectors().release);
  root_release(object);
}

id objc::root_autorelease(id object) {
  if (counted(object))
    autorelease_into_pool(object, release_from_pool);
  return object;
}

extern "C" id objc_autorelease(id object) {
  if (!counted(object))
    return object;
  if (has_flag(object->isa, kClassCustomRR))
    return send(object, known_selectors().autorelease);
  return root_autorelease(object);
}

extern "C" void* objc_autoreleasePoolPush(void) { return vexa_autorelease_pool_push(); }

extern "C" void objc_autoreleasePoolPop(void* pool) {
  vexa_autorelease_pool_drain(static_cast<VexaAutoreleasePool*>(pool));
}

extern "C" void objc_setAssociatedObject(id object, const void* key, id value, objc_AssociationPolicy policy) {
  if (!counted(object) || !key)
    return;
  if (value && retains(policy))
    value = copies(policy) ? send(value, known_selectors().copy) : objc_retain(value);
  std::vector<Association> dropped;
  {
    std::lock_guard<std::mutex> hold(association_lock(object));
    std::atomic<AssociationTable*>& slot = prefix_of(object)->associations;
    AssociationTable* table = slot.load(std::memory_order_relaxed);
    if (!table && value) {
      table = new AssociationTable;
      slot.store(table, std::memory_order_release);
    }
    if (table) {
      auto& entries = table->entries;
      auto found = std::find_if(entries.begin(), entries.end(), [key](const Association& a) { return a.key == key; });
      if (found != entries.end()) {
        dropped.push_back(*found);
        if (value)
          *found = Association{key, value, policy};
        else
          entries.erase(found);
      } else if (value) {
        entries.push_back(Association{key, value, policy});
      }
    }
  }
  // Released outside the lock: a release may dealloc and reach other tables.
  release_associated(dropped);
}

extern "C" id objc_getAssociatedObject(id object, const void* key) {
  if (!counted(object) || !key)
    return nullptr;
  id value = nullptr;
  objc_AssociationPolicy policy = OBJC_ASSOCIATION_ASSIGN;
  bool atomic_counted = false;
  {
    std::lock_guard<std::mutex> hold(association_lock(object));
    AssociationTable* table = prefix_of(object)->associations.load(std::memory_order_relaxed);
    if (table)
      for (const Association& entry : table->entries)
        if (entry.key == key) {
          value = entry.value;
          policy = entry.policy;
          break;
        }
    // An atomic policy hands out a reference that outlives a concurrent
    // replacement. Counting in the prefix is safe under the lock; a class
    // with its own retain is sent the message after it, so that its method
    // may use associations itself.
    atomic_counted = value && (policy == OBJC_ASSOCIATION_RETAIN || policy == OBJC_ASSOCIATION_COPY) &&
                     !has_flag(value->isa, kClassCustomRR);
    if (atomic_counted)
      root_retain(value);
  }
  if (!value || (policy != OBJC_ASSOCIATION_RETAIN && policy != OBJC_ASSOCIATION_COPY))
    return value;
  if (!atomic_counted)
    objc_retain(value);
  return objc_autorelease(value);
}

extern "C" void objc_removeAssociatedObjects(id object) {
  if (!counted(object))
    return;
  AssociationTable* table;
  {
    std::lock_guard<std::mutex> hold(association_lock(object));
    table = prefix_of(object)->associations.exchange(nullptr, std::memory_order_acq_rel);
  }
  if (!table)
    return;
  release_associated(table->entries);
  delete table;
}
