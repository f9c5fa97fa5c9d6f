// Constant and copy propagation inside blocks, with folding of integer
// operations and branches on known constants and removal of definitions
// nobody reads. Rounds repeat until one changes nothing. Within a block each
// variable's last definition, its known constant and the variable it copies
// are tracked; at block boundaries everything known is forgotten. Variables
// whose address is taken are left alone.
#include <string.h>

#include <limits>
#include <type_traits>
#include <vector>

#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-opt.h"

namespace {

// Caps the loop in interp_cprop. One round's result can enable the next, so chains of dependent
// folds take several rounds. Stopping at the cap merely leaves some folds undone, because the
// reference counts are rebuilt after the loop either way.
constexpr int kMaxRounds = 64;

// kLocalAddr: the address of the variable `value` (from ldloca.s).
enum class Known : uint8_t { kNone, kI4, kI8, kNonNull, kLocalAddr };

// What is known about one variable at the current point of the current block. A
// default-constructed state means nothing is known, and forget_block restores it at the end of the
// block.
struct VarState {
  InterpIrInst* def = nullptr;  // last definition in this block
  // Reads counted since `def`. Zero when the next definition arrives, or when the block ends,
  // makes `def` a candidate for removal.
  int uses_since_def = 0;
  int copy_of = -1;
  // Value of version_[copy_of] when the copy was made. If the source variable is written again its
  // version moves on, the two no longer match and the copy is not used.
  uint32_t copy_version = 0;
  Known known = Known::kNone;
  // Meaning depends on `known`: the number for kI4 and kI8, a variable index for kLocalAddr, and
  // unused for kNone and kNonNull.
  int64_t value = 0;
};

// Runs one forward pass per round. For each instruction, round() first counts and copy-propagates
// the sources, then folds, then records the new definition and its value. That order matters: `x =
// x + 1` has to read the old state of x before define() replaces it. Folding doesn't take back all
// the uses it makes obsolete, so some dead definitions are found in the next round, which counts
// from zero.
class Propagation {
 public:
  explicit Propagation(TransformContext* td)
      : td_(td),
        state_(static_cast<size_t>(td->vars_size)),
        version_(static_cast<size_t>(td->vars_size)),
        has_clauses_(td->header && td->header->num_clauses) {}
  // One round; true when it changed something.
  bool round();

 private:
  TransformContext* td_;
  std::vector<VarState> state_;
  // Bumped at each recorded definition. Unlike state_ it is not reset between blocks, since
  // comparing for equality needs no particular starting value.
  std::vector<uint32_t> version_;
  // Variables whose state differs from the default, so that forget_block need not walk the whole
  // variable table at each block end.
  std::vector<int> touched_;
  bool has_clauses_;
  bool changed_ = false;

  InterpIrVar& var(int v) { return td_->vars[v]; }
  // Must run before the state is modified: a variable is listed when its state still looks
  // untouched, and a change made first would hide it from forget_block and leak its facts into the
  // next block.
  void touch(int v) {
    if (!state_[v].def && state_[v].uses_since_def == 0 && state_[v].copy_of < 0 && state_[v].known == Known::kNone)
      touched_.push_back(v);
  }
  void forget_block();
  void cprop_sreg(int* source, bool in_place);
  void use_sources(InterpIrInst* ins);
  void define(InterpIrInst* ins);
  void record_value(InterpIrInst* ins);
  InterpIrInst* fold(InterpIrBlock* bb, InterpIrInst* ins);
  InterpIrInst* fold_move(InterpIrInst* ins);
  InterpIrInst* fold_unop(InterpIrInst* ins);
  InterpIrInst* fold_binop(InterpIrInst* ins);
  InterpIrInst* fold_overflow_conversion(InterpIrInst* ins);
  void fold_local_address(InterpIrInst* ins);
  void fold_local_value(InterpIrInst* ins, int address, int local);
  // Same accounting as the end of cprop_sreg, for a source that a fold introduces after
  // use_sources has already run.
  void add_use(int v) {
    touch(v);
    td_->local_ref_count[v]++;
    state_[v].uses_since_def++;
    // A read with no earlier definition in this block means the value came from another block. The
    // flag keeps end_of_round from marking the variable as single-block.
    if (!state_[v].def) var(v).flags |= INTERP_LOCAL_FLAG_UNTRACKED_USE;
  }
  // Takes back a use that use_sources counted for an operand the fold has just removed. The guards
  // keep both counters from going below zero.
  void drop_use(int v) {
    if (td_->local_ref_count[v] > 0) td_->local_ref_count[v]--;
    if (state_[v].uses_since_def > 0) state_[v].uses_since_def--;
  }
  void fold_branch(InterpIrBlock* bb, InterpIrInst* ins);
  InterpIrInst* to_constant(InterpIrInst* ins, int64_t value, bool is_i8);
  // The kind must match exactly, so a 64-bit constant is not offered to a 32-bit operation. A
  // variable whose address is taken is refused, since a store through the address could have
  // changed it without passing through define().
  bool known_int(int v, Known kind, int64_t* value) const {
    if (state_[v].known != kind || td_->vars[v].indirects) return false;
    *value = state_[v].value;
    return true;
  }
  void clear_unused_defs(int v);
  bool end_of_round();
  void kill(InterpIrInst* ins) {
    td_->stats.killed_instructions++;
    interp_clear_ins(td_, ins);
    changed_ = true;
  }
};

void Propagation::forget_block() {
  for (int v : touched_) state_[v] = VarState{};
  touched_.clear();
}

// Replaces a source by the variable it copies, then counts the use on whichever variable is
// finally read. After `b = mov a`, `c = add b, b` becomes `c = add a, a`; b is then unread and its
// move can go. `in_place` turns the replacement off for operands that the instruction also writes.
void Propagation::cprop_sreg(int* source, bool in_place) {
  int s = *source;
  if (s < 0) return;
  VarState& st = state_[s];
  int copy = st.copy_of;
  // The version test rejects `b = mov a; a = ...; use b`: a was at version 3 when copied and is at
  // 4 now, so b still holds the older value and must be read itself.
  if (!in_place && copy >= 0 && version_[copy] == st.copy_version && !var(s).indirects && !var(copy).indirects) {
    *source = copy;
    s = copy;
    changed_ = true;
    td_->stats.copy_propagations++;
  }
  touch(s);
  td_->local_ref_count[s]++;
  state_[s].uses_since_def++;
  if (!state_[s].def) var(s).flags |= INTERP_LOCAL_FLAG_UNTRACKED_USE;
}

void Propagation::use_sources(InterpIrInst* ins) {
  // A call's listed arguments, then its other sources (an indirect call's
  // function pointer); the argument area's marker is skipped.
  if (vint::has_call_args(ins))
    for (int* arg = ins->info.call_info->call_args; *arg != -1; arg++) cprop_sreg(arg, false);
  int n = vint::source_count(ins);
  // The Marvin step updates its two variables in place: they are not copies.
  bool in_place = ins->opcode == VINT_INTRINS_MARVIN_BLOCK;
  for (int i = 0; i < n; i++) cprop_sreg(&ins->sregs[i], in_place);
}

// Makes `ins` the current definition of its destination and, if the one before it was not read,
// removes that one. Facts are reset here, so record_value has to come after this call.
void Propagation::define(InterpIrInst* ins) {
  int d = ins->dreg;
  VarState& st = state_[d];
  touch(d);
  InterpIrInst* previous = st.def;
  // In a method with handlers an instruction between the two definitions
  // may throw into a handler that reads the first value: only a variable no
  // other block reads loses it.
  bool overwritten = !has_clauses_ || (var(d).flags & INTERP_LOCAL_FLAG_SINGLE_BLOCK);
  // The sources of `ins` were counted already, so in `x = 1; x = add x, y` the first definition
  // has one use and stays. A VINT_MOV_DST_OFF does not retire the definition before it, and
  // neither does any write to a variable whose address is taken.
  if (previous && previous != ins && st.uses_since_def == 0 && !var(d).indirects && ins->opcode != VINT_MOV_DST_OFF &&
      vint::is_pure_def(previous->opcode) && overwritten)
    kill(previous);
  // Invalidates all recorded copies of this variable at once, without searching for them.
  version_[d]++;
  st.def = ins;
  st.uses_since_def = 0;
  st.copy_of = -1;
  st.known = Known::kNone;
}

// Notes what the definition just passed to define() tells about its destination. It sees the
// instruction after folding, so a result turned into a constant load is known to the very next
// instruction.
void Propagation::record_value(InterpIrInst* ins) {
  int64_t value = 0;
  bool is_i8 = false;
  VarState& st = state_[ins->dreg];
  if (vint::constant_value(ins, &value, &is_i8)) {
    st.known = is_i8 ? Known::kI8 : Known::kI4;
    st.value = value;
  } else if (ins->opcode == VINT_BOX) {
    st.known = Known::kNonNull;
  } else if (ins->opcode == VINT_LDLOCA_S) {
    st.known = Known::kLocalAddr;
    // Holds the index of the variable whose address was taken, which fold_local_address later uses
    // to reach that variable directly.
    st.value = ins->sregs[0];
  } else if ((ins->opcode == VINT_MOV_4 || ins->opcode == VINT_MOV_8 || ins->opcode == VINT_MOV_VT) &&
             !var(ins->dreg).indirects && !var(ins->sregs[0]).indirects) {
    // Records the direct source only. Chains shorten by themselves: in `b = mov a; c = mov b` the
    // second move's source has already been replaced by a before this runs.
    st.copy_of = ins->sregs[0];
    st.copy_version = version_[ins->sregs[0]];
  }
}

// The shortest 32-bit constant load of `value`: `ldc.i4.m1` to `ldc.i4.8`,
// `ldc.i4.s` for a signed byte, else `ldc.i4`.
int interp_get_ldc_i4_from_const(int32_t value) {
  // Relies on the opcodes for -1 to 8 being consecutive: 5 gives VINT_LDC_I4_0 + 5 and -1 gives
  // the opcode just before VINT_LDC_I4_0. Beyond that, 100 takes the signed byte form and 200 the
  // full one.
  if (value >= -1 && value <= 8) return VINT_LDC_I4_0 + value;
  if (value >= INT8_MIN && value <= INT8_MAX) return VINT_LDC_I4_S;
  return VINT_LDC_I4;
}

// The smallest constant load of `value` into the instruction's destination:
// in place when the instruction has room for it, else a new instruction
// after it (the old one becomes `nop`).
InterpIrInst* Propagation::to_constant(InterpIrInst* ins, int64_t value, bool is_i8) {
  int opcode = is_i8 ? int{VINT_LDC_I8} : interp_get_ldc_i4_from_const(static_cast<int32_t>(value));
  int dreg = ins->dreg;
  InterpIrInst* target = ins;
  // The replacement's data must fit in the slots the old instruction was allocated with. When it
  // is longer, a new instruction is linked in behind, and the caller must go on from the returned
  // pointer, not from `ins`.
  if (vexa_interp_oplen[opcode] > vexa_interp_oplen[ins->opcode]) {
    target = interp_new_ins(td_, opcode, vexa_interp_oplen[opcode]);
    target->il_offset = ins->il_offset;
    target->prev = ins;
    target->next = ins->next;
    if (ins->next) ins->next->prev = target;
    ins->next = target;
    // Keeps the block's tail pointer right when the last instruction is the one replaced. round()
    // sets cbb to the block being walked for this purpose.
    if (td_->cbb && td_->cbb->last_ins == ins) td_->cbb->last_ins = target;
  }
  // Clearing comes before the fields are written, because `target` may be `ins` itself and would
  // otherwise lose its new contents.
  interp_clear_ins(td_, ins);
  target->opcode = static_cast<uint16_t>(opcode);
  target->dreg = dreg;
  target->sregs[0] = target->sregs[1] = target->sregs[2] = -1;
  if (opcode == VINT_LDC_I4_S) target->data[0] = static_cast<uint16_t>(static_cast<int16_t>(value));
  if (opcode == VINT_LDC_I4) vint_write32(target->data, static_cast<int32_t>(value));
  if (opcode == VINT_LDC_I8) vint_write64(target->data, value);
  changed_ = true;
  return target;
}

// Folds a move in one of three ways: a self-move goes, a known source becomes a constant load, and
// a stack value computed just before is written straight to the variable. In the last case `s =
// add a, b; d = mov s` becomes `d = add a, b; s = mov d`. The reversed move makes s a copy of d,
// so later reads of s turn into reads of d and the move can die.
InterpIrInst* Propagation::fold_move(InterpIrInst* ins) {
  int d = ins->dreg, s = ins->sregs[0];
  if (d == s) {
    kill(ins);
    return ins;
  }
  if (var(d).indirects || var(s).indirects || ins->opcode == VINT_MOV_VT) return ins;
  int64_t value = 0;
  if (known_int(s, Known::kI4, &value)) return to_constant(ins, static_cast<int32_t>(value), false);
  // A 4-byte move of a 64-bit constant keeps the low 32 bits, so 0x100000005 becomes the 32-bit
  // constant 5.
  if (known_int(s, Known::kI8, &value))
    return ins->opcode == VINT_MOV_8 ? to_constant(ins, value, true) : to_constant(ins, static_cast<int32_t>(value), false);
  // A stack value defined just before and moved into a variable: the
  // definition writes the variable itself.
  InterpIrInst* prev = ins->prev;
  // `prev` must be the current definition of s and stand directly before the move, so nothing
  // between them can read or write d. The variables must also be of the expected kinds: s an
  // execution stack value and d not one.
  if (!prev || prev->dreg != s || !vexa_interp_op_dregs[prev->opcode] || prev->opcode == VINT_LDLOCA_S ||
      (prev->flags & INTERP_INST_FLAG_PROTECTED_NEWOBJ) || !(var(s).flags & INTERP_LOCAL_FLAG_EXECUTION_STACK) ||
      (var(d).flags & INTERP_LOCAL_FLAG_EXECUTION_STACK) || state_[s].def != prev)
    return ins;
  // Scalar operations read their sources before they write; other handlers
  // may write their destination first.
  bool reads_first = (prev->opcode >= VINT_ADD_I4 && prev->opcode <= VINT_CEQ0_I4) || prev->opcode == VINT_MOV_4 ||
                     prev->opcode == VINT_MOV_8;
  // Unless the operation is known to read first, giving it d as destination while it also reads d
  // could destroy the operand before it is used.
  for (int i = 0; i < vint::source_count(prev) && !reads_first; i++)
    if (prev->sregs[i] == d) return ins;
  // Object creation stores its result before the constructor runs: a
  // handler would see the variable changed by a constructor that threw.
  if (has_clauses_ && (prev->flags & INTERP_INST_FLAG_CALL) && (var(s).flags & INTERP_LOCAL_FLAG_NOT_CALL_ARG))
    return ins;
  // Arguments in the call's list are not among the sregs, so they need the same check against d
  // separately.
  if (vint::has_call_args(prev))
    for (int* arg = prev->info.call_info->call_args; *arg != -1; arg++)
      if (*arg == d) return ins;
  // From here the two instructions swap roles, and the counts and states must follow: the read
  // counted for s by use_sources now belongs to d.
  prev->dreg = d;
  ins->dreg = s;
  ins->sregs[0] = d;
  if (td_->local_ref_count[s] > 0) td_->local_ref_count[s]--;
  td_->local_ref_count[d]++;
  // Nothing is known of s until round() passes the reversed move, which now defines s, to
  // define().
  state_[s] = VarState{};
  touch(d);
  // d now changes at `prev`, so copies taken of its older value must stop matching.
  version_[d]++;
  state_[d].def = prev;
  state_[d].uses_since_def = 1;  // the move reads it
  state_[d].copy_of = -1;
  state_[d].known = Known::kNone;
  // Gives d whatever can be learned from its new definition, for example that it is itself a copy
  // or holds a boxed object.
  record_value(prev);
  changed_ = true;
  return ins;
}

// Folds a one-operand operation on a known constant. The operand's width must match the opcode's:
// a 32-bit constant under a 64-bit opcode, or the reverse, leaves the instruction as it is.
InterpIrInst* Propagation::fold_unop(InterpIrInst* ins) {
  int s = ins->sregs[0];
  int64_t v = 0;
  bool i4 = known_int(s, Known::kI4, &v);
  bool i8 = !i4 && known_int(s, Known::kI8, &v);
  if (!i4 && !i8) return ins;
  auto a32 = static_cast<int32_t>(v);
  auto u32 = static_cast<uint32_t>(v);
  auto u64 = static_cast<uint64_t>(v);
  switch (ins->opcode) {
    // Done on the unsigned value so that it wraps: 2147483647 + 1 gives -2147483648, where the
    // signed addition would be undefined in C++.
    case VINT_ADD1_I4: if (i4) return to_constant(ins, static_cast<int32_t>(u32 + 1), false); break;
    case VINT_SUB1_I4: if (i4) return to_constant(ins, static_cast<int32_t>(u32 - 1), false); break;
    case VINT_NEG_I4: if (i4) return to_constant(ins, static_cast<int32_t>(0u - u32), false); break;
    case VINT_NOT_I4: if (i4) return to_constant(ins, ~a32, false); break;
    case VINT_ADD1_I8: if (i8) return to_constant(ins, static_cast<int64_t>(u64 + 1), true); break;
    case VINT_SUB1_I8: if (i8) return to_constant(ins, static_cast<int64_t>(u64 - 1), true); break;
    case VINT_NEG_I8: if (i8) return to_constant(ins, static_cast<int64_t>(0ull - u64), true); break;
    case VINT_NOT_I8: if (i8) return to_constant(ins, ~v, true); break;
    // Narrows and then extends again by the type's sign: 200 becomes -56 here and stays 200 in the
    // U1 case below.
    case VINT_CONV_I1_I4: if (i4) return to_constant(ins, static_cast<int8_t>(a32), false); break;
    case VINT_CONV_I1_I8: if (i8) return to_constant(ins, static_cast<int8_t>(v), false); break;
    case VINT_CONV_U1_I4: if (i4) return to_constant(ins, static_cast<uint8_t>(a32), false); break;
    case VINT_CONV_U1_I8: if (i8) return to_constant(ins, static_cast<uint8_t>(v), false); break;
    case VINT_CONV_I2_I4: if (i4) return to_constant(ins, static_cast<int16_t>(a32), false); break;
    case VINT_CONV_I2_I8: if (i8) return to_constant(ins, static_cast<int16_t>(v), false); break;
    case VINT_CONV_U2_I4: if (i4) return to_constant(ins, static_cast<uint16_t>(a32), false); break;
    case VINT_CONV_U2_I8: if (i8) return to_constant(ins, static_cast<uint16_t>(v), false); break;
    case VINT_CONV_I8_I4: if (i4) return to_constant(ins, a32, true); break;
    // Goes through the unsigned value, so -1 widens to 4294967295, while VINT_CONV_I8_I4 above
    // keeps it at -1.
    case VINT_CONV_I8_U4: if (i4) return to_constant(ins, u32, true); break;
    case VINT_CEQ0_I4: if (i4) return to_constant(ins, a32 == 0, false); break;
    default: break;
  }
  return ins;
}

// The value of an integer binary operation; false when it is not folded
// (a zero divisor, the minimum divided by -1, or not an integer operation).
template <typename S>
bool evaluate(int base, S a, S b, int64_t* out) {
  using U = std::make_unsigned_t<S>;
  U ua = static_cast<U>(a), ub = static_cast<U>(b);
  constexpr unsigned kBits = sizeof(S) * 8;
  auto min = std::numeric_limits<S>::min();
  // The i4 opcode names the operation for both widths, and S decides how it is computed. i4_base
  // supplies that opcode, so an i8 opcode does not arrive here.
  switch (base) {
    case VINT_ADD_I4: *out = static_cast<S>(ua + ub); return true;
    case VINT_SUB_I4: *out = static_cast<S>(ua - ub); return true;
    case VINT_MUL_I4: *out = static_cast<S>(ua * ub); return true;
    case VINT_AND_I4: *out = a & b; return true;
    case VINT_OR_I4: *out = a | b; return true;
    case VINT_XOR_I4: *out = a ^ b; return true;
    case VINT_DIV_I4:
      // Either case would be undefined in this C++ division. Returning false leaves the
      // instruction in place, so what it does is decided at run time.
      if (b == 0 || (b == -1 && a == min)) return false;
      *out = a / b;
      return true;
    case VINT_REM_I4:
      if (b == 0 || (b == -1 && a == min)) return false;
      *out = a % b;
      return true;
    case VINT_DIV_UN_I4:
      if (ub == 0) return false;
      *out = static_cast<S>(ua / ub);
      return true;
    case VINT_REM_UN_I4:
      if (ub == 0) return false;
      *out = static_cast<S>(ua % ub);
      return true;
    case VINT_CEQ_I4: *out = a == b; return true;
    case VINT_CNE_I4: *out = a != b; return true;
    case VINT_CGT_I4: *out = a > b; return true;
    case VINT_CGE_I4: *out = a >= b; return true;
    case VINT_CLT_I4: *out = a < b; return true;
    case VINT_CLE_I4: *out = a <= b; return true;
    case VINT_CGT_UN_I4: *out = ua > ub; return true;
    case VINT_CGE_UN_I4: *out = ua >= ub; return true;
    case VINT_CLT_UN_I4: *out = ua < ub; return true;
    case VINT_CLE_UN_I4: *out = ua <= ub; return true;
    default: (void)kBits; return false;
  }
}

// Kept apart from evaluate because the count is 32 bits wide even when the shifted value has 64.
template <typename S>
bool evaluate_shift(int base, S a, uint32_t count, int64_t* out) {
  using U = std::make_unsigned_t<S>;
  // 31 or 63. Masking keeps the C++ shift defined: a 32-bit shift by 33 shifts by 1.
  unsigned mask = sizeof(S) * 8 - 1;
  switch (base) {
    case VINT_SHL_I4: *out = static_cast<S>(static_cast<U>(a) << (count & mask)); return true;
    case VINT_SHR_I4: *out = static_cast<S>(a >> (count & mask)); return true;
    case VINT_SHR_UN_I4: *out = static_cast<S>(static_cast<U>(a) >> (count & mask)); return true;
    default: return false;
  }
}

// The i4 form of an integer opcode whose i8 form follows it directly, with
// whether `opcode` is that i8 form; -1 for other opcodes.
int i4_base(int opcode, bool* is_i8) {
  // Works because each i8 opcode is its i4 opcode plus one. An operation added here must keep that
  // layout and needs a case in evaluate or evaluate_shift.
  static constexpr int kPairs[] = {VINT_ADD_I4,    VINT_SUB_I4,    VINT_MUL_I4,    VINT_DIV_I4,    VINT_DIV_UN_I4,
                                   VINT_REM_I4,    VINT_REM_UN_I4, VINT_AND_I4,    VINT_OR_I4,     VINT_XOR_I4,
                                   VINT_SHL_I4,    VINT_SHR_I4,    VINT_SHR_UN_I4, VINT_CEQ_I4,    VINT_CNE_I4,
                                   VINT_CGT_I4,    VINT_CGE_I4,    VINT_CLT_I4,    VINT_CLE_I4,    VINT_CGT_UN_I4,
                                   VINT_CGE_UN_I4, VINT_CLT_UN_I4, VINT_CLE_UN_I4};
  for (int base : kPairs) {
    if (opcode == base || opcode == base + 1) {
      *is_i8 = opcode == base + 1;
      return base;
    }
  }
  return -1;
}

bool is_compare(int base) { return base >= VINT_CEQ_I4 && base <= VINT_CLT_UN_R8; }
bool is_shift(int base) { return base == VINT_SHL_I4 || base == VINT_SHR_I4 || base == VINT_SHR_UN_I4; }

// Computes the result when both operands are known, otherwise tries the multiply or divide by one.
// Operand kinds follow the opcode's width, except for shift counts.
InterpIrInst* Propagation::fold_binop(InterpIrInst* ins) {
  bool op_i8 = false;
  int base = i4_base(ins->opcode, &op_i8);
  if (base < 0) return ins;
  int64_t a = 0, b = 0, out = 0;
  Known operand = op_i8 ? Known::kI8 : Known::kI4;
  bool a_known = known_int(ins->sregs[0], operand, &a);
  // 64-bit shifts take a 32-bit count.
  bool b_known = known_int(ins->sregs[1], is_shift(base) ? Known::kI4 : operand, &b);
  if (a_known && b_known) {
    bool folded = is_shift(base) ? (op_i8 ? evaluate_shift<int64_t>(base, a, static_cast<uint32_t>(b), &out)
                                          : evaluate_shift<int32_t>(base, static_cast<int32_t>(a), static_cast<uint32_t>(b), &out))
                                 : (op_i8 ? evaluate<int64_t>(base, a, b, &out)
                                          : evaluate<int32_t>(base, static_cast<int32_t>(a), static_cast<int32_t>(b), &out));
    // Comparisons yield a 32-bit 0 or 1 even for 64-bit operands, so their result is loaded as i4.
    if (folded) return to_constant(ins, out, op_i8 && !is_compare(base));
    return ins;
  }
  // Multiplying or dividing by one is a move of the other operand.
  int other = -1;
  // Division qualifies with a divisor of one, not a dividend of one, while multiplication accepts
  // the one on either side.
  if ((base == VINT_MUL_I4 || base == VINT_DIV_I4) && b_known && b == 1) other = ins->sregs[0];
  if (base == VINT_MUL_I4 && a_known && a == 1) other = ins->sregs[1];
  if (other < 0) return ins;
  // The operand holding the one is no longer read, so its use is taken back. It is a different
  // variable from `other`: had they been the same, both would have been known and folded above.
  int dropped = other == ins->sregs[0] ? ins->sregs[1] : ins->sregs[0];
  if (td_->local_ref_count[dropped] > 0) td_->local_ref_count[dropped]--;
  if (state_[dropped].uses_since_def > 0) state_[dropped].uses_since_def--;
  // round() still passes this to define() and record_value(), so the result is at once tracked as
  // a copy of `other`.
  ins->opcode = static_cast<uint16_t>(op_i8 ? VINT_MOV_8 : VINT_MOV_4);
  ins->sregs[0] = other;
  ins->sregs[1] = -1;
  changed_ = true;
  return ins;
}

// The outcome of a compare branch on two known values; -1 when unknown.
int compare_branch_taken(int opcode, int64_t a, int64_t b) {
  if (opcode < VINT_BEQ_I4 || opcode > VINT_BLT_UN_R8) return -1;
  // The branch opcodes come in groups of four widths. VINT_BEQ_I4 + 5 gives kind 1 and family 1, a
  // signed 64-bit `>=`.
  int kind = (opcode - VINT_BEQ_I4) % 4;  // i4, i8, r4, r8
  if (kind > 1) return -1;
  int family = (opcode - VINT_BEQ_I4) / 4;
  bool i8 = kind == 1;
  // Both readings are prepared, since families 0 to 4 compare signed and 5 to 9 unsigned. For i4
  // operands -1 and 1, `<` holds signed, but unsigned -1 reads as 4294967295 and `>` holds.
  int64_t sa = i8 ? a : static_cast<int32_t>(a), sb = i8 ? b : static_cast<int32_t>(b);
  uint64_t ua = i8 ? static_cast<uint64_t>(a) : static_cast<uint32_t>(a);
  uint64_t ub = i8 ? static_cast<uint64_t>(b) : static_cast<uint32_t>(b);
  switch (family) {
    case 0: return sa == sb;
    case 1: return sa >= sb;
    case 2: return sa > sb;
    case 3: return sa < sb;
    case 4: return sa <= sb;
    case 5: return ua != ub;
    case 6: return ua >= ub;
    case 7: return ua > ub;
    case 8: return ua <= ub;
    case 9: return ua < ub;
    default: return -1;
  }
}

// Decides a conditional branch whose operands are known. A taken one becomes `br`, the other is
// cleared so that the block falls through, and the edge no longer followed is unlinked so that
// interp_optimize_bblocks can drop blocks it leaves unreachable.
void Propagation::fold_branch(InterpIrBlock* bb, InterpIrInst* ins) {
  int op = ins->opcode;
  int taken = -1;
  int64_t a = 0, b = 0;
  if (op == VINT_BRFALSE_I4 || op == VINT_BRTRUE_I4) {
    // Taken when "is non-zero" agrees with "branches on true": for 0 under brfalse both sides are
    // false, so they are equal and the branch is taken.
    if (known_int(ins->sregs[0], Known::kI4, &a)) taken = (static_cast<int32_t>(a) != 0) == (op == VINT_BRTRUE_I4);
  } else if (op == VINT_BRFALSE_I8 || op == VINT_BRTRUE_I8) {
    if (known_int(ins->sregs[0], Known::kI8, &a))
      taken = (a != 0) == (op == VINT_BRTRUE_I8);
    else if (state_[ins->sregs[0]].known == Known::kNonNull)
      taken = op == VINT_BRTRUE_I8;
  } else if (op >= VINT_BEQ_I4 && op <= VINT_BLT_UN_R8) {
    // The r4 and r8 forms also land on kI4 here, but compare_branch_taken answers -1 for them and
    // they stay unfolded.
    Known kind = (op - VINT_BEQ_I4) % 4 == 1 ? Known::kI8 : Known::kI4;
    if (known_int(ins->sregs[0], kind, &a) && known_int(ins->sregs[1], kind, &b)) taken = compare_branch_taken(op, a, b);
  }
  if (taken < 0) return;
  // Read before interp_clear_ins, and written back afterwards for the `br`.
  InterpIrBlock* target = ins->info.target_bb;
  InterpIrBlock* fall = bb->next_bb;
  InterpIrBlock* target_keep = target;
  if (taken) {
    interp_clear_ins(td_, ins);
    ins->opcode = VINT_BR;
    ins->info.target_bb = target_keep;
    // When the target is also the next block, one edge stands for both ways and must survive. The
    // not-taken case below makes the same test.
    if (fall && fall != target) interp_unlink_bblocks(bb, fall);
  } else {
    interp_clear_ins(td_, ins);
    if (target != fall) interp_unlink_bblocks(bb, target);
  }
  changed_ = true;
}

// An overflow conversion of a known integer in its target's range is the
// constant itself.
InterpIrInst* Propagation::fold_overflow_conversion(InterpIrInst* ins) {
  // One conversion: how its source is read, the inclusive range in which it folds, and whether the
  // result is 64-bit.
  struct Row {
    int opcode;
    bool wide_source, unsigned_source;
    int64_t lo;
    uint64_t hi;  // inclusive, compared as the source reads
    bool wide_result;
  };
  // A signed source going to an unsigned type is often listed as unsigned. One upper bound then
  // rejects negatives too: -1 read as 4294967295 is above 255.
  static constexpr Row kRows[] = {
      {VINT_CONV_OVF_I1_I4, false, false, -128, 127, false},  {VINT_CONV_OVF_I1_I8, true, false, -128, 127, false},
      {VINT_CONV_OVF_I1_U4, false, true, 0, 127, false},      {VINT_CONV_OVF_I1_U8, true, true, 0, 127, false},
      {VINT_CONV_OVF_U1_I4, false, true, 0, 255, false},      {VINT_CONV_OVF_U1_I8, true, true, 0, 255, false},
      {VINT_CONV_OVF_I2_I4, false, false, -32768, 32767, false}, {VINT_CONV_OVF_I2_I8, true, false, -32768, 32767, false},
      {VINT_CONV_OVF_I2_U4, false, true, 0, 32767, false},    {VINT_CONV_OVF_I2_U8, true, true, 0, 32767, false},
      {VINT_CONV_OVF_U2_I4, false, true, 0, 65535, false},    {VINT_CONV_OVF_U2_I8, true, true, 0, 65535, false},
      {VINT_CONV_OVF_I4_U4, false, true, 0, INT32_MAX, false}, {VINT_CONV_OVF_U4_I4, false, false, 0, INT32_MAX, false},
      {VINT_CONV_OVF_I4_I8, true, false, INT32_MIN, INT32_MAX, false}, {VINT_CONV_OVF_I4_U8, true, true, 0, INT32_MAX, false},
      {VINT_CONV_OVF_U4_I8, true, true, 0, INT32_MAX, false}, {VINT_CONV_OVF_I8_U8, true, true, 0, INT64_MAX, true},
      {VINT_CONV_OVF_U8_I8, true, false, 0, INT64_MAX, true}, {VINT_CONV_OVF_U8_I4, false, false, 0, INT32_MAX, true},
  };
  for (const Row& row : kRows) {
    if (row.opcode != ins->opcode) continue;
    int64_t v = 0;
    if (!known_int(ins->sregs[0], row.wide_source ? Known::kI8 : Known::kI4, &v)) return ins;
    // Widens the 32-bit constant again in the way the row reads it, so the range test below sees
    // the right number.
    if (!row.wide_source) v = row.unsigned_source ? static_cast<int64_t>(static_cast<uint32_t>(v)) : static_cast<int32_t>(v);
    bool in_range = row.unsigned_source ? static_cast<uint64_t>(v) <= row.hi
                                        : v >= row.lo && v <= static_cast<int64_t>(row.hi);
    // Out of range the conversion stays, so the overflow is still dealt with at run time: for
    // VINT_CONV_OVF_U1_I4, 200 folds and 300 does not.
    if (!in_range) return ins;
    return row.wide_result ? to_constant(ins, v, true) : to_constant(ins, static_cast<int32_t>(v), false);
  }
  return ins;
}

// A load or store through the address of a variable taken before in the
// block reads or writes the variable itself (scalars by their width; value
// types whole); the address loses a use, and once nothing uses it the
// ldloca.s goes and the variable is no longer address-taken.
void Propagation::fold_local_address(InterpIrInst* ins) {
  int address = ins->sregs[0];
  if (address < 0 || state_[address].known != Known::kLocalAddr) return;
  int local = static_cast<int>(state_[address].value);
  int type = var(local).vint_type;
  int op = ins->opcode;
  if (op == VINT_INITOBJ || op == VINT_LDOBJ_VT || op == VINT_STOBJ_VT || op == VINT_STOBJ_VT_NOREF) {
    fold_local_value(ins, address, local);
    return;
  }
  if (type == VINT_TYPE_VT) return;
  int replacement = -1;
  if (op >= VINT_LDIND_I1 && op <= VINT_LDIND_R8) {
    // Indexed by the distance from VINT_LDIND_I1, so the order must follow the opcodes. Loads
    // narrower than 32 bits become conversions, because they have to extend the value they read.
    static constexpr int kLoads[] = {VINT_CONV_I1_I4, VINT_CONV_U1_I4, VINT_CONV_I2_I4, VINT_CONV_U2_I4,
                                     VINT_MOV_4,      VINT_MOV_8,      VINT_MOV_4,      VINT_MOV_8};
    replacement = kLoads[op - VINT_LDIND_I1];
    drop_use(address);
    ins->sregs[0] = local;
    add_use(local);
  } else {
    // Only a store of the variable's own width: a narrower one keeps the
    // other bytes.
    bool fits = (op == VINT_STIND_I1 && (type == VINT_TYPE_I1 || type == VINT_TYPE_U1)) ||
                (op == VINT_STIND_I2 && (type == VINT_TYPE_I2 || type == VINT_TYPE_U2)) ||
                (op == VINT_STIND_I4 && type == VINT_TYPE_I4) || (op == VINT_STIND_R4 && type == VINT_TYPE_R4) ||
                (op == VINT_STIND_I8 && type == VINT_TYPE_I8) || (op == VINT_STIND_R8 && type == VINT_TYPE_R8) ||
                (op == VINT_STIND_REF && type == VINT_TYPE_O);
    if (!fits) return;
    replacement = type == VINT_TYPE_I8 || type == VINT_TYPE_R8 || type == VINT_TYPE_O ? VINT_MOV_8 : VINT_MOV_4;
    drop_use(address);
    // The stored value moves into the first source slot, where its use is already counted, and the
    // local becomes the destination. round() then treats the former store as an ordinary
    // definition of the local.
    ins->sregs[0] = ins->sregs[1];
    ins->sregs[1] = -1;
    ins->dreg = local;
  }
  ins->opcode = static_cast<uint16_t>(replacement);
  changed_ = true;
}

// Whole-value accesses through a local's address, of the local's own size:
// clearing becomes a constant or a cleared local, copies become moves.
void Propagation::fold_local_value(InterpIrInst* ins, int address, int local) {
  int op = ins->opcode;
  int size = var(local).size;
  int type = var(local).vint_type;
  if (op == VINT_INITOBJ) {
    // Scalars live in 8-byte slots: compare with the type's own width.
    int width = type == VINT_TYPE_VT                        ? size
                : type == VINT_TYPE_I1 || type == VINT_TYPE_U1 ? 1
                : type == VINT_TYPE_I2 || type == VINT_TYPE_U2 ? 2
                : type == VINT_TYPE_I4 || type == VINT_TYPE_R4 ? 4
                                                               : 8;
    // The cleared size must be exactly the local's: a partial clear has to leave the remaining
    // bytes alone.
    if (ins->data[0] != width) return;
    size = width;
    drop_use(address);
    // Picks by size: 1 to 4 bytes load a 32-bit zero, 5 to 8 a 64-bit zero, and larger ones use
    // VINT_INITLOCAL.
    ins->opcode = static_cast<uint16_t>(size < 5 ? VINT_LDC_I4_0 : size < 9 ? VINT_LDC_I8_0 : VINT_INITLOCAL);
    ins->sregs[0] = -1;
    ins->dreg = local;
    changed_ = true;
    return;
  }
  if (type != VINT_TYPE_VT) return;
  if (op == VINT_LDOBJ_VT) {
    if (ins->data[0] != size) return;
    drop_use(address);
    ins->opcode = VINT_MOV_VT;
    ins->sregs[0] = local;
    add_use(local);
    changed_ = true;
    return;
  }
  int value = ins->sregs[1];
  // The value's own variable must match the local in size. VINT_STOBJ_VT_NOREF has its size
  // operand checked as well; the move's size is then written below for both forms.
  if (var(value).size != size || (op == VINT_STOBJ_VT_NOREF && ins->data[0] != size)) return;
  drop_use(address);
  ins->opcode = VINT_MOV_VT;
  ins->sregs[0] = value;
  ins->sregs[1] = -1;
  ins->dreg = local;
  ins->data[0] = static_cast<uint16_t>(size);
  changed_ = true;
}

// Sends the instruction to the fold for its kind and returns the one round() must go on with,
// which differs from `ins` when to_constant had to insert a longer load. Moves and accesses
// through an address return early and so do not count as constant folds.
InterpIrInst* Propagation::fold(InterpIrBlock* bb, InterpIrInst* ins) {
  int op = ins->opcode;
  if (vint::has_call_args(ins)) return ins;
  if (op == VINT_MOV_4 || op == VINT_MOV_8 || op == VINT_MOV_VT) return fold_move(ins);
  if ((op >= VINT_LDIND_I1 && op <= VINT_LDIND_R8) || (op >= VINT_STIND_I1 && op <= VINT_STIND_REF) ||
      op == VINT_INITOBJ || op == VINT_LDOBJ_VT || op == VINT_STOBJ_VT || op == VINT_STOBJ_VT_NOREF) {
    fold_local_address(ins);
    return ins;
  }
  InterpIrInst* out = ins;
  if (op >= VINT_CONV_OVF_I1_I4 && op <= VINT_CONV_OVF_U8_R8)
    out = fold_overflow_conversion(ins);
  else if (vint::is_conditional_branch(op))
    fold_branch(bb, ins);
  else if (vexa_interp_op_sregs[op] == 1 && vexa_interp_op_dregs[op])
    out = fold_unop(ins);
  else if (vexa_interp_op_sregs[op] == 2 && vexa_interp_op_dregs[op])
    out = fold_binop(ins);
  if (out != ins || out->opcode != op) td_->stats.constant_folds++;
  return out;
}

// Handles the last definition in a block, which no later define() will judge. The variable must be
// single-block, since otherwise another block could still read the value.
void Propagation::clear_unused_defs(int v) {
  InterpIrVar& iv = var(v);
  VarState& st = state_[v];
  if (!(iv.flags & INTERP_LOCAL_FLAG_SINGLE_BLOCK) || iv.indirects || !st.def || st.uses_since_def) return;
  if (!vint::is_pure_def(st.def->opcode)) return;
  kill(st.def);
}

// Turns the round's counts into variable flags. A variable whose uses all followed a definition in
// their own block becomes single-block, and one with no uses is unreferenced and loses its
// removable definitions. A newly set flag asks for another round, as define() and
// clear_unused_defs() can then remove more.
bool Propagation::end_of_round() {
  bool any_unreferenced = false;
  bool state_changed = false;
  for (int v = 0; v < td_->vars_size; v++) {
    InterpIrVar& iv = var(v);
    if (iv.indirects) continue;
    if (!td_->local_ref_count[v]) {
      if (!(iv.flags & INTERP_LOCAL_FLAG_UNREFERENCED)) state_changed = true;
      iv.flags |= INTERP_LOCAL_FLAG_UNREFERENCED;
      any_unreferenced = true;
    } else if (!(iv.flags & INTERP_LOCAL_FLAG_UNTRACKED_USE) && !(iv.flags & INTERP_LOCAL_FLAG_SINGLE_BLOCK)) {
      iv.flags |= INTERP_LOCAL_FLAG_SINGLE_BLOCK;
      state_changed = true;
    }
    // The mark describes one round's reads, so it is cleared for the next round to gather afresh.
    iv.flags &= ~INTERP_LOCAL_FLAG_UNTRACKED_USE;
  }
  if (any_unreferenced) {
    for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb)
      for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
        if (ins->opcode != VINT_NOP && vexa_interp_op_dregs[ins->opcode] && ins->dreg >= 0 &&
            (var(ins->dreg).flags & INTERP_LOCAL_FLAG_UNREFERENCED) && !var(ins->dreg).indirects &&
            (vint::is_pure_def(ins->opcode) || ins->opcode == VINT_LDLOCA_S)) {
          // Removing the load of an address lowers the count of address-takings. Once that reaches
          // zero, the variable can be tracked and folded like the others from the next round on.
          if (ins->opcode == VINT_LDLOCA_S) {
            if (var(ins->sregs[0]).indirects > 0) var(ins->sregs[0]).indirects--;
            td_->stats.ldlocas_removed++;
          }
          kill(ins);
        }
  }
  return state_changed;
}

bool Propagation::round() {
  changed_ = false;
  // Uses are counted anew in each round, which also corrects what the folds of the round before
  // left behind.
  memset(td_->local_ref_count, 0, sizeof(int) * static_cast<size_t>(td_->vars_size));
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb) {
    td_->cbb = bb;
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (ins->opcode == VINT_NOP) continue;
      use_sources(ins);
      ins = fold(bb, ins);
      // Tested again because folding may have cleared the instruction, as with a self-move or a
      // branch that is not taken.
      if (ins->opcode == VINT_NOP) continue;
      if (vexa_interp_op_dregs[ins->opcode] && ins->dreg >= 0) {
        define(ins);
        record_value(ins);
      }
    }
    // Must come before forget_block, which erases the definitions being examined.
    std::vector<int> touched = touched_;
    for (int v : touched) clear_unused_defs(v);
    forget_block();
  }
  // Must run before changed_ is read below, since the removals in it set changed_ through kill().
  bool state_changed = end_of_round();
  return changed_ || state_changed;
}

}  // namespace

extern "C" void interp_cprop(TransformContext* td, bool with_bblocks) {
  // Allocated once and reused by all rounds, with room for at least one entry so that a method
  // without variables still gets an array.
  td->local_ref_count = static_cast<int*>(interp_alloc0(td, sizeof(int) * static_cast<size_t>(td->vars_size ? td->vars_size : 1)));
  Propagation propagation(td);
  for (int i = 0; i < kMaxRounds; i++) {
    bool again = propagation.round();
    // Runs even when propagation changed nothing, and its own changes call for another round:
    // merging two blocks lets facts from the first reach the second, and a copied branch may now
    // see its condition's constant.
    if (with_bblocks) again |= interp_optimize_bblocks(td);
    if (!again) break;
  }
  // The counts of the IR as it stands, for the passes that follow.
  memset(td->local_ref_count, 0, sizeof(int) * static_cast<size_t>(td->vars_size));
  // Counts call arguments as well as sources, as use_sources does, but without replacing anything.
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb)
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (ins->opcode != VINT_NOP && vint::has_call_args(ins))
        for (int* arg = ins->info.call_info->call_args; *arg != -1; arg++) td->local_ref_count[*arg]++;
      for (int i = 0; i < vint::source_count(ins); i++)
        if (ins->sregs[i] >= 0) td->local_ref_count[ins->sregs[i]]++;
    }
}
