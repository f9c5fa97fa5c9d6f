// The poll flag's address kept in a free callee-saved register: the first
// block's poll loads it there, later polls of the same flag read it.
#include <gtest/gtest.h>

#include <string>

#include "metadata/image/method-header.h"
#include "mini/amd64/frame-layout.h"
#include "mini/codegen/codegen-unit.h"
#include "mini/codegen/codegen.h"

namespace {

// BB1 is its own predecessor, so its poll runs on each pass of the loop, and both blocks load the
// same address, 4096, into a virtual register of their own. That repeated load is what the pass
// can drop. H12 is the loop counter and already a hard register, which is why the rows that expect
// a rewrite all mark bit 12 as used.
constexpr const char* kMethod =
    "BB0: in() out(BB1)\n"
    "  R16 <- i8const 4096\n"
    "  gc_safe_point R16\n"
    "  br BB1\n"
    "BB1: in(BB0 BB1) out(BB1 BB2)\n"
    "  R17 <- i8const 4096\n"
    "  gc_safe_point R17\n"
    "  H12 <- int_add_imm H12 imm=1\n"
    "  icompare_imm H12 imm=10\n"
    "  int_blt BB1 BB2\n"
    "BB2: in(BB1) out()\n";

struct Method : codegen_test::Unit {
  VexaMethodHeader header{};
  VexaCompileArch arch{};
  // The graph is given pointers to the header and arch members of this same object, so a copied
  // Method would still point into the one it was copied from. Build it in place and keep it alive
  // while its cfg is in use.
  Method(uint64_t used, bool omit_fp, int clauses) {
    header.num_clauses = clauses;
    arch.omit_fp = omit_fp;
    cfg.header = &header;
    cfg.arch = &arch;
    cfg.used_int_regs = used;
  }
};

TEST(PollFlagRegister, LoopPollsReadTheFirstBlocksRegister) {
  // Bit n stands for hard register n: bit 3 is RBX and bits 12 to 15 are R12 to R15, giving
  // 0xf008. Only RBP, bit 5, is left out, so a row can free one more register by clearing its bit.
  constexpr uint64_t kAllButRbp = (1u << 3) | (0xfu << 12);
  struct Row {
    const char* name;
    uint64_t used;
    bool omit_fp;
    int clauses;
    int reg;  // -1: unchanged
  } rows[] = {
      {"RBX free", 1u << 12, false, 0, 3},
      {"only R15 free", kAllButRbp & ~(1u << 15), false, 0, 15},
      {"RBP free without a frame pointer", kAllButRbp, true, 0, 5},
      {"RBP is the frame pointer", kAllButRbp, false, 0, -1},
      {"exception clauses", 0, false, 1, -1},
  };
  for (const Row& r : rows) {
    Method m(r.used, r.omit_fp, r.clauses);
    ASSERT_EQ(m.parse_blocks(kMethod), "") << r.name;
    vexa_arch_keep_poll_flag_in_register(&m.cfg);
    std::string want = kMethod;
    // One register replaces both R16 and R17. The load in BB1 turns into a nop and is not removed,
    // so the expected text keeps a line in its place.
    if (r.reg >= 0) {
      std::string h = "H" + std::to_string(r.reg);
      want = "BB0: in() out(BB1)\n  " + h + " <- i8const 4096\n  gc_safe_point " + h +
             "\n  br BB1\nBB1: in(BB0 BB1) out(BB1 BB2)\n  nop\n  gc_safe_point " + h +
             "\n  H12 <- int_add_imm H12 imm=1\n  icompare_imm H12 imm=10\n  int_blt BB1 BB2\nBB2: in(BB1) out()\n";
      EXPECT_EQ(m.cfg.used_int_regs, r.used | (1ull << r.reg)) << r.name;
    } else {
      EXPECT_EQ(m.cfg.used_int_regs, r.used) << r.name;
    }
    EXPECT_EQ(m.blocks(), want) << r.name;
  }
}

// A later poll of some other word keeps its own load; without a poll after
// the first block nothing changes.
TEST(PollFlagRegister, OnlyPollsOfTheSameFlag) {
  {
    Method m(0, false, 0);
    std::string text = kMethod;
    // Both texts are 19 characters long, so only the address changes. No register is marked used
    // and there are no clauses, which leaves the different address as the reason for the unchanged
    // blocks.
    text.replace(text.find("R17 <- i8const 4096"), 19, "R17 <- i8const 8192");
    ASSERT_EQ(m.parse_blocks(text), "");
    vexa_arch_keep_poll_flag_in_register(&m.cfg);
    EXPECT_EQ(m.blocks(), text);
    EXPECT_EQ(m.cfg.used_int_regs, 0u);
  }
  {
    Method m(0, false, 0);
    const std::string text = "BB0: in() out()\n  R16 <- i8const 4096\n  gc_safe_point R16\n";
    ASSERT_EQ(m.parse_blocks(text), "");
    vexa_arch_keep_poll_flag_in_register(&m.cfg);
    EXPECT_EQ(m.blocks(), text);
  }
}

}  // namespace
