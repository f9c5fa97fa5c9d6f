// Delegates as native function pointers. A delegate handed to native code
// gets the compiled code of a native-to-managed wrapper for its method (and,
// with a target, a wrapper of its own that reads the target through a weak
// GC handle); the pointer is kept in the delegate. A process-wide table from
// each pointer handed out to its delegate lets a pointer coming back from
// native code turn into the very delegate that produced it. A static
// delegate's entry holds it strongly (its wrapper is shared and lives with
// the image); a delegate with a target is held weakly and releases its
// wrapper and handles when it is freed. A pointer native code made becomes a
// static delegate of the native-function wrapper that calls it; a delegate
// of a platform invoke hands out the entry point itself.
#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/interop-attributes.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/services/native-library.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"

namespace {

// What the table keeps for a pointer handed out: the delegate's handle and,
// for a delegate with a target, the wrapper built for it alone.
struct FtnptrEntry {
  VexaGCHandle delegate;
  VexaMethod* wrapper;
};

GHashTable* delegate_table;  // native pointer -> FtnptrEntry*, under the marshal mutex

GHashTable* table_locked() {
  if (!delegate_table) delegate_table = vexaeg_g_hash_table_new(vexa_aligned_addr_hash, vexaeg_g_direct_equal);
  return delegate_table;
}

VexaDelegate* as_delegate(VexaObject* obj) { return reinterpret_cast<VexaDelegate*>(obj); }

// A delegate over a pointer that native code made: a static delegate of the
// native-function wrapper that calls the pointer with the Invoke signature's
// arguments in their native forms; the class's
// UnmanagedFunctionPointerAttribute gives the wrapper its platform-invoke
// flags (the character set of strings among them).
VexaObjectHandle delegate_over_native_function(VexaClass* klass, void* ftn, VexaError* error) {
  VexaMethod* invoke = vexa_class_get_method_from_name(klass, "Invoke", -1);
  VexaMethodSignature* invoke_sig = vexa_method_signature(invoke);
  VexaMethodPInvoke piinfo{};
  parse_unmanaged_function_pointer_attr(klass, &piinfo);
  VexaMarshalSpec** specs = vexaeg_new0(VexaMarshalSpec*, invoke_sig->param_count + 1);
  vexa_method_get_marshal_info(invoke, specs);
  VexaMethodSignature* sig = vexa_metadata_signature_dup(invoke_sig);
  sig->hasthis = 0;
  VexaMethod* wrapper = vexa_marshal_get_native_func_wrapper(klass->image, sig, &piinfo, specs, ftn);
  for (int i = invoke_sig->param_count; i >= 0; i--)
    if (specs[i]) vexa_metadata_free_marshal_spec(specs[i]);
  vexaeg_g_free(specs);
  vexaeg_g_free(sig);

  VexaObjectHandle delegate = vexa_object_new_handle(klass, error);
  if (!is_ok(error)) return nullptr;
  void* code = vexa_compile_method_checked(wrapper, error);
  if (!code) return nullptr;
  vexa_delegate_ctor(delegate, nullptr, code, wrapper, error);
  return is_ok(error) ? delegate : nullptr;
}

}  // namespace

extern "C" {

void* vexa_delegate_to_ftnptr_impl(VexaObjectHandle handle, VexaError* error) {
  VexaDelegate* d = as_delegate(vexa_handle_get(handle));
  if (!d) return nullptr;
  if (d->native_ftnptr) return d->native_ftnptr;
  VexaClass* klass = vexa_object_get_class(&d->object);
  vexa_assert_text(vexa_class_test_flag2(klass, VEXA_CLASS_DELEGATE), "m_class_is_delegate (klass)");

  VexaMethod* method = d->method;
  if (d->method_is_virtual && d->target) method = vexa_object_get_virtual_method_internal(d->target, method);
  if (!method) {
    vexa_error_set_invalid_operation(error, "no implementation of the delegate's method");
    return nullptr;
  }
  // A platform invoke is its native entry point already; nothing is cached.
  if (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) return vexa_lookup_pinvoke_call_internal(method, error);

  VexaGCHandle target_handle = d->target ? vexa_gchandle_new_weakref(d->target, false) : nullptr;
  VexaMethod* wrapper = marshal_get_managed_wrapper(method, klass, target_handle, false, error);
  void* code = wrapper ? vexa_compile_method_checked(wrapper, error) : nullptr;
  if (!code) {
    if (target_handle) vexa_gchandle_free(target_handle);
    return nullptr;
  }
  d = as_delegate(vexa_handle_get(handle));  // compiling may have moved it
  d->native_ftnptr = code;

  vexa_marshal_lock();
  GHashTable* table = table_locked();
  auto* entry = static_cast<FtnptrEntry*>(vexaeg_g_hash_table_lookup(table, code));
  if (target_handle) {
    if (!entry) {
      entry = vexaeg_new0(FtnptrEntry, 1);
      entry->delegate = vexa_gchandle_new_weakref(&d->object, false);
      entry->wrapper = wrapper;
      vexaeg_g_hash_table_insert(table, code, entry);
    } else {
      vexa_assert_text(vexa_gchandle_get_target(entry->delegate) == &d->object,
                       "vexa_gchandle_get_target_internal (gchandle) == delegate");
    }
  } else if (!entry) {
    entry = vexaeg_new0(FtnptrEntry, 1);
    entry->delegate = vexa_gchandle_new(&d->object, false);
    vexaeg_g_hash_table_insert(table, code, entry);
  }
  vexa_marshal_unlock();
  // Its finalisation releases what was made for it.
  vexa_object_register_finalizer(&d->object);
  return code;
}

VexaObjectHandle vexa_ftnptr_to_delegate_impl(VexaClass* klass, void* ftn, VexaError* error) {
  if (!ftn) return nullptr;
  vexa_marshal_lock();
  auto* entry = static_cast<FtnptrEntry*>(vexaeg_g_hash_table_lookup(table_locked(), ftn));
  VexaObject* found = entry ? vexa_gchandle_get_target(entry->delegate) : nullptr;
  vexa_marshal_unlock();
  if (found) return vexa_handle_new(found, nullptr);
  if (!vexa_class_get_method_from_name(klass, "Invoke", -1)) {
    char* name = vexa_type_get_full_name(klass);
    vexa_error_set_argument_format(error, "t", "Type %s has no Invoke method.", name);
    vexaeg_g_free(name);
    return nullptr;
  }
  return delegate_over_native_function(klass, ftn, error);
}

void vexa_delegate_free_ftnptr(VexaObject* obj) {
  VexaDelegate* d = as_delegate(obj);
  FtnptrEntry* removed = nullptr;
  if (d->target) {
    vexa_marshal_lock();
    GHashTable* table = table_locked();
    void* ptr = d->native_ftnptr;
    if (ptr && (removed = static_cast<FtnptrEntry*>(vexaeg_g_hash_table_lookup(table, ptr))))
      vexaeg_g_hash_table_remove(table, ptr);
    vexa_marshal_unlock();
  }
  void* old = std::atomic_ref<void*>(d->native_ftnptr).exchange(nullptr);
  if (!removed) return;
  vexa_gchandle_free(removed->delegate);
  if (old && removed->wrapper) {
    // The wrapper's one data item is the target's handle.
    vexa_gchandle_free(static_cast<VexaGCHandle>(
        vexa_method_get_wrapper_data(removed->wrapper, VEXA_MANAGED_WRAPPER_TARGET_HANDLE_TOKEN)));
    // The engine releases the compiled code, then the record itself goes.
    if (VexaRuntimeCallbacks* cbs = vexa_get_runtime_callbacks(); cbs && cbs->free_method)
      cbs->free_method(removed->wrapper);
    vexa_marshal_free_managed_wrapper(removed->wrapper);
  }
  vexaeg_g_free(removed);
}

// Marshal.GetFunctionPointerForDelegate and GetDelegateForFunctionPointer
// (the managed methods check their arguments for null first).
void* ves_icall_System_Runtime_InteropServices_Marshal_GetFunctionPointerForDelegateInternal(VexaObjectHandle delegate,
                                                                                            VexaError* error) {
  return vexa_delegate_to_ftnptr_impl(delegate, error);
}

VexaObjectHandle ves_icall_System_Runtime_InteropServices_Marshal_GetDelegateForFunctionPointerInternal(
    void* ftn, VexaObjectHandle type, VexaError* error) {
  // A System.RuntimeType holds the type it stands for in its first field.
  VexaObject* type_object = vexa_handle_get(type);
  auto* t = *reinterpret_cast<VexaType**>(reinterpret_cast<uint8_t*>(type_object) + sizeof(VexaObject));
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  if (!vexa_class_init_checked(klass, error)) return nullptr;
  return vexa_ftnptr_to_delegate_impl(klass, ftn, error);
}

}  // extern "C"
