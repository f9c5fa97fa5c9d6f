// Local alias analysis: which accesses through a local's address become
// register moves or constants, which stay, and the address-taken marks after
// (IR and variables before and after).
#include <gtest/gtest.h>

#include "tests/mini/ir/ir-unit.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/alias-analysis.h"

namespace {

// Both texts hold the variable lines as well as the blocks, so a row can also check that a local's
// flags are gone after the pass. The name is printed only when the row fails.
struct Case {
  const char* name;
  const char* before;
  const char* after;  // null: unchanged
};

// Parses the text into a fresh unit, runs the pass on its graph and prints the variables and
// blocks that result. A parse error is returned as text before the pass runs, so the pass never
// gets a graph that failed to parse.
std::string analysed(const char* text) {
  ir_test::Unit u;
  std::string error = u.parse(text);
  if (!error.empty())
    return "parse: " + error;
  // The expected texts include the clean-up after forwarding, and no other pass is called here, so
  // dead code must go within this one call. In the second row the store of R18 into the 64-bit
  // local is dropped, because the constant 7 overwrites R16 before anything reads it.
  u.cfg.opt = VEXA_OPT_DEADCE | VEXA_OPT_ALIAS_ANALYSIS;
  vexa_local_alias_analysis(&u.cfg);
  return u.dump();
}

// Prints the text without running the pass. A row with a null after text is compared with this and
// not with its own before text, so a difference between the handwritten form and what dump()
// prints cannot look like a change made by the pass.
std::string reprinted(const char* text) {
  ir_test::Unit u;
  std::string error = u.parse(text);
  return error.empty() ? u.dump() : "parse: " + error;
}

// Registers can carry new numbers in the expected texts: in the first row, once the ldaddr of R17
// is gone, the value loaded into R18 shows up as R17. In the second row the storei1 of R18 into
// the i1 local turns into int_conv_to_i1 writing R17. Rows with a null after text each hold a
// reason to leave the access in memory: another block, a different width or offset, a call that
// received the address, a volatile local, or an overwritten address register.
const Case kCases[] = {
    {"a load through the address becomes a move from the local, which is no longer address-taken",
     "var V0 R16 i4 local flags=0x10\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- ldaddr V0\n"
     "  R18 <- loadi4_membase [R17+0]\n"
     "  [R18+0] <- storei4_membase_imm imm=1\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- move R16\n"
     "BB3: in(BB2) out() exit\n",
     "var V0 R16 i4 local\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- move R16\n"
     "  [R17+0] <- storei4_membase_imm imm=1\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- move R16\n"
     "BB3: in(BB2) out() exit\n"},
    {"stores through the address (and a copy of it) write the local (the first is then dead); a narrow local takes "
     "the coercion",
     "var V0 R16 i8 local flags=0x10\n"
     "var V1 R17 i1 local flags=0x10\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R18 <- load_membase [H5-72]\n"
     "  R19 <- ldaddr V0\n"
     "  R20 <- move R19\n"
     "  [R20+0] <- storei8_membase_reg R18\n"
     "  [R19+0] <- storei8_membase_imm imm=7\n"
     "  R21 <- ldaddr V1\n"
     "  [R21+0] <- storei1_membase_reg R18\n"
     "BB2: in(BB1) out(BB3)\n"
     "  R22 <- long_add R16 R17\n"
     "  H0 <- move R22\n"
     "BB3: in(BB2) out() exit\n",
     "var V0 R16 i8 local\n"
     "var V1 R17 i1 local\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R18 <- load_membase [H5-72]\n"
     "  R16 <- i8const 7\n"
     "  R17 <- int_conv_to_i1 R18\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- long_add R16 R17\n"
     "BB3: in(BB2) out() exit\n"},
    {"a null check of the address goes",
     "var V0 R16 i4 local flags=0x10\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- ldaddr V0\n"
     "  not_null R17\n"
     "  [R17+0] <- storei4_membase_imm imm=3\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- move R16\n"
     "BB3: in(BB2) out() exit\n",
     "var V0 R16 i4 local\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R16 <- iconst 3\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- move R16\n"
     "BB3: in(BB2) out() exit\n"},
    {"the address taken in one block and used in the next: nothing changes",
     "var V0 R16 i4 local flags=0x10\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- ldaddr V0\n"
     "BB2: in(BB1) out(BB3)\n"
     "  R18 <- loadi4_membase [R17+0]\n"
     "  H0 <- move R18\n"
     "BB3: in(BB2) out() exit\n",
     nullptr},
    {"a 32-bit constant stored through the address of a 64-bit local stays",
     "var V0 R16 i8 local flags=0x10\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- ldaddr V0\n"
     "  [R17+0] <- storei4_membase_imm imm=3\n"
     "  H0 <- move R16\n"
     "BB2: in(BB1) out() exit\n",
     nullptr},
    {"after the address is passed to a call, accesses through it stay",
     "var V0 R16 i4 local flags=0x10\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- ldaddr V0\n"
     "  voidcall arg=H7:R17\n"
     "  R18 <- loadi4_membase [R17+0]\n"
     "  H0 <- move R18\n"
     "BB2: in(BB1) out() exit\n",
     nullptr},
    {"a volatile local is never forwarded",
     "var V0 R16 i4 local flags=0x14\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- ldaddr V0\n"
     "  R18 <- loadi4_membase [R17+0]\n"
     "  H0 <- move R18\n"
     "BB2: in(BB1) out() exit\n",
     nullptr},
    {"an access at another offset or of another type stays",
     "var V0 R16 i8 local flags=0x10\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- ldaddr V0\n"
     "  R18 <- loadi4_membase [R17+4]\n"
     "  R19 <- loadi4_membase [R17+0]\n"
     "  R20 <- long_add R18 R19\n"
     "  H0 <- move R20\n"
     "BB2: in(BB1) out() exit\n",
     nullptr},
    // The register that held the address is overwritten by something else:
    // the access after it is not the variable's.
    {"a register that held the address and was overwritten stays untracked",
     "var V0 R16 i4 local flags=0x10\n"
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- ldaddr V0\n"
     "  R17 <- load_membase [H5-72]\n"
     "  R18 <- loadi4_membase [R17+0]\n"
     "  H0 <- move R18\n"
     "BB2: in(BB1) out() exit\n",
     nullptr},
};

TEST(LocalAliasAnalysis, Forwarding) {
  for (const Case& c : kCases)
    EXPECT_EQ(analysed(c.before), c.after ? c.after : reprinted(c.before)) << c.name;
}

}  // namespace
