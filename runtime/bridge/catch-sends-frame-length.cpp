// The frame length of a message (catch-sends.h): how many bytes of the
// caller's stack the catching sends copy so that any signature is forwarded
// intact. The type encoding comes from the required method descriptions of
// the protocols the receiver's class and its superclasses adopt, else from
// the class's method; failing both (or when the encoding holds a character
// the bridge does not read), from the receiver's NSMethodSignature. When
// none answers, the fallback is generous.
#include "runtime/bridge/catch-sends.h"
#include "runtime/bridge/type-encodings.h"

#include "platform/foundation/foundation.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

constexpr uint32_t kNilFrameLength = 24;
constexpr uint32_t kExtraBytes = 128;
constexpr unsigned long kFallbackFrame = 512;

template <class R = id, class... A>
R send(id receiver, const char* name, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(name), args...);
}

const char* protocol_encoding(Class cls, SEL sel, bool instance_method) {
  unsigned int count = 0;
  Protocol** protocols = class_copyProtocolList(cls, &count);
  const char* types = nullptr;
  for (unsigned int i = 0; i < count && !types; ++i)
    types = protocol_getMethodDescription(protocols[i], sel, YES, instance_method ? YES : NO).types;
  free(protocols);
  return types;
}

const char* utf8_or(id string, const char* fallback) {
  const char* text = vexa_objc_string_utf8(string);
  return text ? text : fallback;
}

uint32_t fallback(Class cls, SEL sel, const char* why) {
  fprintf(stderr,
          "Brellicor.MacCatalyst: Failed to calculate the frame size for the method [%s %s] (%s). Using a value of "
          "%lu instead.\n",
          class_getName(cls), sel_getName(sel), why, kFallbackFrame);
  return static_cast<uint32_t>(kFallbackFrame + kExtraBytes);
}

}  // namespace

extern "C" uint32_t tavrine_get_frame_length(id self, SEL sel) {
  if (!self)
    return kNilFrameLength;
  send(self, "class");
  Class cls = object_getClass(self);
  const bool instance_method = !class_isMetaClass(cls);
  const char* types = nullptr;
  for (Class c = cls; c && !types; c = class_getSuperclass(c))
    types = protocol_encoding(c, sel, instance_method);
  if (!types)
    if (Method method = class_getInstanceMethod(cls, sel))
      types = method_getTypeEncoding(method);
  uint32_t length = 0;
  if (types && tavrine_frame_length_from_encoding(types, &length))
    return length;
  vexa_foundation_initialize();  // NSObject's methodSignatureForSelector:
  try {
    id signature = send(self, "methodSignatureForSelector:", sel);
    if (!signature)
      return fallback(cls, sel, "no method signature");
    uint64_t frame = send<uint64_t>(signature, "frameLength");
    if (frame > UINT32_MAX - kExtraBytes)
      return fallback(cls, sel, "frame length out of range");
    return static_cast<uint32_t>(frame) + kExtraBytes;
  } catch (ObjcThrownException& thrown) {
    Class exception_class = objc_getClass("NSException");
    if (!exception_class || !vexa_objc_is_kind_of_class(thrown.object, exception_class))
      throw;
    return fallback(cls, sel, utf8_or(send(thrown.object, "description"), "(null)"));
  }
}
