// NSValue: a copy of the bytes of a value and its type encoding. The
// structure methods (foundation-structs.h) wrap a structure by value and
// unwrap it only from a value that holds that very structure; a value of
// another type raises NSInvalidArgumentException, as the platform does.
#include "platform/foundation/foundation-internal.h"
#include "platform/foundation/foundation-structs.h"
#include "platform/foundation/type-layout.h"

#include <stdlib.h>
#include <string.h>

namespace foundation {
namespace {

// Keeps a C value as two heap blocks owned by the object, the type text and the raw bytes, with a
// byte count. Making a value from bytes and an encoding, or from a known structure, ends in the
// same fill step. The size comes from the type-layout parser in the first case and from sizeof in
// the second. The structure methods come from a list macro expanded twice, first for the encodings
// and getter names, then to register the methods. Setup records the instance variable's offset
// last, and no value may be made before that.
struct ValueFields {
  char* type;
  void* bytes;
  size_t size;
};

Class value_class = nullptr;
ptrdiff_t fields_offset = 0;

ValueFields& fields(id self) { return *ivar<ValueFields>(self, fields_offset); }

// Fills a new value (made by alloc) with a copy of the bytes and the type.
id fill(id value, const void* bytes, size_t size, const char* type) {
  ValueFields& f = fields(value);
  f.type = strdup(type);
  // A zero-sized value still gets a one-byte block, so a null pointer here can only mean failure.
  f.bytes = malloc(size ? size : 1);
  f.size = size;
  // Both fields are set before the release, so dealloc_imp frees whichever allocation succeeded.
  if (!f.type || !f.bytes) {
    objc_release(value);
    raise("NSMallocException", "*** -[NSValue initWithBytes:objCType:]: out of memory");
  }
  memcpy(f.bytes, bytes, size);
  return value;
}

id value_with_bytes(id cls, SEL, const void* bytes, const char* type) {
  size_t size = 0, align = 0;
  const char* end = vexa_ns_type_layout(type, &size, &align);
  // The encoding must be one complete type: "i" is accepted, while "ii" leaves text behind and
  // raises. The checks come before alloc, so raising leaves no half-made object.
  if (!end || *end != '\0')
    raise("NSInvalidArgumentException", "+[NSValue valueWithBytes:objCType:]: unsupported type encoding '%s'",
          type ? type : "(null)");
  if (!bytes && size != 0)
    raise("NSInvalidArgumentException", "+[NSValue valueWithBytes:objCType:]: NULL bytes");
  return objc_autorelease(fill(send(cls, "alloc"), bytes, size, type));
}

void get_value_size(id self, SEL, void* buffer, NSUInteger size) {
  const ValueFields& f = fields(self);
  if (size != f.size)
    raise("NSInvalidArgumentException", "-[NSValue getValue:size:]: size %lu does not match the value's %zu",
          size, f.size);
  if (f.size)
    memcpy(buffer, f.bytes, f.size);
}

// No size is passed, so the caller's buffer must have room for the whole value that objCType
// describes.
void get_value(id self, SEL, void* buffer) {
  const ValueFields& f = fields(self);
  if (f.bytes && f.size)
    memcpy(buffer, f.bytes, f.size);
}

// The pointer belongs to the value and is freed with it.
const char* obj_c_type(id self, SEL) { return fields(self).type; }

// Values never change, so a copy is the value itself.
id copy_imp(id self, SEL) { return objc_retain(self); }
id copy_with_zone(id self, SEL, void*) { return objc_retain(self); }

void dealloc_imp(id self, SEL) {
  ValueFields& f = fields(self);
  // An NSNumber inherits this method without having filled these fields. They are still zero from
  // alloc, and free accepts null.
  free(f.type);
  free(f.bytes);
  // Names value_class rather than the receiver's own class: for an NSNumber, whose superclass is
  // this one, the latter would lead back here.
  send_super<void>(self, value_class, "dealloc");
}

// Has no general definition, so using a structure outside the list fails at compile time.
template <class T>
struct StructRow;

#define VEXA_STRUCT_ROW(type_name, encoding_text, maker_name, getter_name) \
  template <>                                                              \
  struct StructRow<type_name> {                                            \
    static constexpr const char* encoding = encoding_text;                 \
    static constexpr const char* getter = getter_name;                     \
  };
VEXA_NSVALUE_STRUCTS(VEXA_STRUCT_ROW)
#undef VEXA_STRUCT_ROW

template <class T>
id value_with_struct(id cls, SEL, T value) {
  return objc_autorelease(fill(send(cls, "alloc"), &value, sizeof value, StructRow<T>::encoding));
}

template <class T>
T struct_value(id self, SEL) {
  const ValueFields& f = fields(self);
  // Encodings are compared as text, so a structure with the same layout but another name is
  // refused. The size test keeps the memcpy within the stored block.
  if (!f.type || strcmp(f.type, StructRow<T>::encoding) != 0 || f.size != sizeof(T))
    raise("NSInvalidArgumentException", "-[NSValue %s]: the value holds '%s', not '%s'", StructRow<T>::getter,
          f.type ? f.type : "(none)", StructRow<T>::encoding);
  T result;
  memcpy(&result, f.bytes, sizeof result);
  return result;
}

template <class T>
void struct_row(Class cls, Class meta, const char* maker, const char* getter) {
  // self and the selector take the first 16 bytes, so a 16-byte structure gives "@32@0:8", then
  // its encoding, then its offset "16".
  std::string maker_types = std::string("@") + std::to_string(16 + sizeof(T)) + "@0:8" + StructRow<T>::encoding + "16";
  std::string getter_types = std::string(StructRow<T>::encoding) + "16@0:8";
  method(meta, maker, value_with_struct<T>, maker_types.c_str());
  method(cls, getter, struct_value<T>, getter_types.c_str());
}

}  // namespace

void define_value_class() {
  value_class = objc_allocateClassPair(objc_getClass("NSObject"), "NSValue", 0);
  class_addIvar(value_class, "fields", sizeof(ValueFields), 3, "{ValueFields=*^vQ}");
  Class meta = object_getClass(as_id(value_class));
  method(meta, "valueWithBytes:objCType:", value_with_bytes, "@32@0:8r^v16r*24");
  method(value_class, "getValue:", get_value, "v24@0:8^v16");
  method(value_class, "getValue:size:", get_value_size, "v32@0:8^v16Q24");
  method(value_class, "objCType", obj_c_type, "r*16@0:8");
  method(value_class, "copy", copy_imp, "@16@0:8");
  method(value_class, "copyWithZone:", copy_with_zone, "@24@0:8^v16");
  method(value_class, "dealloc", dealloc_imp, "v16@0:8");
#define VEXA_STRUCT_METHODS(type_name, encoding_text, maker_name, getter_name) \
  struct_row<type_name>(value_class, meta, maker_name, getter_name);
  VEXA_NSVALUE_STRUCTS(VEXA_STRUCT_METHODS)
#undef VEXA_STRUCT_METHODS
  objc_registerClassPair(value_class);
  fields_offset = ivar_offset(value_class, "fields");
}

}  // namespace foundation
