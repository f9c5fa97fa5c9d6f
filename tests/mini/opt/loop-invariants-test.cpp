// Loop-invariant lengths: which length reads move before their loop (and
// what the loop reads instead), and which stay because the loop could change
// the length, the read could fault earlier than before, or the loop has no
// single preheader.
#include <gtest/gtest.h>

#include "tests/mini/ir/ir-unit.h"
#include "tests/mini/opt/cfg-fixture.h"
#include "mini/opt/dominators.h"
#include "mini/opt/loop-invariants.h"

namespace {

// One loop before and after the pass. The comparison is on the whole printed text, so the expected
// side must also match in block edges, leftover nops and register numbers.
struct Case {
  // Printed when the case fails, so it states the rule that the case checks.
  const char* name;
  const char* before;
  // The expected texts number the variables first and then the temporaries in order of appearance.
  // A new variable therefore shifts the temporaries after it, as where the string loop's R24 is
  // printed as R23.
  const char* after;  // null: unchanged
};

// Parses the text, runs the hoisting pass with the analyses it builds on, and returns the method
// as the unit prints it.
std::string hoisted(const char* text) {
  ir_test::Unit u;
  std::string error = u.parse(text);
  if (!error.empty())
    return "parse: " + error;
  // The order matters. Blocks are numbered first, dominators are computed over them, and natural
  // loops are found from the dominators, since a back edge is one whose target dominates its
  // source. The hoisting pass comes last because it works on those loops.
  opt_test::number_blocks(&u.cfg);
  vexa_compile_dominator_info(&u.cfg, VEXA_COMP_DOM | VEXA_COMP_IDOM);
  vexa_compute_natural_loops(&u.cfg);
  vexa_hoist_loop_invariant_lengths(&u.cfg);
  return u.dump();
}

// Prints a method without running the pass. Unchanged cases are compared with this and not with
// their source text, because parsing and printing alone already renumber registers: the string
// loop skips R19, for instance.
std::string reprinted(const char* text) {
  ir_test::Unit u;
  std::string error = u.parse(text);
  return error.empty() ? u.dump() : "parse: " + error;
}

// `for (i = 0; i < s.Length; i++) sum += s[i];` with the test at the bottom.
#define STRING_LOOP(HEADER_EXTRA, BASE_DEF)                                     \
  "var V0 R16 string arg\nvar V1 R17 i4 local\nvar V2 R18 i4 local\n"         \
  "BB0: in() out(BB1)\n"                                                     \
  "BB1: in(BB0) out(BB3)\n  R17 <- iconst 0\n  R18 <- iconst 0\n  br BB3\n"  \
  "BB2: in(BB3) out(BB3)\n"                                                  \
  "  amd64_icompare_membase_reg [R16+16] R17\n"                              \
  "  cond_exc_le_un IndexOutOfRangeException\n"                              \
  "  R20 <- sext_i4 R17\n  R21 <- x86_lea R16 R20 backend=1\n"               \
  "  R22 <- loadu2_membase [R21+0]\n  R18 <- int_add R18 R22\n"              \
  "  R17 <- int_add_imm R17 imm=1\n" BASE_DEF                                \
  "BB3: in(BB1 BB2) out(BB2 BB4)\n  il_seq_point il=19\n" HEADER_EXTRA       \
  "  R23 <- strlen R16 flags=0x20\n  icompare R17 R23\n  int_blt BB2 BB4\n"  \
  "BB4: in(BB3) out()\n  R24 <- move R18\n"

// `for (i = 0; i < span.Length; i++) sum += span[i];` over a span local.
#define SPAN_LOOP(BODY_EXTRA)                                                      \
  "var V0 R16 i4 local flags=0x10\nvar V1 R17 i4 local\nvar V2 R18 i4 local\n"     \
  "BB0: in() out(BB1)\n"                                                          \
  "BB1: in(BB0) out(BB3)\n  R17 <- iconst 0\n  br BB3\n"                          \
  "BB2: in(BB3) out(BB3)\n  R19 <- ldaddr V0\n  R20 <- load_membase [R19+0]\n"    \
  "  amd64_icompare_membase_reg [R19+8] R17\n  cond_exc_le_un IndexOutOfRangeException\n" \
  "  R21 <- sext_i4 R17\n  R22 <- shl_imm R21 imm=2\n  R23 <- long_add R20 R22\n" \
  "  R24 <- loadi4_membase [R23+0]\n  R18 <- int_add R18 R24\n" BODY_EXTRA        \
  "  R17 <- int_add_imm R17 imm=1\n"                                              \
  "BB3: in(BB1 BB2) out(BB2 BB4)\n  R25 <- ldaddr V0\n"                           \
  "  R26 <- loadi4_membase [R25+8] flags=0x20\n  icompare R17 R26\n  int_blt BB2 BB4\n" \
  "BB4: in(BB3) out()\n  R27 <- move R18\n"

// `for (i = 0; i < n; i += 4) sum += *(int*)(p + i * 4);` over a pinned
// by-reference local p; BODY_EXTRA may assign p.
#define BYREF_LOOP(BODY_EXTRA)                                                        \
  "var V0 R16 i4& local\nvar V1 R17 i4 local\nvar V2 R18 i4 local\nvar V3 R19 i4 arg\n" \
  "BB0: in() out(BB1)\n"                                                             \
  "BB1: in(BB0) out(BB3)\n  R17 <- iconst 0\n  br BB3\n"                             \
  "BB2: in(BB3) out(BB3)\n  R20 <- sext_i4 R17\n  R21 <- long_shl_imm R20 imm=2\n"   \
  "  R22 <- long_add R16 R21\n  R23 <- loadi4_membase [R22+0]\n"                      \
  "  [R16+0] <- storei4_membase_reg R23\n  R18 <- int_add R18 R23\n" BODY_EXTRA       \
  "  R17 <- int_add_imm R17 imm=4\n"                                                  \
  "BB3: in(BB1 BB2) out(BB2 BB4)\n  icompare R17 R19\n  int_blt BB2 BB4\n"            \
  "BB4: in(BB3) out()\n  R24 <- move R18\n"

// In the first case strlen moves to the end of BB1, ahead of its branch, and writes the new
// variable R19. The header's read becomes a nop, and the bounds check on [R16+16] becomes a
// register compare with R19. The span case does this for two slots, the length at offset 8 and the
// pointer at offset 0. Each read moved to BB1 gets its own ldaddr there, while the loop's old
// ldaddr instructions stay. Most cases that expect null add one obstacle to a loop that is
// otherwise hoisted.
const Case kCases[] = {
    {"a string's length is read once before the loop; the test and the bounds check use it",
     STRING_LOOP("", ""),
     "var V0 R16 string arg\nvar V1 R17 i4 local\nvar V2 R18 i4 local\nvar V3 R19 i4 local\n"
     "BB0: in() out(BB1)\nBB1: in(BB0) out(BB3)\n  R17 <- iconst 0\n  R18 <- iconst 0\n"
     "  R19 <- strlen R16 flags=0x20\n  br BB3\n"
     "BB2: in(BB3) out(BB3)\n  icompare R19 R17\n  cond_exc_le_un IndexOutOfRangeException\n"
     "  R20 <- sext_i4 R17\n  R21 <- x86_lea R16 R20 backend=1\n  R22 <- loadu2_membase [R21+0]\n"
     "  R18 <- int_add R18 R22\n  R17 <- int_add_imm R17 imm=1\n"
     "BB3: in(BB1 BB2) out(BB2 BB4)\n  il_seq_point il=19\n  nop\n  icompare R17 R19\n"
     "  int_blt BB2 BB4\nBB4: in(BB3) out()\n  R23 <- move R18\n"},
    {"a string variable assigned in the loop keeps its reads", STRING_LOOP("", "  R16 <- move R22\n"), nullptr},
    {"a call before the header's read would see the fault move before it", STRING_LOOP("  voidcall\n", ""), nullptr},
    {"a span's length and data pointer in its frame slots are read once when the loop stores nothing and calls "
     "nothing",
     SPAN_LOOP(""),
     "var V0 R16 i4 local flags=0x10\nvar V1 R17 i4 local\nvar V2 R18 i4 local\nvar V3 R19 i4 local\n"
     "var V4 R20 i local\n"
     "BB0: in() out(BB1)\nBB1: in(BB0) out(BB3)\n  R17 <- iconst 0\n  R21 <- ldaddr V0\n"
     "  R19 <- loadi4_membase [R21+8]\n  R22 <- ldaddr V0\n  R20 <- load_membase [R22+0]\n  br BB3\n"
     "BB2: in(BB3) out(BB3)\n  R23 <- ldaddr V0\n  nop\n  icompare R19 R17\n"
     "  cond_exc_le_un IndexOutOfRangeException\n  R24 <- sext_i4 R17\n  R25 <- shl_imm R24 imm=2\n"
     "  R26 <- long_add R20 R25\n  R27 <- loadi4_membase [R26+0]\n  R18 <- int_add R18 R27\n"
     "  R17 <- int_add_imm R17 imm=1\n"
     "BB3: in(BB1 BB2) out(BB2 BB4)\n  R28 <- ldaddr V0\n  nop\n  icompare R17 R19\n"
     "  int_blt BB2 BB4\nBB4: in(BB3) out()\n  R29 <- move R18\n"},
    {"a header entered from two blocks outside the loop has no preheader to read into",
     "var V0 R16 string arg\nvar V1 R17 i4 local\n"
     "BB0: in() out(BB1 BB2)\n  R17 <- iconst 0\n  compare_imm R17 imm=0\n  int_beq BB1 BB2\n"
     "BB1: in(BB0) out(BB3)\n  br BB3\nBB2: in(BB0) out(BB3)\n  br BB3\n"
     "BB3: in(BB1 BB2 BB4) out(BB4 BB5)\n  R18 <- strlen R16 flags=0x20\n  icompare R17 R18\n  int_blt BB4 BB5\n"
     "BB4: in(BB3) out(BB3)\n  R17 <- int_add_imm R17 imm=1\n  br BB3\nBB5: in(BB3) out()\n",
     nullptr},
    {"a store in the loop keeps the span's length reads", SPAN_LOOP("  [R20+0] <- storei4_membase_imm imm=1\n"),
     nullptr},
    {"a by-reference local the loop never assigns is read through a native-int copy made before the loop",
     BYREF_LOOP(""),
     "var V0 R16 i4& local\nvar V1 R17 i4 local\nvar V2 R18 i4 local\nvar V3 R19 i4 arg\nvar V4 R20 i local\n"
     "BB0: in() out(BB1)\nBB1: in(BB0) out(BB3)\n  R17 <- iconst 0\n  R20 <- move R16\n  br BB3\n"
     "BB2: in(BB3) out(BB3)\n  R21 <- sext_i4 R17\n  R22 <- long_shl_imm R21 imm=2\n  R23 <- long_add R20 R22\n"
     "  R24 <- loadi4_membase [R23+0]\n  [R20+0] <- storei4_membase_reg R24\n  R18 <- int_add R18 R24\n"
     "  R17 <- int_add_imm R17 imm=4\n"
     "BB3: in(BB1 BB2) out(BB2 BB4)\n  icompare R17 R19\n  int_blt BB2 BB4\nBB4: in(BB3) out()\n  R25 <- move R18\n"},
    {"a by-reference local assigned in the loop is read from itself", BYREF_LOOP("  R16 <- move R22\n"), nullptr},
};

// Runs every case through the pass. A null expected text asks for the method exactly as it prints
// without the pass, so a partial rewrite, such as a new variable or a single nop, also fails.
TEST(LoopInvariants, LengthReads) {
  // Each case parses into a unit of its own, so variables and blocks made for one loop cannot
  // reach the next, and a failed comparison does not stop the later cases.
  for (const Case& c : kCases)
    EXPECT_EQ(hoisted(c.before), c.after ? c.after : reprinted(c.before)) << c.name;
}

}  // namespace
