// Super-instructions: an operation whose operand is a constant read by
// nothing else takes the constant as an immediate (add, subtract, multiply,
// shift, return), an unsigned division by a power of two becomes a shift,
// a zero test of a comparison becomes one compare branch, loads and stores
// take the offset added to their address, a multiplication of a sum with an
// immediate and a shift by a count masked to the width become one
// instruction each, and a conditional branch after a safepoint (or against a
// constant) becomes a branch that polls itself. A fused-away definition is a
// temporary read only there, whose own sources do not change between it and
// the use; it becomes `nop`.
#include <vector>

#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-opt.h"

namespace {

class Fuser {
 public:
  explicit Fuser(TransformContext* td) : td_(td), def_(static_cast<size_t>(td->vars_size)), defs_(static_cast<size_t>(td->vars_size)) {}
  void run();

 private:
  TransformContext* td_;
  std::vector<InterpIrInst*> def_;
  std::vector<int> defs_;

  // The definition of `v` when it is its only one and `v` is a temporary
  // read once.
  InterpIrInst* single_def(int v) const {
    if (v < 0 || defs_[v] != 1 || td_->local_ref_count[v] != 1) return nullptr;
    if (td_->vars[v].flags & INTERP_LOCAL_FLAG_METHOD_WIDE || td_->vars[v].indirects) return nullptr;
    if (!(td_->vars[v].flags & INTERP_LOCAL_FLAG_EXECUTION_STACK)) return nullptr;
    return def_[v];
  }
  // The constant that `v` holds, when its definition is a constant load in
  // [lo, hi] that only this use reads.
  bool get_sreg_imm(int v, int64_t lo, int64_t hi, int64_t* value, bool* is_i8) const {
    InterpIrInst* def = single_def(v);
    return def && vint::constant_value(def, value, is_i8) && *value >= lo && *value <= hi;
  }
  void drop_def(int v) {
    interp_clear_ins(td_, def_[v]);
    td_->local_ref_count[v] = 0;
    defs_[v] = 0;
  }
  bool fuse(InterpIrInst* ins);
  bool fuse_branch(InterpIrInst* ins);
  bool fuse_address(InterpIrInst* ins);
  bool fuse_indexed(InterpIrInst* ins);
  bool fuse_add_mul(InterpIrInst* ins);
  bool fuse_shift_and(InterpIrInst* ins);
  bool fuse_polling(InterpIrInst* ins);
  // Whether every branch of the method reaches its target with a 16-bit
  // displacement (the polling branches have no long form).
  bool short_branches_ = false;
  // Whether the sources of `def` still hold at `use`: both in one block,
  // `def` first, and nothing between writes them.
  bool unchanged_between(InterpIrInst* def, InterpIrInst* use) const {
    int n = vint::source_count(def);
    for (int i = 0; i < n; i++)
      if (def->sregs[i] >= 0 && td_->vars[def->sregs[i]].indirects) return false;
    for (InterpIrInst* ins = def->next; ins; ins = ins->next) {
      if (ins == use) return true;
      if (ins->opcode == VINT_NOP || !vexa_interp_op_dregs[ins->opcode]) continue;
      for (int i = 0; i < n; i++)
        if (ins->dreg == def->sregs[i]) return false;
    }
    return false;
  }
  // The fused-away definition's sources gain the use it had.
  void take_sources(InterpIrInst* def) {
    for (int i = 0; i < vint::source_count(def); i++)
      if (def->sregs[i] >= 0) td_->local_ref_count[def->sregs[i]]++;
  }
};

int immediate_form(int opcode) {
  switch (opcode) {
    case VINT_ADD_I4: return VINT_ADD_I4_IMM;
    case VINT_ADD_I8: return VINT_ADD_I8_IMM;
    case VINT_MUL_I4: return VINT_MUL_I4_IMM;
    case VINT_MUL_I8: return VINT_MUL_I8_IMM;
    case VINT_SHL_I4: return VINT_SHL_I4_IMM;
    case VINT_SHL_I8: return VINT_SHL_I8_IMM;
    case VINT_SHR_I4: return VINT_SHR_I4_IMM;
    case VINT_SHR_I8: return VINT_SHR_I8_IMM;
    case VINT_SHR_UN_I4: return VINT_SHR_UN_I4_IMM;
    case VINT_SHR_UN_I8: return VINT_SHR_UN_I8_IMM;
    default: return -1;
  }
}

bool Fuser::fuse_branch(InterpIrInst* ins) {
  bool on_true = ins->opcode == VINT_BRTRUE_I4;
  int cond = ins->sregs[0];
  InterpIrInst* def = single_def(cond);
  // Its operands may change after the comparison.
  if (!def || !unchanged_between(def, ins)) return false;
  if (def->opcode == VINT_CEQ0_I4) {
    ins->opcode = static_cast<uint16_t>(on_true ? VINT_BRFALSE_I4 : VINT_BRTRUE_I4);
    ins->sregs[0] = def->sregs[0];
    take_sources(def);
    drop_def(cond);
    return true;
  }
  int branch = vint::compare_branch_for(def->opcode, on_true, false);
  if (branch < 0) return false;
  ins->opcode = static_cast<uint16_t>(branch);
  ins->sregs[0] = def->sregs[0];
  ins->sregs[1] = def->sregs[1];
  take_sources(def);
  drop_def(cond);
  return true;
}

// A load or store through an address computed by adding to a base: the
// offset (an immediate or a variable) goes into the access.
bool Fuser::fuse_address(InterpIrInst* ins) {
  bool load = ins->opcode >= VINT_LDIND_I1 && ins->opcode <= VINT_LDIND_I8;
  int address = ins->sregs[0];
  InterpIrInst* def = single_def(address);
  if (!def || (def->opcode != VINT_ADD_I8_IMM && def->opcode != VINT_ADD_I8) || !unchanged_between(def, ins))
    return false;
  bool imm = def->opcode == VINT_ADD_I8_IMM;
  int op = ins->opcode;
  if (load) {
    ins->opcode = static_cast<uint16_t>((imm ? VINT_LDIND_OFF_IMM_I1 : VINT_LDIND_OFF_I1) + (op - VINT_LDIND_I1));
    ins->sregs[0] = def->sregs[0];
    if (imm)
      ins->data[0] = def->data[0];
    else
      ins->sregs[1] = def->sregs[1];
  } else {
    int value = ins->sregs[1];
    ins->opcode = static_cast<uint16_t>((imm ? VINT_STIND_OFF_IMM_I1 : VINT_STIND_OFF_I1) + (op - VINT_STIND_I1));
    ins->sregs[0] = def->sregs[0];
    if (imm) {
      ins->sregs[1] = value;
      ins->data[0] = def->data[0];
    } else {
      ins->sregs[1] = def->sregs[1];
      ins->sregs[2] = value;
    }
  }
  take_sources(def);
  drop_def(address);
  return true;
}

// A load at base + offset whose offset is (index + add) * multiplier.
bool Fuser::fuse_indexed(InterpIrInst* ins) {
  int offset = ins->sregs[1];
  InterpIrInst* def = single_def(offset);
  if (!def || !unchanged_between(def, ins)) return false;
  uint16_t add, multiply;
  if (def->opcode == VINT_ADD_I8_IMM) {
    add = def->data[0];
    multiply = 1;
  } else if (def->opcode == VINT_MUL_I8_IMM) {
    add = 0;
    multiply = def->data[0];
  } else if (def->opcode == VINT_ADD_MUL_I8_IMM) {
    add = def->data[0];
    multiply = def->data[1];
  } else {
    return false;
  }
  ins->opcode = static_cast<uint16_t>(VINT_LDIND_OFF_ADD_MUL_IMM_I1 + (ins->opcode - VINT_LDIND_OFF_I1));
  ins->sregs[1] = def->sregs[0];
  ins->data[0] = add;
  ins->data[1] = multiply;
  take_sources(def);
  drop_def(offset);
  return true;
}

// Multiplying a sum with an immediate by an immediate.
bool Fuser::fuse_add_mul(InterpIrInst* ins) {
  int source = ins->sregs[0];
  InterpIrInst* def = single_def(source);
  int add = ins->opcode == VINT_MUL_I4_IMM ? VINT_ADD_I4_IMM : VINT_ADD_I8_IMM;
  if (!def || def->opcode != add || !unchanged_between(def, ins)) return false;
  uint16_t multiply = ins->data[0];
  ins->opcode = static_cast<uint16_t>(ins->opcode == VINT_MUL_I4_IMM ? VINT_ADD_MUL_I4_IMM : VINT_ADD_MUL_I8_IMM);
  ins->sregs[0] = def->sregs[0];
  ins->data[0] = def->data[0];
  ins->data[1] = multiply;
  take_sources(def);
  drop_def(source);
  return true;
}

// A conditional branch after a safepoint polls itself when taken (the
// safepoint goes); a compare branch with a 16-bit constant takes it as an
// immediate (that form always polls).
bool Fuser::fuse_polling(InterpIrInst* ins) {
  if (!short_branches_) return false;
  int op = ins->opcode;
  InterpIrInst* before = vint::prev_real(ins);
  InterpIrInst* safepoint = before && before->opcode == VINT_SAFEPOINT ? before : nullptr;
  if (op >= VINT_BEQ_I4 && op <= VINT_BLT_UN_R8) {
    int relation = (op - VINT_BEQ_I4) / 4, kind = (op - VINT_BEQ_I4) % 4;
    if (kind > 1) return false;
    int64_t value = 0;
    bool is_i8 = false;
    if (get_sreg_imm(ins->sregs[1], INT16_MIN, INT16_MAX, &value, &is_i8)) {
      drop_def(ins->sregs[1]);
      ins->opcode = static_cast<uint16_t>(VINT_BEQ_I4_IMM_SP + 2 * relation + kind);
      ins->sregs[1] = -1;
      ins->data[0] = static_cast<uint16_t>(static_cast<int16_t>(value));
    } else if (safepoint) {
      ins->opcode = static_cast<uint16_t>(VINT_BEQ_I4_SP + 2 * relation + kind);
    } else {
      return false;
    }
  } else if (op >= VINT_BRFALSE_I4 && op <= VINT_BRTRUE_I8 && safepoint) {
    ins->opcode = static_cast<uint16_t>(VINT_BRFALSE_I4_SP + (op - VINT_BRFALSE_I4));
  } else {
    return false;
  }
  if (safepoint) interp_clear_ins(td_, safepoint);
  return true;
}

// A shift whose count is masked to the width by `and` masks it itself.
bool Fuser::fuse_shift_and(InterpIrInst* ins) {
  int count = ins->sregs[1];
  InterpIrInst* def = single_def(count);
  if (!def || def->opcode != VINT_AND_I4 || !unchanged_between(def, ins)) return false;
  int64_t mask = 0;
  bool is_i8 = false;
  if (!get_sreg_imm(def->sregs[1], 0, 63, &mask, &is_i8) || mask != (ins->opcode == VINT_SHL_I4 ? 31 : 63)) return false;
  drop_def(def->sregs[1]);
  ins->opcode = static_cast<uint16_t>(ins->opcode == VINT_SHL_I4 ? VINT_SHL_I4_AND : VINT_SHL_I8_AND);
  ins->sregs[1] = def->sregs[0];
  td_->local_ref_count[def->sregs[0]]++;
  drop_def(count);
  return true;
}

bool Fuser::fuse(InterpIrInst* ins) {
  int op = ins->opcode;
  int64_t value = 0;
  bool is_i8 = false;
  switch (op) {
    case VINT_RET:
      if (!get_sreg_imm(ins->sregs[0], INT16_MIN, INT16_MAX, &value, &is_i8)) return false;
      drop_def(ins->sregs[0]);
      ins->opcode = static_cast<uint16_t>(is_i8 ? VINT_RET_I8_IMM : VINT_RET_I4_IMM);
      ins->sregs[0] = -1;
      ins->data[0] = static_cast<uint16_t>(static_cast<int16_t>(value));
      return true;
    case VINT_ADD_I4:
    case VINT_ADD_I8:
    case VINT_MUL_I4:
    case VINT_MUL_I8:
    case VINT_SUB_I4:
    case VINT_SUB_I8:
    case VINT_SHL_I4:
    case VINT_SHL_I8:
    case VINT_SHR_I4:
    case VINT_SHR_I8:
    case VINT_SHR_UN_I4:
    case VINT_SHR_UN_I8: {
      if ((op == VINT_SHL_I4 || op == VINT_SHL_I8) && fuse_shift_and(ins)) return true;
      bool sub = op == VINT_SUB_I4 || op == VINT_SUB_I8;
      bool commutes = op == VINT_ADD_I4 || op == VINT_ADD_I8 || op == VINT_MUL_I4 || op == VINT_MUL_I8;
      int which = 1;
      if (!get_sreg_imm(ins->sregs[1], sub ? INT16_MIN + 1 : INT16_MIN, INT16_MAX, &value, &is_i8)) {
        if (!commutes || !get_sreg_imm(ins->sregs[0], INT16_MIN, INT16_MAX, &value, &is_i8)) return false;
        which = 0;
      }
      int other = ins->sregs[1 - which];
      drop_def(ins->sregs[which]);
      int fused = sub ? (op == VINT_SUB_I4 ? VINT_ADD_I4_IMM : VINT_ADD_I8_IMM) : immediate_form(op);
      ins->opcode = static_cast<uint16_t>(fused);
      ins->sregs[0] = other;
      ins->sregs[1] = -1;
      ins->data[0] = static_cast<uint16_t>(static_cast<int16_t>(sub ? -value : value));
      return true;
    }
    case VINT_DIV_UN_I4:
    case VINT_DIV_UN_I8: {
      InterpIrInst* def = single_def(ins->sregs[1]);
      if (!def || !vint::constant_value(def, &value, &is_i8)) return false;
      uint64_t divisor = op == VINT_DIV_UN_I4 ? static_cast<uint32_t>(value) : static_cast<uint64_t>(value);
      // A 32-bit constant load of a 64-bit divisor would be sign-extended.
      if (op == VINT_DIV_UN_I8 && (!is_i8 || value < 0 || value > 4294967294LL)) return false;
      if (divisor <= 1 || (divisor & (divisor - 1))) return false;
      drop_def(ins->sregs[1]);
      ins->opcode = static_cast<uint16_t>(op == VINT_DIV_UN_I4 ? VINT_SHR_UN_I4_IMM : VINT_SHR_UN_I8_IMM);
      ins->sregs[1] = -1;
      ins->data[0] = static_cast<uint16_t>(__builtin_ctzll(divisor));
      return true;
    }
    case VINT_BRFALSE_I4:
    case VINT_BRTRUE_I4:
      return fuse_branch(ins) || fuse_polling(ins);
    case VINT_BRFALSE_I8:
    case VINT_BRTRUE_I8:
      return fuse_polling(ins);
    case VINT_LDIND_I1:
    case VINT_LDIND_U1:
    case VINT_LDIND_I2:
    case VINT_LDIND_U2:
    case VINT_LDIND_I4:
    case VINT_LDIND_I8:
    case VINT_STIND_I1:
    case VINT_STIND_I2:
    case VINT_STIND_I4:
    case VINT_STIND_I8:
      return fuse_address(ins);
    case VINT_LDIND_OFF_I1:
    case VINT_LDIND_OFF_U1:
    case VINT_LDIND_OFF_I2:
    case VINT_LDIND_OFF_U2:
    case VINT_LDIND_OFF_I4:
    case VINT_LDIND_OFF_I8:
      return fuse_indexed(ins);
    case VINT_MUL_I4_IMM:
    case VINT_MUL_I8_IMM:
      return fuse_add_mul(ins);
    default:
      if (op >= VINT_BEQ_I4 && op <= VINT_BLT_UN_R8) return fuse_polling(ins);
      return false;
  }
}

void Fuser::run() {
  // Words of the whole code, counted generously (a switch by its table).
  long words = 0;
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb)
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
      words += ins->opcode == VINT_SWITCH ? 4 + 2 * static_cast<long>(vint_read32(ins->data)) : vexa_interp_oplen[ins->opcode];
  short_branches_ = words < 0x7000;
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb)
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
      if (ins->opcode != VINT_NOP && vexa_interp_op_dregs[ins->opcode] && ins->dreg >= 0) {
        def_[ins->dreg] = ins;
        defs_[ins->dreg]++;
      }
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb)
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
      while (ins->opcode != VINT_NOP && fuse(ins)) td_->stats.super_instructions++;
}

}  // namespace

extern "C" void interp_super_instructions(TransformContext* td) {
  if (!td->local_ref_count) return;
  Fuser(td).run();
}
