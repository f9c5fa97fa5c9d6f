// Field accesses through the address of a frame variable: `ldloca.s` of a
// variable followed, in the same block, by a field load, a field store or a
// null check of that address. The address of a frame variable is its place,
// so the access reads or writes the variable itself: a field load becomes
// a move from the variable (at a byte offset when the field is not the
// whole variable), a field store a move into it, and the null check of an
// address that cannot be null a plain move. Once nothing reads the address,
// propagation removes the `ldloca.s` and the variable is no longer
// address-taken, so its other accesses may be propagated as well.
#include <vector>

#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-opt.h"

namespace {

// The type a field opcode loads or stores, in the order of the opcode
// families (`ldfld.i1` … `ldfld.vt`, `stfld.i1` … `stfld.o`).
constexpr int kFieldTypes[] = {VINT_TYPE_I1, VINT_TYPE_U1, VINT_TYPE_I2, VINT_TYPE_U2, VINT_TYPE_I4,
                               VINT_TYPE_I8, VINT_TYPE_R4, VINT_TYPE_R8, VINT_TYPE_O,  VINT_TYPE_VT};

// The move that stores a stack value into a variable of `type`, as a store
// of a local does (a small integer keeps its stack width; its loads narrow).
int store_move(int type) {
  if (type == VINT_TYPE_VT) return VINT_MOV_VT;
  return type <= VINT_TYPE_I4 || type == VINT_TYPE_R4 ? VINT_MOV_4 : VINT_MOV_8;
}

class LocalFields {
 public:
  explicit LocalFields(TransformContext* td) : td_(td), address_of_(static_cast<size_t>(td->vars_size), -1) {}
  bool run();

 private:
  TransformContext* td_;
  // For a variable defined in this block by `ldloca.s`: the variable whose
  // address it holds; -1 otherwise.
  std::vector<int> address_of_;
  std::vector<int> touched_;

  int addressed(int v) const { return v >= 0 && v < td_->vars_size ? address_of_[v] : -1; }
  bool rewrite(InterpIrInst* ins);
  bool load(InterpIrInst* ins, int local);
  bool store(InterpIrInst* ins, int local);
};

bool LocalFields::load(InterpIrInst* ins, int local) {
  int op = ins->opcode;
  int type = kFieldTypes[op - VINT_LDFLD_I1];
  int offset = ins->data[0];
  int size = type == VINT_TYPE_VT ? ins->data[1] : 0;
  const InterpIrVar& var = td_->vars[local];
  bool whole = offset == 0 && var.vint_type == type && (type != VINT_TYPE_VT || var.size == size);
  if (whole) {
    ins->opcode = static_cast<uint16_t>(vint_move_for_type(type));
    ins->data[0] = static_cast<uint16_t>(size);
  } else {
    ins->opcode = VINT_MOV_SRC_OFF;
    ins->data[0] = static_cast<uint16_t>(offset);
    ins->data[1] = static_cast<uint16_t>(type);
    ins->data[2] = static_cast<uint16_t>(size);
  }
  ins->sregs[0] = local;
  return true;
}

bool LocalFields::store(InterpIrInst* ins, int local) {
  int op = ins->opcode;
  int type = op == VINT_STFLD_VT_NOREF ? int{VINT_TYPE_VT} : kFieldTypes[op - VINT_STFLD_I1];
  int offset = ins->data[0];
  int size = type == VINT_TYPE_VT ? ins->data[1] : 0;
  const InterpIrVar& var = td_->vars[local];
  // A store into part of a variable must not start its life: only
  // variables with a place of their own for the whole method take one.
  bool whole = offset == 0 && var.vint_type == type && (type != VINT_TYPE_VT || var.size == size);
  if (!whole && !(var.flags & INTERP_LOCAL_FLAG_METHOD_WIDE)) return false;
  int value = ins->sregs[1];
  if (whole) {
    ins->opcode = static_cast<uint16_t>(store_move(type));
    ins->data[0] = static_cast<uint16_t>(size);
  } else {
    ins->opcode = VINT_MOV_DST_OFF;
    ins->data[0] = static_cast<uint16_t>(offset);
    ins->data[1] = static_cast<uint16_t>(type);
    ins->data[2] = static_cast<uint16_t>(size);
  }
  ins->dreg = local;
  ins->sregs[0] = value;
  ins->sregs[1] = -1;
  return true;
}

bool LocalFields::rewrite(InterpIrInst* ins) {
  int op = ins->opcode;
  int local = addressed(ins->sregs[0]);
  if (local < 0) return false;
  if (op == VINT_CKNULL) {
    ins->opcode = VINT_MOV_8;
    return true;
  }
  if (op >= VINT_LDFLD_I1 && op <= VINT_LDFLD_VT) return load(ins, local);
  if ((op >= VINT_STFLD_I1 && op <= VINT_STFLD_O) || op == VINT_STFLD_VT_NOREF) return store(ins, local);
  return false;
}

bool LocalFields::run() {
  bool changed = false;
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb) {
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (ins->opcode == VINT_NOP || vint::has_call_args(ins)) continue;
      changed |= rewrite(ins);
      if (!vexa_interp_op_dregs[ins->opcode] || ins->dreg < 0) continue;
      // A copy of an address (a checked one, say) holds the same address.
      int address = ins->opcode == VINT_LDLOCA_S ? ins->sregs[0]
                    : ins->opcode == VINT_MOV_8  ? addressed(ins->sregs[0])
                                                 : -1;
      address_of_[ins->dreg] = address;
      touched_.push_back(ins->dreg);
    }
    // Addresses are followed inside a block only.
    for (int v : touched_) address_of_[v] = -1;
    touched_.clear();
  }
  return changed;
}

}  // namespace

extern "C" bool interp_local_field_accesses(TransformContext* td) { return LocalFields(td).run(); }
