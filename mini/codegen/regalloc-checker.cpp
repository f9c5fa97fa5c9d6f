// The allocator checker: proves, for one block, that every operand of the
// allocated code holds the value the block named before allocation.
//
// Values are symbols: one per hard register at block entry, and one per
// definition in the block as it was before allocation. A first pass runs the
// snapshot of the unallocated block over vregs and hard registers and records
// the symbol each operand reads (sources, the base register of a store, a
// call's pinned arguments) and the symbol each instruction defines. A second
// pass runs the allocated block over locations (16 integer registers, 16 XMM
// registers, the spill slots at the frame register): copies, reloads and
// spill stores the allocator inserted move symbols between locations; each
// original instruction must meet its operand codes (hard registers, fixed
// registers, destination = first source for two-address forms), read the
// recorded symbols, and then destroys what its clobber code names (RAX or RDX,
// or every caller-saved register for a call) before writing its own symbol.
// At the end, the registers the allocator never hands out, and those the
// block wrote by name, hold what they held before allocation.
#include "mini/codegen/regalloc-checker.h"

#include <string.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "eglib/glib.h"
#include "mini/codegen/machine-environment.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"
#include "utils/string-join.h"

struct VexaRegallocSnapshot {
  struct Entry {
    VexaInst* ins;
    int dreg;
    int sregs[3];
  };
  std::vector<Entry> entries;
};

namespace {

constexpr int kGarbage = 0;

// Locations are checked in two classes: integer and XMM registers.
int cls(const vexa_env::Operand& o) { return o.bank == vexa_env::BANK_DOUBLE || o.bank == vexa_env::BANK_SIMD; }

struct Expect {
  int base = kGarbage;
  int src[3] = {kGarbage, kGarbage, kGarbage};
  std::vector<int> args;  // int arguments, then float arguments, in list order
  int def = kGarbage;
};

struct Checker {
  VexaCompile* cfg;
  VexaBasicBlock* bb;
  const VexaRegallocSnapshot& snap;
  std::vector<std::string> names;
  std::vector<Expect> expect;
  std::string fault;
  int reference_regs[2][16];
  bool named_write[2][16] = {};

  int fresh(const std::string& what) {
    names.push_back(what);
    return (int)names.size() - 1;
  }
  std::string name(int sym) const { return sym == kGarbage ? "a destroyed or unset value" : names[(size_t)sym]; }

  static void clobber(int regs[2][16], const vexa_env::Clobber& c) {
    if (c.call) {
      for (int r = 0; r < 16; r++) {
        if (vexa_machine_environment.call_destroyed_int & (1u << r))
          regs[0][r] = kGarbage;
        regs[1][r] = kGarbage;
      }
    }
    if (c.destroyed >= 0)
      regs[0][c.destroyed] = kGarbage;
  }

  static std::vector<std::pair<int, int>> pinned(VexaInst* ins) {
    std::vector<std::pair<int, int>> out;  // (class, hreg << 24 | vreg)
    if (!vexa_ir::is_call(ins->opcode) && !vexa_ir::has(ins->opcode, IRP_TAILCALL))
      return out;
    auto* call = (VexaCallInst*)ins;
    for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next)
      out.push_back({0, (int)a->value});
    for (VexaCallOutArg* a = call->out_freg_args; a; a = a->next)
      out.push_back({1, (int)a->value});
    return out;
  }

  // The unallocated block over vregs and hard registers.
  void reference() {
    names.push_back("");
    int regs[2][16];
    for (int c = 0; c < 2; c++)
      for (int r = 0; r < 16; r++)
        regs[c][r] = fresh(std::string(c ? vexa_arch_xregname(r) : vexa_arch_regname(r)) + " at block entry");
    std::unordered_map<int, int> vregs;
    auto read = [&](int reg, int c) {
      if (reg >= 0 && reg < 16)
        return regs[c][reg];
      auto it = vregs.find(reg);
      return it == vregs.end() ? kGarbage : it->second;
    };
    int k = 0;
    for (const auto& e : snap.entries) {
      int op = e.ins->opcode;
      Expect x;
      const vexa_env::Operand& d = vexa_env::constraints(op).dest;
      const vexa_env::Operand* s = vexa_env::constraints(op).src;
      for (int j = 0; j < 3; j++)
        if (s[j].present)
          x.src[j] = read(e.sregs[j], cls(s[j]));
      if (d.base)
        x.base = read(e.dreg, 0);
      for (auto [c, value] : pinned(e.ins))
        x.args.push_back(read(value & 0xffffff, c));
      clobber(regs, vexa_env::constraints(op).clob);
      if (d.present && !d.base) {
        if (d.fixed_reg >= 0)
          regs[0][d.fixed_reg] = kGarbage;
        x.def = fresh(string_join("R", std::to_string(e.dreg), " defined by instruction ", std::to_string(k + 1)));
        if (e.dreg >= 0 && e.dreg < 16) {
          regs[cls(d)][e.dreg] = x.def;
          named_write[cls(d)][e.dreg] = true;
        } else {
          vregs[e.dreg] = x.def;
        }
      }
      expect.push_back(std::move(x));
      k++;
    }
    memcpy(reference_regs, regs, sizeof regs);
  }

  bool fail(VexaInst* ins, const std::string& what) {
    char* text = vexa_print_ins_index_strbuf(-1, ins);
    fault = "BB" + std::to_string(bb->block_number) + ":" + text + ": " + what;
    vexaeg_g_free(text);
    return false;
  }

  static bool hard(int reg) { return reg >= 0 && reg < 16; }

  bool inserted(VexaInst* ins, int regs[2][16], std::unordered_map<int64_t, int>& slots) {
    int op = ins->opcode;
    int c = op == OP_FMOVE || op == OP_XMOVE || op == OP_LOADR8_MEMBASE || op == OP_LOADX_MEMBASE ||
            op == OP_STORER8_MEMBASE_REG || op == OP_STOREX_MEMBASE;
    switch (op) {
      case OP_MOVE:
      case OP_FMOVE:
      case OP_XMOVE:
        if (!hard(ins->dreg) || !hard(ins->sreg1))
          return fail(ins, "an inserted copy names a vreg");
        regs[c][ins->dreg] = regs[c][ins->sreg1];
        return true;
      case OP_LOAD_MEMBASE:
      case OP_LOADR8_MEMBASE:
      case OP_LOADX_MEMBASE: {
        if (!hard(ins->dreg) || ins->inst_basereg != cfg->frame_base_reg)
          return fail(ins, "an inserted load is not a reload from a spill slot");
        auto it = slots.find(ins->inst_offset);
        regs[c][ins->dreg] = it == slots.end() ? kGarbage : it->second;
        return true;
      }
      case OP_STORE_MEMBASE_REG:
      case OP_STORER8_MEMBASE_REG:
      case OP_STOREX_MEMBASE:
        if (!hard(ins->sreg1) || ins->inst_destbasereg != cfg->frame_base_reg)
          return fail(ins, "an inserted store is not a spill store");
        slots[ins->inst_offset] = regs[c][ins->sreg1];
        return true;
      case OP_GC_SPILL_SLOT_LIVENESS_DEF:
        return true;
      default:
        return fail(ins, "the allocator inserted an instruction it never makes");
    }
  }

  bool operand_codes(VexaInst* ins) {
    int op = ins->opcode;
    const vexa_env::Operand& d = vexa_env::constraints(op).dest;
    const vexa_env::Operand* s = vexa_env::constraints(op).src;
    int sregs[3] = {ins->sreg1, ins->sreg2, ins->sreg3};
    if (d.present ? !hard(ins->dreg) : ins->dreg != -1)
      return fail(ins, "the destination is not allocated as its code says");
    if (d.fixed_reg >= 0 && ins->dreg != d.fixed_reg)
      return fail(ins, "the destination is not in its fixed register");
    int count = mini_ins_sreg_counts[op - OP_FIRST];
    for (int j = 0; j < count; j++) {
      if (s[j].present ? !hard(sregs[j]) : sregs[j] != -1)
        return fail(ins, "source " + std::to_string(j + 1) + " is not allocated as its code says");
      if (s[j].fixed_reg >= 0 && sregs[j] != s[j].fixed_reg)
        return fail(ins, "source " + std::to_string(j + 1) + " is not in its fixed register");
    }
    bool two_address = vexa_env::constraints(op).clob.two_address || (d.present && d.bank == vexa_env::BANK_DOUBLE &&
                                                         s[0].present && s[0].bank == vexa_env::BANK_DOUBLE);
    if (two_address && ins->dreg != ins->sreg1)
      return fail(ins, "a two-address instruction's destination is not its first source");
    return true;
  }

  bool reads(VexaInst* ins, const Expect& x, int regs[2][16]) {
    int op = ins->opcode;
    auto check = [&](int held, int wanted, const std::string& what) {
      if (wanted == kGarbage || held == wanted)
        return true;
      return fail(ins, what + " holds " + name(held) + " instead of " + name(wanted));
    };
    const vexa_env::Operand* s = vexa_env::constraints(op).src;
    int sregs[3] = {ins->sreg1, ins->sreg2, ins->sreg3};
    for (int j = 0; j < 3; j++)
      if (s[j].present && !check(regs[cls(s[j])][sregs[j]], x.src[j], "source " + std::to_string(j + 1)))
        return false;
    if (vexa_env::constraints(op).dest.base && !check(regs[0][ins->dreg], x.base, "the base register"))
      return false;
    size_t i = 0;
    for (auto [c, value] : pinned(ins)) {
      int hreg = (int)((uint32_t)value >> 24);
      if (!check(regs[c][hreg], x.args[i++], std::string("argument register ") +
                                                 (c ? vexa_arch_fregname(hreg) : vexa_arch_regname(hreg))))
        return false;
    }
    return true;
  }

  bool allocated() {
    std::unordered_map<VexaInst*, size_t> index;
    for (size_t i = 0; i < snap.entries.size(); i++)
      index[snap.entries[i].ins] = i;
    int regs[2][16];
    for (int c = 0; c < 2; c++)
      for (int r = 0; r < 16; r++)
        regs[c][r] = 1 + c * 16 + r;
    std::unordered_map<int64_t, int> slots;
    size_t next = 0;
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      auto it = index.find(ins);
      if (it == index.end()) {
        if (!inserted(ins, regs, slots))
          return false;
        continue;
      }
      if (it->second != next)
        return fail(ins, "the instructions of the block changed order or went missing");
      const Expect& x = expect[next++];
      if (!operand_codes(ins) || !reads(ins, x, regs))
        return false;
      int op = ins->opcode;
      clobber(regs, vexa_env::constraints(op).clob);
      const vexa_env::Operand& d = vexa_env::constraints(op).dest;
      if (d.present && !d.base)
        regs[cls(d)][ins->dreg] = x.def;
    }
    if (next != snap.entries.size()) {
      fault = "BB" + std::to_string(bb->block_number) + ": instructions went missing";
      return false;
    }
    for (int c = 0; c < 2; c++) {
      for (int r = 0; r < 16; r++) {
        bool never_allocated = c ? r == 15 : !((vexa_regalloc::kIntAllocatable >> r) & 1);
        if ((never_allocated || named_write[c][r]) && regs[c][r] != reference_regs[c][r]) {
          fault = "BB" + std::to_string(bb->block_number) + ": at the end " +
                  (c ? vexa_arch_xregname(r) : vexa_arch_regname(r)) + " holds " + name(regs[c][r]) + " instead of " +
                  name(reference_regs[c][r]);
          return false;
        }
      }
    }
    return true;
  }
};

}  // namespace

extern "C" {

VexaRegallocSnapshot* vexa_regalloc_snapshot(VexaCompile* cfg, VexaBasicBlock* bb) {
  (void)cfg;
  auto* snap = new VexaRegallocSnapshot;
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    snap->entries.push_back({ins, ins->dreg, {ins->sreg1, ins->sreg2, ins->sreg3}});
  return snap;
}

char* vexa_regalloc_check(VexaCompile* cfg, VexaBasicBlock* bb, VexaRegallocSnapshot* snapshot) {
  Checker c{cfg, bb, *snapshot, {}, {}, {}, {}, {}};
  c.reference();
  bool ok = c.allocated();
  delete snapshot;
  return ok ? nullptr : vexaeg_g_strdup(c.fault.c_str());
}

}  // extern "C"
