// Classes and metaclasses, their instance variables and method lists, and
// the name registry. A class pair is made by objc_allocateClassPair, filled
// with instance variables and methods, and becomes visible by name once
// registered. Every class object's isa is its metaclass; a metaclass's isa is
// the root class's metaclass, and the root metaclass's superclass is the
// root class, so class objects answer the root class's instance methods.
#include "platform/objc/append-list.h"
#include "platform/objc/name-table.h"
#include "platform/objc/objc-internal.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace objc {
namespace {

// Instances larger than this are refused, so sizes never overflow.
constexpr size_t kMaxInstanceSize = size_t{1} << 40;

const char* class_name_of(const objc_class* cls) { return cls->name; }

NameTable<objc_class, class_name_of>& registry() {
  static NameTable<objc_class, class_name_of> table;
  return table;
}

std::atomic<Class> all_classes{nullptr};
std::atomic<uint64_t> generation{0};

Class new_class_record(const char* name, Class superclass, uint32_t flags, objc_class* storage = nullptr) {
  auto* cls = storage ? storage : static_cast<objc_class*>(zeroed(sizeof(objc_class)));
  new (&cls->cache) std::atomic<Cache*>(empty_cache());
  new (&cls->methods) std::atomic<MethodList*>(nullptr);
  new (&cls->ivars) std::atomic<IvarList*>(nullptr);
  new (&cls->protocols) std::atomic<ProtocolList*>(nullptr);
  new (&cls->flags) std::atomic<uint32_t>(flags);
  cls->name = name;
  cls->superclass = superclass;
  cls->next_class = all_classes.load(std::memory_order_relaxed);
  all_classes.store(cls, std::memory_order_release);
  return cls;
}

bool inherits_from(Class cls, Class ancestor) {
  for (Class c = cls; c; c = c->superclass)
    if (c == ancestor)
      return true;
  return false;
}

// All classes and metaclasses made so far, newest first.
Class first_class() { return all_classes.load(std::memory_order_acquire); }

void bump_method_generation() { generation.fetch_add(1, std::memory_order_acq_rel); }

// The method `sel` names in `cls` or the nearest superclass that has one.
objc_method* find_method(Class cls, SEL sel) {
  for (Class c = cls; c; c = c->superclass)
    if (objc_method* m = find_in(c->methods, [sel](const objc_method* m) { return m->name == sel; }))
      return m;
  return nullptr;
}

// Drops every cached entry of `cls` and of each class that inherits from it
// (runtime lock held).
void flush_caches_from(Class cls) {
  for (Class c = first_class(); c; c = c->next_class)
    if (inherits_from(c, cls))
      clear_cache(c);
}

// Marks a class (and every class inheriting from it) as overriding reference
// counting when `sel` is one of retain, release, autorelease and retainCount
// (runtime lock held).
void note_custom_rr(Class cls, SEL sel) {
  const KnownSelectors& known = known_selectors();
  if (sel != known.retain && sel != known.release && sel != known.autorelease && sel != known.retain_count)
    return;
  if (has_flag(cls, kClassMeta))
    return;  // class objects are never counted
  for (Class c = first_class(); c; c = c->next_class)
    if (inherits_from(c, cls))
      c->flags.fetch_or(kClassCustomRR, std::memory_order_acq_rel);
}

// Whether a class of that name was made, registered or not.
bool name_taken(const char* name) {
  for (Class c = first_class(); c; c = c->next_class)
    if (!has_flag(c, kClassMeta) && std::strcmp(c->name, name) == 0)
      return true;
  return false;
}

}  // namespace

std::mutex& runtime_lock() {
  static std::mutex lock;
  return lock;
}

uint64_t method_generation() { return generation.load(std::memory_order_acquire); }

Class allocate_class_pair(Class superclass, const char* name, objc_class* storage) {
  if (!name || !*name)
    return nullptr;
  std::lock_guard<std::mutex> hold(runtime_lock());
  if (name_taken(name))
    return nullptr;
  const char* own_name = strdup(name);
  uint32_t inherited = superclass ? (superclass->flags.load(std::memory_order_relaxed) & kClassCustomRR) : 0;
  Class meta = new_class_record(own_name, nullptr, kClassMeta);
  Class cls = new_class_record(own_name, superclass, inherited, storage);
  cls->isa = meta;
  if (superclass) {
    meta->isa = superclass->isa->isa;  // the root metaclass
    meta->superclass = superclass->isa;
    cls->instance_size = superclass->instance_size;
  } else {
    meta->isa = meta;
    meta->superclass = cls;
    cls->instance_size = sizeof(Class);
  }
  meta->instance_size = sizeof(objc_class);
  return cls;
}

void register_class_pair(Class cls) {
  if (!cls || has_flag(cls, kClassMeta) || has_flag(cls, kClassRegistered))
    return;
  {
    std::lock_guard<std::mutex> hold(runtime_lock());
    cls->flags.fetch_or(kClassRegistered, std::memory_order_acq_rel);
    cls->isa->flags.fetch_or(kClassRegistered, std::memory_order_acq_rel);
    registry().find_or_add(cls->name, [cls] { return cls; });
  }
  // Warm the cache for the reference-counting selectors, so that a thread
  // sending them while another holds the runtime lock (a collector that
  // stopped the world) never needs a lookup that fills.
  const KnownSelectors& known = known_selectors();
  for (SEL sel : {known.retain, known.release, known.retain_count, known.autorelease}) {
    uint64_t seen = method_generation();
    if (IMP imp = find_implementation(cls, sel))
      fill_cache(cls, sel, imp, seen);
  }
}

IMP find_implementation(Class cls, SEL sel) {
  objc_method* method = find_method(cls, sel);
  return method ? method->imp.load(std::memory_order_acquire) : nullptr;
}

bool add_method(Class cls, SEL sel, IMP imp, const char* types, bool replace, IMP* previous) {
  if (previous)
    *previous = nullptr;
  if (!cls || !sel || !imp)
    return false;
  std::lock_guard<std::mutex> hold(runtime_lock());
  objc_method* own = find_in(cls->methods, [sel](const objc_method* m) { return m->name == sel; });
  if (own) {
    if (!replace) {
      if (previous)
        *previous = own->imp.load(std::memory_order_relaxed);
      return false;
    }
    if (previous)
      *previous = own->imp.exchange(imp, std::memory_order_acq_rel);
  } else {
    auto* method = static_cast<objc_method*>(zeroed(sizeof(objc_method)));
    method->name = sel;
    method->types = strdup(types ? types : "");
    new (&method->imp) std::atomic<IMP>(imp);
    append(cls->methods, method);
  }
  bump_method_generation();
  note_custom_rr(cls, sel);
  flush_caches_from(cls);
  return true;
}

}  // namespace objc

using namespace objc;

extern "C" Class objc_allocateClassPair(Class superclass, const char* name, size_t /*extra_bytes*/) {
  ensure_runtime();
  if (superclass && has_flag(superclass, kClassMeta))
    return nullptr;
  return allocate_class_pair(superclass, name);
}

extern "C" void objc_registerClassPair(Class cls) { register_class_pair(cls); }

extern "C" Class objc_getClass(const char* name) {
  if (!name)
    return nullptr;
  ensure_runtime();
  return registry().find(name);
}

extern "C" Class objc_lookUpClass(const char* name) { return objc_getClass(name); }

extern "C" Class objc_getMetaClass(const char* name) {
  Class cls = objc_getClass(name);
  return cls ? cls->isa : nullptr;
}

extern "C" const char* class_getName(Class cls) { return cls ? cls->name : "nil"; }
extern "C" Class class_getSuperclass(Class cls) { return cls ? cls->superclass : nullptr; }
extern "C" BOOL class_isMetaClass(Class cls) { return cls && has_flag(cls, kClassMeta) ? YES : NO; }
extern "C" size_t class_getInstanceSize(Class cls) { return cls ? cls->instance_size : 0; }

extern "C" Class object_getClass(id object) { return object ? object->isa : nullptr; }
extern "C" const char* object_getClassName(id object) { return class_getName(object_getClass(object)); }

extern "C" BOOL class_addIvar(Class cls, const char* name, size_t size, uint8_t log2_alignment, const char* types) {
  if (!cls || !name || log2_alignment > 12 || has_flag(cls, kClassMeta) || has_flag(cls, kClassRegistered))
    return NO;
  std::lock_guard<std::mutex> hold(runtime_lock());
  if (find_in(cls->ivars, [name](const objc_ivar* v) { return std::strcmp(v->name, name) == 0; }))
    return NO;
  size_t alignment = size_t{1} << log2_alignment;
  size_t offset = (cls->instance_size + alignment - 1) & ~(alignment - 1);
  if (size > kMaxInstanceSize || offset + size > kMaxInstanceSize)
    return NO;  // the instance could not be allocated
  auto* ivar = static_cast<objc_ivar*>(zeroed(sizeof(objc_ivar)));
  ivar->name = strdup(name);
  ivar->types = strdup(types ? types : "");
  ivar->offset = static_cast<ptrdiff_t>(offset);
  ivar->size = size;
  append(cls->ivars, ivar);
  cls->instance_size = offset + size;
  return YES;
}

extern "C" Ivar class_getInstanceVariable(Class cls, const char* name) {
  if (!name)
    return nullptr;
  for (Class c = cls; c; c = c->superclass)
    if (objc_ivar* v = find_in(c->ivars, [name](const objc_ivar* v) { return std::strcmp(v->name, name) == 0; }))
      return v;
  return nullptr;
}

extern "C" const char* ivar_getName(Ivar ivar) { return ivar ? ivar->name : nullptr; }
extern "C" const char* ivar_getTypeEncoding(Ivar ivar) { return ivar ? ivar->types : nullptr; }
extern "C" ptrdiff_t ivar_getOffset(Ivar ivar) { return ivar ? ivar->offset : 0; }

extern "C" BOOL class_addMethod(Class cls, SEL name, IMP imp, const char* types) {
  return add_method(cls, name, imp, types, false, nullptr) ? YES : NO;
}

extern "C" IMP class_replaceMethod(Class cls, SEL name, IMP imp, const char* types) {
  IMP previous = nullptr;
  add_method(cls, name, imp, types, true, &previous);
  return previous;
}

extern "C" Method class_getInstanceMethod(Class cls, SEL name) {
  return cls && name ? find_method(cls, name) : nullptr;
}

extern "C" Method class_getClassMethod(Class cls, SEL name) {
  return cls && name ? find_method(cls->isa, name) : nullptr;
}

extern "C" IMP class_getMethodImplementation(Class cls, SEL name) {
  if (!cls || !name)
    return nullptr;
  IMP imp = find_implementation(cls, name);
  return imp ? imp : _objc_msgForward;
}

extern "C" BOOL class_respondsToSelector(Class cls, SEL name) {
  return cls && name && find_method(cls, name) ? YES : NO;
}

extern "C" SEL method_getName(Method method) { return method ? method->name : nullptr; }
extern "C" IMP method_getImplementation(Method method) {
  return method ? method->imp.load(std::memory_order_acquire) : nullptr;
}
extern "C" const char* method_getTypeEncoding(Method method) { return method ? method->types : nullptr; }

extern "C" IMP method_setImplementation(Method method, IMP imp) {
  if (!method || !imp)
    return nullptr;
  std::lock_guard<std::mutex> hold(runtime_lock());
  IMP previous = method->imp.exchange(imp, std::memory_order_acq_rel);
  bump_method_generation();
  // The method's owner is not recorded: every cache that may hold it goes.
  for (Class c = first_class(); c; c = c->next_class)
    clear_cache(c);
  return previous;
}
