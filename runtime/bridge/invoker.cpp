// The invoker: runs the managed method behind an Objective-C message that
// reached one of the bridge's trampolines. Managed code names the method
// (and, for instance methods, the managed receiver) in a method description;
// every argument is converted from its Objective-C type encoding to the
// managed parameter type, the method runs through runtime invoke, changed
// out and ref object arguments are written back, the result goes to the
// architecture's return marshaller, and a failure is handed to exception
// marshalling once everything the call made is released.
//
// Values whose address is passed (numbers, structures, raw pointers, the
// out and ref object variables) live in an argument area on this stack, so
// the collector sees the objects among them while the method runs.
#include "runtime/bridge/invoker.h"

#include <alloca.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "platform/foundation/foundation.h"
#include "runtime/bridge/bridge-blocks.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/callback-wrappers.h"
#include "runtime/bridge/class-helpers.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "runtime/bridge/managed-bridge-seam.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/type-encodings.h"
#include "runtime/bridge/value-converters.h"
#include "utils/type-system-names.h"

namespace {

template <class R = id, class... A>
R send(id receiver, const char* name, A... args) {
  // The cast gives objc_msgSend the signature of the method it reaches, built from the argument
  // types as passed. Integer arguments therefore need their exact type, which is why the index
  // below is cast to NSUInteger.
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(name), args...);
}

uint32_t as_uint32(VexaGCHandle handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

// A product exception whose message is `format` filled in; `inner` (0 for
// none) becomes its inner exception.
VexaGCHandle product_exception(int32_t code, VexaGCHandle inner, char* message) {
  // Takes over the message and frees it; a null message, left when formatting failed, becomes an
  // empty text. The inner handle stays with the caller, who frees it after this returns.
  VexaGCHandle created =
      tavrine_create_product_exception_with_inner_exception(code, inner, message ? message : "");
  tavrine_free(message);
  return created;
}

// The caller frees the text. It is null when there is no method, and the callers print an empty
// name then.
char* method_name(VexaMethod* method) { return method ? vexa_method_full_name(method, true) : nullptr; }

// Everything one call owns; released by cleanup().
struct Call {
  // Bits that tell a static method and a constructor apart from a plain instance method.
  uint32_t kind;
  // For a static method this is the class object itself; method_signature casts it to Class.
  id receiver;
  SEL selector;
  // The iterator reads the native arguments and marshal_return stores the result. Both get the
  // context unchanged, so the code here does not need to know where the architecture keeps its
  // arguments.
  TavrineIterator iterator;
  TavrineMarshalReturnValue marshal_return;
  void* context;

  // A failure has two forms: bridge functions give a GC handle, runtime invoke and the
  // out-of-memory cases give the object. Either one makes failed() true, and steps stop at the
  // first failure.
  VexaGCHandle exception_gchandle = nullptr;
  VexaObject* exception = nullptr;

  id signature = nullptr;
  // Owned by free_list, which releases it in cleanup(); the handles inside it are freed separately
  // before that.
  MethodDescription* description = nullptr;
  VexaMethod* method = nullptr;
  VexaMethodSignature* managed_signature = nullptr;
  // Stays null for static methods and constructors. A constructor gets its receiver in
  // invoke_and_return.
  VexaObject* managed_receiver = nullptr;
  int32_t semantic = 0;
  int32_t offset = 0;  // 1 when the receiver is managed argument 0

  // Buffers that must live until the method has returned, among them the description and what the
  // conversions of bound parameters allocate.
  TavrineFreeList* free_list = nullptr;
  // Here a node's data is a GC handle and not a buffer, so this list must go through
  // dispose_transients and not through tavrine_free_list_release.
  TavrineFreeList* transients = nullptr;
  // Both tables are indexed by managed parameter and stay null until the first out or ref object
  // parameter. The values are what each slot held before the method ran; the flags mark the
  // parameters that write_back has to look at.
  VexaObject** writeback_values = nullptr;
  uint8_t* writeback_flags = nullptr;

  bool is_static() const { return (kind & TAVRINE_TRAMPOLINE_STATIC) != 0; }
  bool is_constructor() const { return (kind & TAVRINE_TRAMPOLINE_CONSTRUCTOR) != 0; }
  bool failed() const { return exception_gchandle != nullptr || exception != nullptr; }
};

// The parameter failure text: the parameter's number and managed type, the
// direction, the selector and the method.
void parameter_failure(Call& call, int32_t code, const char* text, int32_t index, VexaType* type, bool to_managed,
                       VexaGCHandle inner) {
  // Managed code is asked for the type's name first. If that throws, its exception is reported in
  // place of the intended one. The inner handle is taken over and freed on both paths, so callers
  // must not use it afterwards.
  VexaGCHandle name_failure = nullptr;
  char* type_name = tavrine_type_get_full_name(type, &name_failure);
  if (name_failure) {
    tavrine_free(type_name);
    tavrine_gchandle_free(as_uint32(inner));
    call.exception_gchandle = name_failure;
    return;
  }
  char* full_method = method_name(call.method);
  // Parameters are counted from 0 in the code and from 1 in the text, so index 0 is printed as
  // "#1".
  char* message = tavrine_strdup_printf("%s #%i whose managed type is '%s' %s.\nAdditional information:\n\tSelector: "
                                        "%s\n\tMethod: %s\n",
                                        text, index + 1, type_name ? type_name : "", to_managed ? "to managed"
                                                                                                : "to Objective-C",
                                        sel_getName(call.selector), full_method ? full_method : "");
  tavrine_free(type_name);
  tavrine_free(full_method);
  call.exception_gchandle = product_exception(code, inner, message);
  tavrine_gchandle_free(as_uint32(inner));
}

// For a parameter with copy semantics, managed code gets a copy, so later changes to the caller's
// object do not reach it. The autorelease balances the reference that copy returns. Null and
// values with other semantics come back as they are.
id apply_copy_semantic(const Call& call, id value) {
  if ((call.semantic & kTavrineArgumentSemanticMask) != kTavrineArgumentSemanticCopy || !value) return value;
  return objc_autorelease(send(value, "copy"));
}

// True for pointers to an object, a class or a selector: "^@", "^#" and "^:". A type such as "^i"
// is a pointer to plain data and is handled elsewhere. A lone "^" is fine too, as the second
// character is then the terminator.
bool is_outref_object_encoding(const char* type) {
  return type[0] == '^' && (type[1] == '@' || type[1] == '#' || type[1] == ':');
}

bool is_wrapper_interface(VexaClass* klass) {
  // A class that passes the NSObject test is excluded even if it passes the second test too,
  // because such objects are converted through their peer and not through the interface lookup.
  return klass && !tavrine_is_class_nsobject(klass) && tavrine_is_class_inativeobject(klass);
}

VexaObject* type_object(VexaType* type) { return vexa_type_get_object(vexa_domain_get(), type); }

// The argument area: 8-byte slots for values whose address is passed.
struct ArgumentArea {
  uint64_t* slots;
  size_t count;
  size_t next = 0;
  // Hands out slots in order and answers null when fewer than `units` remain. Callers write to the
  // result without a test, so they rely on argument_area_units having counted a share for each
  // parameter. The slots are not cleared.
  void* take(size_t units) {
    if (next + units > count) return nullptr;
    void* slot = slots + next;
    next += units;
    return slot;
  }
};

// How many slots of the argument area a parameter of conservative size
// `size` takes.
size_t slot_units(size_t size) { return size >= 9 ? (size + 7) / 8 : 1; }

// Converts the object at an out/ref object parameter's location for a ref
// parameter; false after a failure.
bool convert_ref_object(Call& call, int32_t index, VexaType* type, VexaClass* klass, id native, VexaObject** out) {
  VexaGCHandle failure = nullptr;
  if (tavrine_is_class_nsobject(klass)) {
    *out = tavrine_get_nsobject_with_type_for_ptr(native, false, type, &failure);
  } else if (is_wrapper_interface(klass)) {
    *out = tavrine_get_inative_object_dynamic(native, false, type_object(type), &failure);
    // This failure is reported as it is; the ones from the other conversions are wrapped further
    // down in an 8029 exception that names the parameter.
    if (failure) {
      call.exception_gchandle = failure;
      return false;
    }
  } else if (tavrine_is_class_string(klass)) {
    *out = reinterpret_cast<VexaObject*>(tavrine_nsstring_to_string(nullptr, native));
  } else if (tavrine_is_class_array(klass)) {
    *out = reinterpret_cast<VexaObject*>(tavrine_nsarray_to_managed_array(native, type, klass, &failure));
  } else {
    // No conversion exists for the remaining classes, so a ref parameter of such a type fails
    // before the method runs.
    parameter_failure(call, 8029, "Unable to marshal the byref parameter", index, type, true, nullptr);
    return false;
  }
  if (failure) {
    parameter_failure(call, 8029, "Unable to marshal the byref parameter", index, type, true, failure);
    return false;
  }
  return true;
}

// An out or ref object parameter: the managed method gets the address of a
// cleared slot; the caller's location is remembered for the write-back.
bool outref_parameter(Call& call, int32_t index, int32_t managed_index, VexaType* type, VexaClass* klass,
                      uint64_t location, ArgumentArea& area, void** args) {
  VexaGCHandle failure = nullptr;
  VexaObject* reflection_method = vexa_method_get_object(vexa_domain_get(), call.method, nullptr);
  // Managed code decides whether the parameter is out or ref, since the encoding is the same for
  // both.
  bool is_out = tavrine_is_parameter_out(reflection_method, static_cast<uint32_t>(managed_index), &failure);
  if (failure) {
    call.exception_gchandle = failure;
    return false;
  }
  // The tables are made at the first out or ref object parameter. invoke_and_return takes a
  // non-null flags table as the sign that write_back has to run. If just one allocation succeeds,
  // cleanup() still frees it.
  if (!call.writeback_values) {
    uint32_t count = static_cast<uint32_t>(call.managed_signature->param_count);
    call.writeback_values = static_cast<VexaObject**>(calloc(count, sizeof(VexaObject*)));
    call.writeback_flags = static_cast<uint8_t*>(calloc(count, 1));
    if (!call.writeback_values || !call.writeback_flags) {
      call.exception = vexa_get_exception_out_of_memory();
      return false;
    }
  }
  // The slot is in the argument area in run()'s frame, so it outlives this function and the
  // collector sees the object the method stores there.
  auto* slot = static_cast<VexaObject**>(area.take(1));
  *slot = nullptr;
  args[managed_index] = slot;
  call.writeback_flags[managed_index] = 1;
  id* native_location = reinterpret_cast<id*>(static_cast<uintptr_t>(location));
  if (is_out) {
    // Clearing the caller's variable now also covers a method that leaves the parameter null:
    // write_back then finds null before and after, skips it, and the caller already reads nil.
    if (native_location) *native_location = nullptr;
    return true;
  }
  // A ref parameter without a location starts out null.
  if (!native_location) return true;
  VexaObject* initial = nullptr;
  if (!convert_ref_object(call, index, type, klass, *native_location, &initial)) return false;
  *slot = initial;
  // write_back compares against this object, so a ref parameter the method did not assign keeps
  // the caller's original pointer.
  call.writeback_values[managed_index] = initial;
  return true;
}

// Puts a wrapper made for the call on the transient list when managed code
// marks its parameter transient; false after a failure.
bool keep_if_transient(Call& call, int32_t managed_index, VexaObject* peer) {
  VexaGCHandle failure = nullptr;
  VexaObject* reflection_method = vexa_method_get_object(vexa_domain_get(), call.method, nullptr);
  // Managed code is asked for each wrapper made during the call. A failure here ends the call, and
  // the wrapper is then not on the list.
  bool transient = tavrine_is_parameter_transient(reflection_method, static_cast<uint32_t>(managed_index), &failure);
  if (failure) {
    call.exception_gchandle = failure;
    return false;
  }
  if (!transient) return true;
  auto* node = static_cast<TavrineFreeList*>(malloc(sizeof(TavrineFreeList)));
  if (!node) {
    call.exception = vexa_get_exception_out_of_memory();
    return false;
  }
  // The node holds a GC handle of the wrapper, which keeps it alive and
  // finds it where the collector moved it.
  *node = {reinterpret_cast<void*>(static_cast<uintptr_t>(tavrine_gchandle_new(peer, false))), call.transients};
  // New nodes go to the front, so dispose_transients handles the wrapper converted last first.
  call.transients = node;
  return true;
}

// An object argument ('@') for a managed parameter that is not a raw
// pointer; false after a failure (already reported).
bool convert_object(Call& call, int32_t index, int32_t managed_index, VexaType* ptype, VexaClass* klass, id object,
                    void** arg) {
  // The managed class picks the conversion, and the first test that fits wins; a class that fits
  // none is converted like an NSObject. Array and NSObject failures are wrapped with the
  // parameter's number and type, the others are passed on as they are.
  VexaGCHandle failure = nullptr;
  if (!object) {
    *arg = nullptr;
  } else if (tavrine_is_class_string(klass)) {
    *arg = tavrine_nsstring_to_string(nullptr, object);
  } else if (tavrine_is_class_array(klass)) {
    *arg = tavrine_nsarray_to_managed_array(object, ptype, klass, &failure);
    if (failure) {
      parameter_failure(call, 8029, "Unable to marshal the array parameter", index, ptype, true, failure);
      return false;
    }
  } else if (tavrine_is_class_nsobject(klass)) {
    // Tells a wrapper made for this call from one that already existed. An existing wrapper may be
    // in use elsewhere, so it must not reach the transient list, whose entries are disposed after
    // the call.
    int32_t created = 0;
    VexaObject* peer = tavrine_get_nsobject_with_type_for_ptr_created(apply_copy_semantic(call, object), false, ptype,
                                                                      &created, &failure);
    if (failure) {
      parameter_failure(call, 8029, "Unable to marshal the parameter", index, ptype, true, failure);
      return false;
    }
    *arg = peer;
    if (created && peer) return keep_if_transient(call, managed_index, peer);
  } else if (is_wrapper_interface(klass)) {
    *arg = tavrine_get_inative_object_dynamic(apply_copy_semantic(call, object), false, type_object(ptype), &failure);
  } else if (vexa_class_is_delegate(klass)) {
    *arg = tavrine_get_delegate_for_block_parameter(call.method, kTavrineNoToken, managed_index, object, &failure);
  } else {
    *arg = tavrine_get_nsobject_with_type_for_ptr(apply_copy_semantic(call, object), false, ptype, &failure);
  }
  if (failure) {
    call.exception_gchandle = failure;
    return false;
  }
  return true;
}

// Converts one Objective-C argument of at most 8 bytes (in `value`) by its
// encoding and the managed parameter's class; false after a failure.
bool convert_small(Call& call, int32_t index, int32_t managed_index, const char* type, VexaType* ptype,
                   uint64_t value, ArgumentArea& area, void** args) {
  // Runtime invoke takes an object argument as the reference itself and a value argument as the
  // address of the value. Each case below therefore either stores a reference in `arg` or copies
  // the bits into a slot and stores the slot's address.
  VexaClass* klass = vexa_class_from_vexa_type(ptype);
  void* pointer = reinterpret_cast<void*>(static_cast<uintptr_t>(value));
  id object = static_cast<id>(pointer);
  void*& arg = args[managed_index];
  VexaGCHandle failure = nullptr;
  // Copies all 8 bytes whatever the argument's real size. convert_arguments sets the value to 0
  // before reading it, so a smaller argument does not bring stray bytes along.
  auto in_slot = [&] {
    void* slot = area.take(1);
    memcpy(slot, &value, sizeof value);
    arg = slot;
  };
  bool byref = vexa_type_is_byref(ptype) != 0;

  switch (type[0]) {
  case '#':
    arg = pointer ? tavrine_get_class(reinterpret_cast<Class>(pointer), &failure) : nullptr;
    break;
  case '*':
    arg = pointer ? vexa_string_new(static_cast<const char*>(pointer)) : nullptr;
    break;
  case ':':
    arg = pointer ? tavrine_get_selector(reinterpret_cast<SEL>(pointer), &failure) : nullptr;
    break;
  case '@':
    // A parameter of a raw pointer type gets the object's address as a plain number, without a
    // wrapper being looked up or made.
    if (tavrine_is_class_intptr(klass) || tavrine_is_class_nativehandle(klass)) in_slot();
    else if (!convert_object(call, index, managed_index, ptype, klass, object, &arg)) return false;
    break;
  case '^':
    if (is_outref_object_encoding(type)) {
      // The native side passes the address of a variable, but the managed method takes its
      // parameter by value, so there is nowhere to write a result to. The call fails with 8040.
      if (!byref) {
        VexaGCHandle thrown = nullptr;
        VexaGCHandle created = tavrine_create_runtime_exception(8040, "Invalid type encoding for parameter", &thrown);
        if (thrown) tavrine_gchandle_free(as_uint32(created));
        // If making the exception threw, the thrown one is reported instead and the created handle
        // has already been freed.
        call.exception_gchandle = thrown ? thrown : created;
        return false;
      }
      return outref_parameter(call, index, managed_index, ptype, klass, value, area, args);
    }
    // With a pointer to a pointer, a by-reference parameter can use the caller's address directly.
    // A by-value one has to receive the pointer as a number, so it goes through a slot.
    if (type[1] == '^') {
      if (byref) arg = pointer;
      else in_slot();
    } else if (klass && vexa_class_is_delegate(klass)) {
      // The native argument is treated as a block, and managed code gives a delegate for it.
      arg = tavrine_get_delegate_for_block_parameter(call.method, kTavrineNoToken, managed_index, pointer, &failure);
    } else if (is_wrapper_interface(klass)) {
      arg = tavrine_get_inative_object_dynamic(apply_copy_semantic(call, object), false, type_object(ptype),
                                               &failure);
    } else if (byref || !klass || !vexa_class_is_valuetype(klass)) {
      // The pointer is passed on directly. For example, "^i" with a by-reference integer lets the
      // method read and write the caller's variable in place, so no write-back is needed. A
      // by-value structure such as a raw pointer type takes the slot below instead.
      arg = pointer;
    } else {
      in_slot();
    }
    break;
  default:
    // Numbers and structures of at most 8 bytes come here; their bits are taken as they are.
    in_slot();
    break;
  }
  if (failure) {
    call.exception_gchandle = failure;
    return false;
  }
  return true;
}

// Reads and converts every Objective-C parameter; false after a failure.
bool convert_arguments(Call& call, int32_t argument_count, ArgumentArea& area, void** args, void** signature_iter) {
  // The iterator is used as one pass: a start, one step for each parameter in order, then an end.
  // No parameter may be skipped, since a step has to tell the iterator the type and size it moves
  // over.
  call.iterator(IteratorStart, call.context, nullptr, 0, nullptr, &call.exception_gchandle);
  if (call.failed()) return false;
  // The signature's arguments 0 and 1 are the receiver and the selector. With a count of 4, i
  // takes the values 0 and 1 and reads arguments 2 and 3.
  for (int32_t i = 0; i + 2 < argument_count; ++i) {
    const char* type = tavrine_skip_encoding_flags(send<const char*>(call.signature, "getArgumentTypeAtIndex:",
                                                                     static_cast<NSUInteger>(i + 2)));
    size_t size = tavrine_objc_type_size(type);
    // Moves the managed side along in step with the native one. For a category method run() has
    // already taken the receiver's type from the same iterator, so this starts at managed
    // parameter 1.
    VexaType* ptype = vexa_signature_get_params(call.managed_signature, signature_iter);
    int32_t managed_index = i + call.offset;
    // The managed parameters ran out before the native ones. Stopping here also keeps the code
    // from using a type that does not exist.
    if (!ptype) {
      char* full_method = method_name(call.method);
      call.exception_gchandle = tavrine_create_pellaro_exception(tavrine_strdup_printf(
          "The managed method %s has fewer parameters than the Objective-C method %s.", full_method ? full_method : "",
          sel_getName(call.selector)));
      tavrine_free(full_method);
      return false;
    }
    // A larger value is read straight into the area and passed by address without conversion. A
    // structure of 20 bytes takes (20 + 7) / 8 = 3 slots.
    if (size >= 9) {
      void* slot = area.take(slot_units(size));
      call.iterator(IteratorIterate, call.context, type, size, slot, &call.exception_gchandle);
      if (call.failed()) return false;
      args[managed_index] = slot;
      continue;
    }
    uint64_t value = 0;
    call.iterator(IteratorIterate, call.context, type, size, &value, &call.exception_gchandle);
    if (call.failed()) return false;
    // Parameter i uses entry i + 1, so the first parameter reads entry 1. The index stays in range
    // because the description has an entry for each native argument, receiver and selector
    // included.
    VexaGCHandle* bindas = tavrine_method_description_bindas(call.description, i + 1);
    if (bindas && *bindas) {
      // The entry names the type the native object really stands for, and the conversion goes from
      // that type to the declared one. What it allocates is put on the call's free list, so it
      // lives until the method has returned.
      VexaType* native_type = vexa_reflection_type_get_type(tavrine_gchandle_get_target(as_uint32(*bindas)));
      void* converted = tavrine_generate_conversion_to_managed(reinterpret_cast<id>(static_cast<uintptr_t>(value)),
                                                               native_type, ptype, call.method,
                                                               &call.exception_gchandle, kTavrineNoToken,
                                                               &call.free_list);
      if (call.failed()) return false;
      args[managed_index] = converted;
      // The converted value lives elsewhere, but its slot is still used up, so that the area
      // advances as it does for other parameters.
      area.take(1);
      continue;
    }
    if (!convert_small(call, i, managed_index, type, ptype, value, area, args)) return false;
  }
  call.iterator(IteratorEnd, call.context, nullptr, 0, nullptr, &call.exception_gchandle);
  return !call.failed();
}

// The native form of a changed out/ref object; false after a failure.
bool writeback_value(Call& call, int32_t index, VexaType* ptype, VexaObject* value, id* result) {
  if (!value) {
    *result = nullptr;
    return true;
  }
  // The object's own class picks the conversion, not the declared type, so a parameter declared
  // with a base type can be given a more specific object. The declared type is used for the
  // failure text.
  VexaClass* klass = vexa_object_get_class(value);
  VexaGCHandle failure = nullptr;
  if (tavrine_is_class_string(klass)) {
    *result = tavrine_string_to_nsstring(reinterpret_cast<VexaString*>(value), false);
  } else if (tavrine_is_class_nsobject(klass)) {
    *result = static_cast<id>(tavrine_get_handle(value, &failure));
  } else if (tavrine_is_class_inativeobject(klass)) {
    *result = static_cast<id>(tavrine_get_handle_for_inativeobject(value, &failure));
  } else if (tavrine_is_class_array(klass)) {
    *result = tavrine_managed_array_to_nsarray(reinterpret_cast<VexaArray*>(value), nullptr, klass, &failure);
    if (failure) {
      parameter_failure(call, 8030, "Unable to marshal the out/ref parameter", index, ptype, false, failure);
      return false;
    }
  } else {
    parameter_failure(call, 8030, "Unable to marshal the out/ref parameter", index, ptype, false, nullptr);
    return false;
  }
  if (failure) {
    call.exception_gchandle = failure;
    return false;
  }
  return true;
}

// The native locations were not kept from the first pass, so this goes through the arguments again
// from the start and reads the location of each flagged parameter.
void write_back(Call& call, int32_t argument_count, void** args) {
  call.iterator(IteratorStart, call.context, nullptr, 0, nullptr, &call.exception_gchandle);
  if (call.failed()) return;
  void* iter = nullptr;
  // Skips the receiver's type, which has no native parameter in this loop.
  if (call.offset) vexa_signature_get_params(call.managed_signature, &iter);
  for (int32_t i = 0; i + 2 < argument_count; ++i) {
    const char* type = tavrine_skip_encoding_flags(send<const char*>(call.signature, "getArgumentTypeAtIndex:",
                                                                     static_cast<NSUInteger>(i + 2)));
    size_t size = tavrine_objc_type_size(type);
    VexaType* ptype = vexa_signature_get_params(call.managed_signature, &iter);
    int32_t managed_index = i + call.offset;
    // An out or ref parameter is a pointer, so larger arguments cannot be flagged.
    bool flagged = size <= 8 && call.writeback_flags[managed_index];
    uint64_t location = 0;
    // Parameters without a flag are still stepped over, with no destination, so that the iterator
    // stays in line with the loop.
    call.iterator(IteratorIterate, call.context, type, size, flagged ? &location : nullptr, &call.exception_gchandle);
    if (call.failed()) return;
    // A null location means the caller did not ask for the value, so what the method stored is
    // dropped.
    if (!flagged || !location) continue;
    // The argument entry holds the address of the slot, and the slot holds what the method left
    // there.
    VexaObject* now = *static_cast<VexaObject**>(args[managed_index]);
    // The same object before and after means there is nothing to store. A ref parameter that came
    // in as A and is still A keeps the caller's pointer, with no conversion that might give a
    // different native object.
    if (now == call.writeback_values[managed_index]) continue;
    if (!is_outref_object_encoding(type)) {
      parameter_failure(call, 8030, "Unable to marshal the out/ref parameter", i, ptype, false, nullptr);
      return;
    }
    id native = nullptr;
    if (!writeback_value(call, i, ptype, now, &native)) return;
    *reinterpret_cast<id*>(static_cast<uintptr_t>(location)) = native;
  }
  call.iterator(IteratorEnd, call.context, nullptr, 0, nullptr, &call.exception_gchandle);
}

// Disposes the wrappers made for transient parameters: the first failure
// becomes the call's exception unless one is pending; later ones are logged.
void dispose_transients(Call& call) {
  while (TavrineFreeList* node = call.transients) {
    // The node is unlinked before managed code runs, so the list holds just the entries still to
    // be done.
    call.transients = node->next;
    uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(node->data));
    VexaGCHandle failure = nullptr;
    tavrine_dispose(tavrine_gchandle_get_target(handle), &failure);
    if (failure) {
      if (!call.exception_gchandle) {
        call.exception_gchandle = failure;
        // One form of failure is kept: the handle replaces an exception object, and
        // tavrine_invoke_trampoline looks at the handle first.
        call.exception = nullptr;
      } else {
        NSLog(vexa_ns_string("Brellicor.MacCatalyst: An exception occurred while disposing the object %p:%@"),
              tavrine_gchandle_get_target(handle), tavrine_print_all_exceptions(failure));
        tavrine_gchandle_free(as_uint32(failure));
      }
    }
    // Freed last, since both the disposal and the log message read the object through it.
    tavrine_gchandle_free(handle);
    free(node);
  }
}

void cleanup(Call& call) {
  // Runs first because it calls managed code and can still change the call's exception. The
  // description's handles are freed next, while the description exists; it is itself on the free
  // list released after them.
  dispose_transients(call);
  if (MethodDescription* description = call.description) {
    tavrine_gchandle_free(as_uint32(description->method));
    // Goes over all entries, the ones managed code did not fill included. The description was
    // allocated zeroed, so those are 0.
    for (int32_t i = 0; i < description->bindas_count; ++i)
      tavrine_gchandle_free(as_uint32(*tavrine_method_description_bindas(description, i)));
  }
  tavrine_free_list_release(&call.free_list);
  free(call.writeback_values);
  free(call.writeback_flags);
  call.writeback_values = nullptr;
  call.writeback_flags = nullptr;
  tavrine_bridge_free_vexa_signature(&call.managed_signature);
}

// An initialiser sent to an object that already has a peer runs the
// inherited Objective-C implementation.
void existing_peer_constructor(Call& call) {
  // A colon in the selector means the message has arguments, and
  // tavrine_invoke_objc_method_implementation passes on just the receiver and the selector. So
  // "init" is forwarded, while "initWithFrame:" fails with 8058.
  if (strchr(sel_getName(call.selector), ':')) {
    call.exception_gchandle = product_exception(
        8058, nullptr,
        tavrine_strdup_printf("The dynamic registrar does not support calling base Objective-C constructors with "
                              "arguments (type: %s, selector: %s). Please use any of the static registrars.",
                              object_getClassName(call.receiver), sel_getName(call.selector)));
    return;
  }
  void* result = tavrine_invoke_objc_method_implementation(call.receiver, call.selector,
                                                           reinterpret_cast<IMP>(&tavrine_ctor_trampoline));
  // The object the inherited initialiser answered is returned, which may differ from the receiver.
  // No managed type, method or description is given because no managed method ran.
  call.marshal_return(call.context, "|", 8, result, nullptr, false, nullptr, nullptr, &call.exception_gchandle);
}

void lookup_failure(Call& call, VexaGCHandle inner) {
  call.exception_gchandle = product_exception(
      8034, inner,
      tavrine_strdup_printf("%s\nAdditional information:\n\tSelector: %s\n\tType: %s\n",
                            "Failed to lookup the required marshalling information.", sel_getName(call.selector),
                            object_getClassName(call.receiver)));
  // The inner handle is taken over from the caller; it is null when the lookup gave no exception
  // but also no usable method.
  tavrine_gchandle_free(as_uint32(inner));
}

// The signature the platform gives for the message.
id method_signature(Call& call) {
  // For a static method the receiver is the class, so the encoding is read from its class method.
  // An instance is asked through methodSignatureForSelector:. Null means that the method is not
  // known, and run() reports it.
  if (call.is_static()) {
    Method method = class_getClassMethod(reinterpret_cast<Class>(call.receiver), call.selector);
    const char* types = method ? method_getTypeEncoding(method) : nullptr;
    if (!types) return nullptr;
    return send(reinterpret_cast<id>(objc_getClass("NSMethodSignature")), "signatureWithObjCTypes:", types);
  }
  return send(call.receiver, "methodSignatureForSelector:", call.selector);
}

// Allocates the method description and has managed code fill it; false
// after a failure.
bool look_up_method(Call& call, int32_t argument_count) {
  // One entry is reserved for each native argument. A method with two parameters has a count of 4,
  // while its parameters use entries 1 and 2.
  call.description = static_cast<MethodDescription*>(
      tavrine_calloc(sizeof(MethodDescription) + sizeof(VexaGCHandle) * static_cast<size_t>(argument_count)));
  if (!call.description) {
    call.exception = vexa_get_exception_out_of_memory();
    return false;
  }
  call.description->bindas_count = argument_count;
  // Put on the list before the lookup, so that a failure in any later step still releases it
  // through cleanup().
  tavrine_free_list_push(&call.free_list, call.description);

  Class cls = send<Class>(call.receiver, "class");
  VexaGCHandle failure = nullptr;
  // A constructor has no managed object yet and a static method has none at all, so these ask for
  // the method alone. The other case gets the method and the receiver's managed object in one
  // call.
  if (call.is_constructor() || call.is_static()) {
    tavrine_get_method_for_selector(cls, call.selector, call.is_static(), call.description, &failure);
  } else {
    VexaGCHandle peer = nullptr;
    tavrine_get_method_and_object_for_selector(cls, call.selector, false, call.receiver, &peer, call.description,
                                               &failure);
    // The object is read before the handle is freed; from then on this field, in a structure on
    // the stack, refers to it.
    call.managed_receiver = tavrine_gchandle_get_target(as_uint32(peer));
    tavrine_gchandle_free(as_uint32(peer));
  }
  if (failure) {
    lookup_failure(call, failure);
    return false;
  }
  call.method = tavrine_get_reflection_method_method(tavrine_gchandle_get_target(as_uint32(call.description->method)));
  call.managed_signature = call.method ? vexa_method_signature(call.method) : nullptr;
  // A missing method and a missing signature both end here, with no inner exception to show.
  if (!call.managed_signature) {
    lookup_failure(call, nullptr);
    return false;
  }
  call.semantic = call.description->semantic;
  // A category method is a managed static method that takes the receiver as its first parameter,
  // so native parameter 0 becomes managed argument 1.
  call.offset = (call.semantic & kTavrineCategoryInstanceMethod) != 0 ? 1 : 0;
  return true;
}

// The 8-byte units of the argument area: the signature's frame length less
// receiver and selector, or what the parameters' conservative sizes need
// when that is more (aggregates of small members count more by their
// encoding than by the platform's layout).
size_t argument_area_units(const Call& call, int32_t argument_count) {
  size_t units = static_cast<size_t>(call.offset);
  for (int32_t i = 0; i + 2 < argument_count; ++i)
    units += slot_units(tavrine_objc_type_size(tavrine_skip_encoding_flags(
        send<const char*>(call.signature, "getArgumentTypeAtIndex:", static_cast<NSUInteger>(i + 2)))));
  size_t frame = send<NSUInteger>(call.signature, "frameLength");
  // Takes off 16 bytes for receiver and selector, adds 8 for a category receiver and rounds up to
  // a multiple of 16 bytes. A frame length of 40 without a category receiver leaves 24 bytes, and
  // (24 + 15) / 16 * 2 gives 4 units. A frame of 16 or less gives 0.
  size_t frame_units = ((frame > 16 ? frame - 16 : 0) + 8 * static_cast<size_t>(call.offset) + 15) / 16 * 2;
  return std::max(units, frame_units);
}

// Runs the method with the converted arguments, writes back out and ref
// objects and hands the result to the return marshaller.
void invoke_and_return(Call& call, int32_t argument_count, void** args) {
  VexaObject* result = nullptr;
  if (call.is_constructor()) {
    VexaGCHandle failure = nullptr;
    // The managed object is created for the native one first, without running a constructor; the
    // constructor then runs on it as an ordinary invoke.
    VexaObject* peer = tavrine_new_nsobject(call.receiver, vexa_method_get_class(call.method), &failure);
    if (failure) {
      call.exception_gchandle = failure;
      return;
    }
    vexa_runtime_invoke(call.method, peer, args, &call.exception);
  } else {
    // The receiver is null for static methods, category methods that were sent as instance
    // messages included only if managed code gave no object for them.
    result = vexa_runtime_invoke(call.method, call.managed_receiver, args, &call.exception);
  }
  // After a failure nothing is written back or returned, so the caller's variables keep the state
  // the argument conversion left them in.
  if (call.failed()) return;

  if (call.writeback_flags) {
    write_back(call, argument_count, args);
    if (call.failed()) return;
  }

  if (call.is_constructor()) {
    // An initialiser answers its receiver, whatever the managed constructor did.
    call.marshal_return(call.context, "|", 8, call.receiver, nullptr, false, nullptr, nullptr,
                        &call.exception_gchandle);
    return;
  }
  const char* return_type = tavrine_skip_encoding_flags(send<const char*>(call.signature, "methodReturnType"));
  // Without a return value the marshaller is not called at all.
  if (return_type[0] == 'v') return;
  call.marshal_return(call.context, return_type, send<NSUInteger>(call.signature, "methodReturnLength"), result,
                      vexa_signature_get_return_type(call.managed_signature),
                      (call.semantic & kTavrineRetainReturnValue) != 0, call.method, call.description,
                      &call.exception_gchandle);
}

// Steps from the lookup to the return value; the caller cleans up. The
// argument area and the argument pointers live in this frame while the
// method runs.
void run(Call& call) {
  vexa_foundation_initialize();
  call.signature = method_signature(call);
  if (!call.signature) {
    call.exception_gchandle = tavrine_create_pellaro_exception(tavrine_strdup_printf(
        "No method signature for the selector %s of %s.", sel_getName(call.selector),
        object_getClassName(call.receiver)));
    return;
  }
  // This count includes the receiver and the selector; the loops over parameters subtract them.
  auto argument_count = static_cast<int32_t>(send<NSUInteger>(call.signature, "numberOfArguments"));
  if (!look_up_method(call, argument_count)) return;

  size_t units = argument_area_units(call, argument_count);
  // The extra 8 bytes keep the allocation from being empty when a method has no parameters. They
  // are not part of the area's count.
  ArgumentArea area{static_cast<uint64_t*>(alloca(8 * units + 8)), units};
  // Sized for whichever side has more parameters, plus one spare entry. With 2 managed parameters,
  // 4 native arguments and no category receiver, this is max(2, 2) + 1 = 3.
  size_t param_count = static_cast<size_t>(
      std::max<int32_t>(call.managed_signature->param_count, argument_count - 2 + call.offset) + 1);
  auto** args = static_cast<void**>(alloca(sizeof(void*) * param_count));
  memset(args, 0, sizeof(void*) * param_count);

  void* iter = nullptr;
  if (call.offset) {
    VexaGCHandle failure = nullptr;
    // Takes the first managed type for the receiver. The same iterator goes on to
    // convert_arguments, which then starts with the type after it.
    VexaType* receiver_type = vexa_signature_get_params(call.managed_signature, &iter);
    args[0] = tavrine_get_nsobject_with_type_for_ptr(call.receiver, false, receiver_type, &failure);
    if (failure) {
      parameter_failure(call, 8029, "Unable to marshal the parameter", 0, receiver_type, true, failure);
      return;
    }
  }
  if (!convert_arguments(call, argument_count, area, args, &iter)) return;
  invoke_and_return(call, argument_count, args);
}

}  // namespace

extern "C" {

// The list takes over the data and will release it with tavrine_free, so the buffer has to come
// from the matching allocator. Without memory for the node the process stops, as callers have no
// failure to check.
void tavrine_free_list_push(TavrineFreeList** list, void* data) {
  auto* node = static_cast<TavrineFreeList*>(malloc(sizeof(TavrineFreeList)));
  if (!node) tavrine_assertion_message("Out of memory while keeping a buffer of the call");
  *node = {data, *list};
  *list = node;
}

// Releases the newest entry first and leaves the list null, so a second call does nothing.
void tavrine_free_list_release(TavrineFreeList** list) {
  while (TavrineFreeList* node = *list) {
    *list = node->next;
    tavrine_free(node->data);
    free(node);
  }
}

// Walks up from the receiver's class to the first superclass whose implementation is neither the
// class's own nor the trampoline. If a class and its parent both use the trampoline and the
// grandparent has a native one, the parent is passed over and the grandparent is used. Without
// this the message would land in the trampoline again.
void* tavrine_invoke_objc_method_implementation(id receiver, SEL selector, IMP own_implementation) {
  Class cls = object_getClass(receiver);
  IMP class_implementation = class_getMethodImplementation(cls, selector);
  Class super_class = class_getSuperclass(cls);
  while (super_class) {
    IMP implementation = class_getMethodImplementation(super_class, selector);
    if (implementation != class_implementation && implementation != own_implementation) break;
    super_class = class_getSuperclass(super_class);
  }
  objc_super super{receiver, super_class};
  return reinterpret_cast<void* (*)(objc_super*, SEL)>(objc_msgSendSuper)(&super, selector);
}

void tavrine_invoke_trampoline(uint32_t kind, void* receiver, void* selector, TavrineIterator iterator,
                               TavrineMarshalReturnValue marshal_return, void* context) {
  VexaGCHandle exception_gchandle = nullptr;
  VexaObject* exception = nullptr;
  {
    // The call's state lives in this block, so all it owns is released before the exception is
    // processed below.
    Call call{kind, static_cast<id>(receiver), static_cast<SEL>(selector), iterator, marshal_return, context};
    // A thread the runtime does not know yet becomes a background managed
    // thread before anything calls managed code.
    vexa_jit_thread_attach(nullptr);
    bool handled = false;
    if (call.is_constructor()) {
      // Tells a first initialiser from one sent to an object that already has its managed object,
      // which must not get a second one.
      bool has_peer = tavrine_has_nsobject(call.receiver, &call.exception_gchandle);
      if (!call.failed() && has_peer) {
        existing_peer_constructor(call);
        handled = true;
      }
      // Covers a failed question and a failed forwarding. Neither path has run the lookup or the
      // conversions, so there is nothing for cleanup() to release.
      if (call.failed()) handled = true;
    }
    if (!handled) {
      run(call);
      cleanup(call);
    }
    // Copied after cleanup(), because disposing a transient wrapper there can add a failure to a
    // call that had succeeded.
    exception_gchandle = call.exception_gchandle;
    exception = call.exception;
  }
  // With an exception these calls do not return, so nothing may follow that the call depends on.
  // After a success both values are null and the second call comes straight back.
  if (exception_gchandle) tavrine_process_managed_exception_gchandle(exception_gchandle);
  else tavrine_process_managed_exception(exception);
}
}
