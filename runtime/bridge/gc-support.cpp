// TavrineGCSupport (gc-support.h): init registers the object with the
// default notification centre for memory warnings; memoryWarning: asks
// managed code for a collection (managed callback slot 0) and handles an
// exception it throws as every managed exception reaching the bridge is
// handled; start does nothing. dealloc removes the observer first, so that
// the centre never sends to a freed object.
#include "runtime/bridge/gc-support.h"

#include <mutex>

#include "platform/foundation/application-main.h"
#include "platform/foundation/foundation.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "runtime/bridge/managed-callbacks.h"

namespace {

Class gc_support_class = nullptr;

template <class R = id, class... A>
R send(id receiver, const char* name, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(name), args...);
}

template <class R = id, class... A>
R send_super(id receiver, const char* name, A... args) {
  objc_super super{receiver, class_getSuperclass(gc_support_class)};
  return reinterpret_cast<R (*)(objc_super*, SEL, A...)>(objc_msgSendSuper)(&super, sel_registerName(name),
                                                                           args...);
}

template <class F>
void add(Class cls, const char* name, F* imp, const char* types) {
  class_addMethod(cls, sel_registerName(name), reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(imp)), types);
}

id center() { return send(reinterpret_cast<id>(objc_getClass("NSNotificationCenter")), "defaultCenter"); }

id gc_support_init(id self, SEL) {
  self = send_super(self, "init");
  if (self)
    send<void>(center(), "addObserver:selector:name:object:", self, sel_registerName("memoryWarning:"),
               UIApplicationDidReceiveMemoryWarningNotification, id{});
  return self;
}

void gc_support_start(id, SEL) {}

void gc_support_memory_warning(id, SEL, id) {
  VexaGCHandle exception_gchandle = nullptr;
  tavrine_gc_collect(&exception_gchandle);
  tavrine_process_managed_exception_gchandle(exception_gchandle);
}

void gc_support_dealloc(id self, SEL) {
  send<void>(center(), "removeObserver:", self);
  send_super<void>(self, "dealloc");
}

void define_class() {
  vexa_foundation_initialize();
  gc_support_class = objc_allocateClassPair(objc_getClass("NSObject"), "TavrineGCSupport", 0);
  add(gc_support_class, "init", gc_support_init, "@16@0:8");
  add(gc_support_class, "start", gc_support_start, "v16@0:8");
  add(gc_support_class, "memoryWarning:", gc_support_memory_warning, "v24@0:8@16");
  add(gc_support_class, "dealloc", gc_support_dealloc, "v16@0:8");
  objc_registerClassPair(gc_support_class);
}

}  // namespace

extern "C" id tavrine_create_gc_support(void) {
  static std::once_flag once;
  std::call_once(once, define_class);
  id support = send(send(reinterpret_cast<id>(gc_support_class), "alloc"), "init");
  return objc_autorelease(support);
}
