// The address of the safepoint poll flag kept in a callee-saved register for
// the whole method, so that a poll inside a loop is a test and a branch only.
//
// Every poll loads the flag's address as a 64-bit constant and tests the word
// there. A method whose loops poll also polls at the end of its first block,
// which runs once before any other. When a callee-saved register is left
// over by the variables, that first poll loads the address into it and every
// other poll of the method reads it from there: no instruction of the method
// writes such a register (the local allocator never hands it out), calls
// preserve it, and the prolog and epilog save and restore it like any
// callee-saved register the method uses. Methods with exception clauses keep
// their own loads: their handlers are entered other than through the first
// block's code.
#include <cstdint>

#include "metadata/image/method-header.h"
#include "mini/amd64/frame-layout.h"
#include "mini/codegen/codegen.h"
#include "mini/ir/compile.h"
#include "mini/ir/ir-opcodes.h"
#include "mini/ir/ir-services.h"

namespace {

constexpr int kRbp = 5;
constexpr int kCandidates[] = {3, 12, 13, 14, 15, kRbp};  // RBX, R12-R15, then RBP without a frame pointer

// The poll of a block whose flag address is the constant loaded right before
// it into a register nothing else reads; null when the block has none.
VexaInst* poll_with_own_load(VexaBasicBlock* bb, VexaInst** load) {
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    if (ins->opcode != OP_GC_SAFE_POINT)
      continue;
    VexaInst* prev = ins->prev;
    if (prev && prev->opcode == OP_I8CONST && prev->dreg == ins->sreg1 && prev->dreg >= VEXA_MAX_IREGS) {
      *load = prev;
      return ins;
    }
  }
  return nullptr;
}

// A callee-saved register no variable took; -1 when every one is in use.
int free_callee_saved(VexaCompile* cfg) {
  for (int r : kCandidates) {
    if (r == kRbp && !vexa_compile_arch(cfg)->omit_fp)
      continue;
    if (!(cfg->used_int_regs & (1ull << r)))
      return r;
  }
  return -1;
}

}  // namespace

extern "C" void vexa_arch_keep_poll_flag_in_register(VexaCompile* cfg) {
  if (!cfg->bb_entry || !cfg->header || cfg->header->num_clauses)
    return;
  VexaInst* entry_load = nullptr;
  VexaInst* entry_poll = poll_with_own_load(cfg->bb_entry, &entry_load);
  if (!entry_poll)
    return;
  bool any = false;
  for (VexaBasicBlock* bb = cfg->bb_entry->next_bb; bb && !any; bb = bb->next_bb) {
    VexaInst* load = nullptr;
    any = poll_with_own_load(bb, &load) && load->inst_c0 == entry_load->inst_c0;
  }
  int reg = any ? free_callee_saved(cfg) : -1;
  if (reg < 0)
    return;
  cfg->used_int_regs |= 1ull << reg;
  entry_load->dreg = entry_poll->sreg1 = reg;
  for (VexaBasicBlock* bb = cfg->bb_entry->next_bb; bb; bb = bb->next_bb) {
    VexaInst* load = nullptr;
    VexaInst* poll = poll_with_own_load(bb, &load);
    if (!poll || load->inst_c0 != entry_load->inst_c0)
      continue;
    poll->sreg1 = reg;
    vexa_nullify_inst(load);
  }
}
