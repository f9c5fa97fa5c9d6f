// Liveness analysis for the global register allocator.
//
// Exception clauses first: a variable that code reachable from a handler
// touches must live in memory, since the handler runs after the frame's
// registers are gone; those variables become volatile.
//
// Then classic backward data flow over the depth-first block array: per block
// GEN (read before written) and KILL (written) sets, live-out as the union of
// the successors' live-in, to a fixed point driven by a stack worklist so
// that a block whose live-in grew has its predecessors reprocessed next. A
// variable's range is the span from its first to its last position, widened
// to whole blocks where it is live in or out; its spill cost counts every
// access, weighted by 4 to the power of the block's loop depth.
#include <stdio.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/liveness.h"
#include "mini/opt/pool-bitset.h"

namespace {

using vexa_opt::pool_bitset;

// The variable a vreg belongs to, or null for a temporary.
VexaInst* var_of(VexaCompile* cfg, int32_t vreg) {
  if (vreg < 0 || vreg >= cfg->vreg_to_var_len)
    return nullptr;
  return cfg->vreg_to_var[vreg];
}

int32_t index_of(VexaInst* var) { return (int32_t)var->inst_c0; }

int32_t source(const VexaInst* ins, int k) { return k == 1 ? ins->sreg1 : k == 2 ? ins->sreg2 : ins->sreg3; }

// ---- Exception clauses ----

// The blocks already visited: a small array, then a hash set past 16.
struct VisitedBlocks {
  VexaBasicBlock* small[16];
  int count = 0;
  std::unordered_set<VexaBasicBlock*> many;
  bool contains(VexaBasicBlock* bb) const {
    if (count <= 16)
      return std::find(small, small + count, bb) != small + count;
    return many.count(bb) != 0;
  }
  void add(VexaBasicBlock* bb) {
    if (count < 16) {
      small[count++] = bb;
      return;
    }
    if (count == 16)
      many.insert(small, small + 16);
    many.insert(bb);
    count++;
  }
};

void make_volatile(VexaCompile* cfg, int32_t vreg) {
  if (VexaInst* var = var_of(cfg, vreg))
    var->flags |= VEXA_INST_VOLATILE;
}

void pessimize_block(VexaCompile* cfg, VexaBasicBlock* bb) {
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    if (ins->opcode == OP_NOP)
      continue;
    char regtype = vexa_ir::kind(ins->opcode, 0);
    vexa_assertf(((ins->dreg == -1) && (regtype == ' ')) || ((ins->dreg != -1) && (regtype != ' ')),
                 "((ins->dreg == -1) && (regtype == ' ')) || ((ins->dreg != -1) && (regtype != ' '))");
    make_volatile(cfg, ins->dreg);
    for (int k = 1; k <= 3; k++) {
      if (vexa_ir::kind(ins->opcode, k) == ' ')
        continue;
      int32_t sreg = source(ins, k);
      vexa_assertf(sreg != -1, "sreg != -1");
      make_volatile(cfg, sreg);
    }
  }
}

// Visits the block and everything reachable from it (an explicit stack, so
// that long chains of blocks cannot exhaust the native stack).
void pessimize_from(VexaCompile* cfg, VexaBasicBlock* start, VisitedBlocks& visited) {
  std::vector<VexaBasicBlock*> stack{start};
  while (!stack.empty()) {
    VexaBasicBlock* bb = stack.back();
    stack.pop_back();
    if (visited.contains(bb))
      continue;
    pessimize_block(cfg, bb);
    visited.add(bb);
    for (int32_t i = bb->out_count - 1; i >= 0; i--)
      stack.push_back(bb->out_bb[i]);
  }
}

// Clauses whose try lies inside another clause's handler are not outer.
std::vector<bool> outer_tries(const VexaMethodHeader* header) {
  int32_t n = header ? (int32_t)header->num_clauses : 0;
  std::vector<bool> outer((size_t)n, true);
  for (int32_t i = n - 1; i >= 0; i--) {
    const VexaExceptionClause& ci = header->clauses[i];
    if (ci.flags == 0)
      continue;
    for (int32_t j = i - 1; j >= 0; j--) {
      const VexaExceptionClause& cj = header->clauses[j];
      if (cj.flags == 0 && cj.try_offset >= ci.handler_offset && cj.try_offset < ci.handler_offset + ci.handler_len) {
        outer[(size_t)j] = false;
        break;
      }
      if (cj.try_offset < ci.try_offset)
        break;
    }
  }
  return outer;
}

// ---- Liveness ----

struct Access {
  VexaCompile* cfg;
  VexaBasicBlock* bb;
  int32_t cost;
  bool trace;

  void record(int32_t idx, uint64_t pos) {
    VexaMethodVar* vmv = &cfg->vars[idx];
    vmv->first_use = std::min(vmv->first_use, pos);
    vmv->last_use = std::max(vmv->last_use, pos);
    // Saturating: a deep loop nest must not overflow the 32-bit cost.
    int64_t sum = (int64_t)vmv->spill_costs + cost;
    vmv->spill_costs = (int32_t)std::min<int64_t>(sum, INT32_MAX);
  }
  void use(VexaInst* var, uint64_t pos) {
    int32_t idx = index_of(var);
    if (trace)
      vexaeg_g_print("\tGEN: R%d(%d)\n", var->dreg, idx);
    record(idx, pos);
    if (!vexa_bitset_test(bb->kill_set, (uint32_t)idx))
      vexa_bitset_set(bb->gen_set, (uint32_t)idx);
  }
  void def(VexaInst* var, uint64_t pos) {
    int32_t idx = index_of(var);
    if (trace)
      vexaeg_g_print("\tKILL: R%d(%d)\n", var->dreg, idx);
    record(idx, pos);
    vexa_bitset_set(bb->kill_set, (uint32_t)idx);
  }
};

int32_t access_cost(int32_t nesting) {
  return nesting >= 16 ? INT32_MAX : (int32_t)(1u << (2 * nesting));
}

void gen_kill(VexaCompile* cfg, VexaBasicBlock* bb) {
  uint32_t nvars = (uint32_t)cfg->var_count;
  bb->gen_set = pool_bitset(cfg->mempool, nvars);
  bb->kill_set = pool_bitset(cfg->mempool, nvars);
  bool trace = cfg->verbosity >= 2;
  Access access{cfg, bb, access_cost(bb->nesting), trace};
  if (trace) {
    vexaeg_g_print("BLOCK BB%d (", bb->block_number);
    for (int32_t j = 0; j < bb->out_count; j++)
      vexaeg_g_print("BB%d, ", bb->out_bb[j]->block_number);
    vexaeg_g_print("):\n");
  }
  uint64_t pos = VEXA_LIVE_BLOCK_START(bb->dfn);
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    pos += 2;
    if (trace)
      vexa_print_ins(ins);
    if (ins->opcode == OP_NOP)
      continue;
    // Taking an address reads the variable it names; the destination, which
    // copy propagation may have made a variable, is written like any other.
    if (ins->opcode == OP_LDADDR)
      access.use((VexaInst*)ins->inst_p0, pos);
    for (int k = 1; k <= 3; k++)
      if (vexa_ir::kind(ins->opcode, k) != ' ')
        if (VexaInst* var = var_of(cfg, source(ins, k)))
          access.use(var, pos);
    if (vexa_ir::kind(ins->opcode, 0) != ' ')
      if (VexaInst* var = var_of(cfg, ins->dreg)) {
        if (vexa_ir::is_store_membase(ins->opcode))
          access.use(var, pos);  // the base address of the store
        else
          access.def(var, pos | 1);
      }
  }
  if (trace) {
    vexaeg_g_print("GEN  BB%d: ", bb->block_number);
    vexa_bitset_print(bb->gen_set);
    vexaeg_g_print("KILL BB%d: ", bb->block_number);
    vexa_bitset_print(bb->kill_set);
  }
}

void data_flow(VexaCompile* cfg) {
  uint32_t nvars = (uint32_t)cfg->var_count;
  int32_t n = cfg->num_bblocks;
  for (int32_t i = 0; i < n; i++) {
    cfg->bblocks[i]->live_out_set = pool_bitset(cfg->mempool, nvars);
    cfg->bblocks[i]->live_in_set = nullptr;
  }
  std::vector<VexaBasicBlock*> worklist(cfg->bblocks, cfg->bblocks + n);
  std::vector<bool> queued((size_t)n, true);
  VexaBitSet* saved = vexa_bitset_new(nvars, 0);
  int32_t processed = 0;
  bool trace = cfg->verbosity >= 2;
  if (trace)
    vexaeg_g_print("\nITERATION:\n");
  while (!worklist.empty()) {
    VexaBasicBlock* bb = worklist.back();
    worklist.pop_back();
    queued[(size_t)bb->dfn] = false;
    if (trace) {
      vexaeg_g_print("P: BB%d(%d): IN: ", bb->block_number, bb->dfn);
      for (int32_t j = 0; j < bb->in_count; j++)
        vexaeg_g_print("BB%d ", bb->in_bb[j]->block_number);
      vexaeg_g_print("OUT:");
      for (int32_t j = 0; j < bb->out_count; j++)
        vexaeg_g_print("BB%d ", bb->out_bb[j]->block_number);
      vexaeg_g_print("\n");
    }
    if (bb->out_count == 0)
      continue;
    processed++;
    bool changed = bb->live_in_set == nullptr;
    if (!changed)
      vexa_opt::set_copy(saved, bb->live_out_set);
    bool flows = !(bb->last_ins && bb->last_ins->opcode == OP_NOT_REACHED);
    for (int32_t j = 0; j < bb->out_count; j++) {
      VexaBasicBlock* succ = bb->out_bb[j];
      if (!succ->live_in_set) {
        succ->live_in_set = pool_bitset(cfg->mempool, nvars);
        vexa_opt::set_transfer(succ->live_in_set, succ->live_out_set, succ->kill_set, succ->gen_set);
      }
      if (flows)
        vexa_opt::set_union(bb->live_out_set, succ->live_in_set);
    }
    if (changed || !vexa_bitset_equal(saved, bb->live_out_set)) {
      if (!bb->live_in_set)
        bb->live_in_set = pool_bitset(cfg->mempool, nvars);
      vexa_opt::set_transfer(bb->live_in_set, bb->live_out_set, bb->kill_set, bb->gen_set);
      for (int32_t j = 0; j < bb->in_count; j++) {
        VexaBasicBlock* pred = bb->in_bb[j];
        if (pred->gen_set && !queued[(size_t)pred->dfn]) {
          queued[(size_t)pred->dfn] = true;
          worklist.push_back(pred);
        }
      }
    }
    if (trace) {
      vexaeg_g_print("\tLIVE IN  BB%d: ", bb->block_number);
      vexa_bitset_print(bb->live_in_set);
    }
  }
  vexa_bitset_free(saved);
  if (trace)
    vexaeg_g_print("IT: %d %d.\n", n, processed);
  for (int32_t i = 0; i < n; i++) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    if (!bb->live_in_set) {
      bb->live_in_set = pool_bitset(cfg->mempool, nvars);
      vexa_opt::set_transfer(bb->live_in_set, bb->live_out_set, bb->kill_set, bb->gen_set);
    }
  }
}

void widen(VexaMethodVar* vmv, uint64_t pos) {
  vmv->first_use = std::min(vmv->first_use, pos);
  vmv->last_use = std::max(vmv->last_use, pos);
}

void ranges_from_blocks(VexaCompile* cfg) {
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    vexa_opt::for_each_bit(bb->live_in_set,
                           [&](uint32_t v) { widen(&cfg->vars[v], VEXA_LIVE_BLOCK_START(bb->dfn)); });
    vexa_opt::for_each_bit(bb->live_out_set,
                           [&](uint32_t v) { widen(&cfg->vars[v], VEXA_LIVE_BLOCK_END(bb->dfn)); });
  }
}

// `this` of shared generic code stays alive: exception handling reads it to
// identify the method. The front end records the `this` argument in `this_var`.
bool is_shared_this(VexaCompile* cfg, VexaInst* var) { return cfg->gshared && var == cfg->this_var; }

void mark_dead_arguments(VexaCompile* cfg) {
  for (int32_t i = 0; i < cfg->var_count; i++) {
    VexaInst* var = cfg->var_table[i];
    if (var->opcode != OP_ARG)
      continue;
    VexaMethodVar* vmv = &cfg->vars[i];
    if (vmv->last_use == 0 && !(var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN)) &&
        !cfg->disable_deadce_vars && !is_shared_this(cfg, var))
      var->flags |= VEXA_INST_IS_DEAD;
    vmv->first_use = 0;
  }
}

bool is_constant(int op) {
  return op == OP_ICONST || op == OP_I8CONST || op == OP_R4CONST || op == OP_R8CONST || op == OP_XCONST;
}

// Constant stores into locals of the init block that nothing reads there and
// that are not live out are useless: the variable is written again before use.
void drop_useless_initialisations(VexaCompile* cfg) {
  VexaBasicBlock* bb = cfg->bb_entry ? cfg->bb_entry->next_bb : nullptr;
  if (!bb || cfg->disable_initlocals_opt || !bb->live_out_set)
    return;
  std::unordered_set<int32_t> read;
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    for (int k = 1; k <= 3; k++)
      if (vexa_ir::kind(ins->opcode, k) != ' ')
        read.insert(source(ins, k));
    if (vexa_ir::is_store_membase(ins->opcode))
      read.insert(ins->dreg);
  }
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    if (vexa_ir::kind(ins->opcode, 0) == ' ' || vexa_ir::is_store_membase(ins->opcode) || !is_constant(ins->opcode))
      continue;
    VexaInst* var = var_of(cfg, ins->dreg);
    if (!var || read.count(ins->dreg) || var == cfg->ret || (var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN)))
      continue;
    int32_t idx = index_of(var);
    if (vexa_bitset_test(bb->live_out_set, (uint32_t)idx))
      continue;
    vexa_nullify_inst(ins);
    cfg->vars[idx].spill_costs--;
  }
}

void trace_result(VexaCompile* cfg) {
  for (int32_t i = cfg->num_bblocks - 1; i >= 0; i--) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    vexaeg_g_print("LIVE IN  BB%d: ", bb->block_number);
    vexa_bitset_print(bb->live_in_set);
    vexaeg_g_print("LIVE OUT BB%d: ", bb->block_number);
    vexa_bitset_print(bb->live_out_set);
  }
  for (int32_t i = 0; i < cfg->var_count; i++)
    vexaeg_g_print("V%d: [0x%llx - 0x%llx]\n", i, (unsigned long long)cfg->vars[i].first_use,
                   (unsigned long long)cfg->vars[i].last_use);
}

}  // namespace

extern "C" {

void vexa_liveness_handle_exception_clauses(VexaCompile* cfg) {
  std::vector<bool> outer = outer_tries(cfg->header);
  VisitedBlocks visited;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    if (bb->region == -1)
      continue;
    int32_t clause = VEXA_REGION_CLAUSE_INDEX(bb->region);
    vexa_assert(clause >= 0 && (size_t)clause < outer.size());
    if ((bb->region & VEXA_REGION_KIND_MASK) == VEXA_REGION_TRY && outer[(size_t)clause])
      continue;
    if (visited.contains(bb))
      continue;
    if (cfg->verbosity >= 3)
      vexaeg_g_print("pessimize variables in bb %d.\n", bb->block_number);
    pessimize_from(cfg, bb, visited);
  }
}

void vexa_analyze_liveness(VexaCompile* cfg) {
  if (cfg->verbosity >= 2)
    vexaeg_g_print("\nLIVENESS:\n");
  vexa_assertf(!(cfg->comp_done & VEXA_COMP_LIVENESS), "!(cfg->comp_done & VEXA_COMP_LIVENESS)");
  cfg->comp_done |= VEXA_COMP_LIVENESS;
  if (cfg->var_count == 0)
    return;
  for (int32_t i = 0; i < cfg->var_count; i++) {
    cfg->vars[i].first_use = UINT64_MAX;
    cfg->vars[i].last_use = 0;
    cfg->vars[i].spill_costs = 0;
  }
  for (int32_t i = 0; i < cfg->num_bblocks; i++)
    gen_kill(cfg, cfg->bblocks[i]);
  data_flow(cfg);
  ranges_from_blocks(cfg);
  mark_dead_arguments(cfg);
  if (cfg->verbosity >= 2)
    trace_result(cfg);
  drop_useless_initialisations(cfg);
}

void vexa_bitset_print(const VexaBitSet* set) {
  // One print: a print handler may take each call as a record of its own.
  std::string text = "{";
  vexa_opt::for_each_bit(set, [&](uint32_t i) {
    text += text.size() > 1 ? ", " : "";
    text += std::to_string(i);
  });
  vexaeg_g_print("%s}\n", text.c_str());
}

bool vexa_linterval_covers(const VexaLiveInterval* interval, int32_t pos) {
  for (const VexaLiveRange* r = interval->range; r && r->from <= pos; r = r->next)
    if (pos <= r->to)
      return true;
  return false;
}

int32_t vexa_linterval_get_intersect_pos(const VexaLiveInterval* i1, const VexaLiveInterval* i2) {
  for (const VexaLiveRange* r1 = i1->range; r1; r1 = r1->next)
    for (const VexaLiveRange* r2 = i2->range; r2; r2 = r2->next)
      if (r1->from < r2->to && r2->from < r1->to)
        return std::max(r1->from, r2->from);
  return -1;
}

}  // extern "C"
