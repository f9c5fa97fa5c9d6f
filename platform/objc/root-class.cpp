// The root class NSObject and the runtime's set-up. NSObject's methods are
// the ones every object and every class object answers: creation,
// reference counting, identity, introspection and the unrecognised-selector
// report. Class objects answer them too (the root metaclass inherits from
// NSObject); the class-side methods that differ (alloc, new, class,
// superclass, copy) are defined on the metaclass.
#include "platform/objc/objc-internal.h"

#include <cstdio>
#include <mutex>

namespace objc {
namespace {

Class root = nullptr;

// The selector whose absence is being reported while doesNotRecognizeSelector:
// is looked up: when that lookup fails too (a root class without the
// method), the report still names the selector first sent.
thread_local SEL reporting = nullptr;

id self_of(id self, SEL) { return self; }
id retain_imp(id self, SEL) { return root_retain(self); }
void release_imp(id self, SEL) { root_release(self); }
id autorelease_imp(id self, SEL) { return root_autorelease(self); }
uintptr_t retain_count_imp(id self, SEL) { return vexa_objc_retain_count(self); }
void dealloc_imp(id self, SEL) { object_dispose(self); }
Class class_imp(id self, SEL) { return object_getClass(self); }
Class superclass_imp(id self, SEL) { return class_getSuperclass(object_getClass(self)); }
uintptr_t hash_imp(id self, SEL) { return reinterpret_cast<uintptr_t>(self); }
BOOL is_equal_imp(id self, SEL, id other) { return self == other ? YES : NO; }
BOOL is_kind_imp(id self, SEL, Class cls) { return vexa_objc_is_kind_of_class(self, cls); }
BOOL is_member_imp(id self, SEL, Class cls) { return object_getClass(self) == cls ? YES : NO; }
BOOL conforms_imp(id self, SEL, Protocol* protocol) {
  for (Class c = object_getClass(self); c; c = class_getSuperclass(c))
    if (class_conformsToProtocol(c, protocol))
      return YES;
  return NO;
}
BOOL responds_imp(id self, SEL, SEL sel) { return class_respondsToSelector(object_getClass(self), sel); }
id copy_imp(id self, SEL) { return send(self, sel_registerName("copyWithZone:"), static_cast<void*>(nullptr)); }

// What debugDescription answers unless a class overrides it: its description.
id debug_description_imp(id self, SEL) { return send(self, sel_registerName("description")); }

id description_imp(id self, SEL) {
  char text[256];
  std::snprintf(text, sizeof text, "<%s: %p>", object_getClassName(self), static_cast<void*>(self));
  return objc_autorelease(vexa_objc_make_string(text));
}

[[noreturn]] void does_not_recognize_imp(id self, SEL, SEL sel) {
  Class cls = object_getClass(self);
  bool is_class = class_isMetaClass(cls);
  char reason[512];
  std::snprintf(reason, sizeof reason, "%c[%s %s]: unrecognized selector sent to %s %p", is_class ? '+' : '-',
                class_getName(cls), sel_getName(sel), is_class ? "class" : "instance", static_cast<void*>(self));
  throw_adopting(vexa_objc_make_exception("NSInvalidArgumentException", reason));
}

id alloc_imp(id self, SEL) { return class_createInstance(reinterpret_cast<Class>(self), 0); }
id alloc_with_zone_imp(id self, SEL, void*) { return alloc_imp(self, nullptr); }
id new_imp(id self, SEL) {
  id object = send(self, known_selectors().alloc);
  return send(object, known_selectors().init);
}
Class class_side_class_imp(id self, SEL) { return reinterpret_cast<Class>(self); }
Class class_side_superclass_imp(id self, SEL) { return class_getSuperclass(reinterpret_cast<Class>(self)); }
BOOL class_conforms_imp(id self, SEL, Protocol* protocol) {
  for (Class c = reinterpret_cast<Class>(self); c; c = class_getSuperclass(c))
    if (class_conformsToProtocol(c, protocol))
      return YES;
  return NO;
}
BOOL instances_respond_imp(id self, SEL, SEL sel) {
  return class_respondsToSelector(reinterpret_cast<Class>(self), sel);
}

void define_root() {
  root = allocate_class_pair(nullptr, "NSObject");
  define_method(root, "init", self_of, "@16@0:8");
  define_method(root, "self", self_of, "@16@0:8");
  define_method(root, "retain", retain_imp, "@16@0:8");
  define_method(root, "release", release_imp, "v16@0:8");
  define_method(root, "autorelease", autorelease_imp, "@16@0:8");
  define_method(root, "retainCount", retain_count_imp, "Q16@0:8");
  define_method(root, "dealloc", dealloc_imp, "v16@0:8");
  define_method(root, "class", class_imp, "#16@0:8");
  define_method(root, "superclass", superclass_imp, "#16@0:8");
  define_method(root, "hash", hash_imp, "Q16@0:8");
  define_method(root, "isEqual:", is_equal_imp, "B24@0:8@16");
  define_method(root, "isKindOfClass:", is_kind_imp, "B24@0:8#16");
  define_method(root, "isMemberOfClass:", is_member_imp, "B24@0:8#16");
  define_method(root, "respondsToSelector:", responds_imp, "B24@0:8:16");
  define_method(root, "conformsToProtocol:", conforms_imp, "B24@0:8@16");
  define_method(root, "copy", copy_imp, "@16@0:8");
  define_method(root, "description", description_imp, "@16@0:8");
  define_method(root, "debugDescription", debug_description_imp, "@16@0:8");
  define_method(root, "doesNotRecognizeSelector:", does_not_recognize_imp, "v24@0:8:16");
  Class meta = root->isa;
  define_method(meta, "alloc", alloc_imp, "@16@0:8");
  define_method(meta, "allocWithZone:", alloc_with_zone_imp, "@24@0:8^v16");
  define_method(meta, "new", new_imp, "@16@0:8");
  define_method(meta, "class", class_side_class_imp, "#16@0:8");
  define_method(meta, "superclass", class_side_superclass_imp, "#16@0:8");
  define_method(meta, "copy", self_of, "@16@0:8");
  define_method(meta, "copyWithZone:", self_of, "@24@0:8^v16");
  define_method(meta, "instancesRespondToSelector:", instances_respond_imp, "B24@0:8:16");
  define_method(meta, "conformsToProtocol:", class_conforms_imp, "B24@0:8@16");
  // NSObject's own reference counting is the fast path the flag stands against.
  root->flags.fetch_and(~uint32_t{kClassCustomRR}, std::memory_order_acq_rel);
  register_class_pair(root);
}

}  // namespace

void ensure_runtime() {
  static std::once_flag once;
  std::call_once(once, [] {
    define_root();
    define_exception_classes(root);
    define_block_classes(root);
    define_protocol_class(root);
  });
}

void raise_unrecognized(id receiver, SEL sel) {
  const KnownSelectors& known = known_selectors();
  if (sel == known.does_not_recognize) {
    // The receiver's class has no doesNotRecognizeSelector: either.
    SEL original = reporting ? reporting : sel;
    does_not_recognize_imp(receiver, sel, original);
  }
  struct Reporting {
    SEL saved = reporting;
    explicit Reporting(SEL sel) { reporting = sel; }
    ~Reporting() { reporting = saved; }  // also when the report unwinds
  } hold(sel);
  send<void>(receiver, known.does_not_recognize, sel);
  // A doesNotRecognizeSelector: that returns does not make the send valid.
  does_not_recognize_imp(receiver, sel, sel);
}

}  // namespace objc

extern "C" BOOL vexa_objc_is_kind_of_class(id object, Class cls) {
  for (Class c = object_getClass(object); c; c = c->superclass)
    if (c == cls)
      return YES;
  return NO;
}

extern "C" id _objc_msgForward(id self, SEL sel, ...) { objc::raise_unrecognized(self, sel); }
