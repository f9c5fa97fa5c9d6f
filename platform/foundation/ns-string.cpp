// NSString's creation, comparison and formatting methods, and NSLog. The
// class itself (its "text" instance variable, UTF8String, description, copy
// and dealloc) belongs to the Objective-C runtime; the text is always
// well-formed UTF-8 without a zero byte inside.
#include "platform/foundation-log.h"
#include "platform/foundation-string.h"
#include "platform/foundation/foundation-internal.h"

#include <stdlib.h>
#include <string.h>

#include <string>

namespace foundation {
namespace {

// Adds methods to a string class that already exists. Creation funnels into one initialiser that
// checks the text, takes a private copy and stores it in the object's slot. Initialisers own the
// receiver they are handed: they return it on success, and on failure release it and answer nil or
// raise. The class-level makers chain alloc, an initialiser and autorelease. Length, equality and
// hash work from the stored UTF-8 bytes at each call, with nothing cached. The two logging
// functions use the same formatter but make no string object.
Class string_class = nullptr;

// Text passes if converting it to UTF-16 and back yields the same bytes, so the test relies on the
// two converters not reproducing malformed input.
bool valid_utf8(std::string_view text) { return ns_to_utf8(ns_to_utf16(text)) == text; }

// Gives the receiver (made by alloc) the text, or releases it and answers nil.
id init_with(id self, std::string_view text) {
  char** slot = vexa_objc_string_text_slot(self);
  if (!slot || !valid_utf8(text)) {
    objc_release(self);
    return nullptr;
  }
  auto* copy = static_cast<char*>(malloc(text.size() + 1));
  if (!copy) {
    objc_release(self);
    return nullptr;
  }
  // An empty view may carry a null pointer, as for initWithBytes with NULL and length 0, and
  // memcpy must not be given one.
  if (!text.empty())
    memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  // The old text is freed only after the copy is complete, so the new text may point into the
  // receiver's own buffer.
  free(*slot);
  *slot = copy;
  return self;
}

// The view borrows the string's buffer, so it is good only while the string is alive and not
// initialised again.
std::string_view text_of(id string) {
  const char* text = vexa_objc_string_utf8(string);
  return text ? std::string_view(text) : std::string_view();
}

id init_imp(id self, SEL) { return init_with(self, ""); }

id init_with_utf8(id self, SEL, const char* text) {
  if (!text) {
    // raise does not come back, so the receiver's reference has to be dropped first.
    objc_release(self);
    raise("NSInvalidArgumentException", "*** -[NSString initWithUTF8String:]: NULL cString");
  }
  return init_with(self, text);
}

id init_with_bytes(id self, SEL, const void* bytes, NSUInteger length, NSUInteger encoding) {
  if (!bytes && length != 0) {
    objc_release(self);
    return nullptr;
  }
  const char* data = static_cast<const char*>(bytes);
  switch (encoding) {
    case NSUTF8StringEncoding:
      return init_with(self, std::string_view(data, length));
    case NSASCIIStringEncoding:
      // This cannot be left to the UTF-8 test in init_with: the bytes C3 A9 are valid UTF-8 and
      // would be accepted as one character.
      for (NSUInteger i = 0; i < length; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) {
          objc_release(self);
          return nullptr;
        }
      return init_with(self, std::string_view(data, length));
    case NSUTF16LittleEndianStringEncoding: {
      if (length % 2 != 0) {
        objc_release(self);
        return nullptr;
      }
      std::u16string units(length / 2, u'\0');
      // Units are put together byte by byte, so the data needs no alignment and the host's byte
      // order has no effect: AC 20 gives 0x20AC.
      for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(data[2 * i]) |
                                         static_cast<unsigned char>(data[2 * i + 1]) << 8);
      return init_with(self, ns_to_utf8(units));
    }
    default:
      objc_release(self);
      return nullptr;
  }
}

id init_with_format_arguments(id self, SEL, id format, va_list arguments) {
  if (!format) {
    objc_release(self);
    raise("NSInvalidArgumentException", "*** -[NSString initWithFormat:arguments:]: nil argument");
  }
  // Formatting uses up the argument list, so the caller may only end it afterwards. The result
  // still goes through the UTF-8 test in init_with, which can turn it into nil.
  std::string text = vexa_ns_format(vexa_objc_string_utf8(format), arguments);
  return init_with(self, text);
}

id init_with_format(id self, SEL sel, id format, ...) {
  va_list arguments;
  va_start(arguments, format);
  id result = init_with_format_arguments(self, sel, format, arguments);
  va_end(arguments);
  return result;
}

id string_imp(id cls, SEL) { return objc_autorelease(init_imp(send(cls, "alloc"), nullptr)); }

id string_with_utf8(id cls, SEL, const char* text) {
  // The initialiser answers nil for malformed text, and objc_autorelease passes nil through.
  return objc_autorelease(init_with_utf8(send(cls, "alloc"), nullptr, text));
}

id string_with_format(id cls, SEL sel, id format, ...) {
  va_list arguments;
  va_start(arguments, format);
  id result = init_with_format_arguments(send(cls, "alloc"), sel, format, arguments);
  va_end(arguments);
  return objc_autorelease(result);
}

// The number of UTF-16 code units: every byte that starts a character counts
// one, and a four-byte character (a surrogate pair) one more.
NSUInteger length_imp(id self, SEL) {
  NSUInteger units = 0;
  // An "a", a three-byte euro sign and a four-byte character take 8 bytes and count 1 + 1 + 2 = 4
  // units.
  for (unsigned char byte : text_of(self)) {
    if ((byte & 0xC0) != 0x80)
      ++units;
    if (byte >= 0xF0)
      ++units;
  }
  return units;
}

BOOL is_equal_to_string(id self, SEL, id other) {
  if (self == other)
    return YES;
  // The slot test rules out objects that are not strings, which isEqual: can be handed. Bytes are
  // compared without normalisation, so a precomposed é differs from an e with a combining accent.
  return other && vexa_objc_string_text_slot(other) && text_of(self) == text_of(other) ? YES : NO;
}

// Hashes the same bytes that equality compares, so equal strings agree. std::hash promises a
// stable value only within one run, so it should not be stored.
NSUInteger hash_imp(id self, SEL) { return std::hash<std::string_view>{}(text_of(self)); }

}  // namespace

void define_string_methods() {
  string_class = objc_getClass("NSString");
  method(string_class, "init", init_imp, "@16@0:8");
  method(string_class, "initWithUTF8String:", init_with_utf8, "@24@0:8r*16");
  method(string_class, "initWithBytes:length:encoding:", init_with_bytes, "@40@0:8r^v16Q24Q32");
  method(string_class, "initWithFormat:arguments:", init_with_format_arguments, "@32@0:8@16^v24");
  method(string_class, "initWithFormat:", init_with_format, "@24@0:8@16");
  method(string_class, "length", length_imp, "Q16@0:8");
  method(string_class, "isEqualToString:", is_equal_to_string, "B24@0:8@16");
  method(string_class, "isEqual:", is_equal_to_string, "B24@0:8@16");
  method(string_class, "hash", hash_imp, "Q16@0:8");
  Class meta = object_getClass(as_id(string_class));
  method(meta, "string", string_imp, "@16@0:8");
  method(meta, "stringWithUTF8String:", string_with_utf8, "@24@0:8r*16");
  method(meta, "stringWithFormat:", string_with_format, "@24@0:8@16");
}

}  // namespace foundation

extern "C" void NSLogv(id format, va_list arguments) {
  // Runs at each call, so that logging can be the first use of the library in a process.
  vexa_foundation_initialize();
  std::string text = vexa_ns_format(vexa_objc_string_utf8(format), arguments);
  vexa_foundation_log(text.data(), text.size());
}

extern "C" void NSLog(id format, ...) {
  va_list arguments;
  va_start(arguments, format);
  NSLogv(format, arguments);
  va_end(arguments);
}
