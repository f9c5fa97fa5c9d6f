// Super-instructions beside the arithmetic ones: a small-typed return of a
// constant returns it as an immediate, a field load straight after a null
// check of its object drops the check (the load checks for null itself), a
// value-type load followed by a store of the loaded value becomes one copy,
// and a zero test of a floating-point comparison becomes a floating-point
// compare branch. A fused-away definition is a temporary read only by the
// fused instruction; it becomes `nop`. Run after the arithmetic
// super-instructions, on the use counts they leave.
#include <vector>

#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-opt.h"

namespace {

class Fusions {
 public:
  explicit Fusions(TransformContext* td)
      : td_(td), def_(static_cast<size_t>(td->vars_size)), defs_(static_cast<size_t>(td->vars_size)) {}
  void run();

 private:
  TransformContext* td_;
  std::vector<InterpIrInst*> def_;
  std::vector<int> defs_;

  // The only definition of `v` when `v` is a temporary read once (with
  // `stack_only`, a value of the evaluation stack).
  InterpIrInst* single_def(int v, bool stack_only = true) const {
    if (v < 0 || v >= td_->vars_size || defs_[v] != 1 || td_->local_ref_count[v] != 1) return nullptr;
    const InterpIrVar& var = td_->vars[v];
    if ((var.flags & INTERP_LOCAL_FLAG_METHOD_WIDE) || var.indirects) return nullptr;
    if (stack_only && !(var.flags & INTERP_LOCAL_FLAG_EXECUTION_STACK)) return nullptr;
    return def_[v];
  }
  void drop_def(int v) {
    interp_clear_ins(td_, def_[v]);
    td_->local_ref_count[v] = 0;
    defs_[v] = 0;
  }
  // The sources of `def` gain the use the fused instruction takes over.
  void take_sources(const InterpIrInst* def) {
    for (int i = 0; i < vint::source_count(def); i++)
      if (def->sregs[i] >= 0) td_->local_ref_count[def->sregs[i]]++;
  }
  // Whether the sources of `def` still hold at `use`: `def` comes first in
  // the same block and nothing between writes them.
  bool unchanged_between(const InterpIrInst* def, const InterpIrInst* use) const {
    int n = vint::source_count(def);
    for (int i = 0; i < n; i++)
      if (def->sregs[i] >= 0 && td_->vars[def->sregs[i]].indirects) return false;
    for (const InterpIrInst* ins = def->next; ins; ins = ins->next) {
      if (ins == use) return true;
      if (ins->opcode == VINT_NOP || !vexa_interp_op_dregs[ins->opcode]) continue;
      for (int i = 0; i < n; i++)
        if (ins->dreg == def->sregs[i]) return false;
    }
    return false;
  }
  bool small_return(InterpIrInst* ins);
  bool checked_field_load(InterpIrInst* ins);
  bool value_copy(InterpIrInst* ins);
  bool float_compare_branch(InterpIrInst* ins);
};

// `ret.i1` … `ret.u2` of a constant in the return type's range (the
// immediate is sign-extended from 16 bits, so `ret.u2` stops at 32767).
bool Fusions::small_return(InterpIrInst* ins) {
  struct Range {
    int opcode;
    int64_t lo, hi;
  };
  static constexpr Range kRanges[] = {
      {VINT_RET_I1, -128, 127}, {VINT_RET_U1, 0, 255}, {VINT_RET_I2, -32768, 32767}, {VINT_RET_U2, 0, 32767}};
  for (const Range& r : kRanges) {
    if (r.opcode != ins->opcode) continue;
    InterpIrInst* def = single_def(ins->sregs[0]);
    int64_t value = 0;
    bool is_i8 = false;
    if (!def || !vint::constant_value(def, &value, &is_i8) || is_i8 || value < r.lo || value > r.hi) return false;
    drop_def(ins->sregs[0]);
    ins->opcode = VINT_RET_I4_IMM;
    ins->sregs[0] = -1;
    ins->data[0] = static_cast<uint16_t>(static_cast<int16_t>(value));
    return true;
  }
  return false;
}

// A field load whose object the instruction just before checked for null.
bool Fusions::checked_field_load(InterpIrInst* ins) {
  InterpIrInst* check = vint::prev_real(ins);
  if (!check || check->opcode != VINT_CKNULL || check->dreg != ins->sregs[0]) return false;
  // A check in place leaves the value where the load reads it.
  if (check->dreg == check->sregs[0]) {
    interp_clear_ins(td_, check);
    defs_[ins->sregs[0]]--;
    return true;
  }
  // The check is the instruction just before: any variable read only by
  // the load may go (an inlined callee's `this`, say).
  if (!single_def(check->dreg, false)) return false;
  ins->sregs[0] = check->sregs[0];
  take_sources(check);
  drop_def(check->dreg);
  return true;
}

// `stobj.vt.noref` of a value the instruction just before loaded with
// `ldobj.vt` of the same size: one copy from address to address.
bool Fusions::value_copy(InterpIrInst* ins) {
  InterpIrInst* load = vint::prev_real(ins);
  int value = ins->sregs[1];
  if (!load || load->opcode != VINT_LDOBJ_VT || load->dreg != value || load->data[0] != ins->data[0] ||
      !single_def(value))
    return false;
  ins->opcode = VINT_CPOBJ_VT_NOREF;
  ins->sregs[1] = load->sregs[0];
  take_sources(load);
  drop_def(value);
  return true;
}

bool Fusions::float_compare_branch(InterpIrInst* ins) {
  int cond = ins->sregs[0];
  InterpIrInst* def = single_def(cond);
  if (!def || !unchanged_between(def, ins)) return false;
  int branch = vint::compare_branch_for(def->opcode, ins->opcode == VINT_BRTRUE_I4, true);
  if (branch < 0) return false;
  ins->opcode = static_cast<uint16_t>(branch);
  ins->sregs[0] = def->sregs[0];
  ins->sregs[1] = def->sregs[1];
  take_sources(def);
  drop_def(cond);
  return true;
}

void Fusions::run() {
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb)
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
      if (ins->opcode != VINT_NOP && vexa_interp_op_dregs[ins->opcode] && ins->dreg >= 0) {
        def_[ins->dreg] = ins;
        defs_[ins->dreg]++;
      }
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb) {
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      int op = ins->opcode;
      bool fused = false;
      if (op >= VINT_RET_I1 && op <= VINT_RET_U2)
        fused = small_return(ins);
      else if (op >= VINT_LDFLD_I1 && op <= VINT_LDFLD_O)
        fused = checked_field_load(ins);
      else if (op == VINT_STOBJ_VT_NOREF)
        fused = value_copy(ins);
      else if (op == VINT_BRFALSE_I4 || op == VINT_BRTRUE_I4)
        fused = float_compare_branch(ins);
      if (fused) td_->stats.super_instructions++;
    }
  }
}

}  // namespace

extern "C" void interp_more_super_instructions(TransformContext* td) {
  if (!td->local_ref_count) return;
  Fusions(td).run();
}
