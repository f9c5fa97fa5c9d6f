// Sign extensions of 32-bit indexes that cannot change the value, turned into
// plain moves, once per method before its blocks are lowered.
//
// A CIL int32 used as an address offset is sign-extended (`sext_i4`, MOVSXD).
// Where the register already holds a value in [0, 2^31) as a 64-bit number,
// the extension is the identity: the low half is non-negative and the upper
// half is zero. x86-64 zeroes the upper half on every 32-bit write, so this
// holds for a register last written by a 32-bit operation whose result is
// known non-negative. CIL int32 arithmetic wraps, so "non-negative" needs a
// bound: the pass keeps, per register, an upper bound on its value and proves
// each increment cannot pass 2^31 - 1.
//
// Facts, per register: `zero_upper` (the upper half is zero) and `bound` (the
// low half is in [0, bound]; -1 when unknown). They come from
//   - 32-bit constants in [0, 2^31) and a register XORed with itself;
//   - an array's length, read at the length offset of a register that only
//     ever holds arrays (the variables given that register all have array
//     types): allocation refuses arrays of 2^32 - 32 bytes or more, so the
//     element size bounds the length;
//   - a 32-bit add of a non-negative constant to a bounded register, when
//     bound + constant stays below 2^31;
//   - branch conditions on the edge they guard: `R < L` taken (signed) keeps
//     R below L's bound when R is already known non-negative; `R <u L` taken
//     makes R non-negative and below L's bound; bounds checks (`R <u L` or the
//     exception) do the same for the rest of their block;
//   - copies, which carry the source's facts.
// Any other write to a register forgets its facts. Only the callee-saved
// registers variables live in are followed across blocks: nothing but an
// explicit instruction of the method writes them (the local allocator never
// hands them out, calls preserve them); block-local vregs are followed within
// their block. A block entered other than through an edge (the method entry,
// a handler) starts with no facts. The analysis is a forward data flow over
// the blocks; a bound that grows around a loop is widened to 2^31 - 1 so that
// it ends, and nothing is changed unless it settles.
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "metadata/loader/types.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/array-element-size.h"
#include "metadata/types/class-internals.h"
#include "mini/amd64/machine-description.h"
#include "mini/codegen/codegen.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/compile.h"
#include "mini/ir/ir-opcodes.h"
#include "mini/ir/ir-services.h"

namespace {

constexpr int64_t kInt32Max = INT32_MAX;
constexpr int kHardRegs = 16;

struct Fact {
  bool zero_upper = false;
  int64_t bound = -1;  // the low half is in [0, bound]; -1: unknown
  bool known() const { return zero_upper && bound >= 0; }
  bool operator==(const Fact&) const = default;
};

// The facts of the variable registers at one point.
struct State {
  bool reached = false;  // false: no edge into the block was seen yet
  Fact regs[kHardRegs];
  bool operator==(const State&) const = default;
};

bool followed_across_blocks(int reg) { return reg >= 0 && reg < kHardRegs && vexa_regalloc::is_global_ireg(reg); }
bool is_vreg(int reg) { return reg >= VEXA_MAX_IREGS; }

// The facts of one block walk: the variable registers and the block's vregs.
struct Walk {
  State state;
  std::unordered_map<int, Fact> vregs;

  Fact get(int reg) const {
    if (followed_across_blocks(reg))
      return state.regs[reg];
    auto it = vregs.find(reg);
    return it == vregs.end() ? Fact{} : it->second;
  }
  void set(int reg, Fact f) {
    if (followed_across_blocks(reg))
      state.regs[reg] = f;
    else if (is_vreg(reg))
      vregs[reg] = f;
  }
};

// Per variable register, the most elements an array it holds can have: the
// smallest element size among the variables given the register bounds the
// length; -1 when the register also holds anything but arrays.
using LengthBounds = std::array<int64_t, kHardRegs>;

int64_t element_size(VexaType* type) {
  if (!type || type->byref__ || type->type != VEXA_TYPE_SZARRAY)
    return -1;
  VexaClass* klass = vexa_class_from_vexa_type(type);
  int64_t size = klass ? vexa_array_element_size(klass) : 0;
  return size > 0 ? size : -1;
}

LengthBounds array_length_bounds(VexaCompile* cfg) {
  constexpr int64_t kMaxPayload = (1ll << 32) - VEXA_ARRAY_DATA_OFFSET;  // allocation refuses this many bytes
  std::array<int64_t, kHardRegs> smallest{};  // 0: no variable yet; -1: not only arrays
  for (int32_t i = 0; i < cfg->var_count; i++) {
    VexaInst* var = cfg->var_table[i];
    if (!var || var->opcode != OP_REGVAR || !followed_across_blocks(var->dreg))
      continue;
    int64_t& s = smallest[var->dreg];
    int64_t size = element_size(var->inst_vtype);
    s = size < 0 || s < 0 ? -1 : s ? std::min(s, size) : size;
  }
  LengthBounds bounds;
  for (int r = 0; r < kHardRegs; r++)
    bounds[r] = smallest[r] > 0 ? std::min(kInt32Max, (kMaxPayload - 1) / smallest[r]) : -1;
  return bounds;
}

// A register's upper bound as the right side of a comparison.
int64_t bound_of(const Walk& w, int reg) { return w.get(reg).bound; }

// R < L (signed): R's known bound shrinks below L's; nothing is learnt about
// a register not yet known non-negative. R <u L: R is within [0, L's bound).
Fact below(Fact r, int64_t limit, bool is_unsigned) {
  int64_t most = limit >= 0 ? limit - 1 : is_unsigned ? -1 : kInt32Max - 1;
  if (is_unsigned && limit >= 0)
    r.bound = r.bound >= 0 ? std::min(r.bound, most) : most;
  else if (!is_unsigned && r.bound >= 0)
    r.bound = std::min(r.bound, most);
  return r;
}

// A compare of two registers (or a register and a constant) before ins: the
// two sides, the constant side as -2 with its value in imm.
bool compared(VexaInst* ins, int& left, int& right, int64_t& imm) {
  VexaInst* cmp = vexa_inst_prev_real(ins);
  if (!cmp)
    return false;
  if (cmp->opcode == OP_ICOMPARE) {
    left = cmp->sreg1, right = cmp->sreg2;
    return true;
  }
  if (cmp->opcode == OP_ICOMPARE_IMM) {
    left = cmp->sreg1, right = -2, imm = cmp->inst_imm;
    return true;
  }
  return false;
}

// What reaching a block through `taken` (or the other way) of the branch that
// ends `from` tells: left < right, signed or not, when the branch says so.
void learn_from_branch(const Walk& from, VexaInst* branch, bool taken, Walk& into) {
  int left, right;
  int64_t imm = 0;
  if (!compared(branch, left, right, imm))
    return;
  // The branch's condition on the taken edge, or its negation on the other.
  int op = branch->opcode;
  bool less = (taken && (op == OP_IBLT || op == OP_IBLT_UN)) || (!taken && (op == OP_IBGE || op == OP_IBGE_UN));
  bool greater = (taken && (op == OP_IBGT || op == OP_IBGT_UN)) || (!taken && (op == OP_IBLE || op == OP_IBLE_UN));
  bool is_unsigned = op == OP_IBLT_UN || op == OP_IBGE_UN || op == OP_IBGT_UN || op == OP_IBLE_UN;
  if (less && right != -2 && left >= 0) {
    into.set(left, below(into.get(left), bound_of(from, right), is_unsigned));
  } else if (less && right == -2 && left >= 0 && imm >= 0 && imm <= kInt32Max) {
    into.set(left, below(into.get(left), imm, is_unsigned));
  } else if (greater && right >= 0 && left >= 0) {  // left > right: right < left
    into.set(right, below(into.get(right), bound_of(from, left), is_unsigned));
  }
}

// A bounds check `R <u L` (the exception when R >=u L, or L <=u R) holds for
// the rest of its block.
void learn_from_check(Walk& w, VexaInst* check) {
  int left, right;
  int64_t imm = 0;
  if (!compared(check, left, right, imm) || right == -2)
    return;
  if (check->opcode == OP_COND_EXC_GE_UN || check->opcode == OP_COND_EXC_IGE_UN)
    w.set(left, below(w.get(left), bound_of(w, right), true));
  else if (check->opcode == OP_COND_EXC_LE_UN || check->opcode == OP_COND_EXC_ILE_UN)
    w.set(right, below(w.get(right), bound_of(w, left), true));
}

bool writes_register(int op) {
  return vexa_ir::kind(op, 0) != ' ' && !vexa_ir::is_store_membase(op) &&
         !(vexa_md::described(op) && vexa_md::dest(op).base);
}

// Operations that may also write their sources (exchanges, atomics).
bool may_write_sources(int op) {
  if (!vexa_md::described(op))
    return false;
  char c = (char)vexa_md::spec(op)[VEXA_INST_CLOB];
  return c == 'x' || c == 'm';
}

// The facts an instruction leaves in its destination, given those before it.
Fact result(const LengthBounds& lengths, const Walk& w, VexaInst* ins) {
  Fact f;
  switch (ins->opcode) {
    case OP_ICONST:
    case OP_I8CONST:
      if (ins->inst_c0 >= 0 && ins->inst_c0 <= kInt32Max)
        f = {true, ins->inst_c0};
      return f;
    case OP_IXOR:
      if (ins->sreg1 == ins->sreg2)
        f = {true, 0};
      return f;
    case OP_MOVE:
      return w.get(ins->sreg1);
    case OP_IADD_IMM: {
      Fact s = w.get(ins->sreg1);
      f.zero_upper = true;
      if (s.bound >= 0 && ins->inst_imm >= 0 && s.bound + ins->inst_imm <= kInt32Max)
        f.bound = s.bound + ins->inst_imm;
      return f;
    }
    case OP_LOADI4_MEMBASE:
    case OP_LOADU4_MEMBASE:
      if (ins->inst_offset == VEXA_ARRAY_LENGTH_OFFSET) {
        int64_t most = followed_across_blocks(ins->sreg1) ? lengths[ins->sreg1] : -1;
        if (most >= 0)
          f = {true, most};
      }
      return f;
    default:
      return f;
  }
}

// One instruction's effect on the facts; with `rewrite`, a sign extension of a
// register known to hold [0, 2^31) becomes a move.
void step(const LengthBounds& lengths, Walk& w, VexaInst* ins, bool rewrite) {
  int op = ins->opcode;
  if (op == OP_SEXT_I4 && w.get(ins->sreg1).known()) {
    if (rewrite)
      ins->opcode = OP_MOVE;
    w.set(ins->dreg, w.get(ins->sreg1));
    return;
  }
  if (vexa_ir::is_cond_exc(op)) {
    learn_from_check(w, ins);
    return;
  }
  if (may_write_sources(op)) {
    for (int r : {ins->sreg1, ins->sreg2, ins->sreg3})
      w.set(r, Fact{});
  }
  if (writes_register(op) && ins->dreg >= 0)
    w.set(ins->dreg, result(lengths, w, ins));
}

// The walk of a block from its entry state; its end state.
Walk walk_block(const LengthBounds& lengths, VexaBasicBlock* bb, const State& entry, bool rewrite) {
  Walk w;
  w.state = entry;
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    step(lengths, w, ins, rewrite);
  return w;
}

// The facts on the edge from `from` (walked to its end) into `to`.
State edge_state(VexaBasicBlock* from, const Walk& end, VexaBasicBlock* to) {
  Walk into = end;
  VexaInst* last = from->last_ins;
  if (last && vexa_ir::is_cond_branch(last->opcode) && last->inst_true_bb != last->inst_false_bb) {
    if (last->inst_true_bb == to)
      learn_from_branch(end, last, true, into);
    else if (last->inst_false_bb == to)
      learn_from_branch(end, last, false, into);
  }
  into.state.reached = true;
  return into.state;
}

// a merged with b: a fact holds where it holds on both; bounds take the larger.
void merge(State& a, const State& b) {
  if (!a.reached) {
    a = b;
    return;
  }
  for (int r = 0; r < kHardRegs; r++) {
    Fact& f = a.regs[r];
    const Fact& g = b.regs[r];
    f.zero_upper = f.zero_upper && g.zero_upper;
    f.bound = f.bound < 0 || g.bound < 0 ? -1 : std::max(f.bound, g.bound);
  }
}

// A bound that grew since the last visit is widened to 2^31 - 1.
void widen(State& now, const State& before) {
  for (int r = 0; r < kHardRegs; r++)
    if (now.regs[r].bound > before.regs[r].bound && before.regs[r].bound >= 0)
      now.regs[r].bound = kInt32Max;
}

}  // namespace

extern "C" void vexa_arch_drop_index_extensions(VexaCompile* cfg) {
  std::vector<VexaBasicBlock*> blocks;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    blocks.push_back(bb);
  const LengthBounds lengths = array_length_bounds(cfg);
  std::unordered_map<VexaBasicBlock*, State> entry;
  State unknown;
  unknown.reached = true;
  // Blocks entered other than through an edge start with nothing known.
  for (VexaBasicBlock* bb : blocks)
    if (bb == cfg->bb_entry || bb->in_count == 0)
      entry[bb] = unknown;

  constexpr int kMaxSweeps = 64;
  bool settled = false;
  for (int sweep = 0; sweep < kMaxSweeps && !settled; sweep++) {
    settled = true;
    std::unordered_map<VexaBasicBlock*, State> incoming;
    for (VexaBasicBlock* bb : blocks) {
      auto it = entry.find(bb);
      if (it == entry.end() || !it->second.reached)
        continue;
      Walk end = walk_block(lengths, bb, it->second, false);
      for (int32_t i = 0; i < bb->out_count; i++) {
        VexaBasicBlock* to = bb->out_bb[i];
        merge(incoming[to], edge_state(bb, end, to));
      }
    }
    for (VexaBasicBlock* bb : blocks) {
      if (bb == cfg->bb_entry || bb->in_count == 0 || !incoming.count(bb))
        continue;
      // States only lose precision from sweep to sweep; a bound that grows
      // where paths meet (every loop has such a block) is widened.
      State now = incoming[bb];
      State& before = entry[bb];
      if (before.reached) {
        State joined = before;
        merge(joined, now);
        if (bb->in_count >= 2)
          widen(joined, before);
        now = joined;
      }
      if (!(now == before)) {
        before = now;
        settled = false;
      }
    }
  }
  if (!settled)
    return;
  for (VexaBasicBlock* bb : blocks) {
    auto it = entry.find(bb);
    if (it != entry.end() && it->second.reached)
      walk_block(lengths, bb, it->second, true);
  }
}
