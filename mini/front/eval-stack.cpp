// The evaluation stack, and values crossing block boundaries.
//
// The stack is an array of max_stack slots, each the instruction that made
// the value. `push` refuses a value beyond max_stack or of no type; `pop_as`
// refuses an empty stack or a value whose stack type is outside the caller's
// mask. Nothing else touches the stack pointer.
//
// At a block end the values left are stored into variables shared with the
// successors (`handle_stack_args`); a successor reloads them at its start.
// Merging follows the CLI's rule for stack states that meet (see
// `store_merged`), and a block translated with an empty entry stack that later
// receives values is invalid IL: its code already ran without them.
#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "mini/front/front-internal.h"
#include "mini/ir/engine-services.h"

namespace vexa_front {

bool push(State& s, VexaInst* ins) {
  if (depth(s) >= s.max_stack)
    return invalid_il(s, "stack overflow");
  if (ins->type == STACK_INV || ins->type >= STACK_MAX)
    return invalid_il(s, "value of no stack type");
  *s.sp++ = ins;
  return true;
}

VexaInst* pop_as(State& s, uint32_t mask) {
  if (s.sp == s.stack_start) {
    invalid_il(s, "stack underflow");
    return nullptr;
  }
  VexaInst* v = s.sp[-1];
  if (!((1u << v->type) & mask)) {
    invalid_il(s, "operand of the wrong stack type");
    return nullptr;
  }
  --s.sp;
  return v;
}

VexaInst* peek(State& s, int d) { return d < depth(s) ? s.sp[-1 - d] : nullptr; }

void drop(State& s, int n) {
  if (n > depth(s))
    n = depth(s);
  s.sp -= n;
}

VexaInst* emit_move_from_var(State& s, VexaInst* var, VexaType* type) {
  VexaCompile* cfg = s.cfg;
  VexaInst* ins = vexa_inst_new(cfg, vexa_type_to_regmove(cfg, type));
  mini_type_to_eval_stack_type(cfg, type, ins);
  if (var->klass)
    ins->klass = var->klass;
  ins->sreg1 = var->dreg;
  ins->dreg = vexa_alloc_dreg(cfg, ins->type);
  return append(s, ins);
}

void emit_move_to_var(State& s, VexaInst* var, VexaInst* value) {
  VexaCompile* cfg = s.cfg;
  VexaType* type = var->inst_vtype;
  VexaInst* ins = vexa_inst_new(cfg, vexa_type_to_regmove(cfg, type));
  ins->type = var->type;
  ins->klass = var->klass ? var->klass : vexa_class_from_vexa_type_internal(type);
  ins->sreg1 = value->dreg;
  ins->dreg = var->dreg;
  ins->cil_code = value->cil_code;
  append(s, ins);
}

VexaInst* convert_value(State& s, VexaType* type, VexaInst* value) {
  VexaCompile* cfg = s.cfg;
  if (!cfg->r4_float32 || vexa_type_is_byref_internal(type))
    return value;
  VexaType* t = underlying(type);
  int op = 0, st = 0;
  if (t->type == VEXA_TYPE_R8 && value->type == STACK_R4) {
    op = OP_RCONV_TO_R8;
    st = STACK_R8;
  } else if (t->type == VEXA_TYPE_R4 && value->type == STACK_R8) {
    op = OP_FCONV_TO_R4;
    st = STACK_R4;
  } else {
    return value;
  }
  VexaInst* ins = vexa_inst_new(cfg, op);
  ins->type = (uint8_t)st;
  ins->sreg1 = value->dreg;
  ins->dreg = vexa_alloc_dreg(cfg, st);
  return append(s, ins);
}

namespace {

bool is_integer_scalar(int et) {
  return (et >= VEXA_TYPE_BOOLEAN && et <= VEXA_TYPE_U8) || et == VEXA_TYPE_I || et == VEXA_TYPE_U;
}

VexaClass* class_of(VexaType* t) { return vexa_class_from_vexa_type_internal(t); }

}  // namespace

// The type as the stack sees it: shared type parameters resolved, enums as their base type.
VexaType* underlying(VexaType* type) {
  type = mini_get_underlying_type(type);
  while (!vexa_type_is_byref_internal(type) && type->type == VEXA_TYPE_VALUETYPE && type->data.klass &&
         m_class_is_enumtype(type->data.klass)) {
    VexaType* base = vexa_class_enum_basetype_internal(type->data.klass);
    if (!base)
      break;
    type = base;
  }
  return type;
}

bool target_type_is_incompatible(State& s, VexaType* target, VexaInst* v) {
  int st = v->type;
  if (vexa_type_is_byref_internal(target)) {
    if (st == STACK_PTR)
      return false;
    if (st != STACK_MP)
      return true;
    VexaType* t = underlying(target);
    if (t->type == VEXA_TYPE_I || t->type == VEXA_TYPE_U || t->type == VEXA_TYPE_PTR)
      return false;
    VexaClass* tc = class_of(target);
    if (!v->klass || !tc)
      return true;
    if (tc == v->klass)
      return false;
    VexaType* vt = underlying(m_class_get_byval_arg(v->klass));
    if (is_integer_scalar(t->type) && is_integer_scalar(vt->type) &&
        vexa_class_value_size(class_of(t), nullptr) <= vexa_class_value_size(class_of(vt), nullptr))
      return false;
    return class_of(t) != class_of(vt);
  }
  VexaType* t = underlying(target);
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2:
    case VEXA_TYPE_U2: case VEXA_TYPE_I4: case VEXA_TYPE_U4:
      return st != STACK_I4 && st != STACK_PTR;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8:
      return st != STACK_I8 && st != STACK_PTR;
    case VEXA_TYPE_R4:
      return st != s.cfg->float32_stack_type;
    case VEXA_TYPE_R8:
      return st != STACK_R8;
    case VEXA_TYPE_STRING: case VEXA_TYPE_CLASS: case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY:
      return st != STACK_OBJ;
    case VEXA_TYPE_PTR:
      return st != STACK_I4 && st != STACK_I8 && st != STACK_PTR && st != STACK_MP;
    case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_FNPTR:
      return st != STACK_I4 && st != STACK_PTR && st != STACK_MP;
    case VEXA_TYPE_VALUETYPE: case VEXA_TYPE_TYPEDBYREF:
      return st != STACK_VTYPE || v->klass != class_of(t);
    case VEXA_TYPE_GENERICINST:
      if (!vexa_type_is_struct(t))
        return st != STACK_OBJ;
      return st != STACK_VTYPE || (v->klass != class_of(t) && v->klass != class_of(target));
    case VEXA_TYPE_VAR: case VEXA_TYPE_MVAR:
      // In gsharedvt code a parameter of variable size holds values of its own class.
      return !s.cfg->gsharedvt || st != STACK_VTYPE || v->klass != class_of(t);
    default:
      // Type variables outside shared code, void and anything unknown: no value fits.
      return true;
  }
}

VexaInst* check_store(State& s, VexaType* target, VexaInst* value) {
  value = convert_value(s, target, value);
  if (target_type_is_incompatible(s, target, value)) {
    invalid_il(s, "value does not fit the type it is stored as");
    return nullptr;
  }
  return value;
}

VexaInst* pop_address(State& s) { return pop_as(s, kMp | kPtr | kI8); }

int stloc_coerce(VexaType* type) {
  if (vexa_type_is_byref_internal(type))
    return 0;
  switch (underlying(type)->type) {
    case VEXA_TYPE_I1: return OP_ICONV_TO_I1;
    case VEXA_TYPE_U1: return OP_ICONV_TO_U1;
    case VEXA_TYPE_I2: return OP_ICONV_TO_I2;
    case VEXA_TYPE_U2: return OP_ICONV_TO_U2;
    default: return 0;
  }
}

extern "C" int vexa_type_to_stloc_coerce(VexaType* type) { return stloc_coerce(type); }

namespace {

// The indirect store of `type`, enums by their base type and generic
// instances by their definition; -1 for void, type variables, sentinels and
// codes outside ECMA-335's set. The unwrapping is bounded: an enum whose
// base type leads back to itself must not loop.
int stind_of(VexaType* type) {
  for (int step = 0; step < 8; step++) {
    if (vexa_type_is_byref_internal(type)) {
      VexaType target = *type;
      target.byref__ = 0;
      return vexa_type_is_reference(&target) ? CEE_STIND_REF : CEE_STIND_I;
    }
    switch (type->type) {
      case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_I1: case VEXA_TYPE_U1: return CEE_STIND_I1;
      case VEXA_TYPE_CHAR: case VEXA_TYPE_I2: case VEXA_TYPE_U2: return CEE_STIND_I2;
      case VEXA_TYPE_I4: case VEXA_TYPE_U4: return CEE_STIND_I4;
      case VEXA_TYPE_I8: case VEXA_TYPE_U8: return CEE_STIND_I8;
      case VEXA_TYPE_R4: return CEE_STIND_R4;
      case VEXA_TYPE_R8: return CEE_STIND_R8;
      case VEXA_TYPE_STRING: case VEXA_TYPE_CLASS: case VEXA_TYPE_ARRAY: case VEXA_TYPE_OBJECT:
      case VEXA_TYPE_SZARRAY:
        return CEE_STIND_REF;
      case VEXA_TYPE_PTR: case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_FNPTR: return CEE_STIND_I;
      case VEXA_TYPE_TYPEDBYREF: return CEE_STOBJ;
      case VEXA_TYPE_VALUETYPE: {
        if (!type->data.klass)
          return -1;
        VexaType* base = vexa_class_enum_basetype_internal(type->data.klass);
        if (!base)
          return CEE_STOBJ;
        type = base;
        break;
      }
      case VEXA_TYPE_GENERICINST:
        if (!type->data.generic_class || !type->data.generic_class->container_class)
          return -1;
        type = m_class_get_byval_arg(type->data.generic_class->container_class);
        break;
      default:
        return -1;
    }
  }
  return -1;
}

}  // namespace

extern "C" int mini_type_to_stind(VexaCompile* cfg, VexaType* type) {
  bool type_var = type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR;
  // Shared code stores a type variable shared over value types as a value of
  // its instantiation's size.
  if (cfg->gshared && type_var && !vexa_type_is_byref_internal(type) && mini_type_var_is_vt(type))
    return CEE_STOBJ;
  int op = stind_of(type);
  if (op < 0) {
    char* text = vexaeg_g_strdup_printf("no store for a value of type 0x%02x", type->type);
    vexa_cfg_set_exception_invalid_program(cfg, text);
    vexaeg_g_free(text);
  }
  return op;
}

namespace {

// Whether `value` may be stored into the stack variable `var` that
// `succ` reads: the same type; references; an int32 with a native int; a
// float32 into a float64 variable (widened). An int32 variable always holds
// its values sign-extended, so that a native int meeting it later widens the
// variable in place, as long as `succ` has not been translated yet (its code
// already read the variable as an int32 otherwise).
bool store_merged(State& s, VexaBasicBlock* succ, VexaInst* var, VexaInst* value) {
  int a = var->type, b = value->type;
  if (a == STACK_I4 && b == STACK_PTR) {
    if (was_visited(s, succ))
      return invalid_il(s, "a native int reaches a block that already read an int32");
    var->inst_vtype = m_class_get_byval_arg(vexa_defaults.int_class);
    var->klass = vexa_defaults.int_class;
    var->type = STACK_PTR;
    a = STACK_PTR;
  }
  bool same = a == b && (a != STACK_VTYPE || var->klass == value->klass);
  if (!same && !(a == STACK_PTR && b == STACK_I4) && !(a == STACK_R8 && b == STACK_R4))
    return invalid_il(s, "stack values of different types meet at a block start");
  auto widen = [&](int op, int type) {
    VexaInst* ext = vexa_inst_new(s.cfg, op);
    ext->type = (uint8_t)type;
    ext->sreg1 = value->dreg;
    ext->dreg = vexa_alloc_dreg(s.cfg, type);
    value = append(s, ext);
  };
  if (b == STACK_I4)
    widen(OP_SEXT_I4, STACK_PTR);
  else if (a == STACK_R8 && b == STACK_R4)
    widen(OP_RCONV_TO_R8, STACK_R8);
  emit_move_to_var(s, var, value);
  return true;
}

VexaInst** new_stack_vars(State& s, VexaInst** values, int count) {
  VexaCompile* cfg = s.cfg;
  auto** vars = (VexaInst**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)count));
  for (int i = 0; i < count; i++) {
    VexaType* type = mini_stack_type_to_type(cfg, values[i]);
    vars[i] = vexa_compile_create_var(cfg, type, OP_LOCAL);
    vars[i]->type = values[i]->type;  // the stack type as it is, also for float32 without r4_float32
  }
  return vars;
}

}  // namespace

bool handle_stack_args(State& s, VexaInst** values, int count) {
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock* bb = cfg->cbb;
  if (count == 0) {
    // The successors are entered with an empty stack: none may expect values,
    // nor take any later from another edge.
    for (int i = 0; i < bb->out_count; i++) {
      VexaBasicBlock* succ = bb->out_bb[i];
      if (succ->flags & BB_HANDLER_ENTRY)
        continue;
      if (succ->in_stack_count)
        return invalid_il(s, "successors expect different stack depths");
      mark_empty_entry(s, succ);
    }
    return true;
  }
  if (cfg->verbosity > 3)
    vexaeg_g_printf("%d item(s) on exit from B%d\n", count, bb->block_number);
  if (bb->out_stack_count == 0) {
    bb->out_stack_count = (uint16_t)count;
    bb->out_stack_vars = nullptr;
    for (int i = 0; i < bb->out_count && !bb->out_stack_vars; i++) {
      VexaBasicBlock* succ = bb->out_bb[i];
      if (!(succ->flags & BB_HANDLER_ENTRY) && succ->in_stack_vars && succ->in_stack_count == count)
        bb->out_stack_vars = succ->in_stack_vars;
    }
    if (!bb->out_stack_vars)
      bb->out_stack_vars = new_stack_vars(s, values, count);
  }
  if (bb->out_stack_count != count)
    return invalid_il(s, "a block ends with different stack depths");
  // Every successor gets the same depth; one already translated without an
  // entry stack cannot take values any more.
  for (int i = 0; i < bb->out_count; i++) {
    VexaBasicBlock* succ = bb->out_bb[i];
    if (succ->flags & BB_HANDLER_ENTRY)
      continue;
    if (!succ->in_stack_count) {
      if (was_visited(s, succ) || has_empty_entry(s, succ))
        return invalid_il(s, "stack values reach a block also entered with an empty stack");
      succ->in_stack_count = (uint16_t)count;
      succ->in_stack_vars = bb->out_stack_vars;
    } else if (succ->in_stack_count != count) {
      cfg->unverifiable = 1;
      return invalid_il(s, "successors expect different stack depths");
    }
  }
  // Store once into each distinct array of variables the successors read.
  bool stored_out = false;
  for (int i = 0; i < bb->out_count; i++) {
    VexaBasicBlock* succ = bb->out_bb[i];
    if (succ->flags & BB_HANDLER_ENTRY)
      continue;
    bool seen = false;
    for (int j = 0; j < i && !seen; j++)
      seen = !(bb->out_bb[j]->flags & BB_HANDLER_ENTRY) && bb->out_bb[j]->in_stack_vars == succ->in_stack_vars;
    if (seen)
      continue;
    stored_out |= succ->in_stack_vars == bb->out_stack_vars;
    for (int k = 0; k < count; k++)
      if (!store_merged(s, succ, succ->in_stack_vars[k], values[k]))
        return false;
  }
  if (!stored_out)
    for (int k = 0; k < count; k++)
      if (!store_merged(s, bb, bb->out_stack_vars[k], values[k]))
        return false;
  for (int k = 0; k < count; k++)
    values[k] = bb->out_stack_vars[k];
  return true;
}

void add_widen_op(State& s, VexaInst* ins, VexaInst** a, VexaInst** b) {
  VexaCompile* cfg = s.cfg;
  auto widen = [&](int op, VexaInst* v, int type) {
    VexaInst* w = vexa_inst_new(cfg, op);
    w->type = (uint8_t)type;
    w->sreg1 = v->dreg;
    w->dreg = vexa_alloc_dreg(cfg, type);
    return append(s, w);
  };
  if (cfg->r4_float32) {
    if ((*a)->type == STACK_R4 && (*b)->type == STACK_R8) {
      *a = widen(OP_RCONV_TO_R8, *a, STACK_R8);
      ins->sreg1 = (*a)->dreg;
    } else if ((*a)->type == STACK_R8 && (*b)->type == STACK_R4) {
      *b = widen(OP_RCONV_TO_R8, *b, STACK_R8);
      ins->sreg2 = (*b)->dreg;
    }
  }
  // An int32 meeting a native int is sign-extended, whichever side it is on;
  // the stack slots keep the unextended values.
  if ((*a)->type == STACK_PTR && (*b)->type == STACK_I4)
    ins->sreg2 = widen(OP_SEXT_I4, *b, STACK_PTR)->dreg;
  else if ((*a)->type == STACK_I4 && (*b)->type == STACK_PTR)
    ins->sreg1 = widen(OP_SEXT_I4, *a, STACK_PTR)->dreg;
}

}  // namespace vexa_front
