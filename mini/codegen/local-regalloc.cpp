// The local register allocator: replaces every vreg of one basic block by a
// hard register, inserting copies, spill reloads and spill stores where the
// operands' constraints or a shortage of registers demand.
//
// A forward walk records where each vreg is first written (and the fixed
// register its definition prefers); a backward walk then assigns registers.
// Walking backwards, a vreg's register is chosen at its last use and released
// at its definition, so the register of a value that dies at an instruction is
// free for that instruction's sources. Every operand constraint comes from the
// machine environment the back end fills (machine-environment.h): an
// operand's bank and fixed register, the clobber (two-address, call, RAX or
// RDX destroyed). When no register is free,
// the lowest-numbered allowed register the instruction does not use is taken
// from its owner, which is reloaded after the instruction and stored where
// the walk later meets its definition (regstate.h).
//
// Steps per instruction, in order: A fixed second and third sources (shift
// count in RCX, compare-and-swap comparand in RAX); B the destination; C its
// release; D a fixed destination; E a base-register destination; F a fixed
// clobber; G calls, which release every caller-saved register; H a call's
// argument registers; I the first source; J the two-address copy; K the other
// sources; L the compare-and-swap check.
#include <string.h>

#include <algorithm>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "mini/codegen/machine-environment.h"
#include "mini/codegen/regalloc-checker.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"

#ifndef VEXA_DEBUG_CHECKS
#define VEXA_DEBUG_CHECKS 0
#endif

using namespace vexa_regalloc;

namespace {

constexpr uint64_t bit(int r) { return 1ull << r; }

int bank_of(const vexa_env::Operand& o) { return o.bank; }

uint64_t callee_mask(const VexaRegState* rs, const vexa_env::Operand& o) { return allocatable_regs(rs, o.bank); }

bool is_vreg(int reg) { return reg >= kBankSize; }

bool tracing(VexaCompile* cfg) { return cfg->verbosity > 2; }

void trace_ins(VexaCompile* cfg, const char* head, int i, VexaInst* ins) {
  if (!tracing(cfg))
    return;
  char* text = vexa_print_ins_index_strbuf(i, ins);
  vexaeg_g_print("%s%s\n", head, text);
  vexaeg_g_free(text);
}

// A shift whose destination vreg is also its count (`R <- shl X R`): the walk
// binds the count to RCX before it places the destination, and both would
// take RCX although the two-address form computes in the destination from
// X. The destination gets a vreg of its own, copied into R afterwards.
void split_fixed_source_destinations(VexaCompile* cfg, VexaBasicBlock* bb) {
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    int op = ins->opcode;
    if (!vexa_ir::is_ir_op(op))
      continue;
    const vexa_env::Constraints& c = vexa_env::constraints(op);
    if (c.src[1].fixed_reg < 0 || !c.dest.present || c.dest.base || !is_vreg(ins->dreg) || ins->dreg != ins->sreg2)
      continue;
    VexaInst* mv = vexa_inst_new(cfg, OP_MOVE);
    mv->cil_code = ins->cil_code;
    mv->dreg = ins->dreg;
    mv->sreg1 = ins->dreg = vexa_alloc_ireg(cfg);
    vexa_bblock_insert_after_ins(bb, ins, mv);
    ins = mv;
    bb->max_vreg = std::max(bb->max_vreg, cfg->vreg_counter);
  }
}

// The per-block set-up: the vreg map and reginfo sized for the block's vregs,
// every register free.
void setup_block(VexaCompile* cfg, VexaBasicBlock* bb) {
  split_fixed_source_destinations(cfg, bb);
  if (!cfg->regstate)
    cfg->regstate = vexa_regstate_new();
  VexaRegState* rs = regstate(cfg);
  rs->next_vreg = bb->max_vreg;
  if (rs->vreg_to_hreg_size < rs->next_vreg) {
    vexaeg_g_free(rs->vreg_to_hreg);
    rs->vreg_to_hreg_size = std::max(256, rs->next_vreg);
    rs->vreg_to_hreg = (int32_t*)vexaeg_malloc(sizeof(int32_t) * (size_t)rs->vreg_to_hreg_size);
  }
  memset(rs->int_owner, 0, sizeof rs->int_owner);
  memset(rs->double_owner, 0, sizeof rs->double_owner);
  memset(rs->simd_owner, 0, sizeof rs->simd_owner);
  rs->owner[VEXA_REG_INT] = rs->int_owner;
  rs->owner[VEXA_REG_DOUBLE] = rs->double_owner;
  rs->owner[VEXA_REG_SIMD] = rs->simd_owner;
  rs->int_free_mask = kIntAllocatable;
  for (int b = 0; b < VEXA_NUM_REGBANKS; b++)
    rs->free_mask[b] = allocatable_regs(rs, b);

  if (cfg->reginfo_len < rs->next_vreg) {
    int32_t len = std::max(1024, 2 * rs->next_vreg);
    cfg->reginfo = vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaRegInfo) * (size_t)len));
    cfg->reginfo_len = len;
  }
  VexaRegInfo* info = reginfo(cfg);
  if (cfg->verbosity > 1) {
    memset(info, 0, sizeof(VexaRegInfo) * (size_t)cfg->reginfo_len);
    return;
  }
  // Only what the block names: the cost follows the block, not the method.
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    if (ins->dreg >= 0 && ins->dreg < rs->next_vreg)
      info[ins->dreg] = VexaRegInfo{};
    int sregs[3] = {ins->sreg1, ins->sreg2, ins->sreg3};
    int count = mini_ins_sreg_counts[ins->opcode - OP_FIRST];
    for (int j = 0; j < count; j++) {
      vexa_assert_text(sregs[j] != -1, "sregs [j] != -1");
      if (sregs[j] < rs->next_vreg)
        info[sregs[j]] = VexaRegInfo{};
    }
  }
}

// Records where each vreg is first written and what register its definition
// prefers; checks that every vreg read was written before.
void forward_walk(VexaCompile* cfg, VexaBasicBlock* bb) {
  VexaRegState* rs = regstate(cfg);
  VexaRegInfo* info = reginfo(cfg);
  int i = 1;
  for (VexaInst* ins = bb->code; ins; ins = ins->next, i++) {
    int op = ins->opcode;
    if (!vexa_ir::is_ir_op(op) || !vexa_env::constraints(op).described)
      vexaeg_g_error("Opcode '%s' missing from machine description file.", vexa_inst_name(op));
    trace_ins(cfg, "", i, ins);
    int* sregs[3] = {&ins->sreg1, &ins->sreg2, &ins->sreg3};
    int count = mini_ins_sreg_counts[op - OP_FIRST];
    for (int j = 0; j < count; j++) {
      const vexa_env::Operand& o = vexa_env::constraints(op).src[j];
      if (!o.present) {
        *sregs[j] = -1;
        continue;
      }
      int s = *sregs[j];
      vexa_assert_text(s != -1, "sreg != -1");
      if (is_vreg(s)) {
        vexa_assert_text(s < rs->next_vreg, "sreg < next_vreg");
        vexa_assert_text(info[s].born_in > 0, "reginfo [sreg].born_in > 0");
        rs->vreg_to_hreg[s] = -1;
      }
    }
    const vexa_env::Operand& d = vexa_env::constraints(op).dest;
    if (!d.present) {
      ins->dreg = -1;
      continue;
    }
    vexa_assert_text(ins->dreg != -1, "ins->dreg != -1");
    if (!d.base)
      info[ins->dreg].last_def = i;
    vexa_assert_text(ins->dreg < rs->next_vreg || !is_vreg(ins->dreg), "dreg < next_vreg");
    rs->vreg_to_hreg[ins->dreg] = -1;
    VexaRegInfo& r = info[ins->dreg];
    if (r.born_in == 0 || r.born_in > i)
      r.born_in = i;
    if (d.fixed_reg >= 0)
      r.preferred_mask = bit(d.fixed_reg);
  }
  if (!tracing(cfg))
    return;
  for (int r = 0; r < rs->next_vreg; r++) {
    if (!info[r].born_in)
      continue;
    if (r < VEXA_MAX_IREGS)
      vexaeg_g_print("liveness: %s [%d - %d]\n", vexa_arch_regname(r), info[r].born_in, info[r].last_def);
    else
      vexaeg_g_print("liveness: R%d [%d - %d]\n", r, info[r].born_in, info[r].last_def);
  }
}

// What the backward walk knows about the instruction being processed.
struct Step {
  VexaCompile* cfg;
  VexaBasicBlock* bb;
  VexaRegState* rs;
  VexaRegInfo* info;
  VexaInst* ins;
  VexaInst* last;  // reloads go after it and advance it
  int op;
  vexa_env::Operand dest, src[3];
  vexa_env::Clobber clob;
  uint64_t dest_mask, src_masks[3];
  int src_fixed[3], dest_fixed, clob_fixed;
  int sregs[3];
  int old_dest;

  VexaInst* copy(int bank, int to, int from) {
    VexaInst* mv = vexa_inst_new(cfg, regbank_move_ops[bank]);
    mv->dreg = to;
    mv->sreg1 = from;
    return mv;
  }
  void copy_before(int bank, int to, int from) { vexa_bblock_insert_before_ins(bb, ins, copy(bank, to, from)); }
  void trace_copy(int bank, int to, int from) {
    if (tracing(cfg))
      vexaeg_g_print("\tforced copy from %s to %s\n", regname(from, bank), regname(to, bank));
  }
  int alloc(uint64_t mask, int vreg, int bank) { return alloc_reg(cfg, bb, &last, ins, mask, vreg, &info[vreg], bank); }
  void free_reg(int hreg, int bank) {
    if (bank == VEXA_REG_INT)
      free_int_reg(rs, hreg);
    else
      free_general_reg(rs, hreg, bank);
  }
  void write_sources() {
    ins->sreg1 = sregs[0];
    ins->sreg2 = sregs[1];
    ins->sreg3 = sregs[2];
  }
  void exclude_from_others(int j, uint64_t r) {
    for (int k = 0; k < 3; k++)
      if (k != j)
        src_masks[k] &= ~r;
    dest_mask &= ~r;
  }

  void setup() {
    op = ins->opcode;
    const vexa_env::Constraints& c = vexa_env::constraints(op);
    dest = c.dest;
    for (int j = 0; j < 3; j++)
      src[j] = c.src[j];
    clob = c.clob;
    dest_mask = callee_mask(rs, dest);
    dest_fixed = dest.fixed_reg;
    for (int j = 0; j < 3; j++) {
      src_masks[j] = callee_mask(rs, src[j]);
      src_fixed[j] = src[j].fixed_reg;
    }
    clob_fixed = c.clob_fixed;
    if (clob.src2_not_rdx)
      src_masks[1] &= ~bit(2);
    old_dest = -1;
    last = ins;
    sregs[0] = ins->sreg1;
    sregs[1] = ins->sreg2;
    sregs[2] = ins->sreg3;
  }

  // A: the compare-and-swap comparand (j = 2) and a fixed second source (j = 1).
  void fixed_later_sources() {
    for (int j = 1; j < 3; j++) {
      int f = src_fixed[j];
      if (f < 0)
        continue;
      if (j == 2) {
        fixed_comparand(f);
        continue;
      }
      if (is_free(rs, f, VEXA_REG_INT))
        fixed_source_free(j, f);
      else
        fixed_source_taken(j, f);
      sregs[j] = f;
    }
    write_sources();
  }

  void fixed_comparand(int f) {
    src_masks[2] = bit(f);
    src_masks[0] &= ~bit(f);
    src_masks[1] &= ~bit(f);
    for (int k = 0; k < 2; k++)
      if (is_vreg(sregs[k]) && rs->vreg_to_hreg[sregs[k]] == f && !is_free(rs, f, VEXA_REG_INT))
        free_up_hreg(cfg, bb, &last, f, VEXA_REG_INT);
    int s = sregs[2];
    // Step K binds the comparand.
    if (is_vreg(s) && rs->vreg_to_hreg[s] >= 0 && rs->vreg_to_hreg[s] != f)
      spill_vreg(cfg, bb, &last, s, VEXA_REG_INT);
  }

  void fixed_source_free(int j, int f) {
    int s = sregs[j];
    if (is_hard(s)) {
      if (s != f)
        copy_before(VEXA_REG_INT, f, s);
      exclude_from_others(j, bit(f));
      return;
    }
    int v = rs->vreg_to_hreg[s];
    if (v == -1) {
      assign_reg(cfg, rs, s, f, VEXA_REG_INT);
      if (tracing(cfg))
        vexaeg_g_print("\tshortcut assignment of R%d to %s\n", s, regname(f, VEXA_REG_INT));
    } else if (v < -1) {
      create_spilled_store(cfg, bb, -v - 1, f, s, &last, nullptr, ins, VEXA_REG_INT);
      assign_reg(cfg, rs, s, f, VEXA_REG_INT);
    } else {
      // The copy reads v before the instruction: v stays out of the other
      // operands, or a spill of its owner would change what the copy reads.
      trace_copy(VEXA_REG_INT, f, v);
      copy_before(VEXA_REG_INT, f, v);
      exclude_from_others(j, bit(f) | bit(v));
    }
  }

  void fixed_source_taken(int j, int f) {
    int s = sregs[j];
    exclude_from_others(j, bit(f));
    bool need_spill = true, need_assign = true;
    int d = ins->dreg;
    if (dest.present && is_vreg(d) && rs->vreg_to_hreg[d] == f && d != s) {
      // The destination lives in f after the instruction: compute it into
      // another register and copy it into f afterwards.
      int n = alloc(dest_mask, d, VEXA_REG_INT);
      vexa_assert_text(n >= 0, "new_dest >= 0");
      if (tracing(cfg))
        vexaeg_g_print("\tchanging dreg R%d to %s from %s\n", d, regname(n, VEXA_REG_INT), regname(f, VEXA_REG_INT));
      old_dest = d;
      assign_reg(cfg, rs, d, n, VEXA_REG_INT);
      VexaInst* mv = copy(VEXA_REG_INT, f, n);
      vexa_bblock_insert_after_ins(bb, ins, mv);
      last = mv;
      free_int_reg(rs, f);
      need_spill = false;
    }
    if (is_hard(s)) {
      if (s != f)
        copy_before(VEXA_REG_INT, f, s);
      need_assign = false;
      if (s == f)
        need_spill = false;
    } else {
      int v = rs->vreg_to_hreg[s];
      if (v == f) {
        need_spill = false;
        need_assign = false;
      } else if (v >= 0) {
        free_up_hreg(cfg, bb, &last, v, VEXA_REG_INT);
      }
    }
    if (need_spill)
      free_up_hreg(cfg, bb, &last, f, VEXA_REG_INT);
    if (need_assign) {
      int v = rs->vreg_to_hreg[s];
      if (v < -1)
        create_spilled_store(cfg, bb, -v - 1, f, s, &last, nullptr, ins, VEXA_REG_INT);
      assign_reg(cfg, rs, s, f, VEXA_REG_INT);
    }
  }

  // B and C: the destination gets its register, which is then free for the
  // sources (the value is dead before the instruction that writes it).
  void destination() {
    int bank = bank_of(dest);
    if (dest.present && is_vreg(ins->dreg))
      old_dest = ins->dreg;
    if (dest.base) {
      for (int j = 0; j < 3; j++)
        if (src_fixed[j] >= 0)
          dest_mask &= ~bit(src_fixed[j]);
      int v = is_vreg(ins->dreg) ? rs->vreg_to_hreg[ins->dreg] : -1;
      if (v >= 0 && !(dest_mask & bit(v)))
        spill_vreg(cfg, bb, &last, ins->dreg, VEXA_REG_INT);
    }
    if (dest.present && is_vreg(ins->dreg)) {
      int d = ins->dreg;
      int v = rs->vreg_to_hreg[d];
      if (v < 0) {
        int r = alloc(dest_mask, d, bank);
        assign_reg(cfg, rs, d, r, bank);
        if (v < -1)
          create_spilled_store(cfg, bb, -v - 1, r, old_dest, &last, ins, nullptr, bank);
      }
      if (tracing(cfg))
        vexaeg_g_print("\tassigned dreg %s to dest R%d\n", regname(rs->vreg_to_hreg[d], bank), d);
      ins->dreg = rs->vreg_to_hreg[d];
    }
    if (is_vreg(old_dest) && !dest.base) {
      int r = rs->vreg_to_hreg[old_dest];
      vexa_assert_text(r >= 0, "dreg >= 0");
      free_reg(r, bank);
      rs->vreg_to_hreg[old_dest] = -1;
      if (tracing(cfg))
        vexaeg_g_print("\tfreeable %s (R%d) (born in %d)\n", regname(r, bank), old_dest, info[old_dest].born_in);
    }
  }

  // D: a destination fixed to RAX or RDX, copied out when its value lives elsewhere.
  void fixed_destination() {
    int f = dest_fixed;
    if (f < 0 || ins->dreg == f)
      return;
    int bank = bank_of(dest);
    VexaInst* mv = copy(bank, ins->dreg, f);
    trace_copy(bank, ins->dreg, f);
    vexa_bblock_insert_after_ins(bb, ins, mv);
    last = mv;
    ins->dreg = f;
    if (bank == VEXA_REG_INT) {
      if (rs->int_owner[f] >= kBankSize && !is_free(rs, f, VEXA_REG_INT))
        free_up_hreg(cfg, bb, &last, f, VEXA_REG_INT);
    } else {
      int t = translate_bank(rs, bank, f);
      if (rs->owner[t][f] >= kBankSize)
        free_up_hreg(cfg, bb, &last, f, t);
    }
  }

  // E: sources stay out of the base register of a store.
  void base_destination() {
    if (!dest.base || !src[0].present)
      return;
    for (int j = 0; j < 3; j++)
      if (src[j].present && bank_of(src[j]) == VEXA_REG_INT && is_hard(ins->dreg))
        src_masks[j] &= ~bit(ins->dreg);
  }

  // F.
  void fixed_clobber() {
    if (clob_fixed >= 0 && !is_free(rs, clob_fixed, VEXA_REG_INT)) {
      if (tracing(cfg))
        vexaeg_g_print("\tforced spill of clobbered reg R%d\n", clob_fixed);
      free_up_hreg(cfg, bb, &last, clob_fixed, VEXA_REG_INT);
    }
  }

  // G: a call destroys every caller-saved register of every bank.
  void call_clobbers() {
    if (!clob.call)
      return;
    bool dest_fx = bank_of(dest) == VEXA_REG_DOUBLE || bank_of(dest) == VEXA_REG_SIMD;
    if (rs->int_free_mask != kIntAllocatable) {
      int keep = old_dest != -1 && !dest_fx ? rs->vreg_to_hreg[old_dest] : -1;
      for (int r = 0; r < kBankSize; r++) {
        if (!(kIntAllocatable & bit(r)) || is_free(rs, r, VEXA_REG_INT) || r == ins->sreg1)
          continue;
        if (r != keep)
          free_up_hreg(cfg, bb, &last, r, VEXA_REG_INT);
        else if (rs->int_owner[r])
          rs->vreg_to_hreg[rs->int_owner[r]] = -1;
        free_int_reg(rs, r);
      }
    }
    for (int b = VEXA_REG_DOUBLE; b < VEXA_NUM_REGBANKS; b++) {
      if (rs->free_mask[b] == allocatable_regs(rs, b))
        continue;
      int keep = old_dest != -1 && dest_fx ? rs->vreg_to_hreg[old_dest] : -1;
      for (int r = 0; r < kBankSize; r++) {
        if (rs->owner[b] && rs->owner[b][r] == -2)
          continue;
        if (!(allocatable_regs(rs, b) & bit(r)) || is_free(rs, r, b))
          continue;
        if (r != keep)
          free_up_hreg(cfg, bb, &last, r, b);
        else if (rs->owner[b] && rs->owner[b][r])
          rs->vreg_to_hreg[rs->owner[b][r]] = -1;
        free_general_reg(rs, r, b);
      }
    }
  }

  // H: the call's arguments are bound to their argument registers, so their
  // definitions before the call get exactly those registers.
  void argument_registers() {
    if (!clob.call || !(vexa_ir::is_call(op) || vexa_ir::has(op, IRP_TAILCALL)))
      return;
    auto* call = (VexaCallInst*)ins;
    for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next) {
      int vreg = (int)(a->value & 0xffffff), hreg = (int)(a->value >> 24);
      assign_reg(cfg, rs, vreg, hreg, VEXA_REG_INT);
      if (tracing(cfg))
        vexaeg_g_print("\tassigned arg ireg %s to R%d\n", regname(hreg, VEXA_REG_INT), vreg);
      src_masks[0] &= ~bit(hreg);
    }
    for (VexaCallOutArg* a = call->out_freg_args; a; a = a->next) {
      int vreg = (int)(a->value & 0xffffff), hreg = (int)(a->value >> 24);
      assign_reg(cfg, rs, vreg, hreg, VEXA_REG_DOUBLE);
      if (tracing(cfg))
        vexaeg_g_print("\tassigned arg freg %s to R%d\n", regname(hreg, VEXA_REG_DOUBLE), vreg);
    }
  }

  // I.
  void first_source() {
    int bank = bank_of(src[0]);
    int f = src_fixed[0];
    int s = sregs[0];
    if (f >= 0) {
      src_masks[0] = bit(f);
      bool in_f = is_vreg(s) ? rs->vreg_to_hreg[s] == f : s == f;
      if (!in_f && !is_free(rs, f, VEXA_REG_INT))
        free_up_hreg(cfg, bb, &last, f, VEXA_REG_INT);
      if (is_hard(s) && s != f) {
        copy_before(VEXA_REG_INT, f, s);
        s = f;
      }
    }
    if (src[0].present && is_vreg(s)) {
      int v = rs->vreg_to_hreg[s];
      if (v >= 0) {
        if (f >= 0 && f != v) {
          trace_copy(bank, f, v);
          copy_before(bank, f, v);
          src_masks[1] &= ~(bit(f) | bit(v));
          src_masks[2] &= ~(bit(f) | bit(v));
          s = f;
        } else {
          s = v;
        }
      } else {
        int d = ins->dreg;
        if (op == OP_MOVE && v == -1 && bank == VEXA_REG_INT && is_hard(d) && (kIntAllocatable & bit(d)) &&
            is_free(rs, d, VEXA_REG_INT))
          src_masks[0] = bit(d);
        if (clob.two_address && bank_of(dest) == VEXA_REG_INT && is_hard(d) && is_free(rs, d, VEXA_REG_INT))
          src_masks[0] = bit(d);
        int r = alloc(src_masks[0], s, bank);
        assign_reg(cfg, rs, s, r, bank);
        if (tracing(cfg))
          vexaeg_g_print("\tassigned sreg1 %s to R%d\n", regname(r, bank), s);
        if (v < -1)
          create_spilled_store(cfg, bb, -v - 1, r, s, &last, nullptr, ins, bank);
        s = r;
      }
    }
    sregs[0] = s;
    write_sources();
    if (is_hard(s)) {
      src_masks[1] &= ~bit(s);
      src_masks[2] &= ~bit(s);
    }
  }

  // J: a two-address instruction computes in its destination, so the first
  // source is copied there first (saving a second source that lives there).
  void two_address() {
    bool fp_pair = dest.present && bank_of(dest) == VEXA_REG_DOUBLE && src[0].present && bank_of(src[0]) == VEXA_REG_DOUBLE;
    if (!(fp_pair || clob.two_address) || ins->dreg == sregs[0])
      return;
    int bank = bank_of(src[0]);
    VexaInst* saved = nullptr;
    if (ins->dreg == sregs[1]) {
      int r2 = bank == VEXA_REG_INT ? alloc_int_reg(rs, dest_mask) : alloc_general_reg(rs, bank, dest_mask);
      if (r2 < 0)
        r2 = get_register_spilling(cfg, bb, &last, ins, dest_mask, sregs[1], bank);
      if (tracing(cfg))
        vexaeg_g_print("\tneed to copy sreg2 %s to reg %s\n", regname(sregs[1], bank), regname(r2, bank));
      saved = copy(bank, r2, sregs[1]);
      sregs[1] = r2;
      free_reg(r2, bank);
    }
    if (tracing(cfg))
      vexaeg_g_print("\tneed to copy sreg1 %s to dreg %s\n", regname(sregs[0], bank), regname(ins->dreg, bank));
    VexaInst* mv = copy(bank, ins->dreg, sregs[0]);
    vexa_bblock_insert_before_ins(bb, ins, mv);
    if (saved)
      vexa_bblock_insert_before_ins(bb, mv, saved);
    if (is_hard(sregs[0]))
      src_masks[1] &= ~bit(sregs[0]);
    src_masks[1] &= ~bit(ins->dreg);
    sregs[0] = ins->dreg;
    write_sources();
  }

  bool read_by_earlier_source(int j, int hreg) {
    for (int k = 0; k < j; k++)
      if (sregs[k] == hreg && src[k].present)
        return true;
    return false;
  }

  // K.
  void later_sources() {
    int count = mini_ins_sreg_counts[op - OP_FIRST];
    for (int j = 1; j < count; j++) {
      int bank = bank_of(src[j]);
      int f = src_fixed[j];
      int s = sregs[j];
      if (f >= 0 && is_global_ireg(s)) {
        copy_before(VEXA_REG_INT, f, s);
        sregs[j] = f;
      } else if (src[j].present && is_vreg(s)) {
        int v = rs->vreg_to_hreg[s];
        if (f >= 0 && v >= 0 && v != f && read_by_earlier_source(j, v)) {
          // The same vreg is also an earlier source (the base of a
          // compare-and-swap that is also its comparand): the instruction
          // reads it from v, so it cannot be spilled there; copy it.
          if (!is_free(rs, f, VEXA_REG_INT))
            free_up_hreg(cfg, bb, &last, f, VEXA_REG_INT);
          copy_before(VEXA_REG_INT, f, v);
          v = f;
        } else if (f >= 0 && v >= 0 && v != f) {
          spill_vreg(cfg, bb, &last, s, VEXA_REG_INT);
          v = rs->vreg_to_hreg[s];
        }
        if (v < 0) {
          int r = alloc(src_masks[j], s, bank);
          assign_reg(cfg, rs, s, r, bank);
          if (tracing(cfg))
            vexaeg_g_print("\tassigned sreg%d %s to R%d\n", j + 1, regname(r, bank), s);
          if (v < -1)
            create_spilled_store(cfg, bb, -v - 1, r, s, &last, nullptr, ins, bank);
          v = r;
        }
        sregs[j] = v;
      }
      if (is_hard(sregs[j]))
        for (int k = j + 1; k < 3; k++)
          src_masks[k] &= ~bit(sregs[j]);
    }
    write_sources();
  }

  // L: the compare-and-swap comparand sits alone in RAX.
  void check_comparand() {
    int f = src_fixed[2];
    if (f < 0)
      return;
    vexa_assert_text(sregs[2] == f, "sreg == dest_sreg");
    for (int k = 0; k < 2; k++)
      vexa_assert_text(sregs[k] != f, "sregs [k] != dest_sreg");
  }

  void run() {
    setup();
    trace_ins(cfg, "processing: ", -1, ins);
    fixed_later_sources();
    destination();
    fixed_destination();
    base_destination();
    fixed_clobber();
    call_clobbers();
    argument_registers();
    first_source();
    two_address();
    later_sources();
    check_comparand();
    if (!dest.present)
      ins->dreg = -1;
    int count = mini_ins_sreg_counts[op - OP_FIRST];
    for (int j = 0; j < count; j++)
      if (!src[j].present)
        (&ins->sreg1)[j] = -1;
    trace_ins(cfg, "\t", -1, ins);
  }
};

void backward_walk(VexaCompile* cfg, VexaBasicBlock* bb) {
  const unsigned char* saved_ip = cfg->ip;
  Step step{};
  step.cfg = cfg;
  step.bb = bb;
  step.rs = regstate(cfg);
  step.info = reginfo(cfg);
  for (VexaInst *ins = bb->last_ins, *prev; ins; ins = prev) {
    prev = ins->prev;
    cfg->ip = ins->cil_code;
    step.ins = ins;
    step.run();
  }
  cfg->ip = saved_ip;
}

}  // namespace

extern "C" void vexa_local_regalloc(VexaCompile* cfg, VexaBasicBlock* bb) {
  static const bool described = (vexa_machine_environment.check(), true);
  (void)described;
  if (!bb->code)
    return;
  VexaRegallocSnapshot* snapshot = VEXA_DEBUG_CHECKS ? vexa_regalloc_snapshot(cfg, bb) : nullptr;
  setup_block(cfg, bb);
  if (tracing(cfg))
    vexaeg_g_print("\nLOCAL REGALLOC BLOCK %d:\n", bb->block_number);
  forward_walk(cfg, bb);
  backward_walk(cfg, bb);
  if (snapshot) {
    if (char* fault = vexa_regalloc_check(cfg, bb, snapshot)) {
      vexa_print_bb(bb, "allocated block");
      vexaeg_g_error("%s", fault);
    }
  }
}
