// Set-up shared by the code generator's tests: an IR unit with a frame
// register whose register state goes with it, and helpers that allocate a
// block under the checker and print it.
#pragma once

#include <string>

#include "mini/codegen/regalloc-checker.h"
#include "mini/codegen/regstate.h"
#include "tests/mini/ir/ir-unit.h"

namespace codegen_test {

struct Unit : ir_test::Unit {
  Unit() {
    cfg.frame_base_reg = 5;
    cfg.stack_offset = 64;  // spill slots below the locals
  }
  ~Unit() { vexa_regstate_free((VexaRegState*)cfg.regstate); }

  // Parses text; every block gets the unit's vreg bound.
  std::string parse_blocks(const std::string& text) {
    std::string error = parse(text);
    for (VexaBasicBlock* bb = cfg.bb_entry; bb; bb = bb->next_bb)
      bb->max_vreg = cfg.vreg_counter;
    return error;
  }
  // Allocates the block; the checker's complaint, empty when clean.
  std::string allocate(VexaBasicBlock* bb) {
    VexaRegallocSnapshot* snapshot = vexa_regalloc_snapshot(&cfg, bb);
    vexa_local_regalloc(&cfg, bb);
    return take(vexa_regalloc_check(&cfg, bb, snapshot));
  }
  // The printer's lines of a block, one per instruction.
  static std::string print(VexaBasicBlock* bb) {
    std::string s;
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      s += take(vexa_print_ins_index_strbuf(-1, ins)) + "\n";
    return s;
  }
};

}  // namespace codegen_test
