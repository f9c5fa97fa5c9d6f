// Loop-invariant loads, on the loops of the natural-loop analysis.
//
// Two kinds of length stay fixed while a loop runs:
// - a string's or an array's length (`strlen`, `ldlen`) read through a base
//   register the loop never assigns: neither object can change its length;
// - an int32 read from a local's own frame memory (a span's `_length`,
//   through `ldaddr`), when the loop stores nothing to memory, calls nothing
//   and does not assign the local: nothing else can write that slot then.
//   A pointer-sized read from the same kind of slot (a span's data pointer)
//   stays fixed for the same reason.
//
// A length is read once at the end of the loop's single preheader into a
// new variable, and every read of it in the loop (the length itself, and the
// memory operand of a bounds check's compare) uses the variable. A string's
// or an array's length read can fault on a null base, so it is moved only
// when the header reads it before anything else with an effect: the
// preheader flows straight into the header, so the fault happens at the same
// point. A frame load cannot fault and may come from anywhere in the loop.
//
// By-reference variables never get a global register (the allocator takes
// only register-sized types), so a loop reading a pinned array's data
// pointer reads its stack slot on every pass. When the loop never assigns
// such a variable, it is copied once in the preheader into a native-int
// variable, which can take a register, and the loop reads the copy.
//
// Pointers held this way stay safe across the loop's safepoint: stacks and
// saved registers are scanned conservatively, so an interior pointer in a
// register or a slot pins its object as the original slot does, and the
// original variable keeps its slot and value (a pinned local still pins).
#include "mini/opt/loop-invariants.h"

#include <vector>

#include "metadata/loader/types.h"
#include "mini/ir/ir-opcodes.h"
#include "mini/ir/ir-services.h"

namespace {

constexpr int32_t kStringLengthOffset = 16;  // where `strlen` reads

// What a length is read from: a base register, or a local's frame slot
// (`var` set, `base` unused), at an offset.
struct Key {
  int base;
  VexaInst* var;
  int32_t offset;
  bool pointer = false;  // a pointer-sized frame read, not an int32
  bool operator==(const Key&) const = default;
};

struct Hoisted {
  Key key;
  int vreg;  // the variable that holds the length in the loop
};

struct Loop {
  VexaCompile* cfg;
  VexaBasicBlock* header;
  std::vector<VexaBasicBlock*> blocks;
  std::vector<char> defined;  // by vreg: assigned somewhere in the loop
  bool quiet = true;          // no store to memory, no call, nothing unknown
  std::vector<Hoisted> hoisted;
};

bool is_frame_transparent(int op) { return op == OP_IL_SEQ_POINT || op == OP_NOP || op == OP_LDADDR; }

// Ops that neither write memory nor call: pure values, loads, compares and
// branches, conditional throws. Anything else ends the "quiet" property.
bool is_quiet(int op) {
  using namespace vexa_ir;
  if (!is_ir_op(op) || is_call(op) || has(op, IRP_TAILCALL) || is_store_membase(op) || is_store_memindex(op))
    return false;
  if (has(op, IRP_NO_SIDE_EFFECTS | IRP_COMPARE | IRP_COND_BRANCH | IRP_JUMP | IRP_COND_EXC))
    return true;
  if (op >= OP_LOAD_MEMBASE && op <= OP_LOADR8_MEMBASE)
    return true;
  // Register arithmetic, conversions, compares and their branches.
  if ((op >= OP_ADD_IMM && op <= OP_SHR_UN_IMM) || (op >= OP_CEQ && op <= OP_CKFINITE))
    return true;
  return op == OP_STRLEN || op == OP_LDLEN || op == OP_AMD64_ICOMPARE_MEMBASE_REG || op == OP_BOUNDS_CHECK ||
         op == OP_LDADDR || op == OP_X86_LEA || op == OP_SEXT_I4;
}

bool writes_dreg(int op) {
  using namespace vexa_ir;
  return is_ir_op(op) && kind(op, 0) != ' ' && !is_store_membase(op) && !is_store_memindex(op);
}

VexaInst* var_of(VexaCompile* cfg, int vreg) {
  return vreg >= 0 && vreg < cfg->vreg_to_var_len && cfg->vreg_to_var ? cfg->vreg_to_var[vreg] : nullptr;
}

// A base register the loop cannot change: not assigned in the loop, and not
// a variable whose address is taken (a store through that address could).
bool stable_base(const Loop& loop, int vreg) {
  if (vreg < 0 || (size_t)vreg >= loop.defined.size() || loop.defined[(size_t)vreg])
    return false;
  VexaInst* var = var_of(loop.cfg, vreg);
  return !var || !(var->flags & (VEXA_INST_ADDRESS_TAKEN | VEXA_INST_VOLATILE));
}

// The local whose slot `vreg` addresses, when an `ldaddr` shortly before in
// the same block made it (the front end puts it right before its use; the
// bound keeps long blocks of loads from costing a walk per load).
constexpr int kAddressLookBack = 32;

VexaInst* frame_var(VexaInst* before, int vreg) {
  int steps = 0;
  for (VexaInst* ins = before ? before->prev : nullptr; ins && steps < kAddressLookBack; ins = ins->prev, steps++) {
    if (ins->dreg != vreg || !writes_dreg(ins->opcode))
      continue;
    return ins->opcode == OP_LDADDR ? (VexaInst*)ins->inst_p0 : nullptr;
  }
  return nullptr;
}

bool stable_frame_slot(const Loop& loop, VexaInst* var) {
  if (!loop.quiet || !var || (var->flags & VEXA_INST_VOLATILE))
    return false;
  return var->dreg < 0 || (size_t)var->dreg >= loop.defined.size() || !loop.defined[(size_t)var->dreg];
}

bool is_pointer_load(int op) { return op == OP_LOAD_MEMBASE || op == OP_LOADI8_MEMBASE; }

// The length `ins` reads (as its value or as a compare's memory operand),
// or the pointer it reads from a frame slot, when the loop cannot change it.
bool length_key(const Loop& loop, VexaInst* ins, Key* key) {
  int op = ins->opcode;
  if (op == OP_STRLEN || op == OP_LDLEN) {
    *key = {ins->sreg1, nullptr, op == OP_STRLEN ? kStringLengthOffset : (int32_t)ins->inst_imm};
    return stable_base(loop, ins->sreg1);
  }
  bool pointer = is_pointer_load(op);
  if (op != OP_LOADI4_MEMBASE && op != OP_AMD64_ICOMPARE_MEMBASE_REG && !pointer)
    return false;
  if (op != OP_AMD64_ICOMPARE_MEMBASE_REG && (ins->flags & VEXA_INST_MEM_VOLATILE))
    return false;
  if (VexaInst* var = frame_var(ins, ins->sreg1)) {
    *key = {-1, var, (int32_t)ins->inst_offset, pointer};
    return stable_frame_slot(loop, var);
  }
  if (pointer)
    return false;
  // A bounds check against a string's or an array's length word.
  *key = {ins->sreg1, nullptr, (int32_t)ins->inst_offset};
  return op == OP_AMD64_ICOMPARE_MEMBASE_REG && stable_base(loop, ins->sreg1);
}

const Hoisted* find(const Loop& loop, const Key& key) {
  for (const Hoisted& h : loop.hoisted)
    if (h.key == key)
      return &h;
  return nullptr;
}

// The only block outside the loop that enters the header, when it goes
// nowhere else and lies in the header's protected region.
VexaBasicBlock* preheader(const Loop& loop) {
  VexaBasicBlock* found = nullptr;
  for (int32_t i = 0; i < loop.header->in_count; i++) {
    VexaBasicBlock* p = loop.header->in_bb[i];
    bool inside = false;
    for (VexaBasicBlock* b : loop.blocks)
      inside |= b == p;
    if (inside)
      continue;
    if (found && found != p)
      return nullptr;
    found = p;
  }
  if (!found || found->out_count != 1 || found->region != loop.header->region || found == loop.cfg->bb_entry)
    return nullptr;
  return found;
}

void add_before_exit(VexaBasicBlock* bb, VexaInst* ins) {
  VexaInst* last = bb->last_ins;
  if (last && vexa_ir::is_block_terminator(last->opcode))
    vexa_bblock_insert_before_ins(bb, last, ins);
  else
    vexa_bblock_add_inst(bb, ins);
}

// Reads the length (or the frame slot's pointer) once in the preheader into
// a new int32 (native-int) variable.
void hoist(Loop& loop, VexaBasicBlock* pre, const Key& key, VexaInst* model) {
  VexaCompile* cfg = loop.cfg;
  int vreg = key.pointer ? vexa_alloc_preg(cfg) : vexa_alloc_ireg(cfg);
  VexaType* type = vexa_metadata_get_builtin_type(key.pointer ? VEXA_TYPE_I : VEXA_TYPE_I4, 0);
  vexa_compile_create_var_for_vreg(cfg, type, OP_LOCAL, vreg);
  VexaInst* load;
  if (key.var) {
    VexaInst* addr = vexa_inst_new(cfg, OP_LDADDR);
    addr->dreg = vexa_alloc_preg(cfg);
    addr->inst_p0 = key.var;
    addr->type = STACK_MP;
    add_before_exit(pre, addr);
    load = vexa_inst_new(cfg, key.pointer ? (int)model->opcode : (int)OP_LOADI4_MEMBASE);
    load->sreg1 = addr->dreg;
    load->inst_offset = key.offset;
  } else {
    load = vexa_inst_new(cfg, model->opcode);
    load->sreg1 = key.base;
    load->inst_imm = model->inst_imm;
    load->flags = model->flags;
    pre->has_array_access = 1;
  }
  load->dreg = vreg;
  load->type = key.pointer ? model->type : (uint8_t)STACK_I4;
  load->cil_code = model->cil_code;
  add_before_exit(pre, load);
  loop.hoisted.push_back({key, vreg});
}

// The header's reads that come before anything with an effect.
void hoist_from_header(Loop& loop, VexaBasicBlock* pre) {
  for (VexaInst* ins = loop.header->code; ins; ins = ins->next) {
    Key key;
    bool length = (ins->opcode == OP_STRLEN || ins->opcode == OP_LDLEN || ins->opcode == OP_LOADI4_MEMBASE) &&
                  length_key(loop, ins, &key);
    if (length && !find(loop, key))
      hoist(loop, pre, key, ins);
    else if (!length && !is_frame_transparent(ins->opcode))
      return;
  }
}

// Frame loads anywhere in a quiet loop cannot fault and move as they are.
void hoist_frame_loads(Loop& loop, VexaBasicBlock* pre) {
  if (!loop.quiet)
    return;
  for (VexaBasicBlock* bb : loop.blocks)
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      Key key;
      bool frame_load = ins->opcode == OP_LOADI4_MEMBASE || is_pointer_load(ins->opcode);
      if (frame_load && length_key(loop, ins, &key) && key.var && !find(loop, key))
        hoist(loop, pre, key, ins);
    }
}

// `d <- move var` with a block-local d: the block's later reads of d read
// the variable, and the move goes (no local propagation runs after this
// pass before register allocation, so the copy would cost a move per pass).
void forward_copy(VexaCompile* cfg, VexaInst* move) {
  int d = move->dreg;
  if (var_of(cfg, d))
    return;
  for (VexaInst* ins = move->next; ins; ins = ins->next) {
    int op = ins->opcode;
    if (!vexa_ir::is_ir_op(op))
      return;
    int* sregs[3] = {&ins->sreg1, &ins->sreg2, &ins->sreg3};
    for (int k = 1; k <= 3; k++)
      if (vexa_ir::kind(op, k) != ' ' && *sregs[k - 1] == d)
        *sregs[k - 1] = move->sreg1;
    bool dest_is_base = vexa_ir::is_store_membase(op) || vexa_ir::is_store_memindex(op);
    if (dest_is_base && ins->dreg == d)
      ins->dreg = move->sreg1;
    if (writes_dreg(op) && ins->dreg == d)
      break;
  }
  move->opcode = OP_NOP;
  move->dreg = move->sreg1 = -1;
}

// Every read of a hoisted length in the loop takes the variable instead.
int rewrite_reads(Loop& loop) {
  int changed = 0;
  for (VexaBasicBlock* bb : loop.blocks)
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      Key key;
      const Hoisted* h = length_key(loop, ins, &key) ? find(loop, key) : nullptr;
      if (!h)
        continue;
      if (ins->opcode == OP_AMD64_ICOMPARE_MEMBASE_REG) {
        ins->opcode = OP_ICOMPARE;
        ins->sreg1 = h->vreg;
        ins->inst_offset = 0;
      } else {
        ins->opcode = OP_MOVE;
        ins->sreg1 = h->vreg;
        ins->flags = 0;
        ins->inst_imm = 0;
        ins->inst_offset = 0;
        forward_copy(loop.cfg, ins);
      }
      changed++;
    }
  return changed;
}

// A by-reference variable the loop reads but never assigns (nor can reach
// through its address) holds the same value on every pass.
bool invariant_byref(const Loop& loop, int vreg) {
  VexaInst* var = var_of(loop.cfg, vreg);
  if (!var || (var->opcode != OP_LOCAL && var->opcode != OP_ARG))
    return false;
  if (!var->inst_vtype || !vexa_type_is_byref_internal(var->inst_vtype))
    return false;
  return stable_base(loop, vreg);
}

// The loop reads by-reference variables it never assigns through native-int
// copies made in the preheader. Returns the number of variables copied.
int copy_invariant_byrefs(Loop& loop, VexaBasicBlock* pre) {
  VexaCompile* cfg = loop.cfg;
  std::vector<std::pair<int, int>> copies;  // variable's vreg, copy's vreg
  auto copy_of = [&](int vreg) {
    for (auto& c : copies)
      if (c.first == vreg)
        return c.second;
    int copy = vexa_alloc_preg(cfg);
    vexa_compile_create_var_for_vreg(cfg, vexa_metadata_get_builtin_type(VEXA_TYPE_I, 0), OP_LOCAL, copy);
    VexaInst* move = vexa_inst_new(cfg, OP_MOVE);
    move->dreg = copy;
    move->sreg1 = vreg;
    move->type = STACK_MP;
    add_before_exit(pre, move);
    copies.emplace_back(vreg, copy);
    return copy;
  };
  for (VexaBasicBlock* bb : loop.blocks)
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      int op = ins->opcode;
      if (!vexa_ir::is_ir_op(op))
        continue;
      int* sregs[3] = {&ins->sreg1, &ins->sreg2, &ins->sreg3};
      for (int k = 1; k <= 3; k++)
        if (vexa_ir::kind(op, k) != ' ' && invariant_byref(loop, *sregs[k - 1]))
          *sregs[k - 1] = copy_of(*sregs[k - 1]);
      bool dest_is_base = vexa_ir::is_store_membase(op) || vexa_ir::is_store_memindex(op);
      if (dest_is_base && invariant_byref(loop, ins->dreg))
        ins->dreg = copy_of(ins->dreg);
    }
  return (int)copies.size();
}

int hoist_loop(VexaCompile* cfg, VexaBasicBlock* header) {
  Loop loop{cfg, header, {}, std::vector<char>((size_t)cfg->vreg_counter + 1, 0), true, {}};
  for (auto* l = (GList*)header->loop_blocks; l; l = l->next)
    loop.blocks.push_back((VexaBasicBlock*)l->data);
  for (VexaBasicBlock* bb : loop.blocks)
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      loop.quiet &= is_quiet(ins->opcode);
      if (writes_dreg(ins->opcode) && ins->dreg >= 0 && (size_t)ins->dreg < loop.defined.size())
        loop.defined[(size_t)ins->dreg] = 1;
    }
  VexaBasicBlock* pre = preheader(loop);
  if (!pre)
    return 0;
  hoist_from_header(loop, pre);
  hoist_frame_loads(loop, pre);
  if (!loop.hoisted.empty())
    rewrite_reads(loop);
  return (int)loop.hoisted.size() + copy_invariant_byrefs(loop, pre);
}

}  // namespace

extern "C" int vexa_hoist_loop_invariant_lengths(VexaCompile* cfg) {
  // Huge methods (the limits that turn SSA off) skip it, as they skip the other global passes.
  if (!(cfg->comp_done & VEXA_COMP_LOOPS) || cfg->disable_ssa)
    return 0;
  int count = 0;
  for (int32_t i = 0; i < cfg->num_bblocks; i++)
    if (cfg->bblocks[i]->loop_blocks)
      count += hoist_loop(cfg, cfg->bblocks[i]);
  if (count && cfg->verbosity > 2)
    vexaeg_g_print("LOOP INVARIANTS: %d value(s) read before their loops\n", count);
  return count;
}
