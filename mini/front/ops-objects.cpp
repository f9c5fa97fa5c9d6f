// Object creation and boxing: `newobj`, `box`, `unbox`, `unbox.any`.
//
// A reference type is allocated through the runtime's allocation call with
// the class's vtable, after the class-initialisation check the vtable still
// needs, and its constructor is called on the new object; a value type is
// built in a zeroed temporary whose address is the constructor's `this`; an
// array class allocates through the array-creation calls (the lengths are
// the arguments); a string constructor allocates by itself. A box is an
// object header followed by the value at byte 16; unboxing checks the
// object's class against the target's element class (so an enum and its
// underlying integer type unbox as each other) and answers the address of the
// value. Nullable types box and unbox through their own managed methods.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/front/back-end-calls.h"
#include "mini/front/call-emission.h"
#include "mini/front/class-checks.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/front/memory-access.h"
#include "mini/ir/ir-tooling.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/type-system-names.h"

namespace vexa_front {

namespace {

constexpr const char* kInvalidCast = "InvalidCastException";

bool failed(State& s) {
  s.failed = true;
  return false;
}

bool error_record(State& s) {
  s.cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
  return failed(s);
}

// An address constant (a vtable, a class, a method), named in IR dumps.
VexaInst* emit_address(State& s, const void* address, int patch_kind, const void* named) {
  VexaInst* ins = emit_op(s, OP_I8CONST, STACK_PTR);
  ins->inst_p0 = const_cast<void*>(address);
  vexa_ir_annotate_patch(s.cfg, ins, patch_kind, named);
  return ins;
}

VexaVTable* class_vtable(State& s, VexaClass* klass) {
  VexaVTable* vtable = vexa_class_vtable_checked(klass, s.cfg->error);
  if (!vtable)
    error_record(s);
  return vtable;
}

// The check that runs the class's static constructor before the code that needs it.
bool emit_class_init(State& s, VexaClass* klass) {
  VexaVTable* vtable = class_vtable(s, klass);
  if (!vtable)
    return false;
  VexaInst* v = emit_address(s, vtable, VEXA_PATCH_INFO_VTABLE, klass);
  emit_op(s, OP_GENERIC_CLASS_INIT, STACK_INV, v->dreg);
  return true;
}

}  // namespace

VexaInst* handle_alloc(State& s, VexaClass* klass) {
  if (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_ABSTRACT) {
    char* name = vexa_type_get_full_name(klass);
    vexa_error_set_member_access(s.cfg->error, "Cannot create an abstract class: %s", name);
    vexaeg_g_free(name);
    error_record(s);
    return nullptr;
  }
  VexaVTable* vtable = class_vtable(s, klass);
  if (!vtable)
    return nullptr;
  if (VexaInst* managed = emit_managed_object_alloc(s, klass, vtable, false))
    return managed;
  VexaInst* args[1] = {emit_address(s, vtable, VEXA_PATCH_INFO_VTABLE, klass)};
  VexaInst* obj = emit_icall_value(s, VEXA_JIT_ICALL_ves_icall_object_new_specific, args, STACK_OBJ);
  obj->klass = klass;
  return obj;
}

// The element class of the boxed object's class: null is a
// NullReferenceException, an array an invalid cast.
VexaInst* emit_box_element_class(State& s, VexaInst* obj) {
  if (s.cfg->explicit_null_checks) {
    emit_op(s, OP_COMPARE_IMM, STACK_INV, obj->dreg)->inst_imm = 0;
    emit_op(s, OP_COND_EXC_EQ, STACK_INV)->inst_p1 = (void*)"NullReferenceException";
  }
  VexaInst* vt = emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, obj->dreg);
  vt->flags = VEXA_INST_FAULTING_LOAD;
  VexaInst* rank = emit_op(s, OP_LOADU1_MEMBASE, STACK_I4, vt->dreg);
  rank->inst_offset = offsetof(VexaVTable, rank);
  emit_op(s, OP_COMPARE_IMM, STACK_INV, rank->dreg)->inst_imm = 0;
  emit_op(s, OP_COND_EXC_NE_UN, STACK_INV)->inst_p1 = (void*)kInvalidCast;
  VexaInst* kl = emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, vt->dreg);
  kl->inst_offset = offsetof(VexaVTable, klass);
  VexaInst* el = emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, kl->dreg);
  el->inst_offset = offsetof(VexaClass, element_class);
  return el;
}

namespace {

// A direct call of one of Nullable's methods, passing its method rgctx when
// it takes one (its body shared over value types).
VexaInst* emit_nullable_call(State& s, VexaMethod* method, VexaInst* arg) {
  VexaCompile* cfg = s.cfg;
  VexaInst* rgctx =
      need_mrgctx_arg(cfg, method) ? emit_get_rgctx_method(cfg, 0, method, VEXA_RGCTX_INFO_METHOD_RGCTX) : nullptr;
  VexaInst* args[1] = {arg};
  return mini_emit_method_call_full(cfg, method, vexa_method_signature(method), 0, args, nullptr, nullptr, rgctx);
}

}  // namespace

VexaInst* mini_emit_box(State& s, VexaInst* value, VexaClass* klass) {
  VexaCompile* cfg = s.cfg;
  if (vexa_class_test_flag(klass, VEXA_CLASS_IS_BYREFLIKE)) {
    vexa_error_set_bad_image(cfg->error, m_class_get_image(s.method->klass), "Cannot box IsByRefLike type '%s.%s'",
                             klass->name_space, klass->name);
    error_record(s);
    return nullptr;
  }
  // A struct over T in shared code: its class, and a Nullable's method,
  // from the context.
  if (shared_struct_class(s, klass)) {
    if (vexa_class_is_nullable(klass))
      return emit_shared_nullable_call(s, klass, "Box", value);
    return emit_shared_box(s, value, klass, klass);
  }
  if (vexa_class_is_nullable(klass)) {
    VexaMethod* box = vexa_class_get_method_from_name_checked(klass, "Box", 1, 0, cfg->error);
    if (!box) {
      error_record(s);
      return nullptr;
    }
    return emit_nullable_call(s, box, value);
  }
  VexaInst* obj = handle_alloc(s, klass);
  if (!obj)
    return nullptr;
  emit_typed_store(s, klass, obj->dreg, VEXA_OBJECT_HEADER_SIZE, value);
  return obj;
}

// The address of the value in a box of `klass`, after the type check. The
// cast details around the check let the InvalidCastException name both
// types (debug option "casts").
VexaInst* mini_handle_unbox(State& s, VexaClass* klass, VexaInst* obj) {
  VexaCompile* cfg = s.cfg;
  VexaInst* el = emit_box_element_class(s, obj);
  if (shared_struct_class(s, klass)) {
    VexaInst* wanted = mini_emit_get_rgctx_klass(cfg, mini_class_check_context_used(cfg, klass), klass,
                                                 VEXA_RGCTX_INFO_ELEMENT_KLASS);
    mini_emit_class_check_inst(cfg, el->dreg, klass, wanted);
  } else {
    mini_save_cast_details(cfg, klass, obj->dreg, false);
    mini_emit_class_check(cfg, el->dreg, klass->element_class);
    mini_reset_cast_details(cfg);
  }
  VexaInst* addr = emit_op(s, OP_ADD_IMM, STACK_MP, obj->dreg);
  addr->inst_imm = VEXA_OBJECT_HEADER_SIZE;
  addr->klass = klass;
  return addr;
}

namespace {

// The Nullable value of a box (or of null), through the class's own method.
VexaInst* handle_unbox_nullable(State& s, VexaInst* obj, VexaClass* klass) {
  if (shared_struct_class(s, klass))
    return emit_shared_nullable_call(s, klass, "Unbox", obj);  // over a struct, never an enum
  VexaClass* arg = vexa_class_get_nullable_param_internal(klass);
  const char* name = arg && vexa_class_test_flag(arg, VEXA_CLASS_ENUMTYPE) ? "UnboxExact" : "Unbox";
  VexaMethod* unbox = vexa_class_get_method_from_name_checked(klass, name, 1, 0, s.cfg->error);
  if (!unbox) {
    error_record(s);
    return nullptr;
  }
  return emit_nullable_call(s, unbox, obj);
}

// The address of the variable that holds `value`'s vreg. A call's result
// already has one (the buffer the callee writes): a second variable for the
// same vreg would be a different slot that the call never fills.
VexaInst* address_of_value(State& s, VexaInst* value, VexaClass* klass) {
  VexaInst* var = value_variable(s, value, klass);
  var->flags |= VEXA_INST_ADDRESS_TAKEN;
  VexaInst* addr = emit_op(s, OP_LDADDR, STACK_MP);
  addr->inst_p0 = var;
  addr->klass = klass;
  return addr;
}

bool is_constructor(VexaMethod* m) {
  uint32_t flags = vexa_method_get_flags(m, nullptr);
  return !(flags & VEXA_METHOD_ATTR_STATIC) && (flags & VEXA_METHOD_ATTR_SPECIAL_NAME) &&
         (flags & VEXA_METHOD_ATTR_RT_SPECIAL_NAME) && strcmp(m->name, ".ctor") == 0;
}

// Whether the object's class still needs its static constructor run before this method allocates it.
bool needs_class_init(State& s, VexaClass* klass, VexaVTable* vtable) {
  if (vtable->initialized)
    return false;
  if ((vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_BEFORE_FIELD_INIT) && s.method == s.cfg->method)
    return false;
  if (!vexa_class_needs_cctor_run(klass, s.method))
    return false;
  return !(s.method->klass == klass && !(vexa_method_get_flags(s.method, nullptr) & VEXA_METHOD_ATTR_STATIC));
}

// The general array constructor: the arguments go to a buffer in the frame,
// lower bounds first when they come as (lower bound, length) pairs.
bool newobj_array_n(State& s, VexaMethod* ctor, VexaInst** args, int n) {
  VexaCompile* cfg = s.cfg;
  if (!s.array_ctor_buffer) {
    VexaInst* buffer = vexa_inst_new(cfg, OP_LOCALLOC_IMM);
    buffer->type = STACK_PTR;
    buffer->dreg = vexa_alloc_preg(cfg);
    vexa_bblock_add_inst(s.init_block, buffer);
    cfg->flags |= VEXA_CFG_FLAG_ALLOCA;
    s.array_ctor_buffer = buffer;
  }
  VexaInst* buffer = s.array_ctor_buffer;
  if (buffer->inst_imm < 8 * n)
    buffer->inst_imm = 8 * n;
  int rank = ctor->klass->rank;
  bool pairs = n == 2 * rank;
  for (int i = 0; i < n; i++) {
    int slot = pairs ? (i % 2 ? rank + i / 2 : i / 2) : i;
    VexaInst* value = args[i];
    if (value->type == STACK_I4)  // the buffer holds words: no undefined upper half
      emit_op(s, OP_SEXT_I4, STACK_PTR, value->dreg);
    VexaInst* word = value->type == STACK_I4 ? cfg->cbb->last_ins : value;
    VexaInst* store = vexa_inst_new(cfg, OP_STORE_MEMBASE_REG);
    store->dreg = buffer->dreg;
    store->inst_offset = 8 * slot;
    store->sreg1 = word->dreg;
    append(s, store);
  }
  VexaInst* call_args[3];
  call_args[0] = emit_address(s, ctor, VEXA_PATCH_INFO_METHODCONST, ctor);
  call_args[1] = emit_op(s, OP_ICONST, STACK_I4);
  call_args[1]->inst_c0 = n;
  call_args[2] = emit_op(s, OP_MOVE, STACK_PTR, buffer->dreg);
  VexaInst* array = emit_icall_value(s, VEXA_JIT_ICALL_vexa_array_new_n_icall, call_args, STACK_OBJ);
  array->klass = ctor->klass;
  return push(s, array);
}

// newobj of an array class: the lengths (or bounds and lengths) are the arguments.
bool newobj_array(State& s, VexaMethod* ctor, VexaInst** args, int n) {
  VexaClass* klass = ctor->klass;
  if (n != klass->rank || n < 1 || n > 4)
    return newobj_array_n(s, ctor, args, n);
  VexaInst* call_args[5];
  call_args[0] = emit_address(s, ctor, VEXA_PATCH_INFO_METHODCONST, ctor);
  for (int i = 0; i < n; i++)
    call_args[i + 1] = args[i];
  static constexpr int kArrayNew[] = {VEXA_JIT_ICALL_vexa_array_new_1, VEXA_JIT_ICALL_vexa_array_new_2,
                                      VEXA_JIT_ICALL_vexa_array_new_3, VEXA_JIT_ICALL_vexa_array_new_4};
  VexaInst* array = emit_icall_value(s, kArrayNew[n - 1], call_args, STACK_OBJ);
  array->klass = klass;
  return push(s, array);
}

}  // namespace

// A new object of a class of the instantiation of shared code: the class's
// vtable from the context, its initialisation check when it has a static
// constructor, then the allocation.
static VexaInst* shared_alloc(State& s, VexaClass* klass, int context_used) {
  if (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_ABSTRACT)
    return handle_alloc(s, klass);  // the error of an abstract class
  VexaInst* vtable = mini_emit_get_rgctx_klass(s.cfg, context_used, klass, VEXA_RGCTX_INFO_VTABLE);
  if (vexa_class_test_flag2(klass, VEXA_CLASS_HAS_CCTOR))
    emit_op(s, OP_GENERIC_CLASS_INIT, STACK_INV, vtable->dreg);
  VexaInst* args[1] = {vtable};
  VexaInst* obj = emit_icall_value(s, VEXA_JIT_ICALL_ves_icall_object_new_specific, args, STACK_OBJ);
  obj->klass = klass;
  return obj;
}

namespace {

// Whether a constructor takes a value whose size varies with the instantiation.
bool passes_gsharedvt_values(VexaMethodSignature* sig) {
  for (int i = 0; i < sig->param_count; ++i)
    if (mini_is_gsharedvt_variable_type(sig->params[i]))
      return true;
  return false;
}

}  // namespace

// The sequence point after a `newobj`: the new object is on the stack, and
// the instruction after it (often a `throw`) becomes a point of its own.
static bool emit_seq_point_after_newobj(State& s) {
  if (!s.seq_points)
    return true;
  VexaInst* sp = vexa_inst_new(s.cfg, OP_IL_SEQ_POINT);
  sp->inst_imm = s.next_ip - s.code;
  sp->flags |= VEXA_INST_STACK_NOT_EMPTY;
  append(s, sp);
  return true;
}

bool op_newobj(State& s) {
  VexaCompile* cfg = s.cfg;
  // A wrapper names its constructor by a data item, as its calls do.
  bool wrapper = vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_NONE;
  VexaMethod* ctor = wrapper ? (VexaMethod*)vexa_method_get_wrapper_data(s.method, (uint32_t)s.n)
                             : vexa_get_method_checked(m_class_get_image(s.method->klass), (uint32_t)s.n, nullptr,
                                                       vexa_method_get_context(s.method), cfg->error);
  if (!ctor && wrapper) return invalid_il(s, "newobj of a data item that is not a method");
  if (!ctor) {
    if (is_ok(cfg->error))
      vexa_error_set_error(cfg->error, VEXA_ERROR_BAD_IMAGE, "Method token 0x%08x not found", (uint32_t)s.n);
    return error_record(s);
  }
  if (!is_constructor(ctor))
    return invalid_il(s, "newobj of a method that is not an instance constructor");
  if (!method_context_gate(s, ctor))
    return false;
  VexaClass* klass = ctor->klass;
  // Shared code makes objects of a class of the instantiation from the
  // context; arrays and value types of such classes abandon sharing, except
  // in gsharedvt code, which builds a value type of variable size in its
  // locals area.
  int context_used = mini_method_check_context_used(cfg, ctor);
  bool gsharedvt_value = cfg->gsharedvt && mini_is_gsharedvt_variable_type(m_class_get_byval_arg(klass));
  if (context_used && (klass->rank || (m_class_is_valuetype(klass) && !gsharedvt_value)))
    return context_gate(s, context_used, false);
  if (!vexa_class_init_internal(klass) || vexa_class_has_failure(klass)) {
    cfg->exception_type = VEXA_EXCEPTION_CLASS_LOAD;
    cfg->exception_class = klass;
    return failed(s);
  }
  VexaMethodSignature* sig = vexa_method_signature(ctor);
  if (!sig)
    return error_record(s);
  int n = sig->param_count;
  if (depth(s) < n)
    return invalid_il(s, "stack underflow");
  // The arguments, converted and checked against the parameters; slot 0 is `this`.
  auto** args = (VexaInst**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(n + 1)));
  for (int i = 0; i < n; i++) {
    VexaInst* v = convert_value(s, sig->params[i], peek(s, n - 1 - i));
    if (target_type_is_incompatible(s, sig->params[i], v))
      return invalid_il(s, "constructor argument does not fit its parameter");
    args[i + 1] = v;
  }
  drop(s, n);
  if (int fast = exception_fast_path(s, ctor, sig, args + 1))
    return fast > 0;
  if (klass->rank)
    return newobj_array(s, ctor, args + 1, n) && emit_seq_point_after_newobj(s);
  if (vexa_method_has_bit(ctor, VEXA_METHOD_STRING_CTOR)) {
    args[0] = emit_op(s, OP_I8CONST, STACK_PTR);
    args[0]->inst_c0 = 0;
    VexaInst* str = emit_call_method(s, ctor, args, false);
    str->type = STACK_OBJ;
    str->klass = vexa_defaults.string_class;
    s.inline_cost += 5;
    return push(s, str) && emit_seq_point_after_newobj(s);
  }
  VexaInst* alloc = nullptr;
  VexaInst* temp = nullptr;
  if (m_class_is_valuetype(klass)) {
    VexaType* type = m_class_get_byval_arg(klass);
    temp = vexa_compile_create_var(cfg, type, OP_LOCAL);
    if (!gsharedvt_value)
      mini_emit_init_rvar(cfg, temp->dreg, type);
    temp->flags |= VEXA_INST_ADDRESS_TAKEN;
    VexaInst* addr = emit_op(s, OP_LDADDR, STACK_MP);
    addr->inst_p0 = temp;
    addr->klass = klass;
    if (gsharedvt_value)  // zeroed by the instantiation's size
      mini_emit_initobj(cfg, addr, klass);
    args[0] = addr;
  } else if (context_used) {
    alloc = shared_alloc(s, klass, context_used);
    if (!alloc)
      return false;
    emit_op(s, OP_NOT_NULL, STACK_INV, alloc->dreg);
    args[0] = alloc;
  } else {
    VexaVTable* vtable = class_vtable(s, klass);
    if (!vtable)
      return false;
    if (needs_class_init(s, klass, vtable) && !emit_class_init(s, klass))
      return false;
    alloc = handle_alloc(s, klass);
    if (!alloc)
      return false;
    emit_op(s, OP_NOT_NULL, STACK_INV, alloc->dreg);
    args[0] = alloc;
  }
  // A constructor expanded in line (a damaged image's constructor that
  // returns a value is only ever called).
  bool expanded = sig->ret->type == VEXA_TYPE_VOID && mini_emit_inst_for_ctor(s, ctor, sig, args);
  if (!expanded && !inline_constructor(s, ctor, sig, args)) {
    if (context_used) {
      // gsharedvt code passes values of variable size by address: such a
      // constructor is reached through the instantiation's converting stub.
      VexaInst* code = cfg->gsharedvt && passes_gsharedvt_values(sig)
                           ? mini_emit_get_gsharedvt_out_code(cfg, context_used, sig, ctor)
                           : emit_get_rgctx_method(cfg, context_used, ctor, VEXA_RGCTX_INFO_GENERIC_METHOD_CODE);
      mini_emit_calli(cfg, sig, args, code, nullptr, nullptr);
    } else {
      emit_call_method(s, ctor, args, false);
    }
  }
  if (s.failed)
    return false;
  s.inline_cost += 5;
  VexaInst* result = alloc ? alloc : emit_move_from_var(s, temp, temp->inst_vtype);
  return push(s, result) && emit_seq_point_after_newobj(s);
}

bool op_box(State& s) {
  VexaInst* v = pop_as(s, kAny);
  if (!v)
    return false;
  VexaClass* klass = mini_get_class(s, (uint32_t)s.n);
  if (!klass)
    return failed(s);
  if (VexaClass* primitive = shared_value_class(s, klass))
    return push_shared_box(s, v, klass, primitive);
  if (is_gsharedvt_box_class(s, klass))
    return push_gsharedvt_box(s, v, klass);
  if (!m_class_is_valuetype(klass))
    return push(s, v);
  VexaType* type = m_class_get_byval_arg(klass);
  v = convert_value(s, type, v);
  if (klass == vexa_defaults.void_class || target_type_is_incompatible(s, type, v))
    return invalid_il(s, "boxed value does not fit the type");
  if (int pattern = box_pattern(s, v, klass))
    return pattern > 0;
  VexaInst* obj;
  // The box opcode takes an integer register: an enum over a floating-point
  // type (legal metadata) is boxed at once.
  bool integer_value = v->type == STACK_I4 || v->type == STACK_I8 || v->type == STACK_PTR;
  if (m_class_is_enumtype(klass) && integer_value) {
    // Expanded by the optimiser's value-type pass, so that later passes can still remove it.
    obj = vexa_inst_new(s.cfg, v->opcode == OP_ICONST ? OP_BOX_ICONST : OP_BOX);
    if (obj->opcode == OP_BOX_ICONST)
      obj->inst_c0 = v->inst_c0;
    else
      obj->sreg1 = v->dreg;
    obj->type = STACK_OBJ;
    obj->klass = klass;
    obj->dreg = vexa_alloc_dreg(s.cfg, v->type);
    append(s, obj);
  } else {
    obj = mini_emit_box(s, v, klass);
    if (!obj)
      return false;
  }
  s.inline_cost += 1;
  return push(s, obj);
}

bool op_unbox(State& s) {
  VexaInst* obj;
  VexaClass* klass;
  if (!pop_object_for_class(s, &obj, &klass))
    return false;
  if (VexaClass* primitive = shared_value_class(s, klass))
    return push_shared_unbox(s, obj, klass, primitive);
  if (is_gsharedvt_box_class(s, klass))
    return push_gsharedvt_unbox(s, obj, klass);
  if (!m_class_is_valuetype(klass))
    return invalid_il(s, "unbox to a reference type");
  VexaInst* addr;
  if (vexa_class_is_nullable(klass)) {
    VexaInst* value = handle_unbox_nullable(s, obj, klass);
    if (!value)
      return false;
    addr = address_of_value(s, value, klass);
  } else {
    addr = mini_handle_unbox(s, klass, obj);
  }
  s.inline_cost += 2;
  return push(s, addr);
}

bool op_unbox_any(State& s) {
  VexaInst* obj;
  VexaClass* klass;
  if (!pop_object_for_class(s, &obj, &klass))
    return false;
  if (VexaClass* primitive = shared_value_class(s, klass))
    return push_shared_unbox_any(s, obj, klass, primitive);
  if (is_gsharedvt_box_class(s, klass))
    return push_gsharedvt_unbox_any(s, obj, klass);
  if (!m_class_is_valuetype(klass)) {
    if (int context_used = mini_class_check_context_used(s.cfg, klass))
      return push(s, emit_shared_type_check(s, false, obj, klass, context_used));
    if (!is_null_constant(obj))
      return push(s, emit_type_check(s, OP_CASTCLASS, obj, klass));
    VexaInst* null = emit_op(s, OP_I8CONST, STACK_OBJ);
    null->inst_c0 = 0;
    return push(s, null);
  }
  if (vexa_class_is_nullable(klass)) {
    VexaInst* value = handle_unbox_nullable(s, obj, klass);
    return value && push(s, value);
  }
  VexaInst* addr = mini_handle_unbox(s, klass, obj);
  s.inline_cost += 2;
  return push(s, emit_typed_load(s, klass, addr->dreg, 0));
}

}  // namespace vexa_front
