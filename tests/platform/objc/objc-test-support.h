// Helpers of the runtime's tests: classes with names no other test uses, and
// typed sends.
#pragma once

#include "platform/objc/objc-runtime.h"

#include <atomic>
#include <string>

namespace objc_test {

// A registered class named `base` plus a number unique in the process, made
// by `fill` (methods and instance variables) before registration.
template <class Fill>
Class make_class(const char* base, Class superclass, Fill fill) {
  static std::atomic<int> counter{0};
  std::string name = std::string(base) + "_" + std::to_string(counter.fetch_add(1));
  Class cls = objc_allocateClassPair(superclass, name.c_str(), 0);
  fill(cls);
  objc_registerClassPair(cls);
  return cls;
}

inline Class make_class(const char* base, Class superclass) {
  return make_class(base, superclass, [](Class) {});
}

inline Class ns_object() { return objc_getClass("NSObject"); }

template <class F>
IMP imp(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

// Sends through objc_msgSend with the given result and argument types.
template <class R, class... A>
R send(id receiver, const char* sel, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(sel), args...);
}

template <class R, class... A>
R send_super(objc_super* super, const char* sel, A... args) {
  return reinterpret_cast<R (*)(objc_super*, SEL, A...)>(objc_msgSendSuper)(super, sel_registerName(sel), args...);
}

// A new instance through +new.
inline id make(Class cls) { return send<id>(reinterpret_cast<id>(cls), "new"); }

}  // namespace objc_test
