// Runtime invoke: every call from native code into a managed method goes
// through the engine's runtime_invoke callback, wrapped here with the no-exec
// rule, the invoke profiler events and the error conventions.
//
// The public form takes a Nullable<T> argument as a boxed T (or null). The
// Nullable value it builds for the engine lives in a pinned box held by a
// handle, so the collector sees the value's references while the call runs
// and the box stays where the argument array points.
//
// Virtual resolution looks the method's slot up in the class's vtable, past
// the class's offset of the method's interface (variance included), and
// inflates the implementation of an inflated generic method.
#include "metadata/objects/runtime-invoke.h"

#include <string.h>

#include <atomic>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/element-types.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"
#include "utils/profiler-events.h"

namespace {

// Null callbacks count as normal execution: neither the calls table nor its no_exec entry has to
// be installed. The answer is asked for again on each invoke and not cached, so a change of mode
// takes effect at the next call.
bool no_exec() {
  const VexaAssemblyManagedCalls* calls = vexa_assembly_get_managed_calls();
  return calls && calls->no_exec && calls->no_exec();
}

// The no-exec message, at error level (which stops the process) or as a warning.
void report_no_exec(VexaMethod* method, bool fatal) {
  // The name is allocated for the message and freed below; only the warning path gets that far,
  // since the error level does not return.
  char* name = vexa_method_full_name(method, true);
  if (fatal)
    vexaeg_g_error("Invoking method '%s' when running in no-exec mode.\n", name);
  else
    vexaeg_g_warning("Invoking method '%s' when running in no-exec mode.\n", name);
  vexaeg_g_free(name);
}

// Common tail of the checked and try forms. With a null `exc` the engine has only `error` to
// report a thrown exception in; with a non-null one the exception goes to `*exc` and `error` is
// left for failures of the call itself.
VexaObject* do_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc, VexaError* error) {
  VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
  // The engine's callback table has to be installed before the first invoke; without it the
  // process stops here rather than jumping through a null pointer.
  vexa_assert_text(callbacks->runtime_invoke != nullptr, "callbacks.runtime_invoke");
  error_init(error);
  vexa_profiler_raise_method_begin_invoke(method);  // passed on only while a profiler listens
  VexaObject* result = callbacks->runtime_invoke(method, obj, params, exc, error);
  // Raised before the error is looked at, so a call that returns with an error still closes its
  // begin event.
  vexa_profiler_raise_method_end_invoke(method);
  // Whatever the engine returned next to an error is dropped, so callers may rely on a null result
  // when the error is set.
  return is_ok(error) ? result : nullptr;
}

// The Nullable class of a parameter, or null.
VexaClass* nullable_param(VexaType* type) {
  // The kind is tested first so that a class is looked up only for generic instances. By-reference
  // is a separate flag, not a kind, so `ref int?` passes this test just as `int?` does.
  if (type->type != VEXA_TYPE_GENERICINST) return nullptr;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  return vexa_class_is_nullable(klass) ? klass : nullptr;
}

// Replaces each boxed-T argument of a Nullable<T> parameter with the address
// of a Nullable value in a pinned box held by a handle (in a copy of the
// array, so the caller's stays untouched). Records the boxes of by-reference
// parameters in `byref_boxes` (index → handle). False on allocation failure.
bool prepare_nullables(VexaMethodSignature* sig, void** params, std::vector<void*>& copy,
                       std::vector<VexaObjectHandle>& byref_boxes, VexaError* error) {
  // For a signature (int?, string) and arguments {boxed 5, "a"}, the copy becomes {address of a
  // Nullable holding 5, "a"}. A null first argument gives the address of a Nullable without a
  // value. `byref_boxes` is indexed by parameter, so the caller must size it to param_count
  // beforehand.
  for (uint16_t i = 0; i < sig->param_count; i++) {
    VexaClass* nullable = nullable_param(sig->params[i]);
    if (!nullable) continue;
    // The copy is made at the first Nullable parameter only. An empty `copy` therefore tells the
    // caller that nothing was replaced and the original array can be passed on.
    if (copy.empty()) copy.assign(params, params + sig->param_count);
    VexaObjectHandle box = vexa_object_new_pinned_handle(nullable, error);
    if (!is_ok(error)) return false;
    // This address stays in the argument array through the whole call, which holds only because
    // the box is pinned.
    void* buf = vexa_object_unbox(*box);
    auto* value = static_cast<VexaObject*>(params[i]);
    vexa_nullable_init_unboxed(buf, value ? vexa_object_unbox(value) : nullptr, nullable);
    copy[i] = buf;
    // Only by-reference parameters are recorded: the callee's changes to a by-value Nullable are
    // its own and must not reach the caller's array.
    if (sig->params[i]->byref__) byref_boxes[i] = box;
  }
  return true;
}

// How the reflection form passes an argument whose slot points to the value.
enum class ByrefsArg { Address, Target };

// Address hands the slot on as it is, while Target reads the slot once and passes what it holds. A
// string parameter's slot points to a variable holding the reference, so the reference is read
// out; for `ref string` the engine needs the variable itself, so the slot stays.
ByrefsArg classify_byrefs_arg(VexaType* type) {
  uint32_t element_type = type->type;
  if (element_type == VEXA_TYPE_GENERICINST) {
    // A generic instance is either a value type or a class, and its container settles which:
    // List<int> is handled as a class, KeyValuePair<int, int> as a value type.
    VexaClass* container = type->data.generic_class->container_class;
    element_type = vexa_class_is_valuetype(container) ? VEXA_TYPE_VALUETYPE : VEXA_TYPE_CLASS;
  }
  switch (vexa_element_as_object(element_type)) {
    case VEXA_ELEMENT_AS_BOXED:
      return ByrefsArg::Address;
    case VEXA_ELEMENT_AS_REFERENCE:
      return type->byref__ ? ByrefsArg::Address : ByrefsArg::Target;
    case VEXA_ELEMENT_AS_OTHER:
      break;
  }
  // Pointers and function pointers are the remaining kinds accepted, and they are passed by their
  // value. Other kinds stop the process.
  if (element_type != VEXA_TYPE_PTR && element_type != VEXA_TYPE_FNPTR)
    vexaeg_g_error("type 0x%x not handled in ves_icall_InternalInvoke", type->type);
  return ByrefsArg::Target;
}

// Object's own ToString, found on first use. Only this base method is cached; the override is
// resolved for each object's class.
std::atomic<VexaMethod*> object_to_string;

// A failed lookup and a missing method both come back as null, because the error is dropped here.
// The parameter count is left open since delegate signatures differ.
VexaMethod* named_method(VexaClass* klass, const char* name) {
  if (!klass || vexa_class_has_failure(klass)) return nullptr;
  VexaError error;
  VexaMethod* method = vexa_class_get_method_from_name_checked(klass, name, -1, 0, &error);
  vexa_error_cleanup(&error);
  return method;
}

}  // namespace

extern "C" {

// In no-exec mode this form ends the process, whereas the try form below only warns and still
// makes the call.
VexaObject* vexa_runtime_invoke_checked(VexaMethod* method, void* obj, void** params, VexaError* error) {
  if (no_exec()) report_no_exec(method, true);
  return do_invoke(method, obj, params, nullptr, error);
}

VexaObject* vexa_runtime_try_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc, VexaError* error) {
  vexa_assert_text(exc != nullptr, "exc != NULL");
  if (no_exec()) report_no_exec(method, false);
  return do_invoke(method, obj, params, exc, error);
}

VexaObjectHandle vexa_runtime_try_invoke_handle(VexaMethod* method, VexaObjectHandle obj, void** params,
                                                VexaError* error) {
  VexaObject* exc = nullptr;
  VexaObject* result = vexa_runtime_try_invoke(method, vexa_handle_get(obj), params, &exc, error);
  // An error already set is kept; the exception is stored only when the call itself reported none.
  // This comes before the result is wrapped, so a throwing method yields a null handle.
  if (exc && is_ok(error)) vexa_error_set_exception_instance(error, exc);
  return vexa_handle_new(is_ok(error) ? result : nullptr, nullptr);
}

void vexa_runtime_invoke_handle_void(VexaMethod* method, VexaObjectHandle obj, void** params, VexaError* error) {
  vexa_runtime_invoke_checked(method, vexa_handle_get(obj), params, error);
}

// Steps: build Nullable values, invoke, settle the error, copy by-reference Nullables back,
// release the handles. A caller giving `exc` must set `*exc` to null first, because a failure
// before the invoke reads it without anything here having written it.
VexaObject* vexa_runtime_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc) {
  VexaObject* result = nullptr;
  VEXA_ENTER_GC_UNSAFE;
  // A mark popped by hand, not a scoped frame: the raise below leaves
  // without running destructors.
  HandleStackMark mark;
  vexa_stack_mark_record(nullptr, &mark);
  VexaError error;
  error_init(&error);
  VexaMethodSignature* sig = vexa_method_signature_checked(method, &error);
  std::vector<void*> copy;
  // One empty handle per parameter, or none when the signature could not be loaded; in that case
  // the error is set and the invoke is skipped.
  std::vector<VexaObjectHandle> byref_boxes(sig ? sig->param_count : 0);
  // A failure here sets the error, which keeps a half-converted argument array from reaching the
  // engine.
  if (sig && params) prepare_nullables(sig, params, copy, byref_boxes, &error);
  if (is_ok(&error)) {
    void** args = copy.empty() ? params : copy.data();
    result = exc ? vexa_runtime_try_invoke(method, obj, args, exc, &error)
                 : vexa_runtime_invoke_checked(method, obj, args, &error);
  }
  if (!is_ok(&error)) {
    // Without `exc` the failure leaves as a managed exception. With it, an exception already
    // thrown by the method wins and the error is just released; otherwise the error is turned into
    // the exception.
    if (!exc)
      vexa_error_raise_exception_deprecated(&error);  // does not return
    else if (!*exc)
      *exc = vexa_error_convert_to_exception(&error);
    else
      vexa_error_cleanup(&error);
  }
  for (size_t i = 0; i < byref_boxes.size(); i++) {
    if (!byref_boxes[i]) continue;
    VexaError box_error;
    // The result goes into the caller's array, not the copy: if the method sets a `ref int?` to 7,
    // the slot becomes a boxed int 7, and if it clears it the slot becomes null. This must come
    // before the mark is popped, as the boxes are held by handles above it.
    params[i] =
        vexa_nullable_box(vexa_object_unbox(*byref_boxes[i]), vexa_object_get_class(*byref_boxes[i]), &box_error);
    vexa_error_cleanup(&box_error);
  }
  vexa_stack_mark_pop(nullptr, &mark);
  VEXA_EXIT_GC_UNSAFE;
  return result;
}

VexaObject* vexa_runtime_try_invoke_byrefs(VexaMethod* method, void* obj, void** params, VexaObject** exc,
                                           VexaError* error) {
  error_init(error);
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) return nullptr;
  std::vector<void*> args(sig->param_count);
  // Each slot must point to something even when the argument is a null reference, since a Target
  // slot is read here: a null string is passed as the address of a variable holding null.
  for (uint16_t i = 0; i < sig->param_count; i++)
    args[i] = classify_byrefs_arg(sig->params[i]) == ByrefsArg::Address ? params[i] : *static_cast<void**>(params[i]);
  VexaClass* klass = method->klass;
  bool ctor = strcmp(method->name, ".ctor") == 0;
  if (ctor && vexa_class_is_nullable(klass)) {
    vexa_assert_text(!obj, "!obj");
    // No constructor runs. A boxed Nullable is represented as a boxed T, so `new int?(5)` is
    // simply the int at params[0], boxed.
    return vexa_value_box_checked(vexa_class_get_nullable_param_internal(klass), params[0], error);
  }
  VexaHandleFrame frame;
  VexaObjectHandle result = vexa_new_null();
  void* self = obj;
  if (ctor && klass != vexa_defaults.string_class) {
    bool valuetype = vexa_class_is_valuetype(klass);
    if (!obj) {
      *result = vexa_object_new_checked(klass, error);
      // The constructor writes straight into the new object. For a value type `self` is the
      // address of the data inside the box, so the box handed back already holds what the
      // constructor stored.
      if (*result) self = valuetype ? vexa_object_unbox(*result) : *result;
    } else {
      *result = valuetype ? vexa_value_box_checked(klass, obj, error) : static_cast<VexaObject*>(obj);
    }
  } else if (vexa_class_is_nullable(klass)) {
    // Methods of a Nullable type expect the Nullable layout as `this`, but `obj` is the address of
    // a bare T, or null for no value. A temporary Nullable is built from it; static methods keep a
    // null `self`.
    self = nullptr;
    if (sig->hasthis) {
      VexaObject* nullable = vexa_object_new_checked(klass, error);
      if (nullable) {
        *vexa_new_null() = nullable;  // held for the call
        vexa_nullable_init_unboxed(vexa_object_unbox(nullable), obj, klass);
        self = vexa_object_unbox(nullable);
      }
    }
  }
  VexaObject* returned = nullptr;
  if (is_ok(error))
    returned = exc ? vexa_runtime_try_invoke(method, self, args.data(), exc, error)
                   : vexa_runtime_invoke_checked(method, self, args.data(), error);
  // A pointer comes back as a boxed native integer: reflection gives it as a Pointer.
  if (is_ok(error) && !ctor && sig->ret->type == VEXA_TYPE_PTR)
    returned = vexa_boxed_intptr_to_pointer(returned, sig->ret, error);
  return !is_ok(error) ? nullptr : (ctor ? *result : returned);
}

// Threads racing on the first call find the same method, so storing it twice does no harm. A
// failed lookup is not cached and is tried again next time.
VexaMethod* vexa_pointer_box_method(VexaError* error) {
  static std::atomic<VexaMethod*> box{nullptr};
  error_init(error);
  VexaMethod* m = box.load(std::memory_order_acquire);
  if (m) return m;
  VexaClass* pointer = vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection", "Pointer");
  m = vexa_class_get_method_from_name_checked(pointer, "Box", 2, 0, error);
  if (!is_ok(error)) return nullptr;
  vexa_assert_text(m, "m");
  std::atomic_thread_fence(std::memory_order_seq_cst);
  box.store(m, std::memory_order_release);
  return m;
}

// Failures in here are fatal: each step is asserted, so a caller that gets control back has a
// clear error. The error is also reset at the start, so call this only once any earlier error has
// been handled.
VexaObject* vexa_boxed_intptr_to_pointer(VexaObject* boxed_intptr, VexaType* type, VexaError* error) {
  VexaMethod* box = vexa_pointer_box_method(error);
  vexa_assert_text(is_ok(error), "is_ok (error)");
  vexa_assert_text(!boxed_intptr || vexa_object_get_class(boxed_intptr) == vexa_defaults.int_class,
                   "boxed_intptr->vtable->klass == vexa_defaults.int_class");
  // The pointer is read out of the boxed integer; a null box stands for the null pointer and still
  // gives a Pointer object.
  void* ptr = boxed_intptr ? *static_cast<void**>(vexa_object_unbox(boxed_intptr)) : nullptr;
  // The pointer class's own type carries no by-reference flag.
  VexaObject* type_object = vexa_type_get_object_checked(&vexa_class_from_vexa_type_internal(type)->byval_arg, error);
  vexa_assert_text(is_ok(error), "is_ok (error)");
  void* args[] = {&ptr, type_object};
  VexaObject* box_exc = nullptr;
  VexaObject* res = vexa_runtime_try_invoke(box, nullptr, args, &box_exc, error);
  vexa_assert_text(box_exc == nullptr, "box_exc == NULL");
  vexa_assert_text(is_ok(error), "is_ok (error)");
  return res;
}

// `params` holds the setter's arguments in signature order, so an indexer's index values come
// before the new value.
bool vexa_property_set_value_handle(VexaProperty* prop, VexaObjectHandle obj, void** params, VexaError* error) {
  VexaObject* exc = nullptr;
  do_invoke(prop->set, vexa_handle_get(obj), params, &exc, error);
  if (exc && is_ok(error)) vexa_error_set_exception_instance(error, exc);
  return is_ok(error);
}

VexaString* vexa_object_try_to_string(VexaObject* obj, VexaObject** exc, VexaError* error) {
  vexa_assert_text(obj != nullptr, "obj");
  vexa_assert_text(exc != nullptr, "exc");
  VexaMethod* to_string = object_to_string.load(std::memory_order_acquire);
  if (!to_string) {
    VexaError lookup;
    to_string = vexa_class_get_method_from_name_checked(vexa_defaults.object_class, "ToString", 0,
                                                        VEXA_METHOD_ATTR_VIRTUAL | VEXA_METHOD_ATTR_PUBLIC, &lookup);
    vexa_assert_text(is_ok(&lookup) && to_string, "to_string");
    object_to_string.store(to_string, std::memory_order_release);
  }
  // Resolving from Object's method picks the most derived override for the object's actual class.
  VexaMethod* impl = vexa_object_get_virtual_method_internal(obj, to_string);
  // `this` depends on the class that declares the implementation, not on the object's class. A
  // struct with its own ToString gets the address of its data, while one that inherits the method
  // from a reference class gets the box itself.
  void* target = vexa_class_is_valuetype(impl->klass) ? vexa_object_unbox(obj) : static_cast<void*>(obj);
  return reinterpret_cast<VexaString*>(vexa_runtime_try_invoke(impl, target, nullptr, exc, error));
}

bool vexa_runtime_object_init_handle(VexaObjectHandle obj, VexaError* error) {
  error_init(error);
  VexaClass* klass = vexa_object_get_class(*obj);
  VexaMethod* ctor = vexa_class_get_method_from_name_checked(klass, ".ctor", 0, 0, error);
  if (!is_ok(error))
    vexaeg_g_error("Could not lookup zero argument constructor, due to %s", vexa_error_get_message(error));
  // A class without a parameterless constructor stops the process, as does a failed lookup;
  // `error` reports only what happens while the constructor runs.
  if (!ctor) {
    char* name = vexa_type_get_full_name(klass);
    vexaeg_g_error("Could not lookup zero argument constructor for class %s", name);
  }
  if (!vexa_class_is_valuetype(klass)) {
    vexa_runtime_invoke_checked(ctor, *obj, nullptr, error);
    return is_ok(error);
  }
  VexaGCHandle pin = nullptr;
  // A value type's constructor takes the address of the data inside the box. The object is pinned
  // so that this address stays valid during the call, and the pin is released whether or not the
  // constructor succeeded.
  void* value = vexa_object_handle_pin_unbox(obj, &pin);
  vexa_runtime_invoke_checked(ctor, value, nullptr, error);
  vexa_gchandle_free_internal(pin);
  return is_ok(error);
}

VexaMethod* vexa_class_get_virtual_method(VexaClass* klass, VexaMethod* method, VexaError* error) {
  error_init(error);
  // A final method cannot be overridden further, so like a non-virtual one it is its own
  // implementation and needs no vtable.
  if (!(method->flags & VEXA_METHOD_ATTR_VIRTUAL) || (method->flags & VEXA_METHOD_ATTR_FINAL)) return method;
  // Building the vtable can itself mark the class as failed, so the failure test has to follow it.
  vexa_class_setup_vtable(klass);
  if (vexa_class_has_failure(klass)) {
    vexa_error_set_for_class_failure(error, klass);
    return nullptr;
  }
  int slot = vexa_method_get_vtable_slot(method);
  // No slot means a null result with the error still clear; callers must test the result as well
  // as the error.
  if (slot == -1) return nullptr;
  VexaMethod** vtable = vexa_class_get_vtable(klass);
  if (vexa_class_is_interface(method->klass)) {
    int non_exact = 0;
    int offset = vexa_class_interface_offset_with_variance(klass, method->klass, &non_exact);
    vexa_assert_text(offset > 0, "iface_offset > 0");
    // An interface method's slot counts from the start of that interface's block in the class's
    // vtable. Slot 2 of an interface placed at offset 10 is therefore entry 12.
    slot += offset;
  }
  VexaMethod* impl = vtable[slot];
  if (impl && vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) {
    VexaGenericContext* context = vexa_method_get_context(method);
    // The vtable entry is not specialised for the method's own type arguments, so those of the
    // requested method are applied to it: asking for M<int> gives the override's M<int>. Type
    // arguments of the class alone need no such step.
    if (context->method_inst) impl = vexa_class_inflate_generic_method_checked(impl, context, error);
  }
  return impl;
}

VexaMethod* vexa_object_handle_get_virtual_method(VexaObjectHandle obj, VexaMethod* method, VexaError* error) {
  return vexa_class_get_virtual_method(vexa_object_get_class(*obj), method, error);
}

// For callers with no way to report an error: a class that fails to load stops the process here.
// The result can still be null for a method without a slot.
VexaMethod* vexa_object_get_virtual_method_internal(VexaObject* obj, VexaMethod* method) {
  VexaError error;
  VexaMethod* impl = vexa_class_get_virtual_method(vexa_object_get_class(obj), method, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  return impl;
}

VexaMethod* vexa_get_delegate_invoke_internal(VexaClass* klass) { return named_method(klass, "Invoke"); }
VexaMethod* vexa_get_delegate_begin_invoke_internal(VexaClass* klass) { return named_method(klass, "BeginInvoke"); }
VexaMethod* vexa_get_delegate_end_invoke_internal(VexaClass* klass) { return named_method(klass, "EndInvoke"); }

// The delegate object must already be allocated; this only fills it in. The class check comes
// first because the engine's callback is handed the raw object.
void vexa_delegate_ctor(VexaObjectHandle this_obj, VexaObjectHandle target, void* addr, VexaMethod* method,
                        VexaError* error) {
  error_init(error);
  VexaClass* klass = vexa_object_get_class(*this_obj);
  vexa_assert_text(vexa_class_is_subclass_of(klass, vexa_defaults.multicastdelegate_class, false),
                   "vexa_class_has_parent (klass, vexa_defaults.multicastdelegate_class)");
  vexa_get_runtime_callbacks()->init_delegate(*this_obj, vexa_handle_get(target), addr, method, error);
}

}  // extern "C"
