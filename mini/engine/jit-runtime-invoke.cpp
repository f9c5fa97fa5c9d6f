// Runtime invoke over cached invoke records. The cache is the JIT memory
// manager's concurrent runtime-invoke table: lookups take no lock, inserts
// the memory manager's, and a record that loses the race for a method to
// another thread's insert is freed and the winner used.
//
// Exceptions: with an out-slot the wrapper stores what the target throws
// there. Without one, under a suspend policy with safepoints (the default),
// a local out-slot catches it and it becomes the error's exception, marked
// as caught in unmanaged code.
//
// With the dyn-runtime-invoke debug option a record holds the back end's
// plan of the target's signature instead of a compiled wrapper: the
// arguments are laid into a register image and one dynamic wrapper, shared
// by every signature, makes the call from it.
#include "mini/engine/jit-runtime-invoke.h"

#include <alloca.h>
#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/element-types.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/amd64/dyn-call.h"
#include "mini/base/debug-options.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/startup-services.h"
#include "mini/engine/seams/startup.h"
#include "mini/engine/seams/trampolines.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"

namespace {

bool is_static(VexaMethod* m) { return (m->flags & VEXA_METHOD_ATTR_STATIC) != 0; }

// The array Get, Set and Address methods: the wrapper does their work inline.
bool is_array_accessor(VexaMethod* m) {
  return m->klass->rank && (m->iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) &&
         (m->iflags & VEXA_METHOD_IMPL_CODE_TYPE_MASK) == VEXA_METHOD_IMPL_NATIVE;
}

void free_info(RuntimeInvokeInfo* info) {
  if (!info)
    return;
  if (info->dyn_call_info)
    vexa_arch_dyn_call_free(static_cast<DynCallDescriptor*>(info->dyn_call_info));
  vexaeg_g_free(info);
}

// The compiled dynamic wrapper, compiled on first need: (call buffer,
// exception out-slot, target code). Two threads may both compile it; the
// code is the same.
using DynRuntimeInvokeFunc = void (*)(void* buf, VexaObject** exc, void* compiled_method, void* unused);
std::atomic<DynRuntimeInvokeFunc> dyn_runtime_invoke{nullptr};

// The wrapper's code, compiled with the wrapper's own flags.
void* compile_wrapper(VexaMethod* wrapper, VexaError* error) {
  JitCompileRequest request = {wrapper, vexa_get_optimizations_for_method(wrapper, mini_get_default_opt()), 0, error,
                               nullptr};
  return jit_compile_method_with_opt(&request);
}

RuntimeInvokeInfo* create_runtime_invoke_info(VexaMethod* method, VexaError* error) {
  void* compiled = nullptr;
  if (!is_array_accessor(method)) {
    JitCompileRequest request = {method, vexa_get_optimizations_for_method(method, mini_get_default_opt()), 1, error,
                                 nullptr};
    void* code = jit_compile_method_with_opt(&request);
    if (!code) {
      vexa_assert_text(!is_ok(error), "!is_ok (error)");
      return nullptr;
    }
    compiled = mini_add_method_trampoline(method, code, vexa_method_needs_static_rgctx_invoke(method, 0), 0);
  }
  auto* info = vexaeg_new0(RuntimeInvokeInfo, 1);
  info->compiled_method = compiled;
  info->sig = vexa_method_signature(method);
  VexaMethod* wrapper = vexa_marshal_get_runtime_invoke(method, 0);
  info->vtable = vexa_class_vtable_checked(method->klass, error);
  if (!is_ok(error)) {
    free_info(info);
    return nullptr;
  }
  vexa_assert_text(info->vtable, "info->vtable");
  VexaMethodSignature* call_sig = info->sig;
  if (mini_get_debug_options()->dyn_runtime_invoke) {
    if (vexa_method_has_bit(method, VEXA_METHOD_STRING_CTOR))
      call_sig = vexa_marshal_get_string_ctor_signature(method);
    // The array accessors have no compiled target: their wrapper does the work.
    if (compiled) {
      info->dyn_call_info = vexa_arch_dyn_call_prepare(call_sig);
      vexa_assert_text(info->dyn_call_info, "info->dyn_call_info");
    }
  }
  info->ret_box_class = mini_runtime_invoke_ret_box_class(call_sig->ret);
  if (info->dyn_call_info)
    return info;
  if (!wrapper) {
    vexa_error_set_not_supported(error, "No runtime-invoke wrapper for '%s'.", method->name);
    free_info(info);
    return nullptr;
  }
  info->runtime_invoke = reinterpret_cast<VexaRuntimeInvokeFunc>(compile_wrapper(wrapper, error));
  if (!info->runtime_invoke) {
    free_info(info);
    return nullptr;
  }
  return info;
}

// The method's record: cached, or built and inserted unless another thread
// inserted one first.
RuntimeInvokeInfo* runtime_invoke_info(VexaMethod* method, VexaError* error) {
  VexaMemoryManager* mm = vexa_class_get_mem_manager(method->klass);
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  if (auto* info = static_cast<RuntimeInvokeInfo*>(vexa_conc_hashtable_lookup(jit_mm->runtime_invoke_hash, method)))
    return info;
  RuntimeInvokeInfo* info = create_runtime_invoke_info(method, error);
  if (!info)
    return nullptr;
  vexa_mem_manager_lock(mm);
  auto* other = static_cast<RuntimeInvokeInfo*>(vexa_conc_hashtable_insert(jit_mm->runtime_invoke_hash, method, info));
  vexa_mem_manager_unlock(mm);
  if (other) {
    free_info(info);
    info = other;
  }
  return info;
}

DynRuntimeInvokeFunc dyn_runtime_invoke_code(VexaError* error) {
  if (DynRuntimeInvokeFunc code = dyn_runtime_invoke.load(std::memory_order_acquire))
    return code;
  VexaMethod* wrapper = vexa_marshal_get_runtime_invoke_dynamic();
  JitCompileRequest request = {wrapper, vexa_get_optimizations_for_method(wrapper, mini_get_default_opt()), 1, error,
                               nullptr};
  auto code = reinterpret_cast<DynRuntimeInvokeFunc>(jit_compile_method_with_opt(&request));
  if (code)
    dyn_runtime_invoke.store(code, std::memory_order_seq_cst);
  return code;
}

// The result of a dynamic call: the return buffer holds the value (for a
// by-ref return, the pointer to it), boxed with the record's box class, or
// the object itself.
VexaObject* dyn_call_result(RuntimeInvokeInfo* info, VexaMethodSignature* sig, uint8_t* ret, VexaError* error) {
  void* value = ret;
  if (vexa_type_is_byref_internal(sig->ret)) {
    value = *reinterpret_cast<void**>(ret);
    if (!value) {
      vexa_error_set_exception_instance(error, vexa_get_exception_null_reference());
      return nullptr;
    }
  }
  if (info->ret_box_class)
    return vexa_value_box_checked(info->ret_box_class, value, error);
  return *static_cast<VexaObject**>(value);
}

// Calls the target through the dynamic wrapper: one pointer per argument
// (this first) laid out by the back end's plan into a zeroed call buffer.
VexaObject* dyn_runtime_invoke_call(RuntimeInvokeInfo* info, void* obj, void** params, VexaObject** out,
                                    VexaError* error) {
  DynRuntimeInvokeFunc code = dyn_runtime_invoke_code(error);
  if (!code)
    return nullptr;
  auto* dinfo = static_cast<DynCallDescriptor*>(info->dyn_call_info);
  VexaMethodSignature* sig = dinfo->sig;
  // Eight bytes hold every scalar; a structure returned by value gets room
  // for its whole instance.
  size_t ret_size = 8;
  VexaType* ret_type = sig->ret;
  if (info->ret_box_class && !vexa_type_is_byref_internal(ret_type) &&
      (ret_type->type == VEXA_TYPE_VALUETYPE || ret_type->type == VEXA_TYPE_GENERICINST)) {
    int32_t size = vexa_class_instance_size(info->ret_box_class);
    if (size >= 9)
      ret_size = (size_t)size;
  }
  // On this thread's stack, where the collector sees the references the
  // buffers hold.
  auto* ret = static_cast<uint8_t*>(alloca(ret_size));
  memset(ret, 0, ret_size);
  int n = sig->param_count + (sig->hasthis ? 1 : 0);
  auto** args = static_cast<void**>(alloca(sizeof(void*) * (size_t)(n ? n : 1)));
  int a = 0;
  if (sig->hasthis)
    args[a++] = &obj;
  for (uint32_t i = 0; i < sig->param_count; i++) {
    VexaType* t = sig->params[i];
    bool by_pointer = vexa_type_is_byref_internal(t) || vexa_type_is_reference(t) || t->type == VEXA_TYPE_PTR ||
                      t->type == VEXA_TYPE_FNPTR;
    args[a++] = by_pointer ? static_cast<void*>(&params[i]) : params[i];
  }
  size_t buf_size = vexa_arch_dyn_call_get_buf_size(dinfo);
  auto* buf = static_cast<uint8_t*>(alloca(buf_size));
  memset(buf, 0, buf_size);
  vexa_arch_start_dyn_call(dinfo, args, ret, buf);
  code(buf, out, info->compiled_method, nullptr);
  vexa_arch_finish_dyn_call(dinfo, buf);
  if (out && *out)
    return nullptr;
  return dyn_call_result(info, sig, ret, error);
}

void mark_caught_in_unmanaged(VexaObject* exc) {
  VexaClass* exception_class = vexa_defaults.exception_class;
  if (!exception_class || !vexa_object_isinst(exc, exception_class))
    return;
  if (VexaClassField* field = vexa_class_get_field_from_name(exception_class, "caught_in_unmanaged")) {
    int32_t one = 1;
    vexa_field_set_value_internal(exc, field, &one);
  }
}

}  // namespace

extern "C" {

VexaClass* mini_runtime_invoke_ret_box_class(VexaType* ret) {
  if (ret->type == VEXA_TYPE_VOID)
    return nullptr;
  switch (vexa_element_as_object(ret->type)) {
    case VEXA_ELEMENT_AS_BOXED:
      return vexa_class_from_vexa_type(ret);
    case VEXA_ELEMENT_AS_REFERENCE:
      return nullptr;
    case VEXA_ELEMENT_AS_OTHER:
      break;
  }
  switch (ret->type) {
    case VEXA_TYPE_PTR:
    case VEXA_TYPE_FNPTR:
      return vexa_get_intptr_class();
    case VEXA_TYPE_GENERICINST:
      return vexa_type_is_reference(ret) ? nullptr : vexa_class_from_vexa_type(ret);
    default:
      vexa_assert_not_reached();
  }
}

void runtime_invoke_info_free(void* info) { free_info(static_cast<RuntimeInvokeInfo*>(info)); }

VexaObject* vexa_jit_runtime_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc, VexaError* error) {
  if (vexa_ee_force_interpreter)
    return static_cast<VexaObject*>(
        vexa_interp_callbacks_pointer->runtime_invoke(method, obj, params, reinterpret_cast<void**>(exc), error));
  error_init(error);
  if (exc)
    *exc = nullptr;
  if (!obj && !is_static(method) && !vexa_method_has_bit(method, VEXA_METHOD_STRING_CTOR) &&
      vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE) {
    vexaeg_g_warning("Ignoring invocation of an instance method on a NULL instance.\n");
    return nullptr;
  }
  RuntimeInvokeInfo* info = runtime_invoke_info(method, error);
  if (!info)
    return nullptr;
  if (!vexa_runtime_class_init_full(info->vtable, error)) {
    if (exc)
      *exc = vexa_error_convert_to_exception(error);
    return nullptr;
  }
  VexaObject* caught = nullptr;
  bool catch_into_error = !exc && vexa_threads_are_safepoints_enabled();
  VexaObject** out = exc ? exc : catch_into_error ? &caught : nullptr;
  if (out)
    *out = nullptr;
  if (info->dyn_call_info) {
    VexaObject* result = dyn_runtime_invoke_call(info, obj, params, out, error);
    if (catch_into_error && caught)
      vexa_error_set_exception_instance(error, caught);
    return result;
  }
  VexaObject* result = info->runtime_invoke(obj, params, out, info->compiled_method);
  if (catch_into_error && caught) {
    mark_caught_in_unmanaged(caught);
    vexa_error_set_exception_instance(error, caught);
  }
  return result;
}

}  // extern "C"
