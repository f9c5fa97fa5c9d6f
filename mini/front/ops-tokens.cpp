// `ldtoken`, `ldftn` and `ldvirtftn`: a metadata token becomes a run-time value.
//
// In this JIT every handle and method is known when the method is compiled,
// so each is embedded as a constant. `ldtoken` pushes the handle as a value
// of its handle class (RuntimeTypeHandle, RuntimeMethodHandle or
// RuntimeFieldHandle: one pointer, stored through the address of a fresh
// local; a field handle's load is an `ldtoken_field` carrying the token and
// the field). The type-of pattern `ldtoken T; call Type::GetTypeFromHandle`
// becomes the RuntimeType object itself, and a following
// `call Type::get_IsValueType` folds to 0 or 1; both patterns are taken only
// when the whole range they consume lies in the current block.
//
// `ldftn` calls the runtime's `vexa_ldftn` with the method; `ldvirtftn` pops
// an object and calls `vexa_ldvirtfn` with it and the method. For either, an
// inaccessible method compiles to a call that throws when reached first. Either
// one followed by `newobj` of a delegate may build the delegate in line
// instead (delegate-ctor.cpp).
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/types/access-checks.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/front/runtime-state.h"
#include "mini/ir/ir-tooling.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/error.h"

namespace vexa_front {

namespace {

constexpr unsigned char kCallByte = 0x28;
constexpr unsigned char kCallvirtByte = 0x6F;
constexpr int kCallSize = 5;

// The method named by the call at `at` when it is a `call` (or, with
// `callvirt_too`, a `callvirt`) of a method of System.Type named `name`;
// a token that does not resolve simply does not match.
bool is_type_method_call(State& s, const unsigned char* at, bool callvirt_too, const char* name) {
  if (s.end - at < kCallSize || !(at[0] == kCallByte || (callvirt_too && at[0] == kCallvirtByte)))
    return false;
  uint32_t token;
  memcpy(&token, at + 1, 4);
  VexaMethod* m = method_of_token_quietly(s, token);
  return m && m->klass == vexa_defaults.systemtype_class && !strcmp(m->name, name);
}

// The handle and its class for `ldtoken` n, or false with the failure recorded.
bool resolve_handle(State& s, void** handle, VexaClass** handle_class) {
  VexaCompile* cfg = s.cfg;
  int wrapper = vexa_method_wrapper_type(s.method);
  if (wrapper == VEXA_WRAPPER_SYNCHRONIZED || wrapper == VEXA_WRAPPER_DYNAMIC_METHOD) {
    *handle = vexa_method_get_wrapper_data(s.method, (uint32_t)s.n);
    *handle_class = (VexaClass*)vexa_method_get_wrapper_data(s.method, (uint32_t)s.n + 1);
    if (*handle && *handle_class == vexa_defaults.typehandle_class) {
      *handle = m_class_get_byval_arg((VexaClass*)*handle);
      // An instance of a wrapper built for a generic class names the
      // definition's type over its own parameters.
      if (VexaGenericContext* context = vexa_method_get_context(s.method)) {
        VexaType* inflated = vexa_class_inflate_generic_type_checked((VexaType*)*handle, context, cfg->error);
        if (!inflated)
          return fail_with(s, VEXA_EXCEPTION_ERROR_RECORD);
        *handle = m_class_get_byval_arg(vexa_class_from_vexa_type_internal(inflated));
        vexa_metadata_free_type(inflated);
      }
    }
  } else {
    *handle = vexa_ldtoken_checked(m_class_get_image(s.method->klass), (uint32_t)s.n, handle_class,
                                   vexa_method_get_context(s.method), cfg->error);
    if (!is_ok(cfg->error))
      return fail_with(s, VEXA_EXCEPTION_ERROR_RECORD);
  }
  if (!*handle || !*handle_class)
    return fail_with(s, VEXA_EXCEPTION_CLASS_LOAD, nullptr);
  if (!vexa_class_init_internal(*handle_class) || vexa_class_has_failure(*handle_class))
    return fail_with(s, VEXA_EXCEPTION_CLASS_LOAD, *handle_class);
  return true;
}

// The type-of pattern on a type handle: the RuntimeType object, or the
// value-type test folded to a constant. False (nothing emitted) when the
// pattern does not apply; `ok` false when the compile failed.
bool type_of_pattern(State& s, VexaType* type, bool* ok) {
  VexaCompile* cfg = s.cfg;
  *ok = true;
  const unsigned char* call = s.next_ip;
  if (!range_in_current_block(s, s.ip, call + kCallSize) || !is_type_method_call(s, call, true, "GetTypeFromHandle"))
    return false;
  VexaClass* c = vexa_class_from_vexa_type_internal(type);
  if (!c || !vexa_class_init_internal(c) || vexa_class_has_failure(c)) {
    *ok = fail_with(s, VEXA_EXCEPTION_CLASS_LOAD, c);
    return true;
  }
  const unsigned char* second = call + kCallSize;
  if (range_in_current_block(s, s.ip, second + kCallSize) && is_type_method_call(s, second, false, "get_IsValueType") &&
      !vexa_class_is_open_constructed_type(type)) {
    VexaInst* k = vexa_inst_new(cfg, OP_ICONST);
    k->inst_c0 = m_class_is_valuetype(c) ? 1 : 0;
    k->type = STACK_I4;
    k->dreg = vexa_alloc_ireg(cfg);
    append(s, k);
    s.next_ip = second + kCallSize;
    *ok = push(s, k);
    return true;
  }
  VexaObject* obj = vexa_type_get_object_checked(type, cfg->error);
  if (!is_ok(cfg->error) || !obj) {
    *ok = fail_with(s, VEXA_EXCEPTION_ERROR_RECORD);
    return true;
  }
  VexaInst* ins = mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_TYPE_FROM_HANDLE, type, obj);
  ins->type = STACK_OBJ;
  ins->klass = vexa_defaults.runtimetype_class;
  s.next_ip = call + kCallSize;
  *ok = push(s, ins);
  return true;
}

}  // namespace

VexaMethod* method_of_token_quietly(State& s, uint32_t token) {
  if (vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_NONE)
    return (VexaMethod*)vexa_method_get_wrapper_data(s.method, token);
  VexaError error;
  error_init(&error);
  VexaMethod* m = vexa_get_method_checked(m_class_get_image(s.method->klass), token, nullptr,
                                          vexa_method_get_context(s.method), &error);
  vexa_error_cleanup(&error);
  return m;
}

bool range_in_current_block(const State& s, const unsigned char* from, const unsigned char* to) {
  if (from < s.code || to > s.end)
    return false;
  for (const unsigned char* p = from + 1; p < to; p++) {
    VexaBasicBlock* bb = s.cfg->block_at_il_offset[p - s.code];
    if (bb && bb != s.cfg->cbb)
      return false;
  }
  return true;
}

// How the handle of an `ldtoken` depends on the instantiation of shared code.
static int handle_context_used(State& s, void* handle, VexaClass* handle_class) {
  if (!s.cfg->gshared)
    return 0;
  if (handle_class == vexa_defaults.typehandle_class)
    return vexa_class_check_context_used(vexa_class_from_vexa_type_internal((VexaType*)handle));
  if (handle_class == vexa_defaults.methodhandle_class)
    return vexa_method_check_context_used((VexaMethod*)handle);
  return vexa_class_check_context_used(vexa_field_parent((VexaClassField*)handle));
}

bool op_ldtoken(State& s) {
  VexaCompile* cfg = s.cfg;
  void* handle;
  VexaClass* handle_class;
  if (!resolve_handle(s, &handle, &handle_class))
    return false;
  VexaInst* value = nullptr;
  if (int context_used = handle_context_used(s, handle, handle_class)) {
    // A type of the instantiation: its Type object or its handle from the context.
    if (handle_class != vexa_defaults.typehandle_class)
      return context_gate(s, context_used, false);
    VexaClass* c = vexa_class_from_vexa_type_internal((VexaType*)handle);
    const unsigned char* call = s.next_ip;
    if (range_in_current_block(s, s.ip, call + kCallSize) && is_type_method_call(s, call, true, "GetTypeFromHandle")) {
      // `rttype`: the array-access pass reads it from the context.
      VexaInst* obj = vexa_inst_new(cfg, OP_RTTYPE);
      obj->dreg = vexa_alloc_ireg_ref(cfg);
      obj->type = STACK_OBJ;
      obj->klass = vexa_defaults.runtimetype_class;
      obj->inst_p0 = c;
      append(s, obj);
      cfg->flags |= VEXA_CFG_FLAG_NEEDS_DECOMPOSE;
      cfg->cbb->has_array_access = 1;
      s.next_ip = call + kCallSize;
      return push(s, obj);
    }
    value = mini_emit_get_rgctx_klass(cfg, context_used, c, VEXA_RGCTX_INFO_TYPE);
  } else if (handle_class == vexa_defaults.typehandle_class) {
    bool ok;
    if (type_of_pattern(s, (VexaType*)handle, &ok))
      return ok;
  }
  VexaType* handle_type = m_class_get_byval_arg(handle_class);
  if (!value)
    value = mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_LDTOKEN, handle, handle);
  VexaInst* var = vexa_compile_create_var(cfg, handle_type, OP_LOCAL);
  VexaInst* addr = emit_ldaddr(cfg, var);
  VexaInst* store = vexa_inst_new(cfg, OP_STORE_MEMBASE_REG);
  store->dreg = addr->dreg;
  store->inst_offset = 0;
  store->sreg1 = value->dreg;
  append(s, store);
  VexaInst* load = emit_move_from_var(s, var, handle_type);
  if (handle_class == vexa_defaults.fieldhandle_class) {
    // The handle's load names its token and field until the value-type
    // pass turns it into a plain copy.
    load->opcode = OP_LDTOKEN_FIELD;
    load->inst_c0 = s.n;
    load->inst_p1 = handle;
    cfg->flags |= VEXA_CFG_FLAG_NEEDS_DECOMPOSE;
    cfg->cbb->has_array_access = 1;
  }
  return push(s, load);
}

// The address of an UnmanagedCallersOnly method is its native-to-managed
// wrapper's; a method that cannot have one gets code that throws, and the
// address pushed is null.
bool ldftn_unmanaged_callers_only(State& s, VexaMethod** m) {
  VexaCompile* cfg = s.cfg;
  if ((*m)->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) {
    vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_throw_not_supported, nullptr);
  } else {
    VexaError error;
    VexaMethod* wrapper = vexa_marshal_get_managed_wrapper(*m, nullptr, nullptr, &error);
    if (wrapper) {
      *m = wrapper;
      return true;
    }
    const char* text = vexa_mem_manager_strdup(cfg->mem_manager, vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
    VexaInst* args[1] = {mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_LDSTR_LIT, text, text)};
    vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_throw_invalid_program, args);
  }
  VexaInst* zero = vexa_inst_new(cfg, OP_I8CONST);
  zero->inst_c0 = 0;
  zero->type = STACK_PTR;
  zero->dreg = vexa_alloc_preg(cfg);
  append(s, zero);
  push(s, zero);
  return false;
}

// `constrained. K ldftn M` of a static virtual member M: the pointer to K's
// implementation, resolved here, or in shared code where K depends on the
// instantiation taken from the generic context (then into `*pushed`).
static bool constrained_ftn_target(State& s, VexaMethod** m, bool* pushed) {
  VexaCompile* cfg = s.cfg;
  VexaClass* k = s.constrained_class;
  if (!((*m)->flags & VEXA_METHOD_ATTR_STATIC))
    return invalid_il(s, "constrained. before ldftn of an instance method");
  if (int used = mini_class_check_context_used(cfg, k)) {
    VexaInst* args[1] = {mini_emit_get_rgctx_virt_method(cfg, used, k, *m, VEXA_RGCTX_INFO_VIRT_METHOD)};
    VexaInst* ftn = emit_icall_value(s, VEXA_JIT_ICALL_vexa_ldftn, args, STACK_PTR);
    add_call_cost_to(s);
    s.constrained_class = nullptr;
    *pushed = true;
    return push(s, ftn);
  }
  *m = get_constrained_method(s, *m, (uint32_t)s.n);
  s.constrained_class = nullptr;
  return *m != nullptr;
}

namespace {

// A method pointer to a method the caller may not access compiles to a call
// that throws MethodAccessException when reached; translation goes on. The
// runtime's native-transition wrappers take the address of any method.
void emit_method_access_check(State& s, VexaMethod* m) {
  VexaCompile* cfg = s.cfg;
  int wrapper = vexa_method_wrapper_type(s.method);
  if (cfg->skip_visibility || wrapper == VEXA_WRAPPER_MANAGED_TO_NATIVE || wrapper == VEXA_WRAPPER_COMINTEROP_INVOKE ||
      wrapper == VEXA_WRAPPER_COMINTEROP || vexa_method_can_access_method(s.method, m))
    return;
  VexaInst* args[2] = {emit_get_rgctx_method_constant(cfg, s.method), emit_get_rgctx_method_constant(cfg, m)};
  vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_throw_method_access, args);
}

}  // namespace

bool op_ldftn(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaMethod* m = mini_get_method(s, (uint32_t)s.n);
  if (!m)
    return false;
  emit_method_access_check(s, m);
  if (!vexa_class_init_internal(m->klass) || vexa_class_has_failure(m->klass))
    return fail_with(s, VEXA_EXCEPTION_CLASS_LOAD, m->klass);
  if (s.constrained_class) {
    bool pushed = false;
    if (!constrained_ftn_target(s, &m, &pushed))
      return false;
    if (pushed)
      return true;
  }
  // A method of shared code's instantiation: the method from the context,
  // its address made at run time (no delegate built in line).
  int context_used = mini_method_check_context_used(cfg, m);
  if (!context_used) {
    if (int built = delegate_ctor_pattern(s, m, false))
      return built > 0;
  }
  if (vexa_method_has_unmanaged_callers_only_attribute(m) && !ldftn_unmanaged_callers_only(s, &m))
    return !s.failed;
  VexaInst* args[1] = {emit_get_rgctx_method(cfg, context_used, m, VEXA_RGCTX_INFO_METHOD)};
  VexaInst* ftn = emit_icall_value(s, VEXA_JIT_ICALL_vexa_ldftn, args, STACK_PTR);
  add_call_cost_to(s);
  return push(s, ftn);
}

bool op_ldvirtftn(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaMethod* m = mini_get_method(s, (uint32_t)s.n);
  if (!m)
    return false;
  if (m->flags & VEXA_METHOD_ATTR_STATIC)
    return invalid_il(s, "ldvirtftn of a static method");
  // Checked as for `ldftn` (the interpreter checks both), so a program gets
  // the same MethodAccessException whichever engine runs it.
  emit_method_access_check(s, m);
  if (!vexa_class_init_internal(m->klass) || vexa_class_has_failure(m->klass))
    return fail_with(s, VEXA_EXCEPTION_CLASS_LOAD, m->klass);
  int context_used = mini_method_check_context_used(cfg, m);
  if (!context_used) {
    if (int built = delegate_ctor_pattern(s, m, true))
      return built > 0;
  }
  VexaInst* obj = pop_as(s, kObj);
  if (!obj)
    return false;
  VexaInst* args[2] = {obj, emit_get_rgctx_method(cfg, context_used, m, VEXA_RGCTX_INFO_METHOD)};
  VexaInst* ftn = emit_icall_value(s, VEXA_JIT_ICALL_vexa_ldvirtfn, args, STACK_PTR);
  add_call_cost_to(s);
  return push(s, ftn);
}

}  // namespace vexa_front
