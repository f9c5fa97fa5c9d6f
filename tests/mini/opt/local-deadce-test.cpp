// Local dead-code elimination: which definitions go and which stay, the
// reverse copy, and interpreter equivalence over random methods (alone and
// after propagation, as the driver runs them).
#include <gtest/gtest.h>

#include "tests/mini/ir/ir-unit.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/local-deadce.h"
#include "mini/opt/local-propagation.h"
#include "tests/mini/opt/pass-equivalence.h"
#include "tests/support/random-seeds.h"

namespace {

struct Dce : ir_test::Unit {
  VexaInst* vars[64] = {};
  VexaInst var{};
  std::string run(const std::string& body, int variable_vreg = -1) {
    std::string error = parse("BB0: in() out(BB1)\n" + body + "BB1: in(BB0) out()\n");
    if (!error.empty())
      return "parse: " + error;
    if (variable_vreg >= 0) {
      var.opcode = OP_LOCAL;
      vars[variable_vreg] = &var;
      cfg.vreg_to_var = vars;
      cfg.vreg_to_var_len = 64;
    }
    vexa_local_deadce(&cfg);
    std::string out;
    for (VexaInst* ins = cfg.bb_entry->code; ins; ins = ins->next)
      out += std::string(out.empty() ? "" : " ") + vexa_inst_name(ins->opcode) + ":" + std::to_string(ins->dreg);
    return out;
  }
};

const char* kLoad = "  R16 <- load_membase [H5-72]\n";

TEST(LocalDeadce, TemporariesAndVariables) {
  // The first of two assignments to a temporary with no use between goes.
  EXPECT_EQ(Dce().run(std::string(kLoad) +
                      "  R17 <- iconst 1\n"
                      "  R17 <- iconst 2\n"
                      "  [R16+0] <- store_membase_reg R17\n"),
            "load_membase:16 iconst:17 store_membase_reg:16");
  // An unread temporary goes, and what only it read goes with it.
  EXPECT_EQ(Dce().run(std::string(kLoad) +
                      "  R17 <- loadi4_membase [R16+0]\n"
                      "  R18 <- int_add_imm R17 imm=1\n"),
            "load_membase:16 loadi4_membase:17");  // a load may fault: it stays
  // A variable's assignment stays unless overwritten later in the block.
  EXPECT_EQ(Dce().run(std::string(kLoad) + "  R20 <- iconst 1\n", 20), "load_membase:16 iconst:20");
  EXPECT_EQ(Dce().run(std::string(kLoad) +
                      "  R20 <- iconst 1\n"
                      "  R20 <- iconst 2\n",
                      20),
            "load_membase:16 iconst:20");
  EXPECT_EQ(Dce().run(std::string(kLoad) +
                      "  R20 <- iconst 1\n"
                      "  [R16+0] <- store_membase_reg R20\n"
                      "  R20 <- iconst 2\n",
                      20),
            "load_membase:16 iconst:20 store_membase_reg:16 iconst:20");
  // Side effects keep an unread result.
  EXPECT_EQ(Dce().run(std::string(kLoad) + "  R17 <- int_div R16 R16\n"), "load_membase:16 int_div:17");
}

TEST(LocalDeadce, CopyFoldsIntoTheDefinitionBeforeIt) {
  EXPECT_EQ(Dce().run(std::string(kLoad) +
                      "  R17 <- int_add_imm R16 imm=3\n"
                      "  R20 <- move R17\n"
                      "  [R16+0] <- store_membase_reg R20\n",
                      20),
            "load_membase:16 int_add_imm:20 store_membase_reg:16");
  // Not when the temporary is read again, nor into a hard register's definition.
  EXPECT_EQ(Dce().run(std::string(kLoad) +
                      "  R17 <- int_add_imm R16 imm=3\n"
                      "  R20 <- move R17\n"
                      "  [R16+0] <- store_membase_reg R20\n"
                      "  [R16+8] <- store_membase_reg R17\n"),
            "load_membase:16 int_add_imm:17 move:20 store_membase_reg:16 store_membase_reg:16");
  EXPECT_EQ(Dce().run("  H0 <- load_membase [H5-72]\n  R20 <- move H0\n  [R20+0] <- store_membase_reg R20\n"),
            "load_membase:0 move:20 store_membase_reg:20");
}

TEST(LocalDeadce, DeadCodeRemovedMethodsInterpretAlike) {
  for (uint64_t seed = 0; seed < random_seed_count(2000); seed++)
    ASSERT_EQ(opt_test::check_pass(seed, vexa_local_deadce), "");
}

TEST(LocalDeadce, PropagationThenDeadCodeInterpretAlike) {
  auto both = [](VexaCompile* cfg) {
    vexa_local_cprop(cfg);
    vexa_local_deadce(cfg);
  };
  for (uint64_t seed = 5000; seed < 5000 + random_seed_count(2000); seed++)
    ASSERT_EQ(opt_test::check_pass(seed, both), "");
}

}  // namespace
