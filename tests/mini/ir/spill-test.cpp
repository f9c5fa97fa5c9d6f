// Tests of the spill pass as IR text in, IR text out: folds into memory
// operands, immediate and set-byte stores, the block-local cache of loaded
// values, variable addresses (gsharedvt included), live-range and GC-liveness
// marks.
#include <gtest/gtest.h>

#include <string>

#include "ir-unit.h"
#include "utils/bitset.h"

namespace {

using ir_test::Unit;

struct SpillCase {
  const char* name;
  const char* in;
  const char* out;
};

// The spill pass, IR text in and IR text out. Variables: V0 an int32 on the
// stack at rbp-8, V1 an int64 at rbp-16, V2 an object at rbp-24, V3 a bool at
// rbp-32, V4 an int32 in rbx.
const char* kVars =
    "var V0 R16 i4 regoffset [H5-8]\n"
    "var V1 R17 i8 regoffset [H5-16]\n"
    "var V2 R18 obj regoffset [H5-24]\n"
    "var V3 R19 bool regoffset [H5-32]\n"
    "var V4 R20 i4 regvar H3\n";

TEST(IrSpill, Table) {
  SpillCase cases[] = {
      {"add in place", "BB0: in() out()\n  R16 <- int_add R16 R21\n",
       "BB0: in() out()\n  x86_add_membase_reg [H5-8] R21\n"},
      {"long add in place", "BB0: in() out()\n  R17 <- long_add R17 R21\n",
       "BB0: in() out()\n  amd64_add_membase_reg [H5-16] R21\n"},
      {"self move", "BB0: in() out()\n  R16 <- move R16\n", "BB0: in() out()\n  nop\n"},
      {"x = x + x", "BB0: in() out()\n  R16 <- int_add R16 R16\n",
       "BB0: in() out()\n  R21 <- loadi4_membase [H5-8]\n  x86_add_membase_reg [H5-8] R21\n"},
      {"constant store", "BB0: in() out()\n  R16 <- iconst 5\n",
       "BB0: in() out()\n  [H5-8] <- storei4_membase_imm imm=5\n"},
      {"null object store", "BB0: in() out()\n  R18 <- i8const 0\n",
       "BB0: in() out()\n  [H5-24] <- store_membase_imm imm=0\n"},
      {"int64 constant", "BB0: in() out()\n  R17 <- i8const 5\n",
       "BB0: in() out()\n  R21 <- i8const 5\n  [H5-16] <- storei8_membase_reg R21\n"},
      {"set byte", "BB0: in() out()\n  R19 <- int_ceq\n", "BB0: in() out()\n  x86_seteq_membase [H5-32]\n"},
      {"move out of a variable", "BB0: in() out()\n  R21 <- move R16\n",
       "BB0: in() out()\n  R21 <- loadi4_membase [H5-8]\n  nop\n"},
      {"compare folds source 1", "BB0: in() out()\n  compare R18 R21\n  R22 <- long_ceq\n",
       "BB0: in() out()\n  amd64_compare_membase_reg [H5-24] R21\n  R22 <- long_ceq\n"},
      {"two reads, one load", "BB0: in() out()\n  R21 <- int_add_imm R16 imm=1\n  R22 <- int_add_imm R16 imm=2\n",
       "BB0: in() out()\n  R21 <- loadi4_membase [H5-8]\n  R22 <- int_add_imm R21 imm=1\n"
       "  R23 <- int_add_imm R21 imm=2\n"},
      {"a call empties the cache",
       "BB0: in() out()\n  R21 <- int_add_imm R16 imm=1\n  voidcall\n  R22 <- int_add_imm R16 imm=2\n",
       "BB0: in() out()\n  R21 <- loadi4_membase [H5-8]\n  R22 <- int_add_imm R21 imm=1\n  voidcall\n"
       "  R23 <- loadi4_membase [H5-8]\n  R24 <- int_add_imm R23 imm=2\n"},
      {"a stored value is reused",
       "BB0: in() out()\n  R16 <- int_add_imm R21 imm=1\n  R22 <- int_add_imm R16 imm=2\n",
       "BB0: in() out()\n  R21 <- int_add_imm R22 imm=1\n  [H5-8] <- storei4_membase_reg R21\n"
       "  R23 <- int_add_imm R21 imm=2\n"},
      {"the next block loads again",
       "BB0: in() out(BB1)\n  R21 <- int_add_imm R16 imm=1\nBB1: in(BB0) out()\n  R22 <- int_add_imm R16 imm=2\n",
       "BB0: in() out(BB1)\n  R21 <- loadi4_membase [H5-8]\n  R22 <- int_add_imm R21 imm=1\n"
       "BB1: in(BB0) out()\n  R23 <- loadi4_membase [H5-8]\n  R24 <- int_add_imm R23 imm=2\n"},
      {"register home", "BB0: in() out()\n  R20 <- int_add_imm R20 imm=1\n",
       "BB0: in() out()\n  H3 <- int_add_imm H3 imm=1\n"},
  };
  for (const SpillCase& c : cases) {
    Unit u;
    ASSERT_EQ(u.parse(std::string(kVars) + c.in), "") << c.name;
    int32_t need_local_opts = -1;
    vexa_spill_global_vars(&u.cfg, &need_local_opts);
    EXPECT_EQ(need_local_opts, 0) << c.name;
    EXPECT_EQ(u.blocks(), c.out) << c.name;
    EXPECT_EQ(u.verify(), "") << c.name;
  }
}

// More cached values in one block than the list's first capacity.
TEST(IrSpill, ManyCachedValues) {
  Unit u;
  std::string text, reads;
  const int n = 1500;
  for (int i = 0; i < n; i++)
    text += "var V" + std::to_string(i) + " R" + std::to_string(16 + i) + " i4 regoffset [H5-" +
            std::to_string(8 * (i + 1)) + "]\n";
  text += "BB0: in() out()\n";
  for (int i = 0; i < n; i++)
    text += "  R" + std::to_string(16 + n + i) + " <- int_add_imm R" + std::to_string(16 + i) + " imm=1\n";
  for (int i = 0; i < n; i++)
    text += "  R" + std::to_string(16 + 2 * n + i) + " <- int_add_imm R" + std::to_string(16 + i) + " imm=2\n";
  ASSERT_EQ(u.parse(text), "");
  int32_t need_local_opts;
  vexa_spill_global_vars(&u.cfg, &need_local_opts);
  int loads = 0;
  for (VexaInst* ins = u.cfg.bb_entry->code; ins; ins = ins->next)
    loads += ins->opcode == OP_LOADI4_MEMBASE;
  EXPECT_EQ(loads, n);  // the second reads all reuse their loads
}

// Addresses of variables: a stack slot's address is computed from its home,
// a value-type argument passed by address yields the address it holds.
TEST(IrSpill, VariableAddresses) {
  SpillCase cases[] = {
      {"stack slot", "BB0: in() out()\n  R21 <- ldaddr V0\n", "BB0: in() out()\n  R21 <- add_imm H5 imm=-8\n"},
      {"argument by address, address on the stack",
       "var V5 R21 typedref vtarg_addr V2\nBB0: in() out()\n  R22 <- ldaddr V5\n",
       "BB0: in() out()\n  R22 <- load_membase [H5-24]\n"},
      {"argument by address, address in a register",
       "var V5 R21 typedref vtarg_addr V4\nBB0: in() out()\n  R22 <- ldaddr V5\n",
       "BB0: in() out()\n  R22 <- move H3\n"},
  };
  for (const SpillCase& c : cases) {
    Unit u;
    ASSERT_EQ(u.parse(std::string(kVars) + c.in), "") << c.name;
    int32_t need_local_opts = 0;
    vexa_spill_global_vars(&u.cfg, &need_local_opts);
    EXPECT_EQ(need_local_opts, 1) << c.name;
    EXPECT_EQ(u.blocks(), c.out) << c.name;
    EXPECT_EQ(u.verify(), "") << c.name;
  }
}

// gsharedvt units: a local's address is the locals area plus the offset the
// runtime info holds for its slot; an argument's address is loaded from its
// home; the area is not allocated when no local's address is taken.
TEST(IrSpill, GsharedvtAddresses) {
  struct Case {
    const char* name;
    const char* vars;  // V0 the runtime info, V1 the area, V2 a local (slot 2), V3 an argument (slot -1)
    const char* body;  // the first instruction is the area's localloc
    const char* out;
  } cases[] = {
      {"info in a register, area on the stack",
       "var V0 R16 i regvar H3\nvar V1 R17 i regoffset [H5-8]\n",
       "  R20 <- localloc R21\n  R22 <- ldaddr V2\n  R23 <- ldaddr V3\n",
       "  R20 <- localloc R21\n  R22 <- loadi4_membase [H3+16]\n  R23 <- load_membase [H5-8]\n"
       "  R24 <- long_add R23 R22\n  R25 <- load_membase [H5-16]\n"},
      {"info on the stack, area in a register",
       "var V0 R16 i regoffset [H5-24]\nvar V1 R17 i regvar H12\n",
       "  R20 <- localloc R21\n  R22 <- ldaddr V2\n",
       "  R20 <- localloc R21\n  R22 <- load_membase [H5-24]\n  R23 <- loadi4_membase [R22+16]\n"
       "  R24 <- move H12\n  R25 <- long_add R24 R23\n"},
      {"no local's address: the area is not allocated",
       "var V0 R16 i regvar H3\nvar V1 R17 i regoffset [H5-8]\n",
       "  R20 <- localloc R21\n  R23 <- ldaddr V3\n",
       "  R20 <- i8const 0\n  R21 <- load_membase [H5-16]\n"},
  };
  for (const Case& c : cases) {
    Unit u;
    ASSERT_EQ(u.parse(std::string(c.vars) +
                      "var V2 R18 i gsharedvt_local\n"
                      "var V3 R19 i gsharedvt_arg_regoffset [H5-16]\n"
                      "BB0: in() out()\n" +
                      c.body),
              "")
        << c.name;
    u.cfg.gsharedvt = 1;
    u.cfg.gsharedvt_runtime_info_var = u.cfg.var_table[0];
    u.cfg.gsharedvt_area_var = u.cfg.var_table[1];
    u.cfg.gsharedvt_area_alloc = u.cfg.bb_entry->code;
    u.cfg.gsharedvt_vreg_slot =
        (int32_t*)vexa_mempool_alloc0(u.cfg.mempool, (uint32_t)(sizeof(int32_t) * (size_t)u.cfg.vreg_counter));
    u.cfg.gsharedvt_vreg_slot[18] = 2;
    u.cfg.gsharedvt_vreg_slot[19] = -1;
    int32_t need_local_opts = 0;
    vexa_spill_global_vars(&u.cfg, &need_local_opts);
    EXPECT_EQ(need_local_opts, 1) << c.name;
    std::string text = u.blocks();
    EXPECT_EQ(text.substr(text.find('\n') + 1), c.out) << c.name;
    EXPECT_EQ(u.verify(), "") << c.name;
  }
}

VexaBitSet* pool_bitset(VexaMemPool* pool) {
  uint32_t bytes = vexa_bitset_alloc_size(64, 0);
  return vexa_bitset_mem_new(vexa_mempool_alloc0(pool, bytes), 64, VEXA_BITSET_DONT_FREE);
}

// Live ranges: a variable's range starts at its first definition (or at the
// first instruction of a block it is live into) and ends at its last use (or
// at the end of a block it is live out of).
TEST(IrSpill, LiveRanges) {
  Unit u;
  ASSERT_EQ(u.parse("var V0 R16 i4 regoffset [H5-8]\n"
                    "var V1 R17 i4 regvar H3\n"
                    "var V2 R18 i4 regoffset [H5-16]\n"
                    "var V3 R19 i4 regoffset [H5-24] flags=0x4\n"
                    "BB0: in() out(BB1)\n"
                    "  R20 <- iconst 9\n"
                    "  R16 <- iconst 1\n"
                    "  R17 <- iconst 2\n"
                    "  br BB1\n"
                    "BB1: in(BB0) out(BB2)\n"
                    "  R21 <- int_add R16 R17\n"
                    "  R22 <- int_add_imm R19 imm=1\n"
                    "BB2: in(BB1) out()\n"
                    "  R23 <- int_add_imm R18 imm=1\n"
                    "  R24 <- iconst 0\n"),
            "");
  // V2 is live through all three blocks without a definition; V3 is volatile,
  // so blocks it is live into or out of do not extend its range.
  const uint32_t live[3][2] = {{0x4 | 0x8, 0x7 | 0x8}, {0x7 | 0x8, 0x4}, {0x4, 0}};
  int b = 0;
  for (VexaBasicBlock* bb = u.cfg.bb_entry; bb; bb = bb->next_bb, b++) {
    bb->live_in_set = pool_bitset(u.cfg.mempool);
    bb->live_out_set = pool_bitset(u.cfg.mempool);
    for (uint32_t i = 0; i < 4; i++) {
      if (live[b][0] & (1u << i))
        vexa_bitset_set(bb->live_in_set, i);
      if (live[b][1] & (1u << i))
        vexa_bitset_set(bb->live_out_set, i);
    }
  }
  u.cfg.record_live_ranges = 1;
  u.cfg.comp_done = VEXA_COMP_LIVENESS;
  int32_t need_local_opts;
  vexa_spill_global_vars(&u.cfg, &need_local_opts);
  EXPECT_EQ(u.blocks(),
            "BB0: in() out(BB1)\n"
            "  R20 <- iconst 9\n"
            "  liverange_start V2 R18\n"
            "  [H5-8] <- storei4_membase_imm imm=1\n"
            "  liverange_start V0 R16\n"
            "  H3 <- iconst 2\n"
            "  liverange_start V1 R17\n"
            "  br BB1\n"
            "BB1: in(BB0) out(BB2)\n"
            "  R21 <- loadi4_membase [H5-8]\n"
            "  liverange_end V0 R16\n"
            "  R22 <- int_add R21 H3\n"
            "  liverange_end V1 R17\n"
            "  R23 <- loadi4_membase [H5-24]\n"
            "  liverange_end V3 R19\n"
            "  R24 <- int_add_imm R23 imm=1\n"
            "BB2: in(BB1) out()\n"
            "  R25 <- loadi4_membase [H5-16]\n"
            "  liverange_end V2 R18\n"
            "  R26 <- int_add_imm R25 imm=1\n"
            "  R27 <- iconst 0\n");
  EXPECT_EQ(u.verify(), "");
}

// GC liveness: with vreg tracking on, every definition and use of a tracked
// variable (register-homed ones are tracked by the pass) is marked.
TEST(IrSpill, GcLivenessMarks) {
  Unit u;
  ASSERT_EQ(u.parse("var V0 R16 obj regoffset [H5-8] flags=0x80\n"
                    "var V1 R17 obj regvar H3\n"
                    "var V2 R18 obj regoffset [H5-16]\n"
                    "BB0: in() out()\n"
                    "  R16 <- move R20\n"
                    "  R21 <- move R16\n"
                    "  R17 <- move R21\n"
                    "  R22 <- move R17\n"
                    "  R23 <- move R18\n"),
            "");
  u.cfg.track_vreg_refs = 1;
  int32_t need_local_opts;
  vexa_spill_global_vars(&u.cfg, &need_local_opts);
  EXPECT_EQ(u.cfg.var_table[1]->flags, VEXA_INST_GC_TRACKED);
  EXPECT_EQ(u.blocks(),
            "BB0: in() out()\n"
            "  [H5-8] <- store_membase_reg R19\n"
            "  gc_liveness_def R16\n"
            "  R20 <- load_membase [H5-8]\n"
            "  nop\n"
            "  gc_liveness_use R16\n"
            "  H3 <- move R20\n"
            "  gc_liveness_def R17\n"
            "  R21 <- move H3\n"
            "  gc_liveness_use R17\n"
            "  R22 <- load_membase [H5-16]\n"
            "  nop\n");
  EXPECT_EQ(u.verify(), "");
}

}  // namespace
