// Float locals kept in registers within a block, before local register
// allocation. A double local that has no callee-saved register lives in its
// frame slot: every read is a load and every write a store, and each reload
// of a value just stored waits on store forwarding in the middle of a chain
// of dependent float operations. Here a block remembers which vreg holds the
// current value of such a slot and turns the reload into a copy of that vreg
// (or drops it when the value is already in the destination); the local
// register allocator then keeps the value in an XMM register. The stores
// stay, so the slot is always up to date for every other reader.
//
// Only the slots of doubles that are neither volatile nor address-taken, and
// that share no bytes with any other variable, are followed: no pointer can
// reach them, so only stores on the frame register at their offset change
// them. What the block remembers is forgotten when the vreg is written again,
// and wholly at any instruction not known to be a plain register operation or
// store: after a call the copy would only be spilled and reloaded around it.
// Hard registers are never remembered (fixed-register sequences and calls
// clobber them).
#include <vector>

#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "mini/codegen/codegen.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-opcodes.h"
#include "mini/ir/ir-services.h"

namespace {

struct Slot {
  int base;
  int64_t offset;
  int holder;  // the vreg that holds the slot's value, or -1
};

bool is_double(VexaInst* var) {
  VexaType* type = var->inst_vtype ? mini_get_underlying_type(var->inst_vtype) : nullptr;
  return type && !vexa_type_is_byref_internal(type) && type->type == VEXA_TYPE_R8;
}

int64_t var_size(VexaInst* var) {
  int size = var->inst_vtype ? vexa_type_size(var->inst_vtype, nullptr) : 0;
  return size > 8 ? size : 8;
}

// The slots of the unit's double variables that nothing but their own frame
// stores can write.
std::vector<Slot> followed_slots(VexaCompile* cfg) {
  std::vector<Slot> slots;
  for (int32_t i = 0; i < cfg->var_count; i++) {
    VexaInst* var = cfg->var_table[i];
    if (var->opcode != OP_REGOFFSET || !is_double(var) ||
        (var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN)))
      continue;
    bool shared = false;
    for (int32_t j = 0; j < cfg->var_count && !shared; j++) {
      VexaInst* other = cfg->var_table[j];
      shared = j != i && other->opcode == OP_REGOFFSET && other->inst_basereg == var->inst_basereg &&
               other->inst_offset < var->inst_offset + 8 && var->inst_offset < other->inst_offset + var_size(other);
    }
    if (!shared)
      slots.push_back({(int)var->inst_basereg, var->inst_offset, -1});
  }
  return slots;
}

Slot* find(std::vector<Slot>& slots, int base, int64_t offset) {
  for (Slot& s : slots)
    if (s.base == base && s.offset == offset)
      return &s;
  return nullptr;
}

void forget_holder(std::vector<Slot>& slots, int vreg) {
  for (Slot& s : slots)
    if (s.holder == vreg)
      s.holder = -1;
}

void forget_all(std::vector<Slot>& slots) {
  for (Slot& s : slots)
    s.holder = -1;
}

// A store of up to 16 bytes at base+offset: a followed slot it touches no
// longer matches any register.
void forget_stored(std::vector<Slot>& slots, int base, int64_t offset) {
  for (Slot& s : slots)
    if (s.base == base && s.offset < offset + 16 && offset < s.offset + 8)
      s.holder = -1;
}

// Instructions that write no register but their destination and no memory
// but through an explicit store (handled by the caller).
bool is_plain_register_op(int op) {
  switch (op) {
    case OP_IL_SEQ_POINT:
    case OP_GC_LIVENESS_DEF:
    case OP_GC_LIVENESS_USE:
    case OP_MOVE:
    case OP_ICONST:
    case OP_I8CONST:
    case OP_SEXT_I4:
    case OP_ZEXT_I4:
    case OP_X86_LEA:
    case OP_X86_LEA_MEMBASE:
    case OP_AMD64_LEA_MEMBASE:
    case OP_ADD_IMM:
    case OP_SUB_IMM:
    case OP_MUL_IMM:
    case OP_SHL_IMM:
    case OP_LADD:
    case OP_LSUB:
    case OP_LADD_IMM:
    case OP_LSUB_IMM:
    case OP_LSHL_IMM:
    case OP_IADD:
    case OP_ISUB:
    case OP_IMUL:
    case OP_IAND:
    case OP_IOR:
    case OP_IXOR:
    case OP_IADD_IMM:
    case OP_ISUB_IMM:
    case OP_IMUL_IMM:
    case OP_ISHL_IMM:
    case OP_X86_INC_REG:
    case OP_X86_DEC_REG:
    case OP_COMPARE:
    case OP_ICOMPARE:
    case OP_LCOMPARE:
    case OP_COMPARE_IMM:
    case OP_ICOMPARE_IMM:
    case OP_AMD64_ICOMPARE_MEMBASE_REG:
    case OP_AMD64_ICOMPARE_MEMBASE_IMM:
    case OP_AMD64_TEST_NULL:
    case OP_X86_TEST_NULL:
    case OP_LOAD_MEMBASE:
    case OP_LOADI1_MEMBASE:
    case OP_LOADU1_MEMBASE:
    case OP_LOADI2_MEMBASE:
    case OP_LOADU2_MEMBASE:
    case OP_LOADI4_MEMBASE:
    case OP_LOADU4_MEMBASE:
    case OP_LOADI8_MEMBASE:
      return true;
    default:
      return vexa_ir::is_cond_exc(op);
  }
}

// Scalar double operations that write their destination only.
bool writes_only_its_destination(int op) {
  switch (op) {
    case OP_FMOVE:
    case OP_FADD:
    case OP_FSUB:
    case OP_FMUL:
    case OP_FDIV:
    case OP_SQRT:
      return true;
    default:
      return false;
  }
}

bool is_plain_store(int op) {
  switch (op) {
    case OP_STORE_MEMBASE_REG:
    case OP_STOREI1_MEMBASE_REG:
    case OP_STOREI2_MEMBASE_REG:
    case OP_STOREI4_MEMBASE_REG:
    case OP_STOREI8_MEMBASE_REG:
    case OP_STORER4_MEMBASE_REG:
    case OP_STORER8_MEMBASE_REG:
    case OP_STORE_MEMBASE_IMM:
    case OP_STOREI1_MEMBASE_IMM:
    case OP_STOREI2_MEMBASE_IMM:
    case OP_STOREI4_MEMBASE_IMM:
    case OP_STOREI8_MEMBASE_IMM:
      return true;
    default:
      return false;
  }
}

// A reload of a followed slot whose value a vreg holds: a copy of that vreg,
// or nothing when it is the destination.
void reload(VexaBasicBlock* bb, VexaInst* ins, Slot* slot) {
  if (slot->holder == ins->dreg) {
    vexa_bblock_remove_inst(bb, ins);
    vexa_nullify_inst(ins);
    return;
  }
  ins->opcode = OP_FMOVE;
  ins->sreg1 = slot->holder;
  ins->inst_offset = 0;
}

bool block_reloads_a_double(VexaBasicBlock* bb) {
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    if (ins->opcode == OP_LOADR8_MEMBASE)
      return true;
  return false;
}

}  // namespace

extern "C" void vexa_arch_forward_float_slots(VexaCompile* cfg, VexaBasicBlock* bb) {
  if (cfg->gen_sdb_seq_points || !block_reloads_a_double(bb))
    return;  // a debugger may set a local between two sequence points
  std::vector<Slot> slots = followed_slots(cfg);
  if (slots.empty())
    return;
  for (VexaInst *ins = bb->code, *next; ins; ins = next) {
    next = ins->next;
    int op = ins->opcode;
    if (op == OP_LOADR8_MEMBASE) {
      Slot* slot = find(slots, ins->inst_basereg, ins->inst_offset);
      if (slot && slot->holder >= 0) {
        reload(bb, ins, slot);
        if (ins->opcode == OP_FMOVE)
          forget_holder(slots, ins->dreg);
        continue;
      }
      forget_holder(slots, ins->dreg);
      if (slot && ins->dreg >= VEXA_FIRST_VREG)
        slot->holder = ins->dreg;
    } else if (is_plain_store(op)) {
      forget_stored(slots, ins->inst_destbasereg, ins->inst_offset);
      Slot* slot = op == OP_STORER8_MEMBASE_REG ? find(slots, ins->inst_destbasereg, ins->inst_offset) : nullptr;
      if (slot && ins->sreg1 >= VEXA_FIRST_VREG)
        slot->holder = ins->sreg1;
    } else if (writes_only_its_destination(op) || is_plain_register_op(op)) {
      forget_holder(slots, ins->dreg);
    } else {
      forget_all(slots);
    }
  }
}
