// vexa_spill_global_vars: rewrites every instruction against the homes the
// back end gave the variables, so that afterwards instructions name only
// machine registers, block-local vregs and memory operands.
//
// A register-homed variable is renamed to its register. A stack-homed one is
// read by a load before the instruction (or folded into a memory operand of
// the instruction itself, through the memory forms of opcode-maps.cpp) and
// written by a store after it (or by an immediate store, a set-byte store or
// an in-place memory update). Within a block, a value loaded or stored once is kept in its
// block-local vreg (`vreg_to_lvreg`) and reused until the next call; the list
// of cached vregs makes emptying the cache cost only what was cached. The
// pass also leaves live-range and GC-liveness marks for the code generator.
#include <string.h>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "mini/ir/ir-services.h"

namespace {

// State of one run of the pass. An entry of zero in vreg_to_lvreg means that nothing is cached,
// and every entry that is set must also be listed in lvregs, or clear_lvregs would carry a stale
// value into the next block.
struct SpillState {
  VexaCompile* cfg;
  int32_t limit;           // vreg_counter when the pass started
  int32_t* vreg_to_lvreg;  // per vreg below limit: the block-local vreg holding its value
  int32_t* lvregs;         // the vregs whose entry may be set
  int32_t num_lvregs;
  int32_t lvregs_capacity;
  // Ranges are indexed by vreg and cover the whole method: the start is the first one found in
  // block order, the end is overwritten by each later one. The block arrays hold meaningful values
  // only where the matching instruction pointer is set.
  VexaInst** range_start;
  VexaBasicBlock** range_start_bb;
  VexaInst** range_end;
  VexaBasicBlock** range_end_bb;
};

// Yields null for -1, for vregs beyond the table and for vregs that belong to no variable;
// spill_ins leaves such operands as they are.
VexaInst* var_of_vreg(VexaCompile* cfg, int vreg) {
  return vreg >= 0 && vreg < cfg->vreg_to_var_len ? cfg->vreg_to_var[vreg] : nullptr;
}

// Doubles the list when it is full, 1024 to 2048 and so on; the old array stays in the compile's
// pool. The same vreg may be listed twice, which only means its entry is zeroed twice.
void add_lvreg(SpillState& st, int32_t vreg) {
  if (st.num_lvregs == st.lvregs_capacity) {
    int32_t n = st.lvregs_capacity * 2;
    auto* grown = (int32_t*)vexa_mempool_alloc0(st.cfg->mempool, (uint32_t)(sizeof(int32_t) * (size_t)n));
    memcpy(grown, st.lvregs, sizeof(int32_t) * (size_t)st.num_lvregs);
    st.lvregs = grown;
    st.lvregs_capacity = n;
  }
  st.lvregs[st.num_lvregs++] = vreg;
}

void clear_lvregs(SpillState& st) {
  for (int32_t i = 0; i < st.num_lvregs; i++)
    st.vreg_to_lvreg[st.lvregs[i]] = 0;
  st.num_lvregs = 0;
}

// Turns a register-kind letter into the stack type that vexa_alloc_dreg takes, so a replacement
// vreg lands in the same kind of register as the operand it replaces.
int stack_type_of_kind(char kind) {
  switch (kind) {
    case 'i': return STACK_PTR;
    case 'l': return STACK_I8;
    case 'f': return STACK_R8;
    case 'x': return STACK_VTYPE;
    default: vexa_assert_not_reached();
  }
}

// The effective register kinds: a store to memory reads its base register
// (`dreg`) as source 2 while the pass works on it.
void effective_kinds(int opcode, bool store, char spec[4]) {
  const char* k = vexa_ir::row(opcode).kinds;
  // For a store, kinds of 'i', 'f', blank become blank, 'f', 'i', blank: no destination, the
  // stored value as source 1 and the base as source 2.
  if (store) {
    spec[0] = ' ';
    spec[1] = k[1];
    spec[2] = k[0];
    spec[3] = ' ';
  } else {
    memcpy(spec, k, 4);
  }
}

// Its own inverse: spill_ins applies it once so that the base is handled as an ordinary source,
// and again at the end to put the base back in dreg.
void swap_base(VexaInst* ins) {
  int tmp = ins->dreg;
  ins->dreg = ins->sreg2;
  ins->sreg2 = tmp;
}

// Returns a reference, so assigning to the result rewrites the operand inside the instruction.
int32_t& source(VexaInst* ins, int i) { return i == 0 ? ins->sreg1 : i == 1 ? ins->sreg2 : ins->sreg3; }

// Only builds the mark; the caller must insert it. Live-range marks carry the variable index and
// the vreg, GC marks carry zero and the vreg.
VexaInst* mark(VexaCompile* cfg, int opcode, int64_t c0, int64_t c1) {
  VexaInst* m = vexa_inst_new(cfg, opcode);
  m->inst_c0 = c0;
  m->inst_c1 = c1;
  return m;
}

// Loads of the address of a variable: the home gives the address.
void rewrite_ldaddr(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins) {
  auto* var = (VexaInst*)ins->inst_p0;
  ins->inst_p0 = nullptr;
  // The sign of the slot picks the addressing scheme: negative for an argument, positive for a
  // local in the run-time sized area, zero for an ordinary frame home.
  int slot = cfg->gsharedvt ? cfg->gsharedvt_vreg_slot[var->dreg] : 0;
  if (var->opcode == OP_VTARG_ADDR) {
    // The address is itself the value of another variable, so it is read from that variable's home
    // and not computed.
    auto* addr = (VexaInst*)var->inst_p0;
    if (addr->opcode == OP_REGOFFSET) {
      ins->opcode = OP_LOAD_MEMBASE;
      ins->inst_basereg = addr->inst_basereg;
      ins->inst_offset = addr->inst_offset;
    } else if (addr->opcode == OP_REGVAR) {
      ins->opcode = OP_MOVE;
      ins->sreg1 = addr->dreg;
    } else {
      vexa_assert_not_reached();
    }
  } else if (cfg->gsharedvt && slot < 0) {
    // The frame slot of such an argument holds a pointer to the value, hence a load where an
    // ordinary variable needs an addition.
    vexa_assert_text(var->opcode == OP_GSHAREDVT_ARG_REGOFFSET, "var->opcode == OP_GSHAREDVT_ARG_REGOFFSET");
    ins->opcode = OP_LOAD_MEMBASE;
    ins->inst_basereg = var->inst_basereg;
    ins->inst_offset = var->inst_offset;
  } else if (cfg->gsharedvt && slot > 0) {
    // The local's address is the start of the locals area plus an offset known only at run time.
    // Both are fetched by instructions placed before this one, which then becomes their sum.
    vexa_assert_text(var->opcode == OP_GSHAREDVT_LOCAL, "var->opcode == OP_GSHAREDVT_LOCAL");
    VexaInst* info_var = cfg->gsharedvt_runtime_info_var;
    VexaInst* locals_var = cfg->gsharedvt_area_var;
    vexa_assert_text(info_var, "info_var");
    vexa_assert_text(locals_var, "locals_var");
    // Records that the area is really used; otherwise the end of vexa_spill_global_vars turns its
    // allocation into a zero constant.
    cfg->gsharedvt_area_alloc = nullptr;
    int info_reg;
    if (info_var->opcode == OP_REGOFFSET) {
      VexaInst* load = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
      load->dreg = info_reg = vexa_alloc_preg(cfg);
      load->inst_basereg = info_var->inst_basereg;
      load->inst_offset = info_var->inst_offset;
      vexa_bblock_insert_before_ins(bb, ins, load);
    } else if (info_var->opcode == OP_REGVAR) {
      info_reg = info_var->dreg;
    } else {
      vexa_assert_not_reached();
    }
    VexaInst* offset = vexa_inst_new(cfg, OP_LOADI4_MEMBASE);
    offset->dreg = vexa_alloc_ireg(cfg);
    offset->inst_basereg = info_reg;
    // Slots count from 1 and the entries of VexaGsharedvtRuntimeInfo start at byte 8, so slot 1
    // reads entries[0] at byte 8 and slot 3 reads entries[2] at byte 24.
    offset->inst_offset = 8 * slot;
    vexa_bblock_insert_before_ins(bb, ins, offset);
    VexaInst* area;
    if (locals_var->opcode == OP_REGVAR) {
      area = vexa_inst_new(cfg, OP_MOVE);
      area->sreg1 = locals_var->dreg;
    } else if (locals_var->opcode == OP_REGOFFSET) {
      area = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
      area->inst_basereg = locals_var->inst_basereg;
      area->inst_offset = locals_var->inst_offset;
    } else {
      vexa_assert_not_reached();
    }
    area->dreg = vexa_alloc_ireg(cfg);
    vexa_bblock_insert_before_ins(bb, ins, area);
    ins->opcode = OP_LADD;
    ins->sreg1 = area->dreg;
    ins->sreg2 = offset->dreg;
  } else {
    vexa_assert_text(var->opcode == OP_REGOFFSET, "var->opcode == OP_REGOFFSET");
    ins->opcode = OP_ADD_IMM;
    ins->sreg1 = var->inst_basereg;
    ins->inst_imm = var->inst_offset;
  }
}

// Moves that a load can replace entirely, because the load may write straight into the move's
// destination.
bool is_real_move(int op) { return op == OP_MOVE || op == OP_FMOVE || op == OP_RMOVE || op == OP_XMOVE; }

// Rewrites one instruction, destination before sources, because the choice made for the
// destination decides how a source that names the same variable is loaded and whether it may be
// cached. Expects each variable it meets to have a register or frame-offset home.
void spill_ins(SpillState& st, VexaBasicBlock* bb, VexaInst* ins, int32_t* need_local_opts) {
  VexaCompile* cfg = st.cfg;
  if (ins->opcode == OP_LDADDR) {
    // The rewritten instruction continues through the steps below, since its destination may
    // itself be a variable that needs a store.
    rewrite_ldaddr(cfg, bb, ins);
    *need_local_opts = 1;
  }
  // Opcodes below CEE_LAST must have been lowered before this pass; one that is left is printed
  // and stops the compile.
  if (ins->opcode < CEE_LAST) {
    vexa_print_ins(ins);
    vexa_assert_not_reached();
  }

  bool store = false;
  if (vexa_ir::is_store_membase(ins->opcode)) {
    swap_base(ins);
    store = true;
  } else if (vexa_ir::is_store_memindex(ins->opcode)) {
    vexa_assert_not_reached();
  }
  char spec[4];
  effective_kinds(ins->opcode, store, spec);

  if (cfg->verbosity > 2) {
    vexaeg_g_printf("\t %.3s %d", spec, ins->dreg);
    int count = vexa_ir::sreg_count(ins->opcode);
    for (int i = 0; i < count; i++)
      vexaeg_g_printf(" %d", source(ins, i));
    vexaeg_g_printf("\n");
  }

  // The destination.
  vexa_assert_text((ins->dreg == -1 && spec[0] == ' ') || (ins->dreg != -1 && spec[0] != ' '),
                   "((ins->dreg == -1) && (regtype == ' ')) || ((ins->dreg != -1) && (regtype != ' '))");
  int32_t prev_dreg = -1;         // the variable whose defining vreg was replaced
  int32_t dest_membase_vreg = -1; // the variable updated in memory by the instruction itself
  // Set when the instruction itself turns into a store; a source loaded for it is then not cached.
  bool no_lvreg = false;
  bool dest_has_lvreg = false;
  VexaInst* var = spec[0] != ' ' ? var_of_vreg(cfg, ins->dreg) : nullptr;
  if (var) {
    int32_t d = ins->dreg;
    int store_opcode = vexa_type_to_store_membase(cfg, var->inst_vtype);
    VexaInst* def_ins = ins;
    if (var->opcode == OP_REGVAR) {
      ins->dreg = var->dreg;
    } else if (ins->dreg == ins->sreg1 && spec[0] == 'i' && spec[1] == 'i' && !st.vreg_to_lvreg[d] &&
               op_to_op_dest_membase(store_opcode, ins->opcode) != -1) {
      // The variable is both destination and first source, as in R12 = R12 + R20, so one memory
      // operation on its home replaces load, add and store. The test for a cached vreg matters:
      // the update bypasses registers and would leave such a copy outdated.
      vexa_assert_text(var->opcode == OP_REGOFFSET, "var->opcode == OP_REGOFFSET");
      // Copying a stack variable to itself changes nothing. With def_ins null, no range start or
      // GC mark is recorded for it.
      if (ins->opcode == OP_MOVE) {
        vexa_nullify_inst(ins);
        def_ins = nullptr;
      } else {
        ins->opcode = (uint16_t)op_to_op_dest_membase(store_opcode, ins->opcode);
        ins->inst_basereg = var->inst_basereg;
        ins->inst_offset = var->inst_offset;
        ins->dreg = -1;
        dest_membase_vreg = d;
      }
      // The opcode has changed, so the kinds are read again; the source loop asserts that operands
      // and kinds agree.
      effective_kinds(ins->opcode, false, spec);
    } else {
      vexa_assert_text(var->opcode == OP_REGOFFSET, "var->opcode == OP_REGOFFSET");
      // The old cached value ends with this definition. The new one is entered only after the
      // sources are done.
      st.vreg_to_lvreg[d] = 0;
      prev_dreg = d;
      ins->dreg = vexa_alloc_dreg(cfg, stack_type_of_kind(spec[0]));
      vexa_assert_text(store_opcode != OP_STOREV_MEMBASE, "store_opcode != OP_STOREV_MEMBASE");
      // A constant goes to memory without passing through a register. An eight-byte constant
      // qualifies only when zero, since x86-64 stores take at most a 32-bit immediate.
      if (ins->opcode == OP_ICONST || (ins->opcode == OP_I8CONST && ins->inst_c0 == 0)) {
        if (store_opcode < OP_STORE_MEMBASE_REG || store_opcode > OP_STOREI8_MEMBASE_REG)
          vexa_assert_not_reached();
        int64_t value = ins->inst_c0;
        // The immediate stores are numbered in the same order as the register stores, so one fixed
        // distance converts between them. The range check above keeps other store opcodes, such as
        // floating-point ones, from being shifted to an unrelated opcode.
        ins->opcode = (uint16_t)(store_opcode + (OP_STORE_MEMBASE_IMM - OP_STORE_MEMBASE_REG));
        ins->inst_imm = value;
        ins->inst_destbasereg = var->inst_basereg;
        ins->inst_offset = var->inst_offset;
        effective_kinds(ins->opcode, false, spec);
      } else if (ins->opcode == OP_MOVE || ins->opcode == OP_LMOVE || ins->opcode == OP_FMOVE ||
                 ins->opcode == OP_RMOVE) {
        // The move becomes the store of its own source. Swapping the base into source 2 and
        // setting the flag gives it the form a store has from the start, and the final swap undoes
        // this.
        ins->opcode = (uint16_t)store_opcode;
        ins->inst_destbasereg = var->inst_basereg;
        ins->inst_offset = var->inst_offset;
        no_lvreg = true;
        swap_base(ins);
        store = true;
        effective_kinds(ins->opcode, true, spec);
      } else if ((ins->opcode == OP_ICEQ || ins->opcode == OP_CNE) && store_opcode == OP_STOREI1_MEMBASE_REG) {
        // The set-byte instructions write exactly one byte, which is why this form is limited to
        // variables stored with a one-byte store.
        ins->opcode = ins->opcode == OP_ICEQ ? OP_X86_SETEQ_MEMBASE : OP_X86_SETNE_MEMBASE;
        ins->dreg = -1;
        ins->inst_basereg = var->inst_basereg;
        ins->inst_offset = var->inst_offset;
        effective_kinds(ins->opcode, false, spec);
      } else {
        // General case: compute into the fresh vreg, then store it right after. The main loop
        // reaches this store later and finds a base register and a block-local vreg.
        VexaInst* store_ins = vexa_inst_new(cfg, store_opcode);
        store_ins->inst_destbasereg = var->inst_basereg;
        store_ins->sreg1 = ins->dreg;
        store_ins->inst_offset = var->inst_offset;
        if (store_opcode == OP_STOREX_MEMBASE)
          mini_type_to_eval_stack_type(cfg, var->inst_vtype, store_ins);
        vexa_bblock_insert_after_ins(bb, ins, store_ins);
        def_ins = store_ins;
        // A volatile or address-taken variable can change through memory, so each read must go
        // back to its home.
        if (!(var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN)))
          dest_has_lvreg = true;
      }
    }
    if (def_ins) {
      // Only the first definition counts as the start. For a stack home, def_ins is the
      // instruction that writes the slot, so the range and the GC mark begin once the slot holds
      // the value.
      if (d < st.limit && !st.range_start[d]) {
        st.range_start[d] = def_ins;
        st.range_start_bb[d] = bb;
      }
      if (cfg->track_vreg_refs && (var->flags & VEXA_INST_GC_TRACKED))
        vexa_bblock_insert_after_ins(bb, def_ins, mark(cfg, OP_GC_LIVENESS_DEF, 0, d));
    }
  }

  // The sources.
  for (int i = 0; i < 3; i++) {
    int32_t& sreg = source(ins, i);
    char regtype = spec[i + 1];
    vexa_assert_text((sreg == -1 && regtype == ' ') || (sreg != -1 && regtype != ' '),
                     "((sreg == -1) && (regtype == ' ')) || ((sreg != -1) && (regtype != ' '))");
    VexaInst* svar = sreg != -1 ? var_of_vreg(cfg, sreg) : nullptr;
    if (!svar)
      continue;
    int32_t s = sreg;
    VexaInst* use_ins = ins;
    if (svar->opcode == OP_REGVAR) {
      sreg = svar->dreg;
    } else {
      vexa_assert_text(svar->opcode == OP_REGOFFSET, "var->opcode == OP_REGOFFSET");
      int load_opcode = vexa_type_to_load_membase(cfg, svar->inst_vtype);
      vexa_assert_text(load_opcode != OP_LOADV_MEMBASE, "load_opcode != OP_LOADV_MEMBASE");
      int folded;
      if (st.vreg_to_lvreg[s]) {
        vexa_assert_text(st.vreg_to_lvreg[s] != -1, "vreg_to_lvreg [sreg] != -1");
        if (cfg->verbosity > 2)
          vexaeg_g_printf("\t\tUse lvreg R%d for R%d.\n", st.vreg_to_lvreg[s], s);
        sreg = st.vreg_to_lvreg[s];
        // A reused value does not touch the home, so the variable's range end stays at the last
        // instruction that did.
        continue;
      } else if (i == 0 && (folded = op_to_op_src1_membase(cfg, load_opcode, ins->opcode)) != -1) {
        // The load is folded into the instruction: the operand becomes the home's base register
        // and the offset moves into the instruction. No vreg is used, so nothing is cached.
        ins->opcode = (uint16_t)folded;
        sreg = svar->inst_basereg;
        ins->inst_offset = svar->inst_offset;
      } else if (i == 1 && (folded = op_to_op_src2_membase(cfg, load_opcode, ins->opcode)) != -1) {
        ins->opcode = (uint16_t)folded;
        sreg = svar->inst_basereg;
        ins->inst_offset = svar->inst_offset;
      } else {
        int32_t target;
        if (is_real_move(ins->opcode)) {
          // For R40 = R12 with R12 on the stack, the load writes R40 directly and the move is left
          // as a no-op. Its operands are reset only at the end, because the steps in between still
          // read them.
          ins->opcode = OP_NOP;
          target = ins->dreg;
        } else {
          target = vexa_alloc_dreg(cfg, stack_type_of_kind(regtype));
          if (!no_lvreg && !(svar->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN))) {
            // In R12 = R12 * R20, the load uses the destination's new vreg: load R50, R50 = R50 *
            // R20, store R50. The entry is not set here because R50 is about to be overwritten.
            if (s == prev_dreg) {
              target = ins->dreg;
              vexa_assert_text(target != -1, "sreg != -1");
            } else if (s == dest_membase_vreg) {
              // The load holds the value from before the in-memory update, so later instructions
              // must not reuse it.
              if (cfg->verbosity > 2)
                vexaeg_g_printf("\tCan't cache R%d because it's part of a dreg dest_membase optimization\n", s);
            } else {
              st.vreg_to_lvreg[s] = target;
            }
            add_lvreg(st, s);
          }
        }
        sreg = target;
        VexaInst* load = vexa_inst_new(cfg, load_opcode);
        load->dreg = target;
        load->inst_basereg = svar->inst_basereg;
        load->inst_offset = svar->inst_offset;
        if (load_opcode == OP_LOADX_MEMBASE)
          mini_type_to_eval_stack_type(cfg, svar->inst_vtype, load);
        // Placed before the instruction, so the main loop, which only moves forward, does not
        // visit it again.
        vexa_bblock_insert_before_ins(bb, ins, load);
        use_ins = load;
        if (cfg->verbosity > 2)
          vexa_print_ins_index(0, load);
      }
    }
    // Vregs created during the pass lie at or above the limit and have no range entry. Each later
    // use overwrites the end, leaving the last one.
    if (s < st.limit) {
      st.range_end[s] = use_ins;
      st.range_end_bb[s] = bb;
      if (cfg->track_vreg_refs && (svar->flags & VEXA_INST_GC_TRACKED))
        vexa_bblock_insert_after_ins(bb, ins, mark(cfg, OP_GC_LIVENESS_USE, 0, s));
    }
  }

  // The destination's block-local vreg now caches the variable's value.
  if (dest_has_lvreg) {
    // Published after the source loop so that the instruction's own operands cannot pick up the
    // value it is only about to produce.
    vexa_assert_text(ins->dreg != -1, "ins->dreg != -1");
    st.vreg_to_lvreg[prev_dreg] = ins->dreg;
    add_lvreg(st, prev_dreg);
  }
  if (store)
    swap_base(ins);
  // Runs after the destination was cached, so a call's own result is dropped from the cache too
  // and is reloaded from its home when next read.
  if (vexa_ir::ends_cached_values(ins->opcode))
    clear_lvregs(st);
  else if (ins->opcode == OP_NOP)
    ins->dreg = ins->sreg1 = ins->sreg2 = ins->sreg3 = -1;
  if (cfg->verbosity > 2)
    vexa_print_ins_index(1, ins);
}

// Widens ranges that cross block borders, which the instruction walk alone cannot see. It must
// follow the walk over the block, so that a live-out variable's end at the last instruction
// replaces an earlier last use.
void record_block_ranges(SpillState& st, VexaBasicBlock* bb) {
  VexaCompile* cfg = st.cfg;
  if (!cfg->record_live_ranges || !bb->live_out_set || !bb->code)
    return;
  for (int32_t i = 0; i < cfg->var_count; i++) {
    int32_t v = cfg->vars[i].vreg;
    VexaInst* var = var_of_vreg(cfg, v);
    if (v < 0 || v >= st.limit || (var && (var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN))))
      continue;
    // A variable live on entry with no start so far begins at the block's first instruction; an
    // already known start is kept.
    if (bb->live_in_set && vexa_bitset_test_safe(bb->live_in_set, (uint32_t)i) && !st.range_start[v]) {
      st.range_start[v] = bb->code;
      st.range_start_bb[v] = bb;
    }
    if (vexa_bitset_test_safe(bb->live_out_set, (uint32_t)i)) {
      st.range_end[v] = bb->last_ins;
      st.range_end_bb[v] = bb;
    }
  }
}

// Inserts at most one start and one end mark per variable. Called after all blocks are rewritten,
// so the marks never pass through spill_ins.
void place_live_ranges(SpillState& st) {
  VexaCompile* cfg = st.cfg;
  for (int32_t i = 0; i < cfg->var_count; i++) {
    int32_t v = cfg->vars[i].vreg;
    if (v < 0 || v >= st.limit)
      continue;
    if (VexaInst* at = st.range_start[v])
      vexa_bblock_insert_after_ins(st.range_start_bb[v], at, mark(cfg, OP_LIVERANGE_START, i, v));
    if (VexaInst* at = st.range_end[v]) {
      VexaBasicBlock* bb = st.range_end_bb[v];
      VexaInst* end = mark(cfg, OP_LIVERANGE_END, i, v);
      if (at == bb->last_ins)
        vexa_add_ins_to_end(bb, end);
      else
        vexa_bblock_insert_after_ins(bb, at, end);
    }
  }
}

}  // namespace

// Needs the variables' final homes and the vreg_to_var table. Sets need_local_opts to 1 when an
// address load was rewritten, otherwise to 0.
extern "C" void vexa_spill_global_vars(VexaCompile* cfg, int32_t* need_local_opts) {
  *need_local_opts = 0;
  // spill_ins emits GC liveness marks only for flagged variables, so those homed in registers are
  // flagged before the walk.
  if (cfg->track_vreg_refs)
    for (int32_t i = 0; i < cfg->var_count; i++)
      if (cfg->var_table[i]->opcode == OP_REGVAR)
        cfg->var_table[i]->flags |= VEXA_INST_GC_TRACKED;

  SpillState st = {};
  st.cfg = cfg;
  // Taken before the pass allocates vregs of its own; it sizes the per-vreg arrays and separates
  // the original vregs from new ones.
  st.limit = cfg->vreg_counter;
  size_t n = (size_t)st.limit + 1;
  st.vreg_to_lvreg = (int32_t*)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(int32_t) * n));
  st.lvregs_capacity = 1024;
  st.lvregs = (int32_t*)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(int32_t) * (size_t)st.lvregs_capacity));
  st.range_start = vexaeg_new0(VexaInst*, n);
  st.range_end = vexaeg_new0(VexaInst*, n);
  // Left uninitialised, since a block entry is read only where the matching start or end is set,
  // and both are written together.
  st.range_start_bb = vexaeg_new(VexaBasicBlock*, n);
  st.range_end_bb = vexaeg_new(VexaBasicBlock*, n);

  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    if (cfg->verbosity > 2)
      vexaeg_g_printf("\nSPILL BLOCK %d:\n", bb->block_number);
    // Cached values live in block-local vregs, so none may survive into the next block.
    clear_lvregs(st);
    cfg->cbb = bb;
    // The next pointer is read after spill_ins returns, so stores and marks inserted behind the
    // instruction are visited as well.
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      if (ins->opcode == OP_NOP)
        continue;
      spill_ins(st, bb, ins, need_local_opts);
    }
    record_block_ranges(st, bb);
  }

  if (cfg->record_live_ranges && (cfg->comp_done & VEXA_COMP_LIVENESS))
    place_live_ranges(st);

  // Still set only if no local in the run-time sized area had its address taken; the allocation is
  // then replaced by a null constant without sources.
  if (VexaInst* alloc = cfg->gsharedvt_area_alloc) {
    alloc->opcode = OP_I8CONST;
    alloc->inst_c0 = 0;
    alloc->sreg1 = alloc->sreg2 = alloc->sreg3 = -1;
  }

  // The range arrays come from the heap and are freed here; the cache arrays belong to the
  // compile's memory pool.
  vexaeg_g_free(st.range_start);
  vexaeg_g_free(st.range_end);
  vexaeg_g_free(st.range_start_bb);
  vexaeg_g_free(st.range_end_bb);
}
