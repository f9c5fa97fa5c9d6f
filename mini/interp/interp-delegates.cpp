// Delegates for the interpreter. A delegate made by interpreted code keeps
// the InterpMethod of its target in interp_method, beside the method and a
// native-callable pointer for compiled callers; a call through the delegate
// in interpreted code (call.delegate) reads interp_method and caches the
// resolved target in interp_invoke_method.
#include "mini/interp/interp-delegates.h"

#include <string.h>

#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-wrappers.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/icall-wrappers.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/interp/interp-exceptions.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-types.h"
#include "mini/interp/transform-driver.h"
#include "mini/interp/virtual-dispatch.h"
#include "utils/assert-text.h"

namespace {

// An open static delegate's parameters moved down over the delegate, each
// from its place after the delegate to its place in the target's own layout:
// a vector starts 16-aligned in both, so with a vector among them the block
// cannot move as a whole. False (nothing moved) when no parameter is a
// vector. Each place is at or below its source, so moving them first to
// last never overwrites one not yet moved.
bool drop_delegate_slot(uint8_t* args, VexaMethodSignature* csig) {
  bool vector = false;
  for (int i = 0; i < csig->param_count; i++) {
    int align = 0;
    VexaType* type = vexa_type_get_underlying_type(csig->params[i]);
    vexa_interp_type_size(type, vexa_vint_type(type), &align);
    vector |= align == VINT_STACK_ALIGNMENT;
  }
  if (!vector) return false;
  int from = VINT_STACK_SLOT_SIZE, to = 0;
  for (int i = 0; i < csig->param_count; i++) {
    int align = 0;
    VexaType* type = vexa_type_get_underlying_type(csig->params[i]);
    int size = vint_align_up(vexa_interp_type_size(type, vexa_vint_type(type), &align), VINT_STACK_SLOT_SIZE);
    from = vint_align_up(from, align);
    to = vint_align_up(to, align);
    memmove(args + to, args + from, static_cast<size_t>(size));
    from += size;
    to += size;
  }
  return true;
}

}  // namespace

extern "C" {

void ves_icall_vexa_delegate_ctor_interp(VexaObject* delegate, VexaObject* target, void* addr) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo* info, VexaError* error) {
    if (!addr) {
      vexa_error_set_argument_null(error, "method", "%s", "");
      return;
    }
    interp_delegate_ctor(vexa_handle_new(delegate, info), vexa_handle_new(target, info), addr, error);
  });
}

// The id list names the internal call; the interpreter supplies its
// function. Registering twice writes the same values.
VexaMethod* interp_delegate_ctor_wrapper(void) {
  constexpr int kId = VEXA_JIT_ICALL_ves_icall_vexa_delegate_ctor_interp;
  VexaJitICallInfo* info = vexa_find_jit_icall_info(kId);
  if (!__atomic_load_n(&info->func, __ATOMIC_ACQUIRE)) {
    VexaJitICallIdEntry entry;
    if (!vexa_jit_icall_id_entry(kId, &entry)) return nullptr;
    vexa_register_jit_icall_info(info, reinterpret_cast<const void*>(&ves_icall_vexa_delegate_ctor_interp), entry.name,
                                 entry.sig, entry.no_wrapper, entry.c_symbol);
  }
  return vexa_icall_get_wrapper_method(info);
}

void interp_delegate_ctor(VexaObjectHandle this_obj, VexaObjectHandle target, void* addr, VexaError* error) {
  error_init(error);
  auto* imethod = reinterpret_cast<InterpMethod*>(reinterpret_cast<uintptr_t>(addr) & ~static_cast<uintptr_t>(1));
  // The pointer comes from managed code: any number may arrive here, and
  // only a method the interpreter handed out is read.
  if (!interp_imethod_is_known(imethod)) {
    vexa_error_set_argument(error, "method", "The method pointer does not name a method");
    return;
  }
  vexa_assert_text(imethod->method, "imethod->method");
  VexaMethod* method = imethod->method;
  auto* del = reinterpret_cast<VexaDelegate*>(*this_obj);
  if (!(method->flags & VEXA_METHOD_ATTR_STATIC)) {
    VexaMethod* invoke = vexa_get_delegate_invoke_internal(vexa_object_get_class(&del->object));
    // A closed delegate to an instance method: the target is its `this`.
    if (invoke && vexa_method_signature(method)->param_count == vexa_method_signature(invoke)->param_count &&
        !*target) {
      vexa_error_set_argument(error, "this", "Delegate to an instance method cannot have null 'this'");
      return;
    }
  }
  void* entry = vexa_interp_callbacks_pointer->create_method_pointer(method, 0, error);
  if (!is_ok(error)) return;
  del->interp_method = imethod;
  // A delegate constructed again forgets the target its calls resolved.
  del->interp_invoke_method = nullptr;
  // A delegate made over a platform invoke's wrapper names the platform
  // invoke itself (its entry point is what the delegate hands out).
  VexaMethod* named = method;
  if (vexa_method_wrapper_type(method) == VEXA_WRAPPER_MANAGED_TO_NATIVE) {
    VexaMethod* wrapped = vexa_marshal_method_from_wrapper(method);
    if (wrapped && (wrapped->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL)) named = wrapped;
  }
  vexa_delegate_ctor(this_obj, target, entry, named, error);
}

void interp_init_delegate(void* delegate, void** out_tramp_info, VexaError* error) {
  error_init(error);
  auto* del = static_cast<VexaDelegate*>(delegate);
  InterpMethod* imethod;
  if (del->interp_method) {
    imethod = static_cast<InterpMethod*>(del->interp_method);
    del->method = imethod->method;
  } else if (del->method_ptr && !del->method) {
    // A pointer the interpreter handed out.
    imethod = static_cast<InterpMethod*>(del->method_ptr);
  } else {
    vexa_assert_text(del->method, "del->method");
    imethod = vexa_interp_get_imethod(del->method);
  }
  VexaMethod* method = imethod->method;
  if (del->target && (method->flags & VEXA_METHOD_ATTR_ABSTRACT) && (method->flags & VEXA_METHOD_ATTR_VIRTUAL) &&
      (vexa_class_get_flags(method->klass) & VEXA_TYPE_ATTR_ABSTRACT)) {
    imethod = get_virtual_method(imethod, del->target->vtable, error);
    if (!imethod) return;
    method = imethod->method;
  }
  if (interp_is_delegate_invoke(method))
    imethod = vexa_interp_get_imethod(vexa_marshal_get_delegate_invoke(method, nullptr));
  del->interp_method = imethod;
  if (!__atomic_load_n(&imethod->transformed, __ATOMIC_ACQUIRE) && vexa_method_has_bit(imethod->method, VEXA_METHOD_DYNAMIC)) {
    vexa_interp_transform_method(imethod, get_context(), error);
    if (!is_ok(error)) return;
  }
  if (out_tramp_info) *out_tramp_info = nullptr;
}

InterpMethod* interp_delegate_call_target(uint8_t* args, VexaMethodSignature* csig, int params_size, VexaError* error) {
  VexaDelegate* del;
  memcpy(&del, args, sizeof del);
  InterpMethod* target;
  if (del->interp_invoke_method) {
    target = static_cast<InterpMethod*>(del->interp_invoke_method);
  } else if (!del->method) {
    // A combined delegate: its Invoke wrapper walks the list.
    VexaMethod* invoke = vexa_get_delegate_invoke_internal(vexa_object_get_class(&del->object));
    target = vexa_interp_get_imethod(vexa_marshal_get_delegate_invoke(invoke, nullptr));
    del->interp_invoke_method = target;
  } else if (!del->interp_method) {
    target = vexa_interp_get_imethod(del->method);
    if (del->target && (del->method->flags & VEXA_METHOD_ATTR_VIRTUAL)) {
      target = get_virtual_method(target, del->target->vtable, error);
      if (!target) return nullptr;
    }
    del->interp_method = target;
    del->interp_invoke_method = target;
  } else if (del->method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) {
    // The JIT compiles a platform invoke through its managed-to-native
    // wrapper: the target runs as compiled code.
    target = static_cast<InterpMethod*>(del->interp_method);
    __atomic_store_n(&target->code_type, IMETHOD_CODE_COMPILED, __ATOMIC_RELAXED);
    del->interp_invoke_method = target;
  } else if ((del->method->flags & VEXA_METHOD_ATTR_VIRTUAL) && !(del->method->flags & VEXA_METHOD_ATTR_STATIC) &&
             !del->target && !m_class_is_valuetype(del->method->klass)) {
    // An open delegate to a virtual method dispatches on its first
    // parameter at every call.
    VexaObject* receiver;
    memcpy(&receiver, args + 8, sizeof receiver);
    if (!receiver) {
      vexa_error_set_exception_instance(error, vexa_get_exception_null_reference_with_message());
      return nullptr;
    }
    target = get_virtual_method(static_cast<InterpMethod*>(del->interp_method), receiver->vtable, error);
    if (!target) return nullptr;
    if (m_class_is_valuetype(target->method->klass)) {
      uint8_t* unboxed = reinterpret_cast<uint8_t*>(receiver) + VEXA_OBJECT_HEADER_SIZE;
      memcpy(args + 8, &unboxed, sizeof unboxed);
    }
  } else {
    target = static_cast<InterpMethod*>(del->interp_method);
    del->interp_invoke_method = target;
  }
  // A synchronized target runs inside its wrapper, which takes the lock.
  if (target->method->iflags & VEXA_METHOD_IMPL_SYNCHRONIZED) {
    target = vexa_interp_get_imethod(vexa_marshal_get_synchronized_wrapper(target->method));
    if (del->interp_invoke_method) del->interp_invoke_method = target;
  }
  if (InterpMethod* optimized = __atomic_load_n(&target->optimized_imethod, __ATOMIC_ACQUIRE)) {
    target = optimized;
    if (del->interp_invoke_method) del->interp_invoke_method = target;
  }
  if (!del->method) return target;  // the Invoke wrapper takes the delegate itself
  if (static_cast<int>(target->param_count) == csig->param_count + 1) {
    // A static method closed over its first parameter.
    memcpy(args, &del->target, sizeof(void*));
  } else if (del->target) {
    void* self = del->target;
    if (m_class_is_valuetype(target->method->klass)) self = reinterpret_cast<uint8_t*>(self) + VEXA_OBJECT_HEADER_SIZE;
    memcpy(args, &self, sizeof self);
  } else if (!drop_delegate_slot(args, csig)) {
    memmove(args, args + 8, static_cast<size_t>(params_size));
  }
  return target;
}
}
