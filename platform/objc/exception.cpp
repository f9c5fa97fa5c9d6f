// Exceptions. objc_exception_throw throws the object as a C++ exception
// (ObjcThrownException), so native code catches it with try/catch and tests
// its class; the unwinder passes through the message sends by their
// call-frame information. One that nothing catches reaches the terminate
// handler installed at the first throw: it calls the uncaught-exception
// handler, prints the exception's name and reason, and goes on to the
// previous terminate handler (which aborts).
//
// The runtime's own NSException (name, reason, user info) and NSString (an
// immutable UTF-8 text in the instance variable "text") are defined here, so
// that the runtime can raise the unrecognised-selector exception without a
// Foundation layer; the Foundation layer adds their other methods.
#include "platform/objc/objc-internal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

namespace objc {
namespace {

// Both stay null until define_exception_classes sets them.
Class exception_class = nullptr;
Class string_class = nullptr;
// Byte offsets from the start of the object, read back once class_addIvar has placed the
// variables. On a root whose instances are 8 bytes, with 8-byte pointers, name lands at 8, reason
// at 16 and userInfo at 24.
ptrdiff_t name_offset, reason_offset, user_info_offset, text_offset;

std::atomic<NSUncaughtExceptionHandler*> uncaught_handler{nullptr};
std::terminate_handler previous_terminate = nullptr;

// There is no nil check: the object must be an instance of the class the offset was taken from. A
// reference is returned so that the same helper serves reads and writes.
id& field(id object, ptrdiff_t offset) { return *reinterpret_cast<id*>(reinterpret_cast<char*>(object) + offset); }
char*& text_of(id string) { return *reinterpret_cast<char**>(reinterpret_cast<char*>(string) + text_offset); }

// The text must come from malloc, as strdup's does. It goes first, because the pointer to it lives
// inside the object being disposed of.
void dispose_string(id self, SEL) {
  std::free(text_of(self));
  object_dispose(self);
}
// The pointer is borrowed: it is freed with the string.
const char* utf8_imp(id self, SEL) { return text_of(self); }
id retained_self(id self, SEL) { return objc_retain(self); }
id self_imp(id self, SEL) { return self; }
id copy_with_zone_imp(id self, SEL, void*) { return objc_retain(self); }

id exception_name(id self, SEL) { return field(self, name_offset); }
id exception_reason(id self, SEL) { return field(self, reason_offset); }
id exception_user_info(id self, SEL) { return field(self, user_info_offset); }

// Expects a fresh instance, since old field values are overwritten without a release. The three
// retains are balanced in exception_dealloc.
id exception_init(id self, SEL, id name, id reason, id user_info) {
  field(self, name_offset) = objc_retain(name);
  field(self, reason_offset) = objc_retain(reason);
  field(self, user_info_offset) = objc_retain(user_info);
  return self;
}

// A class method, so self is the class that gets the alloc, and a subclass yields its own
// instances. The caller receives an autoreleased object and owns no reference.
id exception_make(id self, SEL, id name, id reason, id user_info) {
  id object = send(self, known_selectors().alloc);
  exception_init(object, nullptr, name, reason, user_info);
  return objc_autorelease(object);
}

void exception_dealloc(id self, SEL) {
  objc_release(field(self, name_offset));
  objc_release(field(self, reason_offset));
  objc_release(field(self, user_info_offset));
  object_dispose(self);
}

[[noreturn]] void exception_raise(id self, SEL) { objc_exception_throw(self); }

// The runtime string's text, or a placeholder for nil and other objects.
const char* text_or(id object, const char* fallback) {
  const char* text = vexa_objc_string_utf8(object);
  return text ? text : fallback;
}

void on_terminate() {
  // Null when the process terminates without an exception in flight; then only the previous
  // handler runs.
  if (std::exception_ptr pending = std::current_exception()) {
    try {
      // An exception_ptr cannot be inspected directly, so it is rethrown to sort Objective-C
      // objects from other C++ exceptions.
      std::rethrow_exception(pending);
    } catch (ObjcThrownException& thrown) {
      if (NSUncaughtExceptionHandler* handler = uncaught_handler.load(std::memory_order_acquire))
        handler(thrown.object);
      // The name and reason offsets hold only for this class and its subclasses, so other thrown
      // objects are reported by class name alone.
      if (vexa_objc_is_kind_of_class(thrown.object, exception_class))
        std::fprintf(stderr, "*** Terminating app due to uncaught exception '%s', reason: '%s'\n",
                     text_or(field(thrown.object, name_offset), "(null)"),
                     text_or(field(thrown.object, reason_offset), "(null)"));
      else
        std::fprintf(stderr, "*** Terminating app due to uncaught exception of class '%s'\n",
                     object_getClassName(thrown.object));
    } catch (...) {
    }
  }
  if (previous_terminate)
    previous_terminate();
  // A terminate handler must not return, so this covers a missing previous handler or one that
  // comes back.
  std::abort();
}

void install_terminate_handler() {
  // A second installation would get on_terminate back as the previous handler, and it would then
  // call itself without end.
  static std::once_flag once;
  std::call_once(once, [] { previous_terminate = std::set_terminate(on_terminate); });
}

}  // namespace

void define_exception_classes(Class root) {
  string_class = allocate_class_pair(root, "NSString");
  // The 3 is the base-2 logarithm of the alignment: 1 << 3 = 8 bytes. Variables must be added
  // before registration, because class_addIvar refuses a registered class.
  class_addIvar(string_class, "text", sizeof(char*), 3, "*");
  text_offset = ivar_getOffset(class_getInstanceVariable(string_class, "text"));
  define_method(string_class, "UTF8String", utf8_imp, "r*16@0:8");
  define_method(string_class, "description", self_imp, "@16@0:8");
  define_method(string_class, "copy", retained_self, "@16@0:8");
  define_method(string_class, "copyWithZone:", copy_with_zone_imp, "@24@0:8^v16");
  define_method(string_class, "dealloc", dispose_string, "v16@0:8");
  register_class_pair(string_class);

  exception_class = allocate_class_pair(root, "NSException");
  class_addIvar(exception_class, "name", sizeof(id), 3, "@");
  class_addIvar(exception_class, "reason", sizeof(id), 3, "@");
  class_addIvar(exception_class, "userInfo", sizeof(id), 3, "@");
  name_offset = ivar_getOffset(class_getInstanceVariable(exception_class, "name"));
  reason_offset = ivar_getOffset(class_getInstanceVariable(exception_class, "reason"));
  user_info_offset = ivar_getOffset(class_getInstanceVariable(exception_class, "userInfo"));
  define_method(exception_class, "name", exception_name, "@16@0:8");
  define_method(exception_class, "reason", exception_reason, "@16@0:8");
  define_method(exception_class, "userInfo", exception_user_info, "@16@0:8");
  define_method(exception_class, "description", exception_reason, "@16@0:8");
  define_method(exception_class, "initWithName:reason:userInfo:", exception_init, "@40@0:8@16@24@32");
  define_method(exception_class, "raise", exception_raise, "v16@0:8");
  define_method(exception_class, "dealloc", exception_dealloc, "v16@0:8");
  // Defined on the metaclass, which makes it a class method. The encoding describes 40 bytes of
  // arguments: self at 0, the selector at 8 and three objects at 16, 24 and 32.
  define_method(exception_class->isa, "exceptionWithName:reason:userInfo:", exception_make, "@40@0:8@16@24@32");
  register_class_pair(exception_class);
}

// Takes over the caller's reference instead of adding one, so the caller must not release the
// exception afterwards.
void throw_adopting(id exception) {
  install_terminate_handler();
  throw ObjcThrownException(exception, true);
}

}  // namespace objc

using namespace objc;

ObjcThrownException::ObjcThrownException(id thrown) : object(objc_retain(thrown)) {}
ObjcThrownException::ObjcThrownException(id thrown, bool adopt) : object(adopt ? thrown : objc_retain(thrown)) {}
// Every C++ copy holds its own reference, so the object lives until the last copy is destroyed.
ObjcThrownException::ObjcThrownException(const ObjcThrownException& other) : object(objc_retain(other.object)) {}
ObjcThrownException::~ObjcThrownException() { objc_release(object); }

// The thrown wrapper retains the object; the caller's own reference is untouched.
extern "C" void objc_exception_throw(id exception) {
  install_terminate_handler();
  throw ObjcThrownException(exception);
}

// Passing null removes the handler, as on_terminate skips a null one.
extern "C" void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler* handler) {
  install_terminate_handler();
  uncaught_handler.store(handler, std::memory_order_release);
}

extern "C" NSUncaughtExceptionHandler* NSGetUncaughtExceptionHandler(void) {
  return uncaught_handler.load(std::memory_order_acquire);
}

// Null text is stored as an empty string. The caller owns the returned reference.
extern "C" id vexa_objc_make_string(const char* utf8) {
  ensure_runtime();
  id string = class_createInstance(string_class, 0);
  if (string)
    text_of(string) = strdup(utf8 ? utf8 : "");
  return string;
}

extern "C" const char* vexa_objc_string_utf8(id string) {
  if (!string || !vexa_objc_is_kind_of_class(string, string_class))
    return nullptr;
  return text_of(string);
}

// Gives write access to the string's own pointer. Text stored through it must be malloc'd, since
// dispose_string frees it, and replacing the pointer does not free the old text.
extern "C" char** vexa_objc_string_text_slot(id string) {
  if (!string || !vexa_objc_is_kind_of_class(string, string_class))
    return nullptr;
  return &text_of(string);
}

extern "C" id vexa_objc_make_exception(const char* name, const char* reason) {
  ensure_runtime();
  id exception = class_createInstance(exception_class, 0);
  id name_string = vexa_objc_make_string(name);
  id reason_string = vexa_objc_make_string(reason);
  exception_init(exception, nullptr, name_string, reason_string, nullptr);
  // exception_init took its own references, so the creating ones are dropped here: each string
  // goes from 1 to 2 and back to 1, and dies with the exception.
  objc_release(name_string);
  objc_release(reason_string);
  return exception;
}
