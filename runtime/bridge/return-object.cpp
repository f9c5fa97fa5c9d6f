// Managed results of object-like encodings as native pointers: classes and
// selectors as their handles, strings as NSString or UTF-8 copies, arrays as
// NSArray, peers as their native objects with the retain the caller asked
// for, delegates as blocks; and the managed exception that reports a
// marshalling failure of the return marshaller.
#include <stdlib.h>
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "runtime/bridge/bridge-blocks.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/callback-wrappers.h"
#include "runtime/bridge/class-helpers.h"
#include "runtime/bridge/invoker.h"
#include "runtime/bridge/managed-bridge-seam.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"
#include "runtime/bridge/value-converters.h"
#include "utils/type-system-names.h"

namespace {

// A handle is a 32-bit number carried in a pointer-sized type, not an address to follow, so
// narrowing it loses nothing; tavrine_create_pellaro_exception widens it the same way.
uint32_t as_uint32(VexaGCHandle handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

uintptr_t as_word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// The pointer an IntPtr, a NativeHandle or a raw pointer result holds.
uintptr_t stored_pointer(VexaObject* value) {
  // Unboxing gives the address of the payload inside the managed object; memcpy copies the
  // pointer-sized word there without assuming its type or alignment.
  uintptr_t word;
  memcpy(&word, vexa_object_unbox(value), sizeof word);
  return word;
}

// Picks the conversion from the value's runtime class and the first matching test wins, so their
// order matters. The value must not be null, because its class is read at once; the x86-64
// marshaller answers null with 0 before calling.
uintptr_t object_result(VexaType* managed_type, VexaObject* value, bool retain, MethodDescription* description,
                        VexaMethod* method, VexaGCHandle* failure) {
  VexaClass* klass = vexa_object_get_class(value);
  VexaGCHandle* bindas = tavrine_method_description_bindas(description, 0);
  // A conversion recorded at index 0 of the description goes ahead of the class tests, so a string
  // or array with one does not take its default path below. Both the slot and the handle in it may
  // be null.
  if (bindas && *bindas) {
    VexaType* native_type = vexa_reflection_type_get_type(tavrine_gchandle_get_target(as_uint32(*bindas)));
    return as_word(tavrine_generate_conversion_to_native(value, vexa_class_get_type(klass), native_type, method,
                                                         kTavrineNoToken, failure));
  }
  if (tavrine_is_class_string(klass)) return as_word(tavrine_string_to_nsstring(reinterpret_cast<VexaString*>(value), retain));
  if (tavrine_is_class_array(klass)) {
    id array = tavrine_managed_array_to_nsarray(reinterpret_cast<VexaArray*>(value), managed_type, nullptr, failure);
    // Adds the reference a retaining caller will own; a null array is passed on as null.
    if (retain && array) objc_retain(array);
    return as_word(array);
  }
  if (tavrine_is_class_nsobject(klass)) {
    id native = static_cast<id>(tavrine_get_handle(value, failure));
    // Leaves before the reference counting, so a failed or null lookup touches no object.
    if (*failure || !native) return as_word(native);
    tavrine_framework_peer_waypoint();
    // The retain is taken in both cases. For a caller that did not ask for one, the autorelease
    // balances it later, so the object outlives this call even if its managed peer lets go.
    objc_retain(native);
    if (!retain) objc_autorelease(native);
    return as_word(native);
  }
  if (tavrine_is_class_inativeobject(klass)) {
    id native = static_cast<id>(tavrine_get_handle_for_inativeobject(value, failure));
    if (*failure || !native) return as_word(native);
    if (retain) {
      // Such a value need not be an NSObject. The autorelease below therefore runs only when the
      // attempt reports that a retain was taken; otherwise it would drop a reference nobody added.
      tavrine_retain_nativeobject(value, failure);
    } else if (tavrine_attempt_retain_nsobject(value, failure) && !*failure) {
      objc_autorelease(native);
    }
    return as_word(native);
  }
  if (tavrine_is_class_intptr(klass) || tavrine_is_class_nativehandle(klass)) return stored_pointer(value);
  // The assertion message stops the process, so no return value follows.
  tavrine_assertion_message("Don't know how to marshal a return value of type '%s.%s'. Please file a bug with a test "
                            "case at the project's issue tracker.\n",
                            vexa_class_get_namespace(klass), vexa_class_get_name(klass));
}

}  // namespace

extern "C" {

uintptr_t tavrine_marshal_return_value(void* selector, VexaType* managed_type, const char* type, VexaObject* value,
                                       bool retain, VexaMethod* method, MethodDescription* description,
                                       VexaGCHandle* exception_gchandle) {
  // Conversions report into this local handle, so that the caller receives one exception naming
  // the selector and method, with the original as its inner exception. On success the caller's
  // handle is left untouched.
  VexaGCHandle failure = nullptr;
  uintptr_t result = 0;
  switch (type[0]) {
  case '#':
  case ':':
    result = as_word(tavrine_get_handle_for_inativeobject(value, &failure));
    break;
  case '*':
    result = as_word(vexa_string_to_utf8(reinterpret_cast<VexaString*>(value)));
    break;
  case '@':
    result = object_result(managed_type, value, retain, description, method, &failure);
    break;
  case '^':
    // A delegate becomes a block; anything else, including a result with no managed type, is read
    // as a boxed pointer.
    if (managed_type && vexa_class_is_delegate(vexa_class_from_vexa_type(managed_type)))
      result = as_word(tavrine_get_block_for_delegate(method, value, nullptr, kTavrineNoToken, &failure));
    else
      result = stored_pointer(value);
    break;
  case 'v':
    break;
  default:
    result = stored_pointer(value);
    break;
  }
  if (!failure) return result;

  VexaGCHandle name_failure = nullptr;
  char* type_name = tavrine_type_get_full_name(managed_type, &name_failure);
  // If even the type name cannot be had, that newer exception replaces the first one, whose handle
  // is freed here.
  if (name_failure) {
    tavrine_free(type_name);
    tavrine_gchandle_free(as_uint32(failure));
    *exception_gchandle = name_failure;
    return 0;
  }
  char* method_name = method ? vexa_method_full_name(method, true) : nullptr;
  char* message = tavrine_strdup_printf("Unable to marshal the return value of type '%s' to Objective-C.\nAdditional "
                                        "information:\n\tSelector: %s\n\tMethod: %s\n",
                                        type_name ? type_name : "",
                                        selector ? sel_getName(static_cast<SEL>(selector)) : "",
                                        method_name ? method_name : "");
  *exception_gchandle = tavrine_create_product_exception_with_inner_exception(8033, failure, message ? message : "");
  // Freed only now, since the new exception is built from this handle.
  tavrine_gchandle_free(as_uint32(failure));
  tavrine_free(type_name);
  tavrine_free(method_name);
  tavrine_free(message);
  return 0;
}

// Takes ownership of the message and frees it, so callers such as fail in the x86-64 marshaller
// must not. A null message gives an empty text.
VexaGCHandle tavrine_create_pellaro_exception(char* message) {
  VexaObject* exception = tavrine_create_exception(message ? message : "");
  tavrine_free(message);
  return reinterpret_cast<VexaGCHandle>(static_cast<uintptr_t>(tavrine_gchandle_new(exception, false)));
}
}
