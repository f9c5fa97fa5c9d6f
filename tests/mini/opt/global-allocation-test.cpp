// The global passes in the driver's order over IR text: dominators and
// loops, the exception-clause pass, liveness, linear scan over the
// callee-saved registers, then the spill pass that rewrites variable
// accesses. The goldens show which variables end up in registers (Hn) and
// which stay in their frame slots.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "mini/amd64/frame-layout.h"
#include "mini/opt/call-crossing-vregs.h"
#include "mini/opt/dominators.h"
#include "mini/opt/linear-scan.h"
#include "mini/opt/liveness.h"
#include "tests/mini/opt/cfg-fixture.h"

namespace {

// Runs the passes; variables left without a register get the frame slot
// [H5 - 8 * (index + 1)].
std::string allocate(const std::string& text, VexaMethodHeader* header = nullptr) {
  ir_test::Unit u;
  std::string error = u.parse(text);
  if (!error.empty())
    return "parse: " + error;
  u.cfg.header = header;
  opt_test::number_blocks(&u.cfg);
  vexa_compile_dominator_info(&u.cfg, VEXA_COMP_DOM | VEXA_COMP_IDOM);
  vexa_compute_natural_loops(&u.cfg);
  vexa_promote_call_crossing_vregs(&u.cfg);
  vexa_liveness_handle_exception_clauses(&u.cfg);
  vexa_analyze_liveness(&u.cfg);
  GList* regs = nullptr;
  for (int r : {15, 14, 13, 12, 3})
    regs = vexaeg_g_list_append(regs, (void*)(intptr_t)r);
  uint64_t used = 0;
  vexa_linear_scan(&u.cfg, vexa_arch_get_allocatable_int_vars(&u.cfg), regs, &used);
  for (int32_t i = 0; i < u.cfg.var_count; i++) {
    VexaInst* var = u.cfg.var_table[i];
    if (var->opcode == OP_REGVAR)
      continue;
    var->opcode = OP_REGOFFSET;
    var->inst_basereg = 5;
    var->inst_offset = -8 * (i + 1);
  }
  int32_t need_local_opts = 0;
  vexa_spill_global_vars(&u.cfg, &need_local_opts);
  char mask[32];
  snprintf(mask, sizeof mask, "used=0x%llx\n", (unsigned long long)used);
  return mask + u.blocks();
}

struct Golden {
  const char* name;
  const char* in;
  const char* out;
  bool catch_clause;  // the method has one catch clause (regions 0x100 and 0x120)
};

TEST(GlobalAllocation, Goldens) {
  const Golden goldens[] = {
      // A counter and a sum around a loop that calls: both in callee-saved
      // registers, the first candidate in R15.
      {"loop with a call",
       "var V0 R16 i4 local\nvar V1 R17 i4 local\n"
       "BB0: in() out(BB1)\n  R16 <- iconst 0\n  R17 <- iconst 0\n  br BB1\n"
       "BB1: in(BB0 BB1) out(BB1 BB2)\n  voidcall\n  R17 <- int_add R17 R16\n  R16 <- int_add_imm R16 imm=1\n"
       "  compare_imm R16 imm=10\n  int_blt BB1 BB2\n"
       "BB2: in(BB1) out()\n  R18 <- move R17\n",
       "used=0xc000\nBB0: in() out(BB1)\n  H15 <- iconst 0\n  H14 <- iconst 0\n  br BB1\n"
       "BB1: in(BB0 BB1) out(BB1 BB2)\n  voidcall\n  H14 <- int_add H14 H15\n"
       "  H15 <- int_add_imm H15 imm=1\n  compare_imm H15 imm=10\n  int_blt BB1 BB2\nBB2: in(BB1) out()\n"
       "  R18 <- move H14\n", false},
      // Seven values live around a loop: five registers, two stay in memory.
      // (The dump prints a membase operation's first source as the memory
      // operand: "H3 <- amd64_add_reg_membase [H3-48] H5" adds [H5-48] to H3.)
      {"more live values than registers",
       "var V0 R16 i8 local\nvar V1 R17 i8 local\nvar V2 R18 i8 local\nvar V3 R19 i8 local\n"
       "var V4 R20 i8 local\nvar V5 R21 i8 local\nvar V6 R22 i8 local\n"
       "BB0: in() out(BB1)\n  R16 <- i8const 1\n  R17 <- i8const 2\n  R18 <- i8const 3\n  R19 <- i8const 4\n"
       "  R20 <- i8const 5\n  R21 <- i8const 6\n  R22 <- i8const 7\n  br BB1\n"
       "BB1: in(BB0 BB1) out(BB1 BB2)\n  R16 <- long_add R16 R17\n  R17 <- long_add R17 R18\n"
       "  R18 <- long_add R18 R19\n  R19 <- long_add R19 R20\n  R20 <- long_add R20 R21\n"
       "  R21 <- long_add R21 R22\n  R22 <- long_add R22 R16\n  lcompare_imm R16 imm=100\n  long_blt BB1 BB2\n"
       "BB2: in(BB1) out()\n  R23 <- move R16\n",
       "used=0xf008\nBB0: in() out(BB1)\n  H15 <- i8const 1\n  H14 <- i8const 2\n  H13 <- i8const 3\n"
       "  H12 <- i8const 4\n  H3 <- i8const 5\n  R23 <- i8const 6\n  [H5-48] <- storei8_membase_reg R23\n"
       "  R24 <- i8const 7\n  [H5-56] <- storei8_membase_reg R24\n  br BB1\nBB1: in(BB0 BB1) out(BB1 BB2)\n"
       "  H15 <- long_add H15 H14\n  H14 <- long_add H14 H13\n  H13 <- long_add H13 H12\n"
       "  H12 <- long_add H12 H3\n  H3 <- amd64_add_reg_membase [H3-48] H5\n"
       "  R25 <- loadi8_membase [H5-56]\n  amd64_add_membase_reg [H5-48] R25\n"
       "  R26 <- loadi8_membase [H5-56]\n  R26 <- long_add R26 H15\n  [H5-56] <- storei8_membase_reg R26\n"
       "  lcompare_imm H15 imm=100\n  long_blt BB1 BB2\nBB2: in(BB1) out()\n  R27 <- move H15\n", false},
      // A value the catch handler reads stays in memory; the one only the
      // try body uses gets a register.
      {"read in a handler",
       "var V0 R16 i4 local\nvar V1 R17 i4 local\n"
       "BB0: in() out(BB1)\n  R16 <- iconst 1\n  R17 <- iconst 2\n  br BB1\n"
       "BB1: in(BB0) out(BB3) region=0x100\n  voidcall\n  R17 <- int_add R17 R17\n  voidcall\n"
       "  R16 <- int_add R16 R17\n  br BB3\n"
       "BB2: in() out(BB3) region=0x120\n  R18 <- move R16\n  br BB3\n"
       "BB3: in(BB1 BB2) out()\n  R19 <- move R16\n",
       "used=0x8000\nBB0: in() out(BB1)\n  [H5-8] <- storei4_membase_imm imm=1\n  H15 <- iconst 2\n  br BB1\n"
       "BB1: in(BB0) out(BB3) region=0x100\n  voidcall\n  H15 <- int_add H15 H15\n  voidcall\n"
       "  x86_add_membase_reg [H5-8] H15\n  br BB3\nBB2: in() out(BB3) region=0x120\n"
       "  R18 <- loadi4_membase [H5-8]\n  nop\n  br BB3\nBB3: in(BB1 BB2) out()\n"
       "  R19 <- loadi4_membase [H5-8]\n  nop\n", true},
      // A call's result read after the next call, inside a loop: it becomes
      // a variable and gets a callee-saved register instead of a spill slot.
      {"call result kept across a call in a loop",
       "BB0: in() out(BB1)\n  br BB1\n"
       "BB1: in(BB0 BB1) out(BB1 BB2)\n  R16 <- call\n  R17 <- call\n  R18 <- int_add R16 R17\n"
       "  compare_imm R18 imm=10\n  int_blt BB1 BB2\n"
       "BB2: in(BB1) out()\n",
       "used=0x8000\nBB0: in() out(BB1)\n  br BB1\nBB1: in(BB0 BB1) out(BB1 BB2)\n  H15 <- call\n  R17 <- call\n"
       "  R18 <- int_add H15 R17\n  compare_imm R18 imm=10\n  int_blt BB1 BB2\nBB2: in(BB1) out()\n", false},
      // Outside a loop: the call result read twice wins the register; the
      // sum read once after the call stays in memory (there the register
      // would cost as much as the spill); the value bound to the call's
      // argument register stays a plain vreg, as the call record names it.
      {"call results outside a loop",
       "BB0: in() out()\n  R16 <- call\n  R17 <- iconst 1\n  R18 <- int_add R17 R17\n  R19 <- move R16\n"
       "  R20 <- call arg=H7:R19\n  R21 <- int_add R16 R20\n  R22 <- int_add R19 R21\n  R23 <- int_add R18 R22\n",
       "used=0x8000\nBB0: in() out()\n  H15 <- call\n  R18 <- iconst 1\n  R19 <- int_add R18 R18\n"
       "  [H5-16] <- store_membase_reg R19\n  R20 <- move H15\n  R21 <- call arg=H7:R20\n  R22 <- int_add H15 R21\n"
       "  R23 <- int_add R20 R22\n  R24 <- load_membase [H5-16]\n  R25 <- int_add R24 R23\n", false},
      // The same call result in a catch handler stays in memory, as every
      // value code a handler reaches does.
      {"call result kept across a call in a handler",
       "BB0: in() out(BB1)\n  br BB1\n"
       "BB1: in(BB0) out() region=0x120\n  R16 <- call\n  R17 <- call\n  R18 <- int_add R16 R17\n"
       "  R19 <- int_add R16 R18\n",
       "used=0x0\nBB0: in() out(BB1)\n  br BB1\nBB1: in(BB0) out() region=0x120\n  R17 <- call\n"
       "  [H5-8] <- store_membase_reg R17\n  R18 <- call\n  R19 <- load_membase [H5-8]\n  R20 <- int_add R19 R18\n"
       "  R21 <- load_membase [H5-8]\n  R22 <- int_add R21 R20\n", true},
  };
  VexaExceptionClause clause{};
  clause.flags = 0;
  clause.try_offset = 0;
  clause.try_len = 10;
  clause.handler_offset = 10;
  clause.handler_len = 5;
  VexaMethodHeader header{};
  header.num_clauses = 1;
  header.clauses = &clause;
  for (const Golden& g : goldens)
    EXPECT_EQ(allocate(g.in, g.catch_clause ? &header : nullptr), g.out) << g.name;
}

}  // namespace
