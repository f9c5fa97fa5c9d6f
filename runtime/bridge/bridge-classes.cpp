// The bridge's thread classes (bridge-classes.h).
//
// TavrineNSThreadObject: initWithData:selector:argument:is_direct_binding:
// keeps a target, a selector, an argument and whether the target is an
// object (direct binding) or an objc_super record; start: sends the selector
// with the argument to the target, or to the superclass implementation the
// record names. Its dealloc hands the releases of target and argument to the
// main queue, so that they always happen on the main thread.
#include "runtime/bridge/bridge-classes.h"

#include "platform/foundation/dispatch-main-queue.h"
#include "platform/foundation/foundation.h"

#include <stddef.h>

#include <mutex>

namespace {

// Builds two Objective-C classes at run time, with C++ functions as their methods. define_classes
// runs once and fills the class pointers and ivar offsets below, which the methods use to reach
// their fields, so it must finish before either class is used. A thread object stores what to
// call, start: makes the call, and dealloc passes its references to the main queue. An initialiser
// object detaches a thread on itself, and that thread runs the stored function in entryPoint:.
Class thread_object_class = nullptr;
Class initializer_class = nullptr;
ptrdiff_t target_offset, selector_offset, argument_offset, direct_offset, func_offset;

template <class T>
T& field(id object, ptrdiff_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}

template <class F>
void add(Class cls, const char* name, F* imp, const char* types) {
  class_addMethod(cls, sel_registerName(name), reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(imp)), types);
}

template <class R = id, class... A>
R send(id receiver, const char* name, A... args) {
  // objc_msgSend has to be called through a pointer of the method's real type, built here from R
  // and the deduced argument types. Callers must therefore pass exact types, such as id{} rather
  // than nullptr for a null object.
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(name), args...);
}

template <class R = id, class... A>
R send_super(id receiver, Class cls, const char* name, A... args) {
  // The search starts above cls, not above the receiver's own class, so an instance of a subclass
  // does not find the same method again and recurse.
  objc_super super{receiver, class_getSuperclass(cls)};
  return reinterpret_cast<R (*)(objc_super*, SEL, A...)>(objc_msgSendSuper)(&super, sel_registerName(name),
                                                                           args...);
}

id thread_object_init(id self, SEL, void* target, SEL selector, id argument, BOOL is_direct_binding) {
  field<void*>(self, target_offset) = target;
  field<SEL>(self, selector_offset) = selector;
  field<id>(self, argument_offset) = objc_retain(argument);
  field<BOOL>(self, direct_offset) = is_direct_binding;
  // Only a direct target is an object that can be retained. Otherwise target points to an
  // objc_super record, kept as a bare pointer, which has to remain valid until start: has used it.
  if (is_direct_binding)
    objc_retain(static_cast<id>(target));
  return self;
}

void thread_object_start(id self, SEL, id) {
  void* target = field<void*>(self, target_offset);
  SEL selector = field<SEL>(self, selector_offset);
  id argument = field<id>(self, argument_offset);
  if (field<BOOL>(self, direct_offset))
    reinterpret_cast<void (*)(id, SEL, id)>(objc_msgSend)(static_cast<id>(target), selector, argument);
  else
    reinterpret_cast<void (*)(objc_super*, SEL, id)>(objc_msgSendSuper)(static_cast<objc_super*>(target), selector,
                                                                        argument);
}

struct PendingReleases {
  id target;  // null unless the target was retained
  id argument;
};

void release_on_main_thread(void* context) {
  auto* pending = static_cast<PendingReleases*>(context);
  objc_release(pending->target);
  objc_release(pending->argument);
  delete pending;
}

void thread_object_dealloc(id self, SEL) {
  id target = field<BOOL>(self, direct_offset) ? static_cast<id>(field<void*>(self, target_offset)) : nullptr;
  // The references move into a heap record because the queue may run the release after super's
  // dealloc has freed this object. release_on_main_thread deletes the record.
  dispatch_async_f(dispatch_get_main_queue(), new PendingReleases{target, field<id>(self, argument_offset)},
                   release_on_main_thread);
  send_super<void>(self, thread_object_class, "dealloc");
}

id initializer_init(id self, SEL, void (*func)(void)) {
  self = send_super(self, initializer_class, "init");
  if (self) {
    // The function is stored before the thread is detached, as entryPoint: may read it at once.
    // NSThread retains its target while the thread runs, so the object outlives the caller's
    // autoreleased reference.
    field<void (*)(void)>(self, func_offset) = func;
    send<void>(reinterpret_cast<id>(objc_getClass("NSThread")), "detachNewThreadSelector:toTarget:withObject:",
               sel_registerName("entryPoint:"), self, id{});
  }
  return self;
}

void initializer_entry_point(id self, SEL, id) {
  id pool = send(send(reinterpret_cast<id>(objc_getClass("NSAutoreleasePool")), "alloc"), "init");
  if (void (*func)(void) = field<void (*)(void)>(self, func_offset))
    func();
  send<void>(pool, "drain");
}

void define_classes() {
  vexa_foundation_initialize();
  Class root = objc_getClass("NSObject");

  thread_object_class = objc_allocateClassPair(root, "TavrineNSThreadObject", 0);
  // Ivars can be added only between allocating and registering the class. The alignment argument
  // is an exponent of two: 3 gives 8 bytes for the pointers, 0 gives 1 byte for the BOOL.
  class_addIvar(thread_object_class, "target", sizeof(void*), 3, "^v");
  class_addIvar(thread_object_class, "selector", sizeof(SEL), 3, ":");
  class_addIvar(thread_object_class, "argument", sizeof(id), 3, "@");
  class_addIvar(thread_object_class, "is_direct_binding", sizeof(BOOL), 0, "B");
  // The numbers in the encoding are a total size and then offsets: self at 0, the selector at 8,
  // the arguments at 16, 24, 32 and 40. The BOOL counts as 4 bytes, hence 44.
  add(thread_object_class, "initWithData:selector:argument:is_direct_binding:", thread_object_init,
      "@44@0:8^v16:24@32B40");
  add(thread_object_class, "start:", thread_object_start, "v24@0:8@16");
  add(thread_object_class, "dealloc", thread_object_dealloc, "v16@0:8");
  objc_registerClassPair(thread_object_class);
  target_offset = ivar_getOffset(class_getInstanceVariable(thread_object_class, "target"));
  selector_offset = ivar_getOffset(class_getInstanceVariable(thread_object_class, "selector"));
  argument_offset = ivar_getOffset(class_getInstanceVariable(thread_object_class, "argument"));
  direct_offset = ivar_getOffset(class_getInstanceVariable(thread_object_class, "is_direct_binding"));

  initializer_class = objc_allocateClassPair(root, "TavrineCocoaThreadInitializer", 0);
  class_addIvar(initializer_class, "the_func", sizeof(void (*)(void)), 3, "^?");
  add(initializer_class, "initWithFunc:", initializer_init, "@24@0:8^?16");
  add(initializer_class, "entryPoint:", initializer_entry_point, "v24@0:8@16");
  objc_registerClassPair(initializer_class);
  func_offset = ivar_getOffset(class_getInstanceVariable(initializer_class, "the_func"));
}

}  // namespace

extern "C" void tavrine_define_thread_classes(void) {
  static std::once_flag once;
  std::call_once(once, define_classes);
}

extern "C" void* tavrine_initialize_cocoa_threads(void (*func)(void)) {
  tavrine_define_thread_classes();
  id initializer = send(reinterpret_cast<id>(initializer_class), "alloc");
  initializer = send(initializer, "initWithFunc:", func);
  return objc_autorelease(initializer);
}
