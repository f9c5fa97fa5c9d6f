// Array bounds-check and null-check removal over the SSA form.
//
// Every integer vreg gets a summary from its one definition (equal to a
// constant, to another vreg plus a delta, to one of a phi's inputs; the
// length of an array is identified with the array's vreg), plus the bounds
// of its type. Walking the dominator tree, the compare-and-branch that leads
// into a block adds relations (i < n, x >= 0) for that block's subtree, and a
// passed bounds check adds 0 <= i < length for the rest of it. At each check
// a recursive evaluation over these relations computes the index's range
// relative to zero and to the array's length; cycles through phis are
// accepted when every step is a definition, their direction (ascending,
// descending) deciding which bound survives. A check whose index is proved
// within [0, length) is removed, and so are `check_this` and explicit null
// checks on references proved non-null.
//
// A check's length belongs to its base: an array's or a string's length word
// (neither object changes its length, so every `ldlen` or `strlen` of the
// base is the same value), or the int32 at an offset inside a local's own
// frame memory (a span's `_length`, reached through `ldaddr`). The local's
// length counts as fixed only when nothing can write it between a read and a
// check: every write of the local (anything done with its address other
// than a load or a bounds check, or an assignment of the variable) lies
// outside all loops and dominates every read. All `ldaddr`s of one local
// then stand for one base. A base whose lengths are read at two different
// offsets, or any other base (a by-reference argument, a field's address),
// takes part in no relation.
//
// Two rules keep the proof sound where 32-bit arithmetic wraps or a compare
// is unsigned: a range shifted by a delta past the limits of int32 loses both
// bounds (x + 1 may be negative), and an unsigned compare adds relations only
// in the form x <u n (or x <=u n) with n known non-negative, which gives
// 0 <= x < n; its other forms add nothing.
#include <limits.h>
#include <stdio.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/mempool.h"
#include "metadata/loader/types.h"
#include "metadata/objects/object-layout.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/ssa-support.h"

using namespace vexa_opt;

namespace {

constexpr int32_t kMin = INT_MIN, kMax = INT_MAX;

// Relation kinds: a set of EQ, LT and GT.
enum { R_NONE = 0, R_EQ = 1, R_LT = 2, R_LE = 3, R_GT = 4, R_GE = 5, R_NE = 6, R_ANY = 7 };
enum ValueType { V_ANY, V_CONSTANT, V_VARIABLE, V_PHI };
// Nullness bits.
enum { NOT_NULL = 1, NULLNESS_OF_VARIABLE = 2 };
// Evaluation status.
enum {
  NOT_STARTED = 0,
  IN_PROGRESS = 1,
  COMPLETED = 2,
  ASCENDING = 4,
  DESCENDING = 8,
  INDEFINITE = 16,
  IN_RING = ASCENDING | DESCENDING | INDEFINITE,
};

struct Value {
  int type;
  int32_t value;  // the constant, or the related vreg
  int32_t delta;
  int nullness;
  int count;  // phi alternatives
  const int32_t* alternatives;
};

struct Relation {
  int kind;
  Value value;
  bool definition;  // comes from the defining instruction
  Relation* next;
};

struct Range {
  int32_t lower, upper;
};

struct Context {
  Relation* current;
  Range zero;
  int zero_nullness;
  Range variable;
  Context* father;
};

constexpr Range kUnbounded{kMin, kMax};

int32_t minus_one(int32_t v) { return v == kMax || v == kMin ? v : v - 1; }
int32_t plus_one(int32_t v) { return v == kMax || v == kMin ? v : v + 1; }

int32_t shift_bound(int32_t v, int32_t delta) {
  if ((v == kMin && delta > 0) || (v == kMax && delta < 0))
    return v;
  int64_t r = (int64_t)v + delta;
  return r > kMax ? kMax : r < kMin ? kMin : (int32_t)r;
}

// Shifts a value's ranges by delta. When the value itself may wrap (its upper
// bound plus a positive delta, or its lower bound plus a negative one, leaves
// int32), nothing is known of the shifted value.
void shift(Range& zero, Range& variable, int32_t delta) {
  bool may_wrap = delta > 0 ? zero.upper > kMax - delta : delta < 0 ? zero.lower < kMin - delta : false;
  if (may_wrap) {
    zero = kUnbounded;
    variable = kUnbounded;
    return;
  }
  zero = {shift_bound(zero.lower, delta), shift_bound(zero.upper, delta)};
  variable = {shift_bound(variable.lower, delta), shift_bound(variable.upper, delta)};
}

// Value kinds: size in the low bits, 0x10 unsigned.
int type_kind(VexaType* type) {
  if (!type || vexa_type_is_byref_internal(type))
    return 0;
  switch (type->type) {
    case VEXA_TYPE_I1: return 1;
    case VEXA_TYPE_U1: return 17;
    case VEXA_TYPE_I2: return 2;
    case VEXA_TYPE_U2: return 18;
    case VEXA_TYPE_I4: return 4;
    case VEXA_TYPE_U4: return 20;
    case VEXA_TYPE_I8: case VEXA_TYPE_I: return 8;
    case VEXA_TYPE_U8: case VEXA_TYPE_U: return 24;
    default: return 0;
  }
}

// The relation of a compare-consuming branch (and whether it compares unsigned).
bool branch_relation(int op, int* relation, bool* is_unsigned) {
  static const int kRelations[] = {R_EQ, R_GE, R_GT, R_LE, R_LT, R_NE, R_GE, R_GT, R_LE, R_LT};
  int base = op >= OP_IBEQ && op <= OP_IBLT_UN ? OP_IBEQ : op >= OP_LBEQ && op <= OP_LBLT_UN ? OP_LBEQ : -1;
  if (base < 0)
    return false;
  *relation = kRelations[op - base];
  *is_unsigned = op - base >= 6;
  return true;
}

struct Area {
  VexaCompile* cfg;
  int n;
  Relation* relations;  // n heads, then n symmetric relations
  uint8_t* status;
  Context* contexts;
  uint8_t* kinds;
  uint8_t* non_negative;  // defined once, by ldlen or a non-negative constant
  uint8_t* unusable;      // defined more than once, or an excluded variable: no facts
  int32_t* base;          // the base a check or a length read through this vreg belongs to, or -1
  int32_t* length_offset; // by base: where its length word lies (kNoOffset, kMixedOffsets)
  VexaInst** defs;        // by vreg: its one definition
};

constexpr int32_t kNoOffset = INT_MIN, kMixedOffsets = INT_MIN + 1;

bool excluded_operand(VexaCompile* cfg, int reg) {
  VexaInst* var = ssa_var_of(cfg, reg);
  return var && ssa_excluded(var);
}

void link_after_head(Area& a, int vreg, Relation* r) {
  r->next = a.relations[vreg].next;
  a.relations[vreg].next = r;
}

Relation* new_relation(Area& a, int kind, Value value, bool definition) {
  auto* r = (Relation*)vexa_mempool_alloc0(a.cfg->mempool, sizeof(Relation));
  r->kind = kind;
  r->value = value;
  r->definition = definition;
  return r;
}

Value constant(int32_t c, int nullness = 0) { return Value{V_CONSTANT, c, 0, nullness, 0, nullptr}; }
Value variable(int32_t v, int32_t delta, int nullness = 0) { return Value{V_VARIABLE, v, delta, nullness, 0, nullptr}; }

bool valid(const Area& a, int reg) { return reg >= 0 && reg < a.n; }

void find_non_negative(Area& a) {
  std::vector<uint8_t> defs((size_t)a.n, 0);
  for (VexaBasicBlock* bb = a.cfg->bb_entry; bb; bb = bb->next_bb)
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      if (!ssa_defines(ins) || !valid(a, ins->dreg))
        continue;
      defs[(size_t)ins->dreg] = (uint8_t)std::min(defs[(size_t)ins->dreg] + 1, 2);
      a.defs[ins->dreg] = ins;
      a.non_negative[ins->dreg] =
          ins->opcode == OP_LDLEN || ins->opcode == OP_STRLEN || (ins->opcode == OP_ICONST && (int32_t)ins->inst_c0 >= 0);
    }
  for (int v = 0; v < a.n; v++) {
    if (defs[(size_t)v] != 1)
      a.non_negative[v] = 0;
    a.unusable[v] = defs[(size_t)v] > 1 || excluded_operand(a.cfg, v);
  }
}

// --- The bases of lengths -----------------------------------------------------

bool is_reference_type(VexaType* t) {
  if (!t || vexa_type_is_byref_internal(t))
    return false;
  switch (t->type) {
    case VEXA_TYPE_STRING: case VEXA_TYPE_CLASS: case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY: case VEXA_TYPE_ARRAY:
      return true;
    default:
      return false;
  }
}

// One local whose address is taken: where its frame memory is read as a
// length (or checked against) and where it may be written.
struct FrameLocal {
  VexaInst* var;
  int first_address = -1;  // the vreg all its addresses stand for
  std::vector<std::pair<VexaBasicBlock*, VexaInst*>> reads, writes;
};

struct BaseFinder {
  Area& a;
  std::vector<FrameLocal> locals;
  std::vector<int> local_of;  // by vreg: the index in locals of the local an ldaddr addresses, or -1
  std::vector<uint8_t> object;  // by vreg: holds a reference to an object

  FrameLocal* local(int vreg) {
    return valid(a, vreg) && local_of[(size_t)vreg] >= 0 ? &locals[(size_t)local_of[(size_t)vreg]] : nullptr;
  }

  void find_addresses() {
    std::unordered_map<VexaInst*, int> index_of;
    for (VexaBasicBlock* bb = a.cfg->bb_entry; bb; bb = bb->next_bb)
      for (VexaInst* ins = bb->code; ins; ins = ins->next) {
        if (!ssa_defines(ins) || !valid(a, ins->dreg) || a.unusable[ins->dreg])
          continue;
        if (ins->type == STACK_OBJ || ins->opcode == OP_NEWARR)
          object[(size_t)ins->dreg] = 1;
        if (ins->opcode != OP_LDADDR || !ins->inst_p0)
          continue;
        auto* var = (VexaInst*)ins->inst_p0;
        auto [it, added] = index_of.try_emplace(var, (int)locals.size());
        if (added)
          locals.push_back(FrameLocal{var, ins->dreg, {}, {}});
        local_of[(size_t)ins->dreg] = it->second;
      }
    for (int v = 0; v < a.n; v++) {
      VexaInst* var = ssa_var_of(a.cfg, v);
      if (var && !a.unusable[v] && is_reference_type(var->inst_vtype))
        object[(size_t)v] = 1;
    }
  }

  // Every use of a local's address is a read (an int32 load, a bounds
  // check, any other load) or, for anything else, a possible write.
  void find_uses() {
    // By vreg: the local that vreg is the variable of (an assignment writes it).
    std::vector<int> local_of_var((size_t)a.n, -1);
    for (size_t i = 0; i < locals.size(); i++)
      if (valid(a, locals[i].var->dreg))
        local_of_var[(size_t)locals[i].var->dreg] = (int)i;
    for (VexaBasicBlock* bb = a.cfg->bb_entry; bb; bb = bb->next_bb)
      for (VexaInst* ins = bb->code; ins; ins = ins->next) {
        int op = ins->opcode;
        bool load = op >= OP_LOAD_MEMBASE && op <= OP_LOADR8_MEMBASE;
        if (FrameLocal* l = local(ins->sreg1); l && (load || op == OP_BOUNDS_CHECK))
          l->reads.push_back({bb, ins});
        for_each_source(ins, [&](int32_t* reg) {
          FrameLocal* l = local(*reg);
          if (l && !(reg == &ins->sreg1 && (load || op == OP_BOUNDS_CHECK)))
            l->writes.push_back({bb, ins});
        });
        if (vexa_ir::is_ir_op(op) && (vexa_ir::is_store_membase(op) || vexa_ir::is_store_memindex(op)))
          if (FrameLocal* l = local(ins->dreg))
            l->writes.push_back({bb, ins});
        if (ssa_defines(ins) && valid(a, ins->dreg) && local_of_var[(size_t)ins->dreg] >= 0)
          locals[(size_t)local_of_var[(size_t)ins->dreg]].writes.push_back({bb, ins});
      }
  }

  static bool dominates(VexaBasicBlock* w, VexaInst* wi, VexaBasicBlock* r, VexaInst* ri) {
    if (w == r) {
      for (VexaInst* ins = wi->next; ins; ins = ins->next)
        if (ins == ri)
          return true;
      return false;
    }
    for (VexaBasicBlock* b = r->idom; b; b = b->idom)
      if (b == w)
        return true;
    return false;
  }

  // Past this many write-read pairs a local is not examined.
  static constexpr size_t kMaxPairs = 4096;

  // Whether every write runs, once, before every read.
  bool settled(const FrameLocal& l) {
    if (!(a.cfg->comp_done & VEXA_COMP_LOOPS) || l.writes.size() * l.reads.size() > kMaxPairs)
      return false;
    for (const auto& [wb, wi] : l.writes) {
      if (wb->nesting > 0)
        return false;
      for (const auto& [rb, ri] : l.reads)
        if (!dominates(wb, wi, rb, ri))
          return false;
    }
    return true;
  }

  // The offset a length is read at through `reg`, merged into its base's.
  void record(int reg, int32_t offset) {
    if (!valid(a, reg) || a.base[reg] < 0)
      return;
    int32_t& o = a.length_offset[a.base[reg]];
    o = o == kNoOffset || o == offset ? offset : kMixedOffsets;
  }

  void run() {
    local_of.assign((size_t)a.n, -1);
    object.assign((size_t)a.n, 0);
    find_addresses();
    find_uses();
    for (int v = 0; v < a.n; v++) {
      a.length_offset[v] = kNoOffset;
      FrameLocal* l = local(v);
      a.base[v] = l ? (settled(*l) ? l->first_address : -1) : object[(size_t)v] ? v : -1;
    }
    for (VexaBasicBlock* bb = a.cfg->bb_entry; bb; bb = bb->next_bb)
      for (VexaInst* ins = bb->code; ins; ins = ins->next) {
        switch (ins->opcode) {
          case OP_LDLEN: record(ins->sreg1, (int32_t)ins->inst_imm); break;
          case OP_STRLEN: record(ins->sreg1, (int32_t)offsetof(VexaString, length)); break;
          case OP_BOUNDS_CHECK: record(ins->sreg1, (int32_t)ins->inst_imm); break;
          case OP_LOADI4_MEMBASE:
            if (local(ins->sreg1))
              record(ins->sreg1, (int32_t)ins->inst_offset);
            break;
          default: break;
        }
      }
  }
};

// The base whose length `ins` reads at `offset`, or -1.
int length_base(const Area& a, int reg, int32_t offset) {
  if (!valid(a, reg) || a.base[reg] < 0)
    return -1;
  int b = a.base[reg];
  return a.length_offset[b] == offset ? b : -1;
}

void summarize(Area& a, VexaInst* ins) {
  VexaCompile* cfg = a.cfg;
  int d = ins->dreg;
  if (!valid(a, d) || a.unusable[d])
    return;
  if (VexaInst* var = ssa_var_of(cfg, d))
    a.kinds[d] = (uint8_t)type_kind(var->inst_vtype);
  int k = ins->type == STACK_I4 ? 4 : ins->type == STACK_I8 ? 8 : 0;
  Relation& head = a.relations[d];
  switch (ins->opcode) {
    case OP_LDADDR:
      head.kind = R_GE;
      head.value = constant(kMin, NOT_NULL);
      break;
    case OP_PHI:
      head.value = Value{V_PHI, 0, 0, 0, ins->inst_phi_args[0], ins->inst_phi_args + 1};
      break;
    case OP_ICONST:
      head.value = constant((int32_t)ins->inst_c0);
      break;
    case OP_MOVE:
      head.value = variable(ins->sreg1, 0, NULLNESS_OF_VARIABLE);
      break;
    case OP_IREM_UN:
      // The remainder is below a divisor known non-negative; otherwise it
      // may be any 32-bit value.
      if (valid(a, ins->sreg2) && a.non_negative[ins->sreg2]) {
        head.kind = R_LT;
        head.value = variable(ins->sreg2, 0);
        k = 20;
      }
      break;
    case OP_LDLEN:
    case OP_STRLEN: {
      int32_t offset = ins->opcode == OP_LDLEN ? (int32_t)ins->inst_imm : (int32_t)offsetof(VexaString, length);
      int b = length_base(a, ins->sreg1, offset);
      if (b >= 0)
        head.value = variable(b, 0);
      k = 20;
      break;
    }
    case OP_LOADI4_MEMBASE: {
      // A local's length word: not known non-negative (unsafe code may
      // store anything), but equal to the length its checks use.
      int b = (ins->flags & VEXA_INST_MEM_VOLATILE) ? -1 : length_base(a, ins->sreg1, (int32_t)ins->inst_offset);
      if (b >= 0)
        head.value = variable(b, 0);
      break;
    }
    case OP_IADD_IMM:
    case OP_ISUB_IMM: {
      // The delta must have a negation too (the symmetric relation below
      // subtracts it), so int.MinValue gives no relation.
      int64_t imm = ins->opcode == OP_IADD_IMM ? ins->inst_imm : -ins->inst_imm;
      if (imm > kMin && imm <= kMax)
        head.value = variable(ins->sreg1, (int32_t)imm);
      break;
    }
    case OP_SEXT_I4:
      head.value = variable(ins->sreg1, 0);
      k = 8;
      break;
    case OP_NEWARR:
      head.value = variable(ins->sreg1, 0, NOT_NULL);
      break;
    default:
      break;
  }
  if (head.value.type == V_VARIABLE && !valid(a, head.value.value))
    head.value = Value{};
  int kind = a.kinds[d], size = kind & 0xf;
  bool is_unsigned = kind & 0x10;
  int32_t lower = is_unsigned ? 0 : size == 1 ? -128 : size == 2 ? -32768 : kMin;
  int32_t upper = size == 1 ? (is_unsigned ? 255 : 127) : size == 2 ? (is_unsigned ? 65535 : 32767) : kMax;
  if (k & 0x10)
    lower = 0;
  if (upper < kMax)
    link_after_head(a, d, new_relation(a, R_LE, constant(upper), true));
  if (lower > kMin)
    link_after_head(a, d, new_relation(a, R_GE, constant(lower), true));
}

void build_summaries(Area& a) {
  VexaCompile* cfg = a.cfg;
  for (int v = 0; v < a.n; v++)
    a.relations[v] = Relation{R_EQ, Value{}, true, nullptr};
  find_non_negative(a);
  BaseFinder finder{a, {}, {}, {}};
  finder.run();
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    if (cfg->verbosity >= 3)
      printf("\nABCREM BLOCK %d:\n", bb->block_number);
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      if (!ssa_defines(ins))
        continue;
      bool skip = excluded_operand(cfg, ins->dreg);
      for_each_source(ins, [&](int32_t* reg) { skip = skip || excluded_operand(cfg, *reg); });
      if (skip) {
        if (cfg->verbosity >= 3)
          printf("Global register %d is not in the SSA form, skipping.\n", ins->dreg);
        continue;
      }
      if (vexa_ir::kind(ins->opcode, 0) == 'i') {
        if (cfg->verbosity >= 3)
          vexa_print_ins(ins);
        summarize(a, ins);
      }
    }
  }
  // Symmetric relations: w = v - d for every v = w + d.
  for (int v = 0; v < a.n; v++) {
    const Value& s = a.relations[v].value;
    if (s.type != V_VARIABLE || a.relations[v].kind != R_EQ)
      continue;
    Relation& sym = a.relations[a.n + v];
    sym = Relation{R_EQ, variable(v, -s.delta, s.nullness & NULLNESS_OF_VARIABLE), true, nullptr};
    link_after_head(a, s.value, &sym);
  }
}

// Evaluation recurses along relations; past this depth a vreg is taken as
// unknown, so a long chain of definitions cannot exhaust the stack.
constexpr int kMaxDepth = 256;

struct Evaluator {
  Area& a;
  int depth = 0;

  void apply_constant(Context& c, const Relation& r) {
    int32_t v = r.value.value;
    switch (r.kind) {
      case R_NONE: c.zero = {kMax, kMin}; c.zero_nullness = 0; return;
      case R_EQ: c.zero.lower = std::max(c.zero.lower, v); c.zero.upper = std::min(c.zero.upper, v); break;
      case R_LT: c.zero.upper = std::min(c.zero.upper, minus_one(v)); break;
      case R_LE: c.zero.upper = std::min(c.zero.upper, v); break;
      case R_GT: c.zero.lower = std::max(c.zero.lower, plus_one(v)); break;
      case R_GE: c.zero.lower = std::max(c.zero.lower, v); break;
      default: c.zero_nullness = 0; return;
    }
    c.zero_nullness |= r.value.nullness & NOT_NULL;
  }

  // Narrows c's ranges by "c kind (o + delta)".
  void intersect(Context& c, const Context& o, int32_t delta, int nullness, int kind) {
    Range zero = o.zero, var = o.variable;
    if (delta)
      shift(zero, var, delta);
    switch (kind) {
      case R_NONE:
        c.zero = c.variable = {kMax, kMin};
        break;
      case R_EQ:
        c.zero = {std::max(c.zero.lower, zero.lower), std::min(c.zero.upper, zero.upper)};
        c.variable = {std::max(c.variable.lower, var.lower), std::min(c.variable.upper, var.upper)};
        break;
      case R_LT:
        c.zero.upper = std::min(c.zero.upper, minus_one(zero.upper));
        c.variable.upper = std::min(c.variable.upper, minus_one(var.upper));
        break;
      case R_LE:
        c.zero.upper = std::min(c.zero.upper, zero.upper);
        c.variable.upper = std::min(c.variable.upper, var.upper);
        break;
      case R_GT:
        c.zero.lower = std::max(c.zero.lower, plus_one(zero.lower));
        c.variable.lower = std::max(c.variable.lower, plus_one(var.lower));
        break;
      case R_GE:
        c.zero.lower = std::max(c.zero.lower, zero.lower);
        c.variable.lower = std::max(c.variable.lower, var.lower);
        break;
      default:
        break;
    }
    if (kind == R_NONE || kind == R_NE || kind == R_ANY) {
      c.zero_nullness = 0;
    } else {
      c.zero_nullness |= nullness & NOT_NULL;
      if (nullness & NULLNESS_OF_VARIABLE)
        c.zero_nullness |= o.zero_nullness;
    }
  }

  // A cycle closed on v (in progress) coming from father f.
  void close_ring(int v, Context* father) {
    Context& cv = a.contexts[v];
    if (cv.father == father)
      return;  // reached twice from the same place: no ring to mark
    int64_t sum = 0;
    bool indefinite = false;
    for (Context* c = father; c != cv.father; c = c->father) {
      if (!c)
        vexaeg_g_error("Broken recursive ring in ABC removal");
      if (!c->current || !c->current->definition) {
        if (a.cfg->verbosity >= 3)
          printf("Recursivity rejected (some relation in the cycle is not a definition)\n");
        return;
      }
      if (c->current->value.type == V_VARIABLE)
        sum += c->current->value.delta;
      else if (c->current->value.type != V_PHI)
        indefinite = true;
    }
    int ring = indefinite || sum == 0 ? INDEFINITE : sum > 0 ? ASCENDING : DESCENDING;
    for (Context* c = father; c != cv.father; c = c->father)
      a.status[c - a.contexts] |= (uint8_t)ring;
  }

  void evaluate_phi(int v, const Relation& r, int target) {
    Context& c = a.contexts[v];
    Range zero{kMax, kMin}, var{kMax, kMin};
    bool not_null = true, any = false, keep_lower = true, keep_upper = true;
    for (int j = 0; j < r.value.count; j++) {
      int x = r.value.alternatives[j];
      if (!valid(a, x)) {
        keep_lower = keep_upper = false;  // an unknown input
        not_null = false;
        continue;
      }
      evaluate(x, target, &c);
      if (a.status[v] & IN_RING) {
        int ring = a.status[v] & IN_RING;
        a.status[v] = IN_PROGRESS;
        if (ring & (DESCENDING | INDEFINITE))
          keep_lower = false;
        if (ring & (ASCENDING | INDEFINITE))
          keep_upper = false;
        not_null = false;
        continue;
      }
      const Context& cx = a.contexts[x];
      zero = {std::min(zero.lower, cx.zero.lower), std::max(zero.upper, cx.zero.upper)};
      var = {std::min(var.lower, cx.variable.lower), std::max(var.upper, cx.variable.upper)};
      not_null = not_null && (cx.zero_nullness & NOT_NULL);
      any = true;
    }
    if (!any)
      return;  // no alternative was evaluated: nothing learnt
    if (keep_lower) {
      c.zero.lower = std::max(c.zero.lower, zero.lower);
      c.variable.lower = std::max(c.variable.lower, var.lower);
    }
    if (keep_upper) {
      c.zero.upper = std::min(c.zero.upper, zero.upper);
      c.variable.upper = std::min(c.variable.upper, var.upper);
    }
    if (not_null)
      c.zero_nullness |= NOT_NULL;
  }

  void evaluate_variable(int v, const Relation& r, int target) {
    Context& c = a.contexts[v];
    int w = r.value.value;
    Context& cw = a.contexts[w];
    bool back_edge = a.status[w] != NOT_STARTED && cw.current && cw.current->value.type == V_VARIABLE &&
                     cw.current->value.value == v;
    bool was_completed = a.status[w] == COMPLETED;
    if (!back_edge)
      evaluate(w, target, &c);
    if (a.status[v] & IN_RING) {
      if (was_completed) {
        c.zero = cw.zero;
        c.variable = cw.variable;
        c.zero_nullness = cw.zero_nullness;
        shift(c.zero, c.variable, r.value.delta);
        a.status[v] = COMPLETED;
      }
      return;
    }
    intersect(c, cw, r.value.delta, r.value.nullness, r.kind);
  }

  void evaluate(int v, int target, Context* father) {
    Context& c = a.contexts[v];
    int st = a.status[v];
    if (st == COMPLETED)
      return;
    if (st == IN_PROGRESS) {
      close_ring(v, father);
      return;
    }
    if (st != NOT_STARTED)
      return;  // already in a recursive ring
    if (depth >= kMaxDepth) {
      c.father = father;
      c.current = nullptr;
      c.zero = c.variable = kUnbounded;
      c.zero_nullness = 0;
      a.status[v] = COMPLETED;
      return;
    }
    struct Deeper {
      int& d;
      explicit Deeper(int& depth) : d(++depth) {}
      ~Deeper() { --d; }
    } deeper(depth);
    a.status[v] = IN_PROGRESS;
    c.father = father;
    c.current = nullptr;
    c.zero = kUnbounded;
    c.zero_nullness = 0;
    c.variable = v == target ? Range{0, 0} : kUnbounded;
    for (Relation* r = &a.relations[v]; r; r = r->next) {
      c.current = r;
      switch (r->value.type) {
        case V_ANY:
          break;
        case V_CONSTANT:
          apply_constant(c, *r);
          break;
        case V_VARIABLE:
          if (r->kind != R_ANY)
            evaluate_variable(v, *r, target);
          break;
        case V_PHI:
          evaluate_phi(v, *r, target);
          break;
        default:
          vexa_assert_not_reached();
      }
    }
    if (a.status[v] & IN_RING) {
      a.status[v] = NOT_STARTED;
      c.current = nullptr;
    } else {
      a.status[v] = COMPLETED;
    }
  }

  void reset() { std::fill(a.status, a.status + a.n, (uint8_t)NOT_STARTED); }
};

// Relations added for a block and its subtree, with the vreg each was linked to.
using Added = std::vector<std::pair<int, Relation*>>;

struct Walker {
  Area& a;
  Evaluator e{a};

  void add(Added& added, int vreg, int kind, Value value) {
    // A vreg that may change after this point (a variable in memory, one
    // defined twice) gets no relation.
    if (!valid(a, vreg) || a.unusable[vreg] || (value.type == V_VARIABLE && a.unusable[value.value]))
      return;
    Relation* r = new_relation(a, kind, value, false);
    link_after_head(a, vreg, r);
    added.push_back({vreg, r});
  }

  // The relations the branch into bb (from its only predecessor) implies.
  void branch_relations(VexaBasicBlock* bb, Added& added) {
    if (bb->in_count != 1)
      return;
    VexaBasicBlock* p = bb->in_bb[0];
    VexaInst* branch = p->last_ins;
    if (!branch || !vexa_ir::is_cond_branch(branch->opcode) || !branch->prev)
      return;
    VexaInst* cmp = branch->prev;
    int r;
    bool is_unsigned;
    if (!branch_relation(branch->opcode, &r, &is_unsigned))
      return;
    if (branch->inst_true_bb == branch->inst_false_bb)
      return;  // both ways lead here
    if (bb == branch->inst_false_bb)
      r ^= R_ANY;
    else if (bb != branch->inst_true_bb)
      vexa_assert_not_reached();
    auto swapped = [](int rel) { return (rel & R_EQ) | (rel & R_LT ? R_GT : 0) | (rel & R_GT ? R_LT : 0); };
    if (cmp->opcode == OP_ICOMPARE_IMM) {
      int32_t c = (int32_t)cmp->inst_imm;
      if (!is_unsigned || r == R_EQ || r == R_NE) {
        add(added, cmp->sreg1, r, constant(c));
      } else if ((r == R_LT || r == R_LE) && c >= 0) {
        add(added, cmp->sreg1, r, constant(c));
        add(added, cmp->sreg1, R_GE, constant(0));
      }
    } else if (cmp->opcode == OP_ICOMPARE && cmp->sreg1 != cmp->sreg2) {
      int x = cmp->sreg1, y = cmp->sreg2;
      if (!is_unsigned || r == R_EQ || r == R_NE) {
        add(added, x, r, variable(y, 0));
        add(added, y, swapped(r), variable(x, 0));
        return;
      }
      // x r y unsigned; put it as "small <u bound".
      int small = x, bound = y, rel = r;
      if (r == R_GT || r == R_GE) {
        small = y, bound = x, rel = swapped(r);
      }
      if ((rel == R_LT || rel == R_LE) && valid(a, bound) && a.non_negative[bound]) {
        add(added, small, rel, variable(bound, 0));
        add(added, bound, swapped(rel), variable(small, 0));
        add(added, small, R_GE, constant(0));
      }
    }
  }

  bool not_null(int reg) {
    if (!valid(a, reg))
      return false;
    e.reset();
    e.evaluate(reg, reg, nullptr);
    return a.contexts[reg].zero_nullness & NOT_NULL;
  }

  // Whether the 64-bit register of int32 vreg v holds v zero- or
  // sign-extended: every definition on its way is a 32-bit operation (which
  // clears the upper half), a load of 32 bits or fewer, or a widening; copies
  // and phis pass it on. A call's result or an argument may carry anything
  // above bit 31.
  bool widened(int v, std::vector<uint8_t>& seen, int depth = 0) {
    if (!valid(a, v) || a.unusable[v] || !a.defs[v] || depth > 64)
      return false;
    if (seen[(size_t)v])
      return true;  // a cycle through phis: its other definitions decide
    seen[(size_t)v] = 1;
    VexaInst* ins = a.defs[v];
    switch (ins->opcode) {
      case OP_ICONST: case OP_STRLEN: case OP_LDLEN: case OP_SEXT_I4: case OP_ZEXT_I4:
      case OP_LOADI4_MEMBASE: case OP_LOADU4_MEMBASE: case OP_LOADI2_MEMBASE: case OP_LOADU2_MEMBASE:
      case OP_LOADI1_MEMBASE: case OP_LOADU1_MEMBASE:
      case OP_IADD: case OP_ISUB: case OP_IADD_IMM: case OP_ISUB_IMM: case OP_IAND: case OP_IOR: case OP_IXOR:
      case OP_IAND_IMM: case OP_IOR_IMM: case OP_IXOR_IMM:
        return true;
      case OP_MOVE:
        return widened(ins->sreg1, seen, depth + 1);
      case OP_PHI:
        for (int j = 1; j <= ins->inst_phi_args[0]; j++)
          if (!widened(ins->inst_phi_args[j], seen, depth + 1))
            return false;
        return true;
      default:
        return false;
    }
  }

  // An index proved non-negative needs no sign extension for its address:
  // the `sext_i4` that widened it for this check (in the block, with no
  // other check in between, so the same facts hold there) becomes a copy
  // when its register already holds the widened value.
  void drop_widening(VexaInst* check, int index) {
    for (VexaInst* ins = check->prev; ins && ins->opcode != OP_BOUNDS_CHECK; ins = ins->prev) {
      if (ins->opcode != OP_SEXT_I4 || ins->sreg1 != index)
        continue;
      std::vector<uint8_t> seen((size_t)a.n, 0);
      if (widened(index, seen)) {
        if (a.cfg->verbosity >= 2)
          printf("ARRAY-ACCESS: index %d needs no sign extension\n", index);
        ins->opcode = OP_MOVE;
      }
      return;
    }
  }

  void check_bounds(VexaInst* ins, Added& added) {
    int array = length_base(a, ins->sreg1, (int32_t)ins->inst_imm), index = ins->sreg2;
    if (array < 0 || !valid(a, index))
      return;
    e.reset();
    e.evaluate(index, array, nullptr);
    e.evaluate(array, array, nullptr);
    const Context& ci = a.contexts[index];
    const Context& ca = a.contexts[array];
    bool lower = ci.zero.lower >= 0;
    bool upper = ci.variable.upper < 0 || ci.zero.upper < ca.zero.lower;
    if (lower)
      drop_widening(ins, index);
    if (lower && upper) {
      if (a.cfg->verbosity >= 2)
        printf("ARRAY-ACCESS: removed bounds check on array %d with index %d\n", array, index);
      vexa_nullify_inst(ins);
      return;
    }
    add(added, index, R_LT, variable(array, 0));
    add(added, index, R_GE, constant(0));
  }

  void process_instructions(VexaBasicBlock* bb, Added& added) {
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      if (a.cfg->verbosity >= 3)
        vexa_print_ins(ins);
      switch (ins->opcode) {
        case OP_BOUNDS_CHECK:
          check_bounds(ins, added);
          break;
        case OP_CHECK_THIS:
          if (not_null(ins->sreg1)) {
            if (a.cfg->verbosity >= 2)
              printf("ARRAY-ACCESS: removed check_this instruction for R%d.\n", ins->sreg1);
            vexa_nullify_inst(ins);
          }
          break;
        case OP_NOT_NULL:
          add(added, ins->sreg1, R_GE, constant(kMin, NOT_NULL));
          break;
        case OP_COMPARE_IMM:
        case OP_ICOMPARE_IMM:
        case OP_LCOMPARE_IMM:
          if (ins->inst_imm == 0 && ins->next && ins->next->opcode == OP_COND_EXC_EQ && not_null(ins->sreg1)) {
            if (a.cfg->verbosity >= 2)
              printf("ARRAY-ACCESS: Removed null check for R%d.\n", ins->sreg1);
            vexa_nullify_inst(ins->next);
            vexa_nullify_inst(ins);
          }
          break;
        default:
          break;
      }
    }
  }

  void run() {
    struct Frame {
      VexaBasicBlock* bb;
      GSList* children;
      size_t mark;
    };
    Added added;
    std::vector<Frame> stack;
    auto enter = [&](VexaBasicBlock* bb) {
      size_t mark = added.size();
      if (a.cfg->verbosity >= 3)
        printf("\nABCREM BLOCK/2 %d [dfn %d]...\n", bb->block_number, bb->dfn);
      if (bb->region != -1) {
        stack.push_back({bb, nullptr, mark});  // inside a clause: left with its subtree
        return;
      }
      branch_relations(bb, added);
      process_instructions(bb, added);
      stack.push_back({bb, (GSList*)bb->dominated, mark});
    };
    enter(a.cfg->bblocks[0]);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (!top.children) {
        pop_relations(added, top.mark);
        stack.pop_back();
        continue;
      }
      auto* child = (VexaBasicBlock*)top.children->data;
      top.children = top.children->next;
      enter(child);
    }
  }

  // Relations are linked right after their vreg's head and unlinked newest
  // first; each is found by walking from that head.
  void pop_relations(Added& added, size_t mark) {
    while (added.size() > mark) {
      auto [vreg, r] = added.back();
      added.pop_back();
      for (Relation* p = &a.relations[vreg]; p->next; p = p->next)
        if (p->next == r) {
          p->next = r->next;
          break;
        }
    }
  }
};

}  // namespace

extern "C" void vexa_perform_abc_removal(VexaCompile* cfg) {
  if (!cfg->bblocks || cfg->num_bblocks == 0)
    return;
  Area a{};
  a.cfg = cfg;
  a.n = cfg->vreg_counter;
  VexaMemPool* pool = cfg->mempool;
  a.relations = (Relation*)vexa_mempool_alloc0(pool, (uint32_t)(sizeof(Relation) * 2 * (size_t)a.n));
  a.status = (uint8_t*)vexa_mempool_alloc0(pool, (uint32_t)a.n);
  a.contexts = (Context*)vexa_mempool_alloc0(pool, (uint32_t)(sizeof(Context) * (size_t)a.n));
  a.kinds = (uint8_t*)vexa_mempool_alloc0(pool, (uint32_t)a.n);
  a.non_negative = (uint8_t*)vexa_mempool_alloc0(pool, (uint32_t)a.n);
  a.unusable = (uint8_t*)vexa_mempool_alloc0(pool, (uint32_t)a.n);
  a.base = (int32_t*)vexa_mempool_alloc0(pool, (uint32_t)(sizeof(int32_t) * (size_t)a.n));
  a.length_offset = (int32_t*)vexa_mempool_alloc0(pool, (uint32_t)(sizeof(int32_t) * (size_t)a.n));
  a.defs = (VexaInst**)vexa_mempool_alloc0(pool, (uint32_t)(sizeof(VexaInst*) * (size_t)a.n));
  build_summaries(a);
  Walker{a}.run();
}
