// The register state of the local allocator and its primitives: allocation
// from a bank's free set, binding a vreg to a hard register, the three ways of
// making room (free a given register, spill a given vreg, take a victim), the
// spill store, the spill slots' frame offsets and the argument registers a
// call pins (the mechanism is described in regstate.h).
//
// Free sets are single 64-bit words: allocation is one find-lowest-set-bit.
// Spill slots are numbered by the compile's spill counter, which only grows:
// every slot holds one spilled value and belongs to one bank's offset table.
#include "mini/codegen/regstate.h"

#include <string.h>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "mini/codegen/machine-environment.h"
#include "mini/ir/ir-services.h"

namespace vexa_regalloc {

// Indexed by bank number: integer, double, reference, managed pointer, SIMD. The mask 0x7fff
// leaves out XMM register 15, which the allocator checker expects to hold at the end of a block
// what it held before allocation.
const uint64_t regbank_callee_regs[VEXA_NUM_REGBANKS] = {kIntAllocatable, 0x7fff, kIntAllocatable, kIntAllocatable,
                                                         0x7fff};
const uint16_t regbank_load_ops[VEXA_NUM_REGBANKS] = {OP_LOAD_MEMBASE, OP_LOADR8_MEMBASE, OP_LOAD_MEMBASE,
                                                      OP_LOAD_MEMBASE, OP_LOADX_MEMBASE};
const uint16_t regbank_store_ops[VEXA_NUM_REGBANKS] = {OP_STORE_MEMBASE_REG, OP_STORER8_MEMBASE_REG,
                                                       OP_STORE_MEMBASE_REG, OP_STORE_MEMBASE_REG, OP_STOREX_MEMBASE};
const uint16_t regbank_move_ops[VEXA_NUM_REGBANKS] = {OP_MOVE, OP_FMOVE, OP_MOVE, OP_MOVE, OP_XMOVE};
// Each size must be a power of two, because vexa_spillvar_offset aligns a slot by masking with
// size - 1.
const int32_t regbank_spill_var_size[VEXA_NUM_REGBANKS] = {8, 8, 8, 8, 16};

namespace {

bool tracing(VexaCompile* cfg) { return cfg->verbosity > 2; }

// __builtin_ctzll is undefined for zero, so an empty mask is answered with -1 first. For 0x7c0 the
// result is 6.
int lowest(uint64_t mask) { return mask ? __builtin_ctzll(mask) : -1; }

// A missing table, or a vreg past the table's end, counts as unmarked, so vregs created after the
// table was sized are accepted.
bool marked(int32_t* table, int32_t len, int vreg) { return table && vreg >= 0 && vreg < len && table[vreg]; }

// The bank of the slot a spilled vreg takes: its reference or managed-pointer
// bank when the compile marks it so.
int slot_bank(VexaCompile* cfg, int vreg, int bank) {
  // The reference mark is tested first, so a vreg marked in both tables gets a reference slot.
  if (marked(cfg->vreg_is_ref, cfg->vreg_is_ref_len, vreg))
    return VEXA_REG_REF;
  if (marked(cfg->vreg_is_mp, cfg->vreg_is_mp_len, vreg))
    return VEXA_REG_MP;
  return bank;
}

// Takes hreg out of its free set and puts it back: the register must have
// been free and must come back as itself.
void check_free_and_taken_again(VexaRegState* rs, int hreg, int bank) {
  // The mask has a single bit, so the allocation can return only hreg or -1. Afterwards the
  // register is out of the free set but has no owner.
  int i = bank == VEXA_REG_INT ? alloc_int_reg(rs, 1ull << hreg) : alloc_general_reg(rs, bank, 1ull << hreg);
  vexa_assert_text(i == hreg, "i == sel");
  (void)i;
}

// The reload of a spilled vreg into hreg, made the new *last.
void insert_reload(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst** last, int vreg, int hreg, int bank, int slot) {
  VexaInst* load = vexa_inst_new(cfg, regbank_load_ops[bank]);
  load->dreg = hreg;
  load->inst_basereg = cfg->frame_base_reg;
  // The offset is looked up in the slot's bank, chosen by the same slot_bank call that
  // create_spilled_store makes. If the two differed, store and reload of one slot number would use
  // different frame offsets.
  load->inst_offset = vexa_spillvar_offset(cfg, slot, slot_bank(cfg, vreg, bank));
  // The walk runs backwards, so code placed after *last executes later than the current
  // instruction. Moving *last to the reload puts the next insertion behind it.
  vexa_bblock_insert_after_ins(bb, *last, load);
  *last = load;
  if (tracing(cfg))
    vexaeg_g_print("\tSPILLED LOAD (%d at 0x%08lx(%%ebp)) R%d (freed %s)\n", slot, (long)load->inst_offset, vreg,
                   regname(hreg, bank));
}

void free_reg(VexaRegState* rs, int hreg, int bank) {
  // The integer free set lives in int_free_mask and not in free_mask[0], so bank 0 needs its own
  // path.
  if (bank == VEXA_REG_INT)
    free_int_reg(rs, hreg);
  else
    free_general_reg(rs, hreg, bank);
}

}  // namespace

const char* regname(int hreg, int bank) {
  switch (bank) {
    case VEXA_REG_INT:
    case VEXA_REG_REF:
    case VEXA_REG_MP:
      return vexa_arch_regname(hreg);
    case VEXA_REG_DOUBLE:
      return vexa_arch_fregname(hreg);
    case VEXA_REG_SIMD:
      return vexa_arch_xregname(hreg);
    default:
      vexa_assertion_message(__FILE__, __LINE__, "bank == VEXA_REG_DOUBLE");
  }
}

bool is_free(VexaRegState* rs, int hreg, int bank) {
  uint64_t set = bank == VEXA_REG_INT ? rs->int_free_mask : rs->free_mask[bank];
  return (set >> hreg) & 1;
}

int translate_bank(VexaRegState* rs, int bank, int hreg) {
  // Banks 2 and 3 have no owner table, hence the null test. If vreg 40 was bound to XMM3 through
  // bank 4, owner[1][3] is -2, and asking for bank 1 gives 4.
  if (rs->owner[bank] && rs->owner[bank][hreg] == -2)
    return mirror_bank(bank);
  return bank;
}

int alloc_int_reg(VexaRegState* rs, uint64_t mask) {
  // Only the free set changes here; the owner is recorded later by assign_reg. When no register of
  // the mask is free, nothing changes.
  int r = lowest(mask & rs->int_free_mask);
  if (r >= 0)
    rs->int_free_mask &= ~(1ull << r);
  return r;
}

int alloc_general_reg(VexaRegState* rs, int bank, uint64_t mask) {
  int r = lowest(mask & rs->free_mask[bank] & 0xffff);
  if (r < 0)
    return -1;
  rs->free_mask[bank] &= ~(1ull << r);
  // Copying the whole word keeps banks 1 and 4 equal, so neither can hand out an XMM register the
  // other has taken.
  if (int m = mirror_bank(bank); m >= 0)
    rs->free_mask[m] = rs->free_mask[bank];
  return r;
}

void free_int_reg(VexaRegState* rs, int hreg) {
  rs->int_free_mask |= 1ull << hreg;
  // Zero means no owner; it cannot be mistaken for a vreg, since assign_reg accepts only numbers
  // above the hard registers.
  rs->int_owner[hreg] = 0;
}

void free_general_reg(VexaRegState* rs, int hreg, int bank) {
  rs->free_mask[bank] |= 1ull << hreg;
  if (rs->owner[bank])
    rs->owner[bank][hreg] = 0;
  // Clears the mirror's entry as well, whichever of the two held the vreg and whichever the -2
  // marker. A marker left behind would make translate_bank pick the wrong bank.
  if (int m = mirror_bank(bank); m >= 0) {
    rs->free_mask[m] = rs->free_mask[bank];
    rs->owner[m][hreg] = 0;
  }
}

// Binds in both directions, vreg to register and register to owner. The register may already be
// out of the free set, as after alloc_reg, since clearing its bit again is harmless. A previous
// owner is overwritten without a spill, so it must have been freed or spilled before.
void assign_reg(VexaCompile* cfg, VexaRegState* rs, int vreg, int hreg, int bank) {
  (void)cfg;
  if (bank == VEXA_REG_INT) {
    vexa_assert_text(vreg >= VEXA_MAX_IREGS, "reg >= VEXA_MAX_IREGS");
    vexa_assert_text(hreg < VEXA_MAX_IREGS, "hreg < VEXA_MAX_IREGS");
    vexa_assert_text(!is_global_ireg(hreg), "! is_global_ireg (hreg)");
    rs->vreg_to_hreg[vreg] = hreg;
    rs->int_owner[hreg] = vreg;
    rs->int_free_mask &= ~(1ull << hreg);
    return;
  }
  vexa_assert_text(vreg >= kBankSize, "reg >= regbank_size [bank]");
  vexa_assert_text(hreg < kBankSize, "hreg < regbank_size [bank]");
  rs->vreg_to_hreg[vreg] = hreg;
  rs->owner[bank][hreg] = vreg;
  rs->free_mask[bank] &= ~(1ull << hreg);
  if (int m = mirror_bank(bank); m >= 0) {
    rs->free_mask[m] = rs->free_mask[bank];
    rs->owner[m][hreg] = -2;
  }
}

// Evicts a vreg that is in a register now and leaves that register free. Only the reload is
// inserted here; the store follows when the walk reaches the definition and finds the slot in
// vreg_to_hreg.
void spill_vreg(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst** last, int vreg, int bank) {
  VexaRegState* rs = regstate(cfg);
  int sel = rs->vreg_to_hreg[vreg];
  vexa_assert(sel >= 0);
  // This must come before free_reg, which erases the marker. The resulting bank also picks the
  // load instruction, 8 bytes wide for a double and 16 for SIMD.
  bank = translate_bank(rs, bank, sel);
  int spill = ++cfg->spill_count;
  // Slot 3 is written as -4. Slots are counted from the incremented spill_count, so the code stays
  // clear of -1, which means no register.
  rs->vreg_to_hreg[vreg] = -spill - 1;
  free_reg(rs, sel, bank);
  insert_reload(cfg, bb, last, vreg, sel, bank, spill);
  check_free_and_taken_again(rs, sel, bank);
  // The check above took the register again, so it is released once more; get_register_spilling
  // skips this step because its caller wants the register.
  free_reg(rs, sel, bank);
}

void free_up_hreg(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst** last, int hreg, int bank) {
  VexaRegState* rs = regstate(cfg);
  if (is_free(rs, hreg, bank))
    return;
  if (bank != VEXA_REG_INT)
    bank = translate_bank(rs, bank, hreg);
  // After translation the entry is the real vreg and not the -2 marker, which spill_vreg could not
  // use as an index.
  int owner = rs->owner[bank][hreg];
  if (tracing(cfg))
    vexaeg_g_print("\tforced spill of R%d\n", owner);
  spill_vreg(cfg, bb, last, owner, bank);
}

// Evicts the owner of one register in regmask and returns that register taken but unowned, ready
// for assign_reg. Registers of the instruction's other operands in this bank are removed from the
// mask first, then the lowest one left is chosen: with mask 0x7c7 and another source in RAX, the
// mask becomes 0x7c6 and RCX is taken.
int get_register_spilling(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst** last, VexaInst* ins, uint64_t regmask,
                          int vreg, int bank) {
  VexaRegState* rs = regstate(cfg);
  int sregs[3] = {ins->sreg1, ins->sreg2, ins->sreg3};
  if (tracing(cfg))
    vexaeg_g_print("\tstart regmask to assign R%d: 0x%08llu (R%d <- R%d R%d R%d)\n", vreg,
                   (unsigned long long)regmask, ins->dreg, sregs[0], sregs[1], sregs[2]);
  int op = ins->opcode;
  int count = mini_ins_sreg_counts[op - OP_FIRST];
  uint64_t allocatable = regbank_callee_regs[bank];
  for (int j = 0; j < count; j++) {
    const vexa_env::Operand& o = vexa_env::constraints(op).src[j];
    int s = sregs[j];
    if (!o.present || o.bank != bank || s == vreg)
      continue;
    if (is_hard(s)) {
      if ((allocatable >> s) & 1)
        regmask &= ~(1ull << s);
    } else if (s >= kBankSize && rs->vreg_to_hreg[s] >= 0) {
      // A source with a negative entry is spilled or not yet placed, so it occupies no register to
      // protect.
      regmask &= ~(1ull << rs->vreg_to_hreg[s]);
      if (tracing(cfg))
        vexaeg_g_print("\t\texcluding sreg%d %s %d\n", j + 1, regname(rs->vreg_to_hreg[s], bank), s);
    }
  }
  const vexa_env::Operand& d = vexa_env::constraints(op).dest;
  if (d.present && d.bank == bank && ins->dreg != vreg && is_hard(ins->dreg) && ((allocatable >> ins->dreg) & 1)) {
    regmask &= ~(1ull << ins->dreg);
    if (tracing(cfg))
      vexaeg_g_print("\t\texcluding dreg %s\n", regname(ins->dreg, bank));
  }
  if (tracing(cfg))
    vexaeg_g_print("\t\tavailable regmask: 0x%08llu\n", (unsigned long long)regmask);
  // An empty mask means the instruction's own operands occupy every permitted register, and no
  // victim can be taken.
  vexa_assert_text(regmask, "regmask");

  int sel = lowest(regmask & 0xffff);
  if (sel < 0)
    sel = 0;
  int victim;
  if (bank == VEXA_REG_INT) {
    victim = rs->int_owner[sel];
  } else {
    bank = translate_bank(rs, bank, sel);
    if (tracing(cfg))
      vexaeg_g_print("\t\tselected register %s has assignment %d\n", regname(sel, bank), rs->owner[bank][sel]);
    victim = rs->owner[bank][sel];
  }
  int spill = ++cfg->spill_count;
  // From here the victim's earlier uses and its definition see a slot, while the later ones
  // already rewritten keep sel, which the reload refills.
  rs->vreg_to_hreg[victim] = -spill - 1;
  free_reg(rs, sel, bank);
  insert_reload(cfg, bb, last, victim, sel, bank, spill);
  check_free_and_taken_again(rs, sel, bank);
  return sel;
}

int alloc_reg(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst** last, VexaInst* ins, uint64_t mask, int vreg,
              const VexaRegInfo* info, int bank) {
  VexaRegState* rs = regstate(cfg);
  int r = -1;
  if (bank == VEXA_REG_INT) {
    if (info && info->preferred_mask) {
      // The preference is cut down by mask, so it can never yield a register the operand does not
      // permit. If it is taken, the plain search below runs.
      r = alloc_int_reg(rs, info->preferred_mask & mask);
      if (r >= 0 && tracing(cfg))
        vexaeg_g_print("\tallocated preferred reg R%d to %s\n", vreg, regname(r, bank));
    }
    if (r < 0)
      r = alloc_int_reg(rs, mask);
  } else {
    r = alloc_general_reg(rs, bank, mask);
  }
  if (r < 0)
    r = get_register_spilling(cfg, bb, last, ins, mask, vreg, bank);
  return r;
}

VexaInst* create_spilled_store(VexaCompile* cfg, VexaBasicBlock* bb, int slot, int hreg, int vreg, VexaInst** last,
                               VexaInst* after, VexaInst* before, int bank) {
  // From here bank is the slot's bank, so it selects the offset table, the trace prefix and the GC
  // record below.
  bank = slot_bank(cfg, vreg, bank);
  VexaInst* store = vexa_inst_new(cfg, regbank_store_ops[bank]);
  store->sreg1 = hreg;
  store->inst_destbasereg = cfg->frame_base_reg;
  store->inst_offset = vexa_spillvar_offset(cfg, slot, bank);
  // Only the first form moves *last, so later insertions land behind the store. With neither
  // position given, the function aborts.
  if (after) {
    vexa_bblock_insert_after_ins(bb, after, store);
    *last = store;
  } else if (before) {
    vexa_bblock_insert_before_ins(bb, before, store);
  } else {
    vexa_assert_not_reached();
  }
  if (tracing(cfg))
    vexaeg_g_print("\t%sSPILLED STORE (%d at 0x%08lx(%%ebp)) R%d (from %s)\n",
                   bank == VEXA_REG_REF ? "REF " : bank == VEXA_REG_MP ? "MP " : "", slot, (long)store->inst_offset,
                   vreg, regname(hreg, bank));
  if ((bank == VEXA_REG_REF || bank == VEXA_REG_MP) && cfg->compute_gc_maps) {
    vexa_assert_text(vreg != -1, "prev_reg != -1");
    VexaInst* def = vexa_inst_new(cfg, OP_GC_SPILL_SLOT_LIVENESS_DEF);
    def->inst_c0 = slot;
    def->inst_c1 = bank;
    // The record follows the store, so the slot is reported live only once it holds the value.
    vexa_bblock_insert_after_ins(bb, store, def);
  }
  return store;
}

}  // namespace vexa_regalloc

using namespace vexa_regalloc;

extern "C" {

VexaRegState* vexa_regstate_new(void) {
  auto* rs = (VexaRegState*)vexaeg_malloc0(sizeof(VexaRegState));
  // Numbers below VEXA_MAX_IREGS name hard registers, so vregs start above them. Everything else
  // starts as zero, including the null table pointers.
  rs->next_vreg = VEXA_MAX_IREGS;
  return rs;
}

void vexa_regstate_free(VexaRegState* rs) {
  if (!rs)
    return;
  // The owner arrays are part of the struct, so vreg_to_hreg is the only separate block to
  // release.
  vexaeg_g_free(rs->vreg_to_hreg);
  vexaeg_g_free(rs);
}

void vexa_call_inst_add_outarg_reg(VexaCompile* cfg, VexaCallInst* call, int vreg, int hreg, int bank) {
  auto* node = (VexaCallOutArg*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaCallOutArg));
  // The register goes in the top 8 bits and the vreg in the low 24: vreg 40 in register 7 gives
  // 0x07000028. A vreg of 2^24 or more would spill into the register field.
  node->value = (uint32_t)vreg + ((uint32_t)hreg << 24);
  VexaCallOutArg** list;
  if (bank == VEXA_REG_INT) {
    vexa_assert_text(vreg >= VEXA_MAX_IREGS, "vreg >= VEXA_MAX_IREGS");
    vexa_assert_text(hreg < VEXA_MAX_IREGS, "hreg < VEXA_MAX_IREGS");
    call->used_iregs |= 1u << hreg;
    list = &call->out_ireg_args;
  } else {
    vexa_assert_text(vreg >= kBankSize, "vreg >= regbank_size [bank]");
    vexa_assert_text(hreg < kBankSize, "hreg < regbank_size [bank]");
    call->used_fregs |= 1u << hreg;
    list = &call->out_freg_args;
  }
  // Appending at the tail keeps the arguments in the order they were added.
  while (*list)
    list = &(*list)->next;
  *list = node;
}

int32_t vexa_spillvar_offset(VexaCompile* cfg, int slot, int bank) {
  if (slot >= cfg->spill_info_len[bank]) {
    vexa_assert_text(bank < VEXA_NUM_REGBANKS, "bank < VEXA_NUM_REGBANKS");
    int32_t old_len = cfg->spill_info_len[bank];
    int32_t len = old_len ? old_len : 16;
    // Doubles until the slot fits: from 16 entries, slot 40 gives 64. Slot numbers are shared by
    // all banks, so one bank's table can have gaps, which stay -1.
    while (slot >= len)
      len *= 2;
    auto* table = (int32_t*)vexa_mempool_alloc(cfg->mempool, (uint32_t)(sizeof(int32_t) * (size_t)len));
    if (old_len)
      memcpy(table, cfg->spill_info[bank], sizeof(int32_t) * (size_t)old_len);
    for (int32_t i = old_len; i < len; i++)
      table[i] = -1;
    cfg->spill_info[bank] = table;
    cfg->spill_info_len[bank] = len;
  }
  int32_t* entry = &cfg->spill_info[bank][slot];
  // Placed offsets are multiples of 8, so -1 can stand for a slot not placed yet. Later requests
  // return the same offset, which store and reload rely on.
  if (*entry != -1)
    return *entry;
  int32_t size = regbank_spill_var_size[bank];
  // With stack_offset 20 and size 16, a becomes 24 and then 32. Growing upward the slot is at 32;
  // otherwise it is at -48 and covers -48 up to -32. Both ways stack_offset ends at 48.
  int32_t a = (cfg->stack_offset + 7) & ~7;
  a = (a + size - 1) & ~(size - 1);
  if (cfg->flags & VEXA_CFG_FLAG_SPILL_UP) {
    *entry = a;
    cfg->stack_offset = a + size;
  } else {
    cfg->stack_offset = a + size;
    *entry = -(a + size);
  }
  return *entry;
}

}  // extern "C"
