// NSException's class method raise:format:. The class itself (name, reason,
// user info, raise, description) belongs to the Objective-C runtime, which
// throws it through objc_exception_throw.
#include "platform/foundation/foundation-internal.h"

namespace foundation {
namespace {

[[noreturn]] void raise_format(id cls, SEL, id name, id format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string reason = vexa_ns_format(vexa_objc_string_utf8(format), arguments);
  va_end(arguments);
  id exception = send(cls, "exceptionWithName:reason:userInfo:", name, vexa_ns_string(reason.c_str()), id{});
  send<void>(exception, "raise");
  __builtin_unreachable();
}

}  // namespace

void define_exception_methods() {
  Class meta = object_getClass(as_id(objc_getClass("NSException")));
  method(meta, "raise:format:", raise_format, "v32@0:8@16@24");
}

}  // namespace foundation
