// The IR verifier: checks the invariants passes rely on and names the first
// broken one (block, instruction and rule). Run by tests after each pass.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "utils/string-join.h"

namespace {

// Walks the blocks of a unit in chain order and stops at the first broken rule, returning its
// text; an empty string means that no rule failed. For each block the edge lists are compared with
// those of its neighbours first, then each instruction is checked for opcode, operands, flag use
// and branch targets. Small opcode predicates say which instructions set or read the flags. The
// set of chained blocks and the map of register kinds span the whole unit, so a clash between two
// blocks is found too.
int count_of(VexaBasicBlock** arr, int32_t n, VexaBasicBlock* bb) {
  int c = 0;
  for (int32_t i = 0; i < n; i++)
    c += arr[i] == bb;
  return c;
}

std::string where(VexaBasicBlock* bb, VexaInst* ins) {
  std::string s = string_join("BB", std::to_string(bb->block_number));
  if (ins) {
    // The printed text is a separate allocation, copied into the prefix and then freed here.
    char* text = vexa_print_ins_index_strbuf(-1, ins);
    s += string_join(":", text);
    vexaeg_g_free(text);
  }
  return s + ": ";
}

// Instructions that set the flags for the next one.
bool sets_flags(int op) {
  // Lists the null tests and the compares with a memory operand; the remaining compares are left
  // to is_compare.
  switch (op) {
    case OP_X86_TEST_NULL:
    case OP_X86_COMPARE_MEMBASE_REG:
    case OP_X86_COMPARE_MEMBASE_IMM:
    case OP_X86_COMPARE_MEM_IMM:
    case OP_X86_COMPARE_MEMBASE8_IMM:
    case OP_X86_COMPARE_REG_MEMBASE:
    case OP_AMD64_TEST_NULL:
    case OP_AMD64_ICOMPARE_MEMBASE_REG:
    case OP_AMD64_ICOMPARE_MEMBASE_IMM:
    case OP_AMD64_ICOMPARE_REG_MEMBASE:
    case OP_AMD64_COMPARE_MEMBASE_REG:
    case OP_AMD64_COMPARE_MEMBASE_IMM:
    case OP_AMD64_COMPARE_REG_MEMBASE:
      return true;
    default:
      return vexa_ir::is_compare(op);
  }
}

// Both ends are included, so the ranges below depend on opcode numbering: an opcode placed inside
// one of them counts as a flag reader.
constexpr bool in(int op, int first, int last) { return op >= first && op <= last; }

// Instructions that read the flags a compare set: branches, set-on-condition,
// conditional moves and conditional exceptions.
bool reads_flags(int op) {
  return vexa_ir::is_cond_branch(op) || vexa_ir::is_cond_exc(op) || in(op, OP_CEQ, OP_CLT_UN) ||
         in(op, OP_LCEQ, OP_LCLT_UN) || in(op, OP_ICEQ, OP_ICLE_UN) || in(op, OP_FCEQ, OP_FCLE) ||
         in(op, OP_RCEQ, OP_RCLE) || in(op, OP_CMOV_IEQ, OP_CMOV_LLT_UN) || op == OP_X86_SETEQ_MEMBASE ||
         op == OP_X86_SETNE_MEMBASE || vexa_ir::is_cil_cond_branch(op);
}

// A compare is immediately followed by its consumer (il_seq_point aside).
bool consumer_follows(VexaInst* ins) {
  VexaInst* n = vexa_inst_next_real(ins);
  // With no real instruction left in the block the answer is false, so a compare may not end a
  // block.
  return n && reads_flags(n->opcode);
}

std::string check(VexaCompile* cfg, int flags) {
  // Filled before any check, because edges and branches may lead forward to blocks the main walk
  // has not reached.
  std::unordered_set<VexaBasicBlock*> chain;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    chain.insert(bb);
  // The first use of a vreg fixes its kind for the whole unit; a later use of another kind fails.
  // Registers below VEXA_FIRST_VREG are exempt.
  std::unordered_map<int, char> vreg_kind;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    for (int32_t i = 0; i < bb->out_count; i++) {
      VexaBasicBlock* to = bb->out_bb[i];
      // Exactly one entry is wanted on each side, so a duplicate edge fails just as a missing one
      // does.
      if (count_of(bb->out_bb, bb->out_count, to) != 1 || count_of(to->in_bb, to->in_count, bb) != 1)
        return where(bb, nullptr) + "edge to BB" + std::to_string(to->block_number) + " is not single and symmetric";
      if (!chain.count(to))
        return where(bb, nullptr) + "successor BB" + std::to_string(to->block_number) + " is not in the chain";
    }
    // Catches what the loop above cannot see: a predecessor listed here whose own successor list
    // lacks this block.
    for (int32_t i = 0; i < bb->in_count; i++)
      if (count_of(bb->in_bb[i]->out_bb, bb->in_bb[i]->out_count, bb) != 1)
        return where(bb, nullptr) + "edge from BB" + std::to_string(bb->in_bb[i]->block_number) + " is not symmetric";
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      int op = ins->opcode;
      if (!vexa_ir::is_ir_op(op))
        return where(bb, nullptr) + "opcode " + std::to_string(op) + " is not an IR opcode";
      // Slot 0 is the destination and 1 to 3 are the sources, the same order as the index given to
      // vexa_ir::kind.
      int regs[4] = {ins->dreg, ins->sreg1, ins->sreg2, ins->sreg3};
      for (int k = 0; k < 4; k++) {
        char kind = vexa_ir::kind(op, k);
        // Fails both ways: a register the opcode does not take, and an operand it needs but that
        // is -1.
        if ((regs[k] == -1) != (kind == ' '))
          return where(bb, ins) + "operand " + std::to_string(k) + " does not match its register kind";
        if (regs[k] >= VEXA_FIRST_VREG) {
          auto [it, fresh] = vreg_kind.emplace(regs[k], kind);
          if (!fresh && it->second != kind)
            return where(bb, ins) + "R" + std::to_string(regs[k]) + " is used with two register kinds";
        }
      }
      if (sets_flags(op) && !consumer_follows(ins))
        return where(bb, ins) + "a compare is not immediately followed by the instruction that reads its flags";
      char dk = vexa_ir::kind(op, 0);
      if ((dk == 'v' || dk == 'x') && !ins->klass)
        return where(bb, ins) + "a value-type result carries no class";
      if ((flags & VEXA_IR_VERIFY_BEFORE_SPILL) && vexa_ir::is_store_memindex(op))
        return where(bb, ins) + "indexed store before spilling";
      // A block with inner branches (a merged conditional branch) may branch
      // into its own code: its branches need not end it nor name a successor.
      if (bb->inner_branches)
        continue;
      if (vexa_ir::is_block_terminator(op) && ins != bb->last_ins)
        return where(bb, ins) + "a block terminator is not the last instruction";
      // Unused slots stay null and are skipped below, so a conditional branch with one target set
      // is checked for that one alone.
      VexaBasicBlock* targets[2] = {nullptr, nullptr};
      if (op == OP_BR || op == OP_CALL_HANDLER)
        targets[0] = ins->inst_target_bb;
      else if (vexa_ir::is_cond_branch(op)) {
        targets[0] = ins->inst_true_bb;
        targets[1] = ins->inst_false_bb;
      }
      for (VexaBasicBlock* t : targets) {
        if (!t)
          continue;
        if (!chain.count(t))
          return where(bb, ins) + "target BB" + std::to_string(t->block_number) + " is not in the chain";
        // A call_handler target must be in the chain but need not be a successor of the block.
        if (op != OP_CALL_HANDLER && !count_of(bb->out_bb, bb->out_count, t))
          return where(bb, ins) + "target BB" + std::to_string(t->block_number) + " is not a successor";
      }
    }
  }
  return {};
}

}  // namespace

extern "C" char* vexa_ir_verify(VexaCompile* cfg, int flags) {
  std::string message = check(cfg, flags);
  // The message is copied to the heap because the local string ends with this call.
  return message.empty() ? nullptr : vexaeg_g_strdup(message.c_str());
}
