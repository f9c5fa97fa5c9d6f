// Interlocked, Volatile and Thread members as the IR's atomic instructions
// and barriers: an atomic add, exchange or compare-and-swap in place of the
// internal call, ordered loads and stores for Volatile, a full fence for a
// memory barrier; Monitor.Enter as a call that never blocks, followed by the
// blocking one only when the first failed. A store that publishes a reference keeps the release
// barrier of the strong memory model and the collector's write barrier.
// Whether the target has an atomic instruction is asked of the back end
// before anything is emitted.
#include <string.h>

#include "metadata/loader/types.h"
#include "metadata/loader/type-system.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-services.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/front/memory-access.h"
#include "mini/ir/engine-services.h"

namespace vexa_front {
namespace {

bool is(const IntrinsicCall& c, const char* name, int params) {
  return c.fsig->param_count == params && !strcmp(c.cmethod->name, name);
}

bool byref(VexaType* t) { return vexa_type_is_byref_internal(t) != 0; }

// Classes, strings, arrays and object: what a write barrier must follow.
bool is_reference(VexaType* t) {
  switch (t->type) {
    case VEXA_TYPE_OBJECT: case VEXA_TYPE_STRING: case VEXA_TYPE_CLASS:
    case VEXA_TYPE_SZARRAY: case VEXA_TYPE_ARRAY:
      return true;
    case VEXA_TYPE_GENERICINST:
      return !m_class_is_valuetype(vexa_class_from_vexa_type_internal(t));
    default:
      return false;
  }
}

void emit_barrier(State& s, int kind) { emit_op(s, OP_MEMORY_BARRIER, STACK_INV)->backend = kind; }

void emit_reference_release(State& s, bool reference) {
  if (reference && !mini_weak_memory_model())
    emit_barrier(s, VEXA_MEMORY_BARRIER_REL);
}

void emit_write_barrier_if_reference(State& s, bool reference, VexaInst* addr, VexaInst* value) {
  if (reference)
    emit_write_barrier(s, addr, value);
}

// The atomic read-modify-write `op` of [addr] with `value`, yielding `type`.
VexaInst* emit_rmw(State& s, int op, int type, VexaInst* addr, int value_reg, int dreg) {
  emit_explicit_null_check_if_asked(s, addr->dreg);
  VexaInst* ins = emit_raw(s, op, dreg, addr->dreg, value_reg, type);
  ins->inst_offset = 0;
  return ins;
}

VexaInst* emit_increment(IntrinsicCall& c) {
  State& s = c.s;
  int et = c.fsig->params[0]->type;
  if (et != VEXA_TYPE_I4 && et != VEXA_TYPE_I8)
    return nullptr;
  bool wide = et == VEXA_TYPE_I8;
  int op = wide ? OP_ATOMIC_ADD_I8 : OP_ATOMIC_ADD_I4;
  if (!vexa_arch_opcode_supported(op))
    return c.stop = true, nullptr;
  VexaInst* one = emit_op(s, wide ? OP_I8CONST : OP_ICONST, wide ? STACK_I8 : STACK_I4);
  one->inst_c0 = c.cmethod->name[0] == 'I' ? 1 : -1;
  int type = wide ? STACK_I8 : STACK_I4;
  return emit_rmw(s, op, type, c.args[0], one->dreg, vexa_alloc_dreg(s.cfg, type));
}

VexaInst* emit_add(IntrinsicCall& c) {
  int et = c.fsig->params[0]->type;
  if (et != VEXA_TYPE_I4 && et != VEXA_TYPE_I8)
    return nullptr;
  bool wide = et == VEXA_TYPE_I8;
  const char* name = c.cmethod->name;
  int op = name[0] == 'A' && name[1] == 'd'   ? (wide ? OP_ATOMIC_ADD_I8 : OP_ATOMIC_ADD_I4)
           : name[0] == 'A'                   ? (wide ? OP_ATOMIC_AND_I8 : OP_ATOMIC_AND_I4)
                                              : (wide ? OP_ATOMIC_OR_I8 : OP_ATOMIC_OR_I4);
  if (!vexa_arch_opcode_supported(op))
    return nullptr;  // And and Or stay calls where the target has no instruction
  int type = wide ? STACK_I8 : STACK_I4;
  return emit_rmw(c.s, op, type, c.args[0], c.args[1]->dreg, vexa_alloc_dreg(c.s.cfg, type));
}

// How a value is exchanged or compared: in 4 or 8 bytes, as its bits when
// it is a float, and whether it is a reference. A width of 0: the type has
// no rule and the query stops (an unsigned value, a bool).
struct Exchanged {
  int width;
  bool floating;
  bool reference;
};

// A single-precision float moves as its 32 bits only while singles are kept
// as singles in registers; as doubles, its bits are not the register's.
Exchanged exchanged(State& s, VexaType* t) {
  if (is_reference(t))
    return {8, false, true};
  switch (t->type) {
    case VEXA_TYPE_I4: return {4, false, false};
    case VEXA_TYPE_R4: return s.cfg->r4_float32 ? Exchanged{4, true, false} : Exchanged{0, false, false};
    case VEXA_TYPE_I8: case VEXA_TYPE_I: return {8, false, false};
    case VEXA_TYPE_R8: return {8, true, false};
    default: return {0, false, false};
  }
}

// A float's bits in an integer register, for the atomic instruction.
int float_bits(State& s, const Exchanged& x, VexaInst* value) {
  int type = x.width == 4 ? STACK_I4 : STACK_I8;
  VexaInst* bits = emit_op(s, x.width == 4 ? OP_MOVE_F_TO_I4 : OP_MOVE_F_TO_I8, type, value->dreg);
  bits->backend = 0;  // no spill area on this target
  return bits->dreg;
}

// The old bits the atomic instruction answered, back as a float.
VexaInst* float_of_bits(State& s, const Exchanged& x, VexaInst* bits) {
  int type = x.width == 4 ? s.cfg->float32_stack_type : STACK_R8;
  VexaInst* f = emit_op(s, x.width == 4 ? OP_MOVE_I4_TO_F : OP_MOVE_I8_TO_F, type, bits->dreg);
  f->backend = 0;
  return f;
}

int integer_type(const Exchanged& x) {
  return x.reference ? STACK_OBJ : x.width == 4 ? STACK_I4 : STACK_I8;
}

VexaInst* emit_exchange(IntrinsicCall& c) {
  State& s = c.s;
  Exchanged x = exchanged(s, c.fsig->params[0]);
  if (!x.width)
    return c.stop = true, nullptr;
  int op = x.width == 4 ? OP_ATOMIC_EXCHANGE_I4 : OP_ATOMIC_EXCHANGE_I8;
  if (!vexa_arch_opcode_supported(op))
    return c.stop = true, nullptr;
  int value = x.floating ? float_bits(s, x, c.args[1]) : c.args[1]->dreg;
  emit_reference_release(s, x.reference);
  int type = integer_type(x);
  VexaInst* old = emit_rmw(s, op, type, c.args[0], value, vexa_alloc_dreg(s.cfg, type));
  VexaInst* result = x.floating ? float_of_bits(s, x, old) : old;
  emit_write_barrier_if_reference(s, x.reference, c.args[0], c.args[1]);
  return result;
}

VexaInst* emit_cas(IntrinsicCall& c) {
  State& s = c.s;
  Exchanged x = exchanged(s, c.fsig->params[1]);
  if (!x.width)
    return c.stop = true, nullptr;
  int op = x.width == 4 ? OP_ATOMIC_CAS_I4 : OP_ATOMIC_CAS_I8;
  if (!vexa_arch_opcode_supported(op))
    return c.stop = true, nullptr;
  int value = c.args[1]->dreg, comparand = c.args[2]->dreg;
  if (x.floating) {
    value = float_bits(s, x, c.args[1]);
    comparand = float_bits(s, x, c.args[2]);
  }
  emit_reference_release(s, x.reference);
  emit_explicit_null_check_if_asked(s, c.args[0]->dreg);
  int type = integer_type(x);
  VexaInst* cas = emit_raw(s, op, vexa_alloc_dreg(s.cfg, type), c.args[0]->dreg, value, type);
  cas->sreg3 = comparand;
  cas->inst_offset = 0;
  VexaInst* result = x.floating ? float_of_bits(s, x, cas) : cas;
  emit_write_barrier_if_reference(s, x.reference, c.args[0], c.args[1]);
  return result;
}

// CompareExchange(ref int, int, int, out bool): the success flag is whether
// the value found equals the comparand.
VexaInst* emit_cas_with_success(IntrinsicCall& c) {
  State& s = c.s;
  if (byref(c.fsig->params[1]) || c.fsig->params[1]->type != VEXA_TYPE_I4)
    return nullptr;
  if (!vexa_arch_opcode_supported(OP_ATOMIC_CAS_I4))
    return c.stop = true, nullptr;
  VexaInst* cas = emit_raw(s, OP_ATOMIC_CAS_I4, vexa_alloc_dreg(s.cfg, STACK_I4), c.args[0]->dreg, c.args[1]->dreg,
                           STACK_I4);
  cas->sreg3 = c.args[2]->dreg;
  cas->inst_offset = 0;
  emit_op(s, OP_ICOMPARE, STACK_INV, cas->dreg, c.args[2]->dreg);
  VexaInst* eq = emit_op(s, OP_ICEQ, STACK_I4);
  VexaInst* store = emit_raw(s, OP_STOREI1_MEMBASE_REG, c.args[3]->dreg, eq->dreg, -1, STACK_INV);
  store->inst_offset = 0;
  return cas;
}

VexaInst* emit_interlocked_read(IntrinsicCall& c) {
  State& s = c.s;
  if (c.fsig->params[0]->type != VEXA_TYPE_I8)
    return nullptr;
  if (vexa_arch_opcode_supported(OP_ATOMIC_LOAD_I8)) {
    VexaInst* load = emit_raw(s, OP_ATOMIC_LOAD_I8, vexa_alloc_preg(s.cfg), c.args[0]->dreg, -1, STACK_I8);
    load->inst_offset = 0;
    load->backend = VEXA_MEMORY_BARRIER_SEQ;
    return load;
  }
  emit_barrier(s, VEXA_MEMORY_BARRIER_SEQ);
  VexaInst* load = emit_raw(s, OP_LOADI8_MEMBASE, vexa_alloc_preg(s.cfg), c.args[0]->dreg, -1, STACK_I8);
  load->inst_offset = 0;
  emit_barrier(s, VEXA_MEMORY_BARRIER_SEQ);
  return load;
}

// The ordered load and store of Volatile by element type; -1: no rule.
void volatile_opcodes(VexaType* t, int* load, int* store) {
  *load = *store = -1;
  if (is_reference(t)) {
    *load = OP_ATOMIC_LOAD_U8, *store = OP_ATOMIC_STORE_U8;
    return;
  }
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_U1: *load = OP_ATOMIC_LOAD_U1, *store = OP_ATOMIC_STORE_U1; break;
    case VEXA_TYPE_I1: *load = OP_ATOMIC_LOAD_I1, *store = OP_ATOMIC_STORE_I1; break;
    case VEXA_TYPE_I2: *load = OP_ATOMIC_LOAD_I2, *store = OP_ATOMIC_STORE_I2; break;
    case VEXA_TYPE_U2: *load = OP_ATOMIC_LOAD_U2, *store = OP_ATOMIC_STORE_U2; break;
    case VEXA_TYPE_I4: *load = OP_ATOMIC_LOAD_I4, *store = OP_ATOMIC_STORE_I4; break;
    case VEXA_TYPE_U4: *load = OP_ATOMIC_LOAD_U4, *store = OP_ATOMIC_STORE_U4; break;
    case VEXA_TYPE_I8: case VEXA_TYPE_I: *load = OP_ATOMIC_LOAD_I8, *store = OP_ATOMIC_STORE_I8; break;
    case VEXA_TYPE_R4: *load = OP_ATOMIC_LOAD_R4, *store = OP_ATOMIC_STORE_R4; break;
    case VEXA_TYPE_R8: *load = OP_ATOMIC_LOAD_R8, *store = OP_ATOMIC_STORE_R8; break;
    case VEXA_TYPE_U8: case VEXA_TYPE_U: *load = OP_ATOMIC_LOAD_U8, *store = OP_ATOMIC_STORE_U8; break;
    default: break;
  }
}

int volatile_result_type(State& s, VexaType* t) {
  if (is_reference(t))
    return STACK_OBJ;
  switch (t->type) {
    case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_I: case VEXA_TYPE_U: return STACK_I8;
    case VEXA_TYPE_R4: return s.cfg->float32_stack_type ? STACK_R4 : STACK_R8;
    case VEXA_TYPE_R8: return STACK_R8;
    default: return STACK_I4;
  }
}

}  // namespace

VexaInst* emit_interlocked_intrinsic(IntrinsicCall& c) {
  if (is(c, "Read", 1))
    return emit_interlocked_read(c);
  if (is(c, "Increment", 1) || is(c, "Decrement", 1))
    return emit_increment(c);
  if (is(c, "Add", 2) || is(c, "And", 2) || is(c, "Or", 2))
    return emit_add(c);
  if (is(c, "Exchange", 2) && byref(c.fsig->params[0]))
    return emit_exchange(c);
  if (is(c, "CompareExchange", 3))
    return emit_cas(c);
  if (is(c, "CompareExchange", 4))
    return emit_cas_with_success(c);
  if (is(c, "MemoryBarrier", 0)) {
    VexaInst* fence = emit_op(c.s, OP_MEMORY_BARRIER, STACK_INV);
    fence->backend = VEXA_MEMORY_BARRIER_SEQ;
    return fence;
  }
  return nullptr;
}

VexaInst* emit_volatile_intrinsic(IntrinsicCall& c) {
  State& s = c.s;
  bool read = is(c, "Read", 1), write = is(c, "Write", 2);
  if (!read && !write)
    return nullptr;
  VexaType* t = c.fsig->params[0];
  if (!byref(t))
    return nullptr;
  int load, store;
  volatile_opcodes(t, &load, &store);
  int op = read ? load : store;
  if (op < 0)
    return nullptr;
  if (!vexa_arch_opcode_supported(op))
    return c.stop = true, nullptr;
  bool reference = is_reference(t);
  if (read) {
    int type = volatile_result_type(s, t);
    VexaInst* ins = emit_raw(s, op, vexa_alloc_dreg(s.cfg, type), c.args[0]->dreg, -1,
                             type);
    ins->inst_offset = 0;
    ins->backend = VEXA_MEMORY_BARRIER_ACQ;
    return ins;
  }
  VexaInst* ins = emit_raw(s, op, c.args[0]->dreg, c.args[1]->dreg, -1, STACK_INV);
  ins->inst_offset = 0;
  ins->backend = VEXA_MEMORY_BARRIER_REL;
  emit_write_barrier_if_reference(s, reference, c.args[0], c.args[1]);
  return ins;
}

// Monitor.Enter(obj) and Enter(obj, ref lockTaken): the fast internal call
// takes a free or recursively held lock without blocking and answers
// non-zero; only when it answers 0 does the blocking call run (it also
// raises what the arguments are wrong for: a null object, lockTaken
// already true).
VexaInst* emit_monitor_intrinsic(IntrinsicCall& c) {
  State& s = c.s;
  bool with_flag = is(c, "Enter", 2) && byref(c.fsig->params[1]);
  if (!with_flag && !is(c, "Enter", 1))
    return nullptr;
  int fast_id = with_flag ? VEXA_JIT_ICALL_vexa_monitor_enter_v4_fast : VEXA_JIT_ICALL_vexa_monitor_enter_fast;
  int slow_id = with_flag ? VEXA_JIT_ICALL_vexa_monitor_enter_v4_internal : VEXA_JIT_ICALL_vexa_monitor_enter_internal;
  VexaBasicBlock* end = new_block(s);
  VexaInst* taken = emit_icall_value(s, fast_id, c.args, STACK_I4);
  VexaInst* cmp = emit_raw(s, OP_ICOMPARE_IMM, -1, taken->dreg, -1, STACK_INV);
  cmp->inst_imm = 0;
  VexaBasicBlock* slow = new_block(s);
  VexaInst* br = vexa_inst_new(s.cfg, OP_IBNE_UN);
  br->inst_many_bb = (VexaBasicBlock**)vexa_mempool_alloc(s.cfg->mempool, 2 * sizeof(VexaBasicBlock*));
  br->inst_true_bb = end;
  br->inst_false_bb = slow;
  append(s, br);
  vexa_link_bblock(s.cfg, s.cfg->cbb, end);
  start(s, slow, true);
  VexaCallInst* call = vexa_emit_jit_icall_id(s.cfg, slow_id, c.args);
  s.cfg->flags |= VEXA_CFG_FLAG_CALLS;
  start(s, end, true);
  return &call->inst;
}

// The plain load and store of Thread.VolatileRead and VolatileWrite by the
// element type of the address, with the result's stack type; false: no rule
// (bool, char, value types).
bool thread_volatile_access(VexaType* t, int* load, int* store, int* type) {
  if (is_reference(t)) {
    *load = OP_LOAD_MEMBASE, *store = OP_STORE_MEMBASE_REG, *type = STACK_OBJ;
    return true;
  }
  *type = STACK_I4;
  switch (t->type) {
    case VEXA_TYPE_I1: *load = OP_LOADI1_MEMBASE, *store = OP_STOREI1_MEMBASE_REG; return true;
    case VEXA_TYPE_U1: *load = OP_LOADU1_MEMBASE, *store = OP_STOREI1_MEMBASE_REG; return true;
    case VEXA_TYPE_I2: *load = OP_LOADI2_MEMBASE, *store = OP_STOREI2_MEMBASE_REG; return true;
    case VEXA_TYPE_U2: *load = OP_LOADU2_MEMBASE, *store = OP_STOREI2_MEMBASE_REG; return true;
    case VEXA_TYPE_I4: *load = OP_LOADI4_MEMBASE, *store = OP_STOREI4_MEMBASE_REG; return true;
    case VEXA_TYPE_U4: *load = OP_LOADU4_MEMBASE, *store = OP_STOREI4_MEMBASE_REG; return true;
    default: break;
  }
  switch (t->type) {
    case VEXA_TYPE_I8: case VEXA_TYPE_U8:
      *load = OP_LOADI8_MEMBASE, *store = OP_STOREI8_MEMBASE_REG, *type = STACK_I8;
      return true;
    case VEXA_TYPE_R4: *load = OP_LOADR4_MEMBASE, *store = OP_STORER4_MEMBASE_REG, *type = STACK_R8; return true;
    case VEXA_TYPE_R8: *load = OP_LOADR8_MEMBASE, *store = OP_STORER8_MEMBASE_REG, *type = STACK_R8; return true;
    case VEXA_TYPE_I: case VEXA_TYPE_U:
      *load = OP_LOAD_MEMBASE, *store = OP_STORE_MEMBASE_REG, *type = STACK_I8;
      return true;
    default: return false;
  }
}

// Thread.VolatileRead: the load, then a full fence; VolatileWrite: a full
// fence, then the store (and the collector's barrier for a reference).
VexaInst* emit_thread_volatile(IntrinsicCall& c, bool read) {
  State& s = c.s;
  VexaType* t = c.fsig->params[0];
  int load, store, type;
  if (!byref(t) || !thread_volatile_access(t, &load, &store, &type))
    return nullptr;
  if (read) {
    VexaInst* value = emit_raw(s, load, vexa_alloc_dreg(s.cfg, type), c.args[0]->dreg, -1, type);
    value->inst_offset = 0;
    emit_barrier(s, VEXA_MEMORY_BARRIER_SEQ);
    return value;
  }
  emit_barrier(s, VEXA_MEMORY_BARRIER_SEQ);
  VexaInst* st = emit_raw(s, store, c.args[0]->dreg, c.args[1]->dreg, -1, STACK_INV);
  st->inst_offset = 0;
  emit_write_barrier_if_reference(s, is_reference(t), c.args[0], c.args[1]);
  return st;
}

VexaInst* emit_thread_intrinsic(IntrinsicCall& c) {
  if (is(c, "VolatileRead", 1))
    return emit_thread_volatile(c, true);
  if (is(c, "VolatileWrite", 2))
    return emit_thread_volatile(c, false);
  if (is(c, "MemoryBarrier", 0)) {
    VexaInst* fence = emit_op(c.s, OP_MEMORY_BARRIER, STACK_INV);
    fence->backend = VEXA_MEMORY_BARRIER_SEQ;
    return fence;
  }
  if (is(c, "SpinWait_nop", 0))
    return emit_op(c.s, OP_RELAXED_NOP, STACK_INV);
  return nullptr;
}

}  // namespace vexa_front
