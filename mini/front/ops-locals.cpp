// Arguments, locals, constants, `dup`, `pop`, `nop`, `break` and the prefixes.
//
// Loads are register moves from the variable the compile unit made for the
// argument or local into a new vreg; stores convert the value to the
// variable's type, check it against the type, narrow small integers and move
// it into the variable (a constant just computed is retargeted into the
// local's vreg instead). Prefixes only record state for the opcode after
// them; the decode loop refuses a prefix that opcode does not consume.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "utils/error.h"
#include "mini/front/back-end-calls.h"
#include "mini/front/front-internal.h"
#include "mini/ir/engine-services.h"

namespace vexa_front {

namespace {

VexaType* arg_type(State& s, int n) { return s.param_types[n]; }
VexaType* local_type(State& s, int n) { return s.header->locals[n]; }

bool skip_stloc_checks(State& s) { return vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_NONE; }

// Stores the top of the stack into `var` of declared type `type`.
bool store_to_var(State& s, VexaInst* var, VexaType* type, bool is_local) {
  VexaCompile* cfg = s.cfg;
  VexaInst* value = pop_as(s, kAny);
  if (!value)
    return false;
  value = skip_stloc_checks(s) ? convert_value(s, type, value) : check_store(s, type, value);
  if (!value)
    return false;
  if (int coerce = stloc_coerce(type)) {
    if (!(cfg->cbb->last_ins == value && value->opcode == coerce)) {
      VexaInst* narrow = vexa_inst_new(cfg, coerce);
      narrow->type = STACK_I4;
      narrow->sreg1 = value->dreg;
      narrow->dreg = vexa_alloc_dreg(cfg, STACK_I4);
      narrow->klass = vexa_class_from_vexa_type_internal(type);
      append(s, narrow);
      value = vexa_decompose_opcode(cfg, narrow);
    } else if (cfg->verbosity > 2) {
      vexaeg_g_printf(is_local ? "Found existing coercing is enough for stloc\n"
                               : "Found existing coercing is enough for starg\n");
    }
  }
  if (is_local) {
    s.inline_cost += 1;
    if (vexa_type_to_regmove(cfg, type) == OP_MOVE && cfg->cbb->last_ins == value &&
        (value->opcode == OP_ICONST || value->opcode == OP_I8CONST)) {
      value->dreg = var->dreg;
      return true;
    }
  }
  emit_move_to_var(s, var, value);
  return true;
}

VexaInst* new_const(State& s, int op, int type) {
  VexaInst* ins = vexa_inst_new(s.cfg, op);
  ins->type = (uint8_t)type;
  ins->dreg = vexa_alloc_dreg(s.cfg, type);
  return ins;
}

}  // namespace

// The class a type token names (from the method's image, in its generic
// context; in a wrapper, the wrapper's data item of that index); null with
// the failure recorded (kind 7, the class as its data) when it cannot be
// loaded.
VexaClass* mini_get_class(State& s, uint32_t token) {
  VexaError error;
  error_init(&error);
  VexaGenericContext* context = vexa_method_get_context(s.method);
  VexaClass* klass;
  if (vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_NONE) {
    klass = (VexaClass*)vexa_method_get_wrapper_data(s.method, token);
    if (klass && context)
      klass = vexa_class_inflate_generic_class_checked(klass, context, &error);
  } else {
    klass = vexa_class_get_and_inflate_typespec_checked(m_class_get_image(s.method->klass), token, context, &error);
  }
  vexa_error_cleanup(&error);
  if (klass && !vexa_class_has_failure(klass))
    return class_context_gate(s, klass) ? operand_class_of_shared_code(s, klass) : nullptr;
  s.cfg->exception_type = VEXA_EXCEPTION_CLASS_LOAD;
  s.cfg->exception_class = klass;
  return nullptr;
}

VexaInst* emit_ldaddr(VexaCompile* cfg, VexaInst* var) {
  VexaInst* ins = vexa_inst_new(cfg, OP_LDADDR);
  ins->inst_p0 = var;
  var->flags |= VEXA_INST_ADDRESS_TAKEN;
  ins->type = STACK_MP;
  ins->klass = var->klass;
  ins->dreg = vexa_alloc_dreg(cfg, STACK_MP);
  if (cfg->compute_gc_maps)
    vexa_mark_vreg_as_mp(cfg, ins->dreg);
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

bool op_nop(State& s) {
  VexaCompile* cfg = s.cfg;
  if (s.seq_points && depth(s) > 0) {
    VexaInst* sp = vexa_inst_new(cfg, OP_IL_SEQ_POINT);
    sp->inst_imm = s.ip - s.code;
    append(s, sp);
  }
  append(s, vexa_inst_new(cfg, cfg->keep_nops ? OP_HARD_NOP : OP_NOP));
  s.call_seq_point_emitted = false;
  return true;
}

// `break` hands a user breakpoint to the debugger component where the
// engine's break policy wants one in this method (the stand-in debugger
// traps only when asked to); elsewhere it does nothing.
bool op_break(State& s) {
  VexaCompile* cfg = s.cfg;
  if (!mini_should_insert_breakpoint(cfg->method)) {
    append(s, vexa_inst_new(cfg, OP_NOP));
    return true;
  }
  vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_debugger_agent_user_break, nullptr);
  cfg->flags |= VEXA_CFG_FLAG_CALLS;
  return true;
}

// A struct variable whose field the next instruction reads is loaded by
// address: `ldfld` then reads the one field instead of a copy of the whole
// value. Only when that `ldfld` lies in the current block, since a value
// that reaches it over an edge must be a value.
bool field_read_follows(State& s, VexaType* type) {
  const unsigned char* next = s.next_ip;
  return s.end - next >= 5 && *next == CEE_LDFLD && range_in_current_block(s, s.ip, next + 1) &&
         vexa_type_is_struct(type);
}

bool op_ldarg(State& s) {
  if (s.n < 0 || s.n >= s.num_args)
    return invalid_il(s, "argument number out of range");
  if (field_read_follows(s, arg_type(s, s.n)))
    return push(s, s.struct_address = emit_ldaddr(s.cfg, s.arg_array[s.n]));
  if (!push(s, emit_move_from_var(s, s.arg_array[s.n], arg_type(s, s.n))))
    return false;
  set_devirt_hint(s, arg_type(s, s.n));
  return true;
}

bool op_ldloc(State& s) {
  if (s.n < 0 || s.n >= s.header->num_locals)
    return invalid_il(s, "local number out of range");
  if (field_read_follows(s, local_type(s, s.n)))
    return push(s, s.struct_address = emit_ldaddr(s.cfg, s.cfg->locals[s.n]));
  return push(s, emit_move_from_var(s, s.cfg->locals[s.n], local_type(s, s.n)));
}

bool op_starg(State& s) {
  if (s.n < 0 || s.n >= s.num_args)
    return invalid_il(s, "argument number out of range");
  return store_to_var(s, s.arg_array[s.n], arg_type(s, s.n), false);
}

bool op_stloc(State& s) {
  if (s.n < 0 || s.n >= s.header->num_locals)
    return invalid_il(s, "local number out of range");
  return store_to_var(s, s.cfg->locals[s.n], local_type(s, s.n), true);
}

bool op_ldarga(State& s) {
  if (s.n < 0 || s.n >= s.num_args)
    return invalid_il(s, "argument number out of range");
  return push(s, emit_ldaddr(s.cfg, s.arg_array[s.n]));
}

// `ldloca n; initobj T` in one block zeroes the local in place, with the
// local's own type (T must be the local's class, else the pair is left to the
// two opcodes): nothing is pushed and the `initobj` is consumed.
bool fuse_initobj(State& s) {
  const unsigned char* init = s.next_ip;
  if (s.end - init < 6 || init[0] != 0xFE || init[1] != (CEE_INITOBJ & 0xff))
    return false;
  VexaBasicBlock* at = s.cfg->block_at_il_offset[init - s.code];
  if ((at && at != s.cfg->cbb) || s.prefixes)
    return false;
  uint32_t token;
  memcpy(&token, init + 2, 4);
  VexaClass* klass = mini_get_class(s, token);
  VexaType* type = s.header->locals[s.n];
  if (!klass) {
    // The type-load failure is recorded: the translation ends here, as it
    // does for every other failure, so nothing later (an inline attempt)
    // runs with a failure pending.
    s.failed = true;
    return false;
  }
  if (vexa_type_is_byref_internal(type) || vexa_class_from_vexa_type_internal(type) != klass)
    return false;
  mini_emit_init_rvar(s.cfg, s.cfg->locals[s.n]->dreg, type);
  s.next_ip = init + 6;
  s.inline_cost += 1;
  return true;
}

bool op_ldloca(State& s) {
  if (s.n < 0 || s.n >= s.header->num_locals)
    return invalid_il(s, "local number out of range");
  if (fuse_initobj(s))
    return true;
  if (s.failed)
    return false;
  return push(s, emit_ldaddr(s.cfg, s.cfg->locals[s.n]));
}

bool op_ldnull(State& s) {
  VexaInst* ins = new_const(s, OP_I8CONST, STACK_OBJ);
  ins->inst_c0 = 0;
  return push(s, append(s, ins));
}

bool op_ldc_i4(State& s) {
  VexaInst* ins = new_const(s, OP_ICONST, STACK_I4);
  ins->inst_c0 = s.n;
  return push(s, append(s, ins));
}

bool op_ldc_i8(State& s) {
  VexaInst* ins = new_const(s, OP_I8CONST, STACK_I8);
  ins->inst_c0 = s.i8;
  return push(s, append(s, ins));
}

// Float constants live in the unit's pool: generated code reads them through
// the pointer, and the engine copies them with the code.
bool op_ldc_r4(State& s) {
  auto* value = (float*)vexa_mempool_alloc(s.cfg->mempool, sizeof(float));
  memcpy(value, &s.n, sizeof(float));
  VexaInst* ins = new_const(s, OP_R4CONST, s.cfg->float32_stack_type);
  ins->inst_p0 = value;
  return push(s, append(s, ins));
}

bool op_ldc_r8(State& s) {
  auto* value = (double*)vexa_mempool_alloc(s.cfg->mempool, sizeof(double));
  memcpy(value, &s.i8, sizeof(double));
  VexaInst* ins = new_const(s, OP_R8CONST, STACK_R8);
  ins->inst_p0 = value;
  return push(s, append(s, ins));
}

bool op_dup(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaInst* v = pop_as(s, kAny);
  if (!v)
    return false;
  VexaClass* klass = v->klass;
  VexaInst* temp = vexa_compile_create_var(cfg, mini_stack_type_to_type(cfg, v), OP_LOCAL);
  temp->type = v->type;
  emit_move_to_var(s, temp, v);
  for (int i = 0; i < 2; i++) {
    VexaInst* load = emit_move_from_var(s, temp, temp->inst_vtype);
    load->type = v->type;
    load->klass = klass;
    if (!push(s, load))
      return false;
  }
  s.inline_cost += 2;
  return true;
}

bool op_pop(State& s) { return pop_as(s, kAny) != nullptr; }

bool op_prefix(State& s) {
  switch (s.cil_op) {
    case CEE_UNALIGNED:
      s.prefixes |= kPrefixUnaligned;
      s.prefix_flags |= VEXA_INST_MAY_BE_UNALIGNED;
      break;
    case CEE_VOLATILE:
      s.prefixes |= kPrefixVolatile;
      s.prefix_flags |= VEXA_INST_MEM_VOLATILE;
      break;
    case CEE_TAIL:
      s.prefixes |= kPrefixTail;
      s.prefix_flags |= VEXA_INST_TAIL_PREFIX;
      s.cfg->flags |= VEXA_CFG_FLAG_HAS_TAILCALL;
      s.inline_cost += 100000;
      break;
    case CEE_NO:
      s.prefixes |= kPrefixNo;
      if (s.n & 1)
        s.prefix_flags |= VEXA_INST_SKIP_TYPE_CHECK;
      if (s.n & 2)
        s.prefix_flags |= VEXA_INST_SKIP_RANGE_CHECK;
      if (s.n & 4)
        s.prefix_flags |= VEXA_INST_KNOWN_NON_NULL;
      break;
    case CEE_READONLY:
      s.prefixes |= kPrefixReadonly;
      break;
    case CEE_CONSTRAINED:
      s.constrained_class = mini_get_class(s, (uint32_t)s.n);
      if (!s.constrained_class) {
        s.failed = true;
        return false;
      }
      s.prefixes |= kPrefixConstrained;
      break;
    default:
      return invalid_il(s);
  }
  return true;
}

}  // namespace vexa_front
