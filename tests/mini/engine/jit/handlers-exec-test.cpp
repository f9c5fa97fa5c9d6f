// Exception-handler entry and exit executed: a finally block called from a
// leave (`call_handler`) runs on the method's frame and returns to the
// leave; a throw hands its object to the throw routine in RDI; the
// exception object arrives in RAX for `get_ex_obj`.
#include <gtest/gtest.h>

#include <string>

#include "mini/ir/ir-services.h"
#include "metadata/services/jit-icall-ids.h"
#include "tests/support/jit-fixture.h"

namespace {

using vexa_test::JitUnit;

// Registers [rbp-24] as the stack-pointer variable of the handler region.
void add_spvar(JitUnit& u, int region) {
  VexaInst* spvar = vexa_inst_new(&u.cfg, OP_REGOFFSET);
  spvar->inst_basereg = 5;
  spvar->inst_offset = -24;
  if (!u.cfg.region_vars)
    u.cfg.region_vars = vexaeg_g_hash_table_new(nullptr, nullptr);
  vexaeg_g_hash_table_insert(u.cfg.region_vars, (void*)(intptr_t)region, spvar);
}

TEST(Handlers, FinallyCalledFromALeaveRunsOnTheMethodsFrame) {
  for (int param_area : {0, 24}) {
    JitUnit u;
    ASSERT_EQ(u.parse("BB0: in() out(BB1)\n"
                      "  R16 <- load_membase [H5-72]\n"
                      "  [H5-8] <- storei8_membase_reg R16\n"
                      "  call_handler BB2\n"
                      "  call_handler BB2\n"
                      "  R17 <- load_membase [H5-8]\n"
                      "  H0 <- move R17\n"
                      "  br BB1\n"
                      "BB2: in() out() region=0x110\n"
                      "  start_handler\n"
                      "  R18 <- load_membase [H5-8]\n"
                      "  R19 <- long_add_imm R18 imm=100\n"
                      "  [H5-8] <- storei8_membase_reg R19\n"
                      "  endfinally\n"
                      "BB1: in(BB0) out()\n"),
              "");
    add_spvar(u, 0x110);
    u.cfg.param_area = param_area;
    // The first leave crosses two try clauses: two holes after its call.
    VexaExceptionClause clauses[2] = {};
    VexaLeaveClause leave_clauses[2] = {{0, &clauses[0]}, {1, &clauses[1]}};
    GList* leaves = vexaeg_g_list_append(vexaeg_g_list_append(nullptr, &leave_clauses[0]), &leave_clauses[1]);
    VexaInst* first_leave = u.block(0)->code;
    while (first_leave->opcode != OP_CALL_HANDLER)
      first_leave = first_leave->next;
    ((VexaCallInst*)first_leave)->clause_holes = leaves->next;  // the entry; walked back to the head
    ASSERT_EQ(u.compile(), "");
    vexaeg_g_list_free(leaves);
    int holes = 0;
    for (GSList* h = u.cfg.try_block_holes; h; h = h->next, ++holes) {
      auto* hole = (VexaTryBlockHole*)h->data;
      EXPECT_EQ(hole->clause, &clauses[1 - holes]);
      EXPECT_EQ(u.code()[hole->start_offset - 5], 0xE8) << "just after the handler call";
    }
    EXPECT_EQ(holes, 2);
    vexaeg_g_slist_free(u.cfg.try_block_holes);
    u.cfg.try_block_holes = nullptr;
    int64_t r = 0;
    ASSERT_TRUE(u.call(nullptr, &r, (int64_t)5));
    EXPECT_EQ(r, 205) << "the block ran twice and returned to each leave; param area " << param_area;
    vexaeg_g_hash_table_destroy(u.cfg.region_vars);
    u.cfg.region_vars = nullptr;
  }
}

VexaObject* thrown;
void record_throw(VexaObject* exc) { thrown = exc; }

TEST(Handlers, ThrowAndRethrowPassTheObjectInRdi) {
  struct Row {
    const char* op;
    int icall;
  } rows[] = {{"throw", VEXA_JIT_ICALL_vexa_arch_throw_exception},
              {"rethrow", VEXA_JIT_ICALL_vexa_arch_rethrow_exception}};
  for (const Row& row : rows) {
    vexa_test::set_jit_icall_target(row.icall, (const void*)&record_throw);
    JitUnit u;
    ASSERT_EQ(u.build(std::string("BB0: in() out(BB1)\n  R16 <- load_membase [H5-80]\n  ") + row.op +
                      " R16\n  R17 <- load_membase [H5-72]\n  H0 <- move R17\nBB1: in(BB0) out()\n"),
              "");
    thrown = nullptr;
    int64_t r = 0;
    // The fake routine returns, so the code goes on.
    ASSERT_TRUE(u.call(nullptr, &r, (int64_t)3, (int64_t)0xE0));
    EXPECT_EQ(thrown, (VexaObject*)0xE0) << row.op;
  }
}

}  // namespace
