// The body of a thunk-invoke wrapper: native code calls a managed method
// through a plain function whose parameters are the method's (value types
// boxed, `this` first) plus a last slot for an exception. The thread is
// attached and enters GC-unsafe mode; an exception the method throws is
// stored into the slot instead of unwinding into native code; a structure
// result comes back boxed.
#include "metadata/image/image.h"
#include "metadata/image/method-header.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

namespace {

bool is_struct(VexaType* t) { return !t->byref__ && vexa_type_is_struct(t); }

// Pushes argument `i`; a boxed structure becomes its address (by reference
// or as `this`) or its value.
void emit_thunk_arg(VexaMethodBuilder* mb, VexaMethodSignature* csig, uint32_t i, bool is_this) {
  vexa_mb_emit_ldarg(mb, i);
  VexaClass* klass = vexa_class_from_vexa_type_internal(csig->params[i]);
  VexaType* byval = m_class_get_byval_arg(klass);
  if (!vexa_type_is_struct(byval)) return;
  vexa_mb_emit_op(mb, CEE_UNBOX, klass);
  if (!csig->params[i]->byref__ && !is_this) vexa_mb_emit_op(mb, CEE_LDOBJ, klass);
}

}  // namespace

void emit_thunk_invoke_wrapper_ilgen(VexaMethodBuilder* mb, const void* raw) {
  const auto* a = static_cast<const VexaThunkInvokeArgs*>(raw);
  VexaMethod* method = a->method;
  VexaMethodSignature* sig = vexa_method_signature(method);
  const uint32_t exception_slot = sig->param_count + (sig->hasthis ? 1u : 0u);
  const bool has_result = sig->ret->byref__ || sig->ret->type != VEXA_TYPE_VOID;
  VexaType* object_type = m_class_get_byval_arg(vexa_defaults.object_class);
  VexaType* native_int = m_class_get_byval_arg(vexa_defaults.int_class);
  const int exception_var = vexa_mb_add_local(mb, object_type);
  const int result_var = has_result ? vexa_mb_add_local(mb, sig->ret) : -1;
  const int cookie_var = vexa_mb_add_local(mb, native_int);
  const int stack_var = vexa_mb_add_local(mb, native_int);

  vexa_mb_emit_ldarg(mb, exception_slot);
  vexa_mb_emit_byte(mb, CEE_LDNULL);
  vexa_mb_emit_byte(mb, CEE_STIND_REF);
  gc_unsafe_transition_builder_emit_enter(mb, cookie_var, stack_var);

  auto* clause = static_cast<VexaExceptionClause*>(vexa_image_alloc0(method->klass->image, sizeof(VexaExceptionClause)));
  clause->flags = VEXA_EXCEPTION_CLAUSE_NONE;
  clause->data.catch_class = vexa_defaults.object_class;
  clause->try_offset = vexa_mb_get_label(mb);
  for (uint32_t i = 0; i < exception_slot; i++) emit_thunk_arg(mb, a->csig, i, sig->hasthis && i == 0);
  vexa_mb_emit_op(mb, (method->flags & VEXA_METHOD_ATTR_VIRTUAL) ? CEE_CALLVIRT : CEE_CALL, method);
  if (has_result) vexa_mb_emit_stloc(mb, (uint32_t)result_var);
  uint32_t leave_try = vexa_mb_emit_branch(mb, CEE_LEAVE);

  clause->handler_offset = vexa_mb_get_label(mb);
  clause->try_len = clause->handler_offset - clause->try_offset;
  vexa_mb_emit_stloc(mb, (uint32_t)exception_var);
  vexa_mb_emit_ldarg(mb, exception_slot);
  vexa_mb_emit_ldloc(mb, (uint32_t)exception_var);
  vexa_mb_emit_byte(mb, CEE_STIND_REF);
  uint32_t leave_handler = vexa_mb_emit_branch(mb, CEE_LEAVE);
  clause->handler_len = vexa_mb_get_label(mb) - clause->handler_offset;
  vexa_mb_set_clauses(mb, 1, clause);

  vexa_mb_patch_branch(mb, leave_try);
  vexa_mb_patch_branch(mb, leave_handler);
  if (has_result) {
    vexa_mb_emit_ldloc(mb, (uint32_t)result_var);
    if (is_struct(sig->ret)) vexa_mb_emit_op(mb, CEE_BOX, vexa_class_from_vexa_type_internal(sig->ret));
  }
  vexa_mb_emit_ldloc(mb, (uint32_t)cookie_var);
  vexa_mb_emit_ldloc_addr(mb, (uint32_t)stack_var);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_threads_detach_coop);
  vexa_mb_emit_byte(mb, CEE_RET);
}
