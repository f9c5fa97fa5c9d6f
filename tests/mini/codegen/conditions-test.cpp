// Relations, their negation, comparison types and the register-size test.
#include <gtest/gtest.h>

#include "mini/codegen/codegen.h"
#include "tests/mini/ir/ir-unit.h"
#include "test-types.h"

namespace {

// Checks the lookups the code generator makes on opcodes and types: the relation an opcode tests,
// the opposite relation, the kind of operands compared, and whether a type counts as
// register-sized. Most tests walk a table, and a failing opcode is named through vexa_inst_name.
// Input without an answer stops the process, so those cases run in death-test children. The last
// test also takes two classes from test_types and builds generic instances around them by hand.
TEST(Conditions, RelationOfEveryListedOpcode) {
  struct Row {
    int relation;
    std::vector<int> ops;
  };
  const Row rows[] = {
      {CMP_EQ, {OP_CEQ, OP_COND_EXC_EQ, OP_COND_EXC_IEQ, OP_LCEQ, OP_LBEQ, OP_ICEQ, OP_IBEQ, OP_FBEQ, OP_RBEQ, OP_FCEQ,
                OP_RCEQ, OP_CMOV_IEQ, OP_CMOV_LEQ}},
      {CMP_NE, {OP_COND_EXC_NE_UN, OP_COND_EXC_INE_UN, OP_LBNE_UN, OP_ICNEQ, OP_IBNE_UN, OP_FBNE_UN, OP_FCNEQ,
                OP_RCNEQ, OP_CMOV_INE_UN, OP_CMOV_LNE_UN}},
      {CMP_LE, {OP_LBLE, OP_ICLE, OP_IBLE, OP_FBLE, OP_FCLE, OP_CMOV_ILE, OP_CMOV_LLE}},
      {CMP_GE, {OP_LBGE, OP_ICGE, OP_IBGE, OP_FBGE, OP_FCGE, OP_CMOV_IGE, OP_CMOV_LGE}},
      {CMP_LT, {OP_CLT, OP_COND_EXC_LT, OP_COND_EXC_ILT, OP_LCLT, OP_LBLT, OP_ICLT, OP_IBLT, OP_FBLT, OP_RBLT, OP_FCLT,
                OP_RCLT, OP_CMOV_ILT, OP_CMOV_LLT}},
      {CMP_GT, {OP_CGT, OP_COND_EXC_GT, OP_COND_EXC_IGT, OP_LCGT, OP_LBGT, OP_ICGT, OP_IBGT, OP_FBGT, OP_RBGT, OP_FCGT,
                OP_RCGT, OP_CMOV_IGT, OP_CMOV_LGT}},
      {CMP_LE_UN, {OP_COND_EXC_LE_UN, OP_COND_EXC_ILE_UN, OP_LBLE_UN, OP_ICLE_UN, OP_IBLE_UN, OP_FBLE_UN,
                   OP_CMOV_ILE_UN, OP_CMOV_LLE_UN}},
      // cond_exc_ige_un is produced by the compare emission: GE_UN like cond_exc_ge_un.
      {CMP_GE_UN, {OP_COND_EXC_GE_UN, OP_COND_EXC_IGE_UN, OP_LBGE_UN, OP_ICGE_UN, OP_IBGE_UN, OP_FBGE_UN,
                   OP_CMOV_IGE_UN, OP_CMOV_LGE_UN}},
      {CMP_LT_UN, {OP_CLT_UN, OP_COND_EXC_LT_UN, OP_COND_EXC_ILT_UN, OP_LCLT_UN, OP_LBLT_UN, OP_ICLT_UN, OP_IBLT_UN,
                   OP_FBLT_UN, OP_RBLT_UN, OP_FCLT_UN, OP_RCLT_UN, OP_CMOV_ILT_UN, OP_CMOV_LLT_UN}},
      {CMP_GT_UN, {OP_CGT_UN, OP_COND_EXC_GT_UN, OP_COND_EXC_IGT_UN, OP_LCGT_UN, OP_LBGT_UN, OP_ICGT_UN, OP_IBGT_UN,
                   OP_FBGT_UN, OP_RBGT_UN, OP_FCGT_UN, OP_RCGT_UN, OP_CMOV_IGT_UN, OP_CMOV_LGT_UN}},
  };
  for (const Row& r : rows)
    for (int op : r.ops)
      EXPECT_EQ(vexa_opcode_to_cond(op), r.relation) << vexa_inst_name(op);
}

TEST(ConditionsDeathTest, OpcodesWithoutRelationStop) {
  // The signed GE and LE exception opcodes have no relation, although their unsigned forms are in
  // the table above; OP_IADD is no comparison at all.
  for (int op : {OP_COND_EXC_GE, OP_COND_EXC_LE, OP_COND_EXC_IGE, OP_COND_EXC_ILE, OP_IADD})
    EXPECT_DEATH(vexa_opcode_to_cond(op), "should not be reached") << vexa_inst_name(op);
}

TEST(Conditions, Negation) {
  // Indexed by the relation itself, so the order here must follow the numbering of the CMP_ values
  // from 0 to CMP_GT_UN at 9. Entry 2, for example, is CMP_GT, the opposite of CMP_LE.
  const int negated[] = {CMP_NE, CMP_EQ, CMP_GT, CMP_LT, CMP_GE, CMP_LE, CMP_GT_UN, CMP_LT_UN, CMP_GE_UN, CMP_LE_UN};
  for (int c = 0; c <= CMP_GT_UN; c++) {
    EXPECT_EQ(vexa_negate_cond(c), negated[c]) << c;
    EXPECT_EQ(vexa_negate_cond(vexa_negate_cond(c)), c);
  }
  // 10 is the first value past CMP_GT_UN.
  EXPECT_DEATH(vexa_negate_cond(10), "should not be reached");
}

TEST(Conditions, ComparisonType) {
  struct Row {
    // Each row covers all opcodes numbered from first to last, so a new opcode placed inside such
    // a range is tested as well.
    int first, last, type;
  };
  const Row rows[] = {
      {OP_CEQ, OP_CLT_UN, CMP_TYPE_L},          {OP_LCEQ, OP_LCLT_UN, CMP_TYPE_L},
      {OP_LBEQ, OP_LBLT_UN, CMP_TYPE_L},        {OP_ICEQ, OP_ICLT_UN, CMP_TYPE_I},
      {OP_IBEQ, OP_IBLT_UN, CMP_TYPE_I},        {OP_COND_EXC_IEQ, OP_COND_EXC_ILT_UN, CMP_TYPE_I},
      {OP_FBEQ, OP_FBLT_UN, CMP_TYPE_F},        {OP_FCEQ, OP_FCLT_UN, CMP_TYPE_F},
  };
  for (const Row& r : rows)
    for (int op = r.first; op <= r.last; op++)
      EXPECT_EQ(vexa_opcode_to_type(op, OP_LCOMPARE), r.type) << vexa_inst_name(op);
  for (int op = OP_COND_EXC_EQ; op <= OP_COND_EXC_LT_UN; op++) {
    EXPECT_EQ(vexa_opcode_to_type(op, OP_ICOMPARE_IMM), CMP_TYPE_I);
    EXPECT_EQ(vexa_opcode_to_type(op, OP_ICOMPARE), CMP_TYPE_I);
    EXPECT_EQ(vexa_opcode_to_type(op, OP_LCOMPARE), CMP_TYPE_L);
  }
  // OP_ICNEQ has a relation, CMP_NE, but no comparison type.
  EXPECT_DEATH(vexa_opcode_to_type(OP_ICNEQ, 0), "Unknown opcode 'int_cneq' in opcode_to_type");
}

TEST(Conditions, RegisterSizedTypes) {
  const int yes[] = {VEXA_TYPE_I1, VEXA_TYPE_U1, VEXA_TYPE_I2, VEXA_TYPE_U2, VEXA_TYPE_I4, VEXA_TYPE_U4,
                     VEXA_TYPE_I8, VEXA_TYPE_U8, VEXA_TYPE_I, VEXA_TYPE_U, VEXA_TYPE_STRING, VEXA_TYPE_OBJECT};
  // Small size is not enough: BOOLEAN and CHAR are refused although I1 and U2 are accepted.
  const int no[] = {VEXA_TYPE_BOOLEAN, VEXA_TYPE_CHAR, VEXA_TYPE_R4, VEXA_TYPE_R8, VEXA_TYPE_TYPEDBYREF,
                    VEXA_TYPE_VOID};
  for (int et : yes)
    EXPECT_TRUE(vexa_is_regsize_var(ir_test::builtin(et))) << et;
  for (int et : no)
    EXPECT_FALSE(vexa_is_regsize_var(ir_test::builtin(et))) << et;
  // The same I4 is accepted by value, so the by-reference flag alone turns the answer.
  EXPECT_FALSE(vexa_is_regsize_var(ir_test::builtin(VEXA_TYPE_I4, 1))) << "by reference";

  VexaClass* ref = test_types::find("T.Reference");
  VexaClass* vt = test_types::find("T.Word");
  ASSERT_NE(ref, nullptr);
  ASSERT_NE(vt, nullptr);
  EXPECT_TRUE(vexa_is_regsize_var(m_class_get_byval_arg(ref)));
  EXPECT_FALSE(vexa_is_regsize_var(m_class_get_byval_arg(vt)));
  // A generic instance is judged by its container class, so the answers repeat those of the two
  // plain classes above. The other fields stay zero.
  VexaGenericClass ref_inst{};
  ref_inst.container_class = ref;
  VexaGenericClass vt_inst{};
  vt_inst.container_class = vt;
  VexaType generic{};
  generic.type = VEXA_TYPE_GENERICINST;
  generic.data.generic_class = &ref_inst;
  EXPECT_TRUE(vexa_is_regsize_var(&generic));
  generic.data.generic_class = &vt_inst;
  EXPECT_FALSE(vexa_is_regsize_var(&generic));
}

}  // namespace
