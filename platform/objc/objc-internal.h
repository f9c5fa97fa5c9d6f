// The runtime's own records: classes, method lists, method caches and the
// hidden prefix of every object the runtime allocates. The message-send
// assembly reads an object's isa, a class's cache, an objc_super record and
// the cache's mask and entries at the offsets asserted here.
//
// Reads never take a lock: method lists and caches are published whole with
// release stores and never freed, so a reader holding an old one still reads
// valid memory. Every change (a class, a method, a cache fill) is made under
// the runtime lock.
#pragma once

#include "platform/objc/objc-runtime.h"

#include <atomic>
#include <cstddef>
#include <mutex>

struct objc_selector;

struct objc_method {
  SEL name;
  const char* types;
  std::atomic<IMP> imp;
};

struct objc_ivar {
  const char* name;
  const char* types;
  ptrdiff_t offset;
  size_t size;
};

namespace objc {

template <class T>
struct AppendList;
using MethodList = AppendList<objc_method>;
using IvarList = AppendList<objc_ivar>;
using ProtocolList = AppendList<objc_protocol>;

// One cache slot. The implementation is written before the selector, and the
// probe reads the selector before the implementation.
struct CacheEntry {
  std::atomic<SEL> sel;
  std::atomic<IMP> imp;
};

// An open-addressing table of (selector, implementation) indexed by
// `sel & byte_mask`: selectors are 16-byte aligned, so the masked address is
// the byte offset of the home slot. Probing steps 16 bytes, wrapping.
struct Cache {
  uintptr_t byte_mask;  // (slots - 1) * 16
  uint32_t occupied;
  uint32_t padding;
  CacheEntry* entries() { return reinterpret_cast<CacheEntry*>(this + 1); }
  uint32_t slots() const { return static_cast<uint32_t>(byte_mask / sizeof(CacheEntry)) + 1; }
};
static_assert(sizeof(CacheEntry) == 16);
static_assert(offsetof(CacheEntry, sel) == 0);
static_assert(offsetof(CacheEntry, imp) == 8);
static_assert(offsetof(Cache, byte_mask) == 0);
static_assert(sizeof(Cache) == 16);  // entries follow at offset 16

enum ClassFlags : uint32_t {
  kClassMeta = 1u << 0,
  kClassRegistered = 1u << 1,
  kClassCustomRR = 1u << 2,  // retain, release, autorelease or retainCount overridden
};

}  // namespace objc

struct objc_class {
  Class isa;
  Class superclass;
  std::atomic<objc::Cache*> cache;
  const char* name;
  std::atomic<objc::MethodList*> methods;
  std::atomic<objc::IvarList*> ivars;
  std::atomic<uint32_t> flags;
  uint32_t padding;
  size_t instance_size;
  Class next_class;  // every class and metaclass, for cache flushing
  std::atomic<objc::ProtocolList*> protocols;
};
static_assert(offsetof(objc_class, isa) == 0);
static_assert(offsetof(objc_class, superclass) == 8);
static_assert(offsetof(objc_class, cache) == 16);
static_assert(offsetof(objc_super, receiver) == 0);
static_assert(offsetof(objc_super, super_class) == 8);

namespace objc {

// The hidden prefix before each object the runtime allocates.
struct ObjectPrefix {
  std::atomic<uintptr_t> retain_count;
  std::atomic<struct AssociationTable*> associations;
};
static_assert(sizeof(ObjectPrefix) == 16);

inline ObjectPrefix* prefix_of(id object) { return reinterpret_cast<ObjectPrefix*>(object) - 1; }

inline bool has_flag(Class cls, uint32_t flag) { return (cls->flags.load(std::memory_order_acquire) & flag) != 0; }

// The lock every change to classes, methods and caches takes.
std::mutex& runtime_lock();

// Creates the root class and the runtime's own classes once.
void ensure_runtime();

// The empty cache every class starts with.
Cache* empty_cache();

// Gives the class the empty cache again; its old table is kept for the
// sends still probing it (runtime lock held).
void clear_cache(Class cls);

// Makes a class and its metaclass (null when the name is taken), registers a
// pair, and adds or replaces a method; the public entry points are these
// after the runtime is set up. `storage` is a class record of static
// storage to use instead of a new one (a class whose address is a symbol).
Class allocate_class_pair(Class superclass, const char* name, objc_class* storage = nullptr);
void register_class_pair(Class cls);
bool add_method(Class cls, SEL sel, IMP imp, const char* types, bool replace, IMP* previous);

// The implementation of `sel` for instances of `cls` found by walking the
// method lists without a lock, or null.
IMP find_implementation(Class cls, SEL sel);

// Records `imp` for `sel` in the cache of `cls` when the lock is free and no
// method changed since `generation` (method_generation(), read before the
// lookup) was read.
void fill_cache(Class cls, SEL sel, IMP imp, uint64_t generation);
uint64_t method_generation();

// Selectors the runtime sends itself.
struct KnownSelectors {
  SEL retain, release, autorelease, retain_count, dealloc, copy, does_not_recognize, alloc, init;
};
const KnownSelectors& known_selectors();

// Raises NSInvalidArgumentException for a selector the receiver does not implement.
[[noreturn]] void raise_unrecognized(id receiver, SEL sel);

// The root class's reference counting: the count in the object's prefix.
id root_retain(id object);
void root_release(id object);
id root_autorelease(id object);

// Hands the object to the thread's innermost pool, first making the thread a
// pool of its own (drained when the thread ends) when it has none.
void autorelease_into_pool(void* object, void (*release)(void*));

// Define NSException and the runtime's string class, the block classes and
// the class of protocols (once, at set-up).
void define_exception_classes(Class root);
void define_block_classes(Class root);
void define_protocol_class(Class root);

// Throws the exception, handing over the caller's reference to it.
[[noreturn]] void throw_adopting(id exception);

// A typed function as an IMP (implementations are called through a cast to their own type).
template <class F>
IMP as_imp(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

// Adds a method the runtime defines itself.
template <class F>
void define_method(Class cls, const char* name, F* imp, const char* types) {
  add_method(cls, sel_registerName(name), as_imp(imp), types, false, nullptr);
}

// Typed sends used inside the runtime.
template <class R = id, class... A>
R send(id receiver, SEL sel, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel, args...);
}

}  // namespace objc

// The number of selectors cached for a class (tests watch misses fill the cache).
extern "C" uint32_t vexa_objc_cache_occupancy(Class cls);
