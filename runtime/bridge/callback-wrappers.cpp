// The managed-callback wrappers and helpers of callback-wrappers.h.
#include "runtime/bridge/callback-wrappers.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/types.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/services/icall.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "runtime/bridge/class-helpers.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"
#include "utils/type-system-names.h"

namespace {

using bridge::delegates;
using bridge::slot_linked_away;

template <typename F>
F slot(TavrineDelegateSlot index) {
  return reinterpret_cast<F>(delegates.slots[index]);
}

VexaGCHandle as_gchandle(uint32_t handle) { return reinterpret_cast<VexaGCHandle>(static_cast<uintptr_t>(handle)); }
uint32_t as_uint32(VexaGCHandle handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

// The caller's exception word: cleared on entry, set from the word the
// callback filled.
struct ExceptionWord {
  void* word = nullptr;
  VexaGCHandle* out;
  explicit ExceptionWord(VexaGCHandle* o) : out(o) {
    if (out) *out = nullptr;
  }
  ~ExceptionWord() {
    if (out) *out = static_cast<VexaGCHandle>(word);
    else tavrine_gchandle_free(as_uint32(static_cast<VexaGCHandle>(word)));
  }
  ExceptionWord(const ExceptionWord&) = delete;
  ExceptionWord& operator=(const ExceptionWord&) = delete;
};

// A normal GC handle for the length of one call (0 for null).
struct CallHandle {
  uint32_t value;
  explicit CallHandle(VexaObject* object) : value(tavrine_gchandle_new(object, false)) {}
  ~CallHandle() { tavrine_gchandle_free(value); }
  CallHandle(const CallHandle&) = delete;
  CallHandle& operator=(const CallHandle&) = delete;
};

VexaObject* type_object(VexaType* type) { return type ? vexa_type_get_object(vexa_get_root_domain(), type) : nullptr; }

// The target of a handle a callback returned; the handle is freed.
VexaObject* take_target(uint32_t handle) {
  VexaObject* target = tavrine_gchandle_get_target(handle);
  tavrine_gchandle_free(handle);
  return target;
}

// Calls a slot that takes one managed object and answers `R`.
template <typename R>
R call_with_object(TavrineDelegateSlot index, VexaObject* object, VexaGCHandle* exception_gchandle) {
  ExceptionWord exception(exception_gchandle);
  CallHandle handle(object);
  return slot<R (*)(uint32_t, void**)>(index)(handle.value, &exception.word);
}

bool parameter_query(TavrineDelegateSlot index, const char* name, VexaObject* method, uint32_t parameter,
                     VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (slot_linked_away(index, name, exception_gchandle)) return false;
  ExceptionWord exception(exception_gchandle);
  CallHandle handle(method);
  return slot<bool (*)(uint32_t, uint32_t, void**)>(index)(handle.value, parameter, &exception.word);
}

VexaObject* nsobject_with_type(void* pointer, VexaType* type, int32_t* created, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (created) *created = 0;
  if (!pointer) return nullptr;
  VexaClass* klass = vexa_class_from_vexa_type(type);
  id native_object = static_cast<id>(pointer);
  auto get_gchandle = reinterpret_cast<VexaGCHandle (*)(id, SEL)>(&objc_msgSend);
  if (VexaObject* peer = tavrine_gchandle_get_target(
          as_uint32(get_gchandle(native_object, sel_registerName("tavrineGetGCHandle"))))) {
    if (klass && vexa_object_isinst(peer, klass)) return peer;
  }
  ExceptionWord exception(exception_gchandle);
  CallHandle type_handle(type_object(type));
  int32_t made = 0;
  uint32_t result = slot<uint32_t (*)(void*, uint32_t, int32_t*, void**)>(kTavrineGetNSObjectWithType)(
      pointer, type_handle.value, &made, &exception.word);
  if (created) *created = made;
  return take_target(result);
}

char* type_full_name(VexaType* type, VexaGCHandle* exception_gchandle) {
  ExceptionWord exception(exception_gchandle);
  CallHandle type_handle(type_object(type));
  return slot<char* (*)(uint32_t, void**)>(kTavrineTypeGetFullName)(type_handle.value, &exception.word);
}

// The two fields of the registration data the bridge reads.
constexpr size_t kProtocolWrappersOffset = 40;
constexpr size_t kProtocolWrapperCountOffset = 80;
struct ProtocolWrapper {
  uint32_t protocol_token;
  uint32_t wrapper_token;
};

}  // namespace

extern "C" {

VexaObject* tavrine_get_class(Class cls, VexaGCHandle* exception_gchandle) {
  ExceptionWord exception(exception_gchandle);
  return take_target(slot<uint32_t (*)(Class, void**)>(kTavrineGetClass)(cls, &exception.word));
}

VexaObject* tavrine_get_selector(SEL selector, VexaGCHandle* exception_gchandle) {
  ExceptionWord exception(exception_gchandle);
  return take_target(slot<uint32_t (*)(SEL, void**)>(kTavrineGetSelector)(selector, &exception.word));
}

void tavrine_get_method_for_selector(Class cls, SEL selector, bool is_static, void* method_description,
                                     VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (slot_linked_away(kTavrineGetMethodForSelector, "get_method_for_selector", exception_gchandle)) return;
  ExceptionWord exception(exception_gchandle);
  slot<void (*)(Class, SEL, int32_t, void*, void**)>(kTavrineGetMethodForSelector)(
      cls, selector, static_cast<int32_t>(is_static), method_description, &exception.word);
}

bool tavrine_has_nsobject(id native_object, VexaGCHandle* exception_gchandle) {
  ExceptionWord exception(exception_gchandle);
  return slot<bool (*)(id, void**)>(kTavrineHasNSObject)(native_object, &exception.word);
}

void* tavrine_get_handle_for_inativeobject(VexaObject* object, VexaGCHandle* exception_gchandle) {
  return call_with_object<void*>(kTavrineGetHandleForINativeObject, object, exception_gchandle);
}

VexaObject* tavrine_get_inative_object_dynamic(void* pointer, bool owns, VexaObject* type,
                                               VexaGCHandle* exception_gchandle) {
  ExceptionWord exception(exception_gchandle);
  CallHandle type_handle(type);
  return take_target(slot<uint32_t (*)(void*, bool, uint32_t, void**)>(kTavrineGetINativeObject)(
      pointer, owns, type_handle.value, &exception.word));
}

void tavrine_dispose(VexaObject* object, VexaGCHandle* exception_gchandle) {
  call_with_object<void>(kTavrineDispose, object, exception_gchandle);
}

bool tavrine_is_parameter_transient(VexaObject* method, uint32_t parameter, VexaGCHandle* exception_gchandle) {
  return parameter_query(kTavrineIsParameterTransient, "is_parameter_transient", method, parameter,
                         exception_gchandle);
}

bool tavrine_is_parameter_out(VexaObject* method, uint32_t parameter, VexaGCHandle* exception_gchandle) {
  return parameter_query(kTavrineIsParameterOut, "is_parameter_out", method, parameter, exception_gchandle);
}

void tavrine_get_method_and_object_for_selector(Class cls, SEL selector, bool is_static, id receiver,
                                                VexaGCHandle* peer_gchandle, void* method_description,
                                                VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (slot_linked_away(kTavrineGetMethodAndObjectForSelector, "get_method_and_object_for_selector",
                       exception_gchandle))
    return;
  ExceptionWord exception(exception_gchandle);
  slot<void (*)(Class, SEL, int32_t, id, VexaGCHandle*, void*, void**)>(kTavrineGetMethodAndObjectForSelector)(
      cls, selector, static_cast<int32_t>(is_static), receiver, peer_gchandle, method_description, &exception.word);
}

id tavrine_convert_smart_enum_to_nsstring(VexaObject* value, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (slot_linked_away(kTavrineConvertSmartEnumToNSString, "convert_smart_enum_to_nsstring", exception_gchandle))
    return nullptr;
  return call_with_object<id>(kTavrineConvertSmartEnumToNSString, value, exception_gchandle);
}

VexaObject* tavrine_convert_nsstring_to_smart_enum(id value, VexaObject* enum_type, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (slot_linked_away(kTavrineConvertNSStringToSmartEnum, "convert_nsstring_to_smart_enum", exception_gchandle))
    return nullptr;
  ExceptionWord exception(exception_gchandle);
  CallHandle type_handle(enum_type);
  return take_target(slot<uint32_t (*)(id, uint32_t, void**)>(kTavrineConvertNSStringToSmartEnum)(
      value, type_handle.value, &exception.word));
}

VexaGCHandle tavrine_create_runtime_exception(int32_t code, const char* message, VexaGCHandle* exception_gchandle) {
  ExceptionWord exception(exception_gchandle);
  return as_gchandle(
      slot<uint32_t (*)(int32_t, const char*, void**)>(kTavrineCreateRuntimeException)(code, message, &exception.word));
}

void tavrine_retain_nativeobject(VexaObject* object, VexaGCHandle* exception_gchandle) {
  call_with_object<void>(kTavrineRetainNativeObject, object, exception_gchandle);
}

bool tavrine_attempt_retain_nsobject(VexaObject* object, VexaGCHandle* exception_gchandle) {
  return call_with_object<bool>(kTavrineAttemptRetainNSObject, object, exception_gchandle);
}

void* tavrine_get_handle(VexaObject* object, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (!object) return nullptr;
  VexaClass* klass = vexa_object_get_class(object);
  if (tavrine_is_class_nsobject(klass)) return tavrine_get_nsobject_handle(object);
  if (tavrine_is_class_inativeobject(klass)) return tavrine_get_handle_for_inativeobject(object, exception_gchandle);

  char* message = nullptr;
  if (asprintf(&message,
               "Unable to marshal from %s.%s to an Objective-C object. The managed class must either inherit from "
               "NSObject or implement INativeObject.",
               vexa_class_get_namespace(klass), vexa_class_get_name(klass)) < 0)
    message = nullptr;
  VexaGCHandle thrown = nullptr;
  VexaGCHandle created = tavrine_create_runtime_exception(8039, message ? message : "", &thrown);
  free(message);
  VexaGCHandle result = thrown ? thrown : created;
  if (thrown) tavrine_gchandle_free(as_uint32(created));
  if (exception_gchandle) *exception_gchandle = result;
  else tavrine_gchandle_free(as_uint32(result));
  return nullptr;
}

VexaObject* tavrine_get_nsobject_with_type_for_ptr_created(void* pointer, bool, VexaType* type, int32_t* created,
                                                           VexaGCHandle* exception_gchandle) {
  return nsobject_with_type(pointer, type, created, exception_gchandle);
}

VexaObject* tavrine_get_nsobject_with_type_for_ptr(void* pointer, bool, VexaType* type,
                                                   VexaGCHandle* exception_gchandle) {
  return nsobject_with_type(pointer, type, nullptr, exception_gchandle);
}

VexaObject* tavrine_new_nsobject(void* pointer, VexaClass* klass, VexaGCHandle* exception_gchandle) {
  ExceptionWord exception(exception_gchandle);
  CallHandle type_handle(type_object(vexa_class_get_type(klass)));
  return take_target(slot<uint32_t (*)(uint32_t, void*, int32_t, void**)>(kTavrineCreateNSObject)(
      type_handle.value, pointer, 2, &exception.word));
}

void tavrine_bridge_free_vexa_signature(VexaMethodSignature** signature) {
  if (signature) *signature = nullptr;
}

VexaMethod* tavrine_get_managed_method_for_token(uint32_t token, VexaGCHandle* exception_gchandle) {
  void* thrown = nullptr;
  uint32_t result = slot<uint32_t (*)(uint32_t, void**)>(kTavrineGetMethodFromToken)(token, &thrown);
  if (exception_gchandle) *exception_gchandle = static_cast<VexaGCHandle>(thrown);
  if (thrown) {
    if (!exception_gchandle) tavrine_gchandle_free(as_uint32(static_cast<VexaGCHandle>(thrown)));
    tavrine_gchandle_free(result);
    return nullptr;
  }
  VexaObject* method = take_target(result);
  return method ? tavrine_get_reflection_method_method(method) : nullptr;
}

VexaMethod* tavrine_get_reflection_method_method(VexaObject* reflection_method) {
  return reflection_method ? reinterpret_cast<VexaReflectionMethod*>(reflection_method)->method : nullptr;
}

char* tavrine_class_get_full_name(VexaClass* klass, VexaGCHandle* exception_gchandle) {
  return type_full_name(vexa_class_get_type(klass), exception_gchandle);
}

char* tavrine_type_get_full_name(VexaType* type, VexaGCHandle* exception_gchandle) {
  return type_full_name(type, exception_gchandle);
}

VexaType* tavrine_get_parameter_type(VexaMethod* method, int32_t index) {
  VexaMethodSignature* signature = method ? vexa_method_signature(method) : nullptr;
  if (!signature) return nullptr;
  if (index == -1) return signature->ret;
  if (index < 0 || index >= signature->param_count) return nullptr;
  return signature->params[index];
}

uint32_t tavrine_find_protocol_wrapper_type(uint32_t token) {
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  auto* data = static_cast<const char*>(bridge::options.registration_data);
  if (!data) return kNone;
  const ProtocolWrapper* pairs;
  int32_t count;
  memcpy(&pairs, data + kProtocolWrappersOffset, sizeof pairs);
  memcpy(&count, data + kProtocolWrapperCountOffset, sizeof count);
  if (!pairs || count <= 0) return kNone;
  size_t low = 0, high = static_cast<size_t>(count);
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    uint32_t key = pairs[middle].protocol_token;
    if (key == token) return pairs[middle].wrapper_token;
    if (key < token) low = middle + 1;
    else high = middle;
  }
  return kNone;
}

VexaObject* tavrine_create_exception(const char* message) {
  return vexa_exception_from_name_msg(vexa_get_corlib(), "System", "Exception", message);
}

void tavrine_add_internal_call(const char* name, const void* function) { vexa_add_internal_call(name, function); }
}
