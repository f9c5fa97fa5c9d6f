// Helpers the Foundation classes share: defining methods, typed sends and
// raising exceptions.
#pragma once

#include "platform/foundation/foundation.h"

#include <stddef.h>

namespace foundation {

template <class F>
IMP as_imp(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

// Adds an instance method (or, on a metaclass, a class method).
template <class F>
void method(Class cls, const char* name, F* imp, const char* types) {
  class_addMethod(cls, sel_registerName(name), as_imp(imp), types);
}

template <class R = id, class... A>
R send(id receiver, const char* name, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(name), args...);
}

// Sends to the superclass's implementation (super_class: the class whose
// superclass's method is wanted is `cls`).
template <class R = id, class... A>
R send_super(id receiver, Class cls, const char* name, A... args) {
  objc_super super{receiver, class_getSuperclass(cls)};
  return reinterpret_cast<R (*)(objc_super*, SEL, A...)>(objc_msgSendSuper)(&super, sel_registerName(name),
                                                                           args...);
}

inline id as_id(Class cls) { return reinterpret_cast<id>(cls); }

// The address of an instance variable.
template <class T>
T* ivar(id object, ptrdiff_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}
ptrdiff_t ivar_offset(Class cls, const char* name);

// Raises an NSException with the name and the formatted reason.
[[noreturn]] void raise(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The text of an object's description (empty for nil and for a description
// that is not a string).
std::string description_of(id object);

// A new NSString (+1) that takes over a malloc'd text.
id adopt_string(char* text);

void define_string_methods();
void define_number_class();
void define_value_class();
void define_collection_classes();
void define_exception_methods();
void define_method_signature_class();
void define_thread_classes();
void define_notification_classes();

}  // namespace foundation
