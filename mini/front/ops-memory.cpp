// Indirect loads and stores (`ldind.*`, `stind.*`), value-type loads,
// stores and copies (`ldobj`, `stobj`, `cpobj`), block copies and fills
// (`cpblk`, `initblk`), `initobj` and `localloc`.
//
// Each checks its address operand (a managed pointer or a native int),
// converts and checks a stored value against the access's type like every
// store, and hands the access to the memory-access emitters with the flags
// of its `volatile.` and `unaligned.` prefixes.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/method.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/memory-access.h"
#include "mini/front/method-to-ir.h"
#include "mini/ir/engine-services.h"

namespace vexa_front {

namespace {

VexaClass* ldind_class(int op) {
  switch (op) {
    case CEE_LDIND_I1: return vexa_defaults.sbyte_class;
    case CEE_LDIND_U1: return vexa_defaults.byte_class;
    case CEE_LDIND_I2: return vexa_defaults.int16_class;
    case CEE_LDIND_U2: return vexa_defaults.uint16_class;
    case CEE_LDIND_I4: return vexa_defaults.int32_class;
    case CEE_LDIND_U4: return vexa_defaults.uint32_class;
    case CEE_LDIND_I8: return vexa_defaults.int64_class;
    case CEE_LDIND_I: return vexa_defaults.int_class;
    case CEE_LDIND_R4: return vexa_defaults.single_class;
    case CEE_LDIND_R8: return vexa_defaults.double_class;
    default: return vexa_defaults.object_class;  // ldind.ref
  }
}

VexaClass* stind_class(int op) {
  switch (op) {
    case CEE_STIND_I1: return vexa_defaults.sbyte_class;
    case CEE_STIND_I2: return vexa_defaults.int16_class;
    case CEE_STIND_I4: return vexa_defaults.int32_class;
    case CEE_STIND_I8: return vexa_defaults.int64_class;
    case CEE_STIND_R4: return vexa_defaults.single_class;
    case CEE_STIND_R8: return vexa_defaults.double_class;
    case CEE_STIND_I: return vexa_defaults.int_class;
    default: return vexa_defaults.object_class;  // stind.ref
  }
}

void explicit_null_check(State& s, VexaInst* addr) {
  if (s.cfg->explicit_null_checks)
    mini_emit_explicit_null_check(s.cfg, addr->dreg);
}

// The class of the instruction's type token; null with the failure recorded.
VexaClass* operand_class(State& s) {
  VexaClass* klass = mini_get_class(s, (uint32_t)s.n);
  if (!klass)
    s.failed = true;
  return klass;
}

// Stores the top value through the address below it as `type`.
bool store_indirect(State& s, VexaType* type) {
  VexaInst* value = pop_as(s, kAny);
  if (!value)
    return false;
  VexaInst* addr = pop_address(s);
  if (!addr)
    return false;
  value = check_store(s, type, value);
  if (!value)
    return false;
  mini_emit_memory_store(s.cfg, type, addr, value, (int)memory_flags(s));
  s.inline_cost += 1;
  return true;
}

}  // namespace

bool op_ldind(State& s) {
  VexaInst* addr = pop_address(s);
  if (!addr)
    return false;
  explicit_null_check(s, addr);
  return push(s, mini_emit_memory_load(s.cfg, m_class_get_byval_arg(ldind_class(s.cil_op)), addr, 0,
                                       (int)memory_flags(s)));
}

bool op_stind(State& s) { return store_indirect(s, m_class_get_byval_arg(stind_class(s.cil_op))); }

namespace {

// `ldobj T; stloc n` in one block: the value is loaded straight into the
// local's register, after the one store check every `stloc` makes. 1 when
// fused, 0 when not, -1 on invalid IL.
int fuse_ldobj_stloc(State& s, VexaClass* klass, VexaInst* addr) {
  const unsigned char* at = s.next_ip;
  if (at >= s.end)
    return 0;
  int local, len;
  if (*at >= 0x0A && *at <= 0x0D) {
    local = *at - 0x0A;
    len = 1;
  } else if (*at == 0x13) {
    if (s.end - at < 2)
      return invalid_il(s, "stloc.s past the end of the method") ? 0 : -1;
    local = at[1];
    len = 2;
  } else {
    return 0;
  }
  if (!range_in_current_block(s, s.ip, at + 1))
    return 0;
  if (local >= s.header->num_locals)
    return invalid_il(s, "local number out of range") ? 0 : -1;
  VexaType* ltype = s.header->locals[local];
  if (stloc_coerce(ltype))
    return 0;  // a small integer local narrows its value: the plain store does it
  explicit_null_check(s, addr);
  VexaInst* value = mini_emit_memory_load(s.cfg, m_class_get_byval_arg(klass), addr, 0, (int)memory_flags(s));
  VexaInst* stored = check_store(s, ltype, value);
  if (!stored)
    return -1;
  VexaInst* var = s.cfg->locals[local];
  if (stored == value && stored->dreg >= 0)
    stored->dreg = var->dreg;
  else
    emit_move_to_var(s, var, stored);
  s.next_ip = at + len;
  s.inline_cost += 2;
  return 1;
}

// `ldobj T; stobj T` in one block, the destination under the source: one
// copy from source to destination.
int fuse_ldobj_stobj(State& s, VexaClass* klass, VexaInst* src) {
  const unsigned char* at = s.next_ip;
  if (s.end - at < 5 || *at != 0x81 || !range_in_current_block(s, s.ip, at + 1))
    return 0;
  uint32_t token;
  memcpy(&token, at + 1, 4);
  if (token != (uint32_t)s.n)
    return 0;
  VexaInst* dest = pop_address(s);
  if (!dest)
    return -1;
  explicit_null_check(s, src);
  mini_emit_memory_copy(s.cfg, dest, src, klass, 0, (int)memory_flags(s));
  s.next_ip = at + 5;
  s.inline_cost += 2;
  return 1;
}

}  // namespace

bool op_ldobj(State& s) {
  VexaClass* klass = operand_class(s);
  if (!klass)
    return false;
  VexaInst* addr = pop_address(s);
  if (!addr)
    return false;
  if (int fused = fuse_ldobj_stloc(s, klass, addr))
    return fused > 0;
  if (int fused = fuse_ldobj_stobj(s, klass, addr))
    return fused > 0;
  explicit_null_check(s, addr);
  s.inline_cost += 1;
  return push(s, mini_emit_memory_load(s.cfg, m_class_get_byval_arg(klass), addr, 0, (int)memory_flags(s)));
}

bool op_stobj(State& s) {
  VexaClass* klass = operand_class(s);
  return klass && store_indirect(s, m_class_get_byval_arg(klass));
}

bool op_cpobj(State& s) {
  VexaClass* klass = operand_class(s);
  if (!klass)
    return false;
  VexaInst* src = pop_address(s);
  VexaInst* dest = src ? pop_address(s) : nullptr;
  if (!dest)
    return false;
  mini_emit_memory_copy(s.cfg, dest, src, klass, 0, (int)memory_flags(s));
  return true;
}

bool op_cpblk(State& s) {
  VexaInst* size = pop_as(s, kI4 | kPtr);
  VexaInst* src = size ? pop_address(s) : nullptr;
  VexaInst* dest = src ? pop_address(s) : nullptr;
  if (!dest)
    return false;
  mini_emit_memory_copy_bytes(s.cfg, dest, src, size, (int)memory_flags(s));
  return true;
}

bool op_initblk(State& s) {
  VexaInst* size = pop_as(s, kI4 | kPtr);
  VexaInst* value = size ? pop_as(s, kI4) : nullptr;
  VexaInst* dest = value ? pop_address(s) : nullptr;
  if (!dest)
    return false;
  mini_emit_memory_init_bytes(s.cfg, dest, value, size, (int)memory_flags(s));
  return true;
}

bool op_initobj(State& s) {
  VexaClass* klass = operand_class(s);
  if (!klass)
    return false;
  VexaInst* dest = pop_address(s);
  if (!dest)
    return false;
  bool gsharedvt_value = s.cfg->gsharedvt && mini_is_gsharedvt_variable_type(m_class_get_byval_arg(klass));
  if (!m_class_is_valuetype(klass) && !gsharedvt_value) {
    // A reference: store null.
    VexaInst* null = vexa_inst_new(s.cfg, OP_I8CONST);
    null->inst_c0 = 0;
    null->type = STACK_OBJ;
    null->dreg = vexa_alloc_preg(s.cfg);
    append(s, null);
    mini_emit_memory_store(s.cfg, m_class_get_byval_arg(klass), dest, null, 0);
    return true;
  }
  mini_emit_initobj(s.cfg, dest, klass);
  return true;
}

// A stack block of the popped size. A size of 0 gives a null pointer rather
// than an empty block; the block is zeroed when the method asks for
// initialised locals. A body being inlined refuses it (the block would live
// in the caller's frame), unless it is a wrapper's.
bool op_localloc(State& s) {
  VexaCompile* cfg = s.cfg;
  const int p = vexa_alloc_dreg(cfg, STACK_PTR);
  if (depth(s) != 1)
    return invalid_il(s, "localloc with more than its size on the stack");
  VexaInst* size = pop_as(s, kI4 | kPtr | kI8);
  if (!size)
    return false;
  if (!s.root && vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE) {
    mini_set_inline_failure(cfg, "localloc");
    s.failed = true;
    return false;
  }
  if (size->type == STACK_I4) {  // an unsigned 32-bit size
    VexaInst* wide = vexa_inst_new(cfg, OP_ZEXT_I4);
    wide->sreg1 = size->dreg;
    wide->dreg = vexa_alloc_dreg(cfg, STACK_PTR);
    wide->type = STACK_PTR;
    size = append(s, wide);
  }
  VexaBasicBlock* nonzero = new_block(s);
  VexaBasicBlock* end = new_block(s);
  branch_on_imm(s, size->dreg, 0, OP_LBNE_UN, nonzero);
  VexaInst* null = vexa_inst_new(cfg, OP_I8CONST);
  null->dreg = p;
  null->type = STACK_PTR;
  null->inst_c0 = 0;
  append(s, null);
  VexaInst* br = vexa_inst_new(cfg, OP_BR);
  br->inst_target_bb = end;
  append(s, br);
  vexa_link_bblock(cfg, cfg->cbb, end);
  start(s, nonzero, false);
  VexaInst* alloc = vexa_inst_new(cfg, OP_LOCALLOC);
  alloc->dreg = p;
  alloc->sreg1 = size->dreg;
  alloc->type = STACK_PTR;
  if (s.header->init_locals)
    alloc->flags |= VEXA_INST_INIT;
  append(s, alloc);
  cfg->flags |= VEXA_CFG_FLAG_ALLOCA;
  start(s, end, true);
  VexaInst* result = vexa_inst_new(cfg, OP_MOVE);
  result->sreg1 = p;
  result->dreg = vexa_alloc_dreg(cfg, STACK_PTR);
  result->type = STACK_PTR;
  return push(s, append(s, result));
}

}  // namespace vexa_front
