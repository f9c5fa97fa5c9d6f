// NSMethodSignature: a method's type encoding split into its return type and
// argument types, with their sizes; NSObject's methodSignatureForSelector:
// and instanceMethodSignatureForSelector: make one from the method's
// encoding (nil when the class has no such method). The frame length is the
// sum of the arguments' sizes, each raised to a multiple of 8; an encoding
// that cannot be laid out raises NSInvalidArgumentException.
#include "platform/foundation/foundation-internal.h"
#include "platform/foundation/type-layout.h"

#include <string>
#include <vector>

namespace foundation {
namespace {

// Parses an encoding string into an owned Signature and answers queries from it. The Signature
// lives on the heap and the Objective-C object stores just its pointer, because the std::string
// and std::vector members need a real constructor and destructor. signature_with_types creates it
// and signature_dealloc deletes it; the NSObject lookups find a Method and feed its encoding to
// the same parser.
struct Signature {
  std::string return_type;
  size_t return_length;
  std::vector<std::string> arguments;
  size_t frame_length;
};

Class signature_class = nullptr;
ptrdiff_t signature_offset = 0;

// Returns a reference to the pointer itself, so the constructor can store through it.
Signature*& signature_of(id self) { return *ivar<Signature*>(self, signature_offset); }

// Skips the frame offset that follows a type in a method encoding, with an optional minus sign;
// without digits it stays put.
const char* skip_digits(const char* p) {
  if (*p == '-')
    ++p;
  while (*p >= '0' && *p <= '9')
    ++p;
  return p;
}

id signature_with_types(id cls, SEL, const char* types) {
  if (!types || !*types)
    raise("NSInvalidArgumentException", "+[NSMethodSignature signatureWithObjCTypes:]: type signature is empty");
  auto* signature = new Signature{};
  const char* p = types;
  bool first = true;
  // The first type is the return type and the rest are arguments. "v16@0:8" yields return type v
  // and arguments "@" and ":", while 16, 0 and 8 are skipped.
  while (*p) {
    size_t size = 0, align = 0;
    const char* start = p;
    const char* end = vexa_ns_type_layout(p, &size, &align);
    if (!end) {
      // Deleted before raising, because raise does not return.
      delete signature;
      raise("NSInvalidArgumentException",
            "+[NSMethodSignature signatureWithObjCTypes:]: unsupported type encoding '%s' in '%s'", start, types);
    }
    std::string type(start, end);
    p = skip_digits(end);
    if (first) {
      signature->return_type = type;
      signature->return_length = size;
      first = false;
    } else {
      signature->arguments.push_back(type);
      // Rounds up to whole 8-byte slots: a size of 4 gives 11 / 8 * 8 = 8, and 24 stays 24.
      signature->frame_length += (size + 7) / 8 * 8;
    }
  }
  id object = send(cls, "alloc");
  signature_of(object) = signature;
  return objc_autorelease(object);
}

// Includes self and the selector when the encoding lists them, as method encodings do.
NSUInteger number_of_arguments(id self, SEL) { return signature_of(self)->arguments.size(); }

const char* argument_type_at(id self, SEL, NSUInteger index) {
  const Signature* s = signature_of(self);
  if (index >= s->arguments.size())
    raise("NSInvalidArgumentException", "-[NSMethodSignature getArgumentTypeAtIndex:]: index (%lu) out of bounds "
                                        "[0, %zu]", index, s->arguments.size() - 1);
  // The text belongs to the signature, so the pointer is valid only while the signature object
  // lives.
  return s->arguments[index].c_str();
}

const char* method_return_type(id self, SEL) { return signature_of(self)->return_type.c_str(); }
NSUInteger method_return_length(id self, SEL) { return signature_of(self)->return_length; }
NSUInteger frame_length(id self, SEL) { return signature_of(self)->frame_length; }

void signature_dealloc(id self, SEL) {
  delete signature_of(self);
  send_super<void>(self, signature_class, "dealloc");
}

id signature_for_method(Method method) {
  // Passes a failed lookup on as nil instead of raising for an empty encoding.
  if (!method)
    return nullptr;
  return signature_with_types(as_id(signature_class), nullptr, method_getTypeEncoding(method));
}

// On an instance, the instance method; on a class, the class method.
id method_signature_for_selector(id self, SEL, SEL sel) {
  // The class of a class object is its metaclass, where class methods are stored, so one lookup
  // serves both cases.
  return signature_for_method(class_getInstanceMethod(object_getClass(self), sel));
}

id instance_method_signature_for_selector(id self, SEL, SEL sel) {
  // Here self is already the class to search, so its metaclass is not consulted.
  return signature_for_method(class_getInstanceMethod(reinterpret_cast<Class>(self), sel));
}

}  // namespace

void define_method_signature_class() {
  Class root = objc_getClass("NSObject");
  signature_class = objc_allocateClassPair(root, "NSMethodSignature", 0);
  class_addIvar(signature_class, "signature", sizeof(Signature*), 3, "^v");
  Class meta = object_getClass(as_id(signature_class));
  method(meta, "signatureWithObjCTypes:", signature_with_types, "@24@0:8r*16");
  method(signature_class, "numberOfArguments", number_of_arguments, "Q16@0:8");
  method(signature_class, "getArgumentTypeAtIndex:", argument_type_at, "r*24@0:8Q16");
  method(signature_class, "methodReturnType", method_return_type, "r*16@0:8");
  method(signature_class, "methodReturnLength", method_return_length, "Q16@0:8");
  method(signature_class, "frameLength", frame_length, "Q16@0:8");
  method(signature_class, "dealloc", signature_dealloc, "v16@0:8");
  objc_registerClassPair(signature_class);
  signature_offset = ivar_offset(signature_class, "signature");

  // Added to the root class, so subclasses inherit both lookups. The second goes on the metaclass,
  // as it is sent to classes.
  method(root, "methodSignatureForSelector:", method_signature_for_selector, "@24@0:8:16");
  method(object_getClass(as_id(root)), "instanceMethodSignatureForSelector:", instance_method_signature_for_selector,
         "@24@0:8:16");
}

}  // namespace foundation
