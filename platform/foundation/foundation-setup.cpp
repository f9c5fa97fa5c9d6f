// Defines the Foundation classes once, and the helpers they share.
#include "platform/foundation/foundation-internal.h"

#include <stdio.h>
#include <stdlib.h>

#include <mutex>

namespace foundation {

// Supplies the helpers that the class-defining files share, and runs their define functions a
// single time behind vexa_foundation_initialize. vexa_ns_string goes through that step first, so
// the classes exist before it makes a string.
ptrdiff_t ivar_offset(Class cls, const char* name) { return ivar_getOffset(class_getInstanceVariable(cls, name)); }

// Control does not come back to the caller. The reason is cut to 1023 bytes plus its terminator.
void raise(const char* name, const char* format, ...) {
  char reason[1024];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(reason, sizeof reason, format, arguments);
  va_end(arguments);
  id exception = vexa_objc_make_exception(name, reason);
  // Autoreleased before the throw, because nothing after the throw runs to release it.
  objc_autorelease(exception);
  objc_exception_throw(exception);
}

std::string description_of(id object) {
  if (!object)
    return {};
  const char* text = vexa_objc_string_utf8(send(object, "description"));
  return text ? text : "";
}

// Takes ownership of text, which must come from malloc: it is freed when the string has no slot
// for it.
id adopt_string(char* text) {
  id string = class_createInstance(objc_getClass("NSString"), 0);
  char** slot = vexa_objc_string_text_slot(string);
  if (!slot) {
    free(text);
    return nullptr;
  }
  *slot = text;
  return string;
}

}  // namespace foundation

extern "C" void vexa_foundation_initialize(void) {
  static std::once_flag once;
  std::call_once(once, [] {
    using namespace foundation;
    define_string_methods();
    define_value_class();  // NSNumber is its subclass
    define_number_class();
    define_collection_classes();
    define_exception_methods();
    define_method_signature_class();
    define_thread_classes();
    define_notification_classes();
  });
}

id vexa_ns_string(const char* utf8) {
  vexa_foundation_initialize();
  return objc_autorelease(vexa_objc_make_string(utf8));
}
