// The relation a compare-consuming opcode tests, its negation, the width of
// the comparison it consumes, and whether a type fits one integer register.
//
// The relation table is a constexpr map from opcode to relation built from one
// list per relation; an opcode outside it has no relation (asking stops the
// process). `cond_exc_ige_un` tests unsigned greater-or-equal like
// `cond_exc_ge_un`: the compare emission produces it, so it has a relation.
#include <stdio.h>

#include "eglib/glib.h"
#include "mini/codegen/codegen.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/type-opcodes.h"
#include "metadata/loader/type-system.h"

namespace {

// Answers the questions code generation asks about a compare and the instruction that consumes it.
// Rows of this type feed a table computed at compile time, which vexa_opcode_to_cond indexes by
// opcode; the relation it returns can be passed to vexa_negate_cond to get the opposite test.
// vexa_opcode_to_type works separately, from ranges of opcode numbers, and needs the compare's
// opcode as well for some exception checks. The register-size test depends on the type alone. The
// tables are constant, so calls need no particular order.
struct RelationRow {
  int relation;
  int op;
};

// A new compare-consuming opcode needs a row here before vexa_opcode_to_cond accepts it, and a
// place in the ranges of vexa_opcode_to_type if its width is asked for.
constexpr RelationRow kRelations[] = {
    {CMP_EQ, OP_CEQ}, {CMP_EQ, OP_COND_EXC_EQ}, {CMP_EQ, OP_COND_EXC_IEQ}, {CMP_EQ, OP_LCEQ}, {CMP_EQ, OP_LBEQ},
    {CMP_EQ, OP_ICEQ}, {CMP_EQ, OP_IBEQ}, {CMP_EQ, OP_FBEQ}, {CMP_EQ, OP_RBEQ}, {CMP_EQ, OP_FCEQ}, {CMP_EQ, OP_RCEQ},
    {CMP_EQ, OP_CMOV_IEQ}, {CMP_EQ, OP_CMOV_LEQ},
    {CMP_NE, OP_COND_EXC_NE_UN}, {CMP_NE, OP_COND_EXC_INE_UN}, {CMP_NE, OP_LBNE_UN}, {CMP_NE, OP_ICNEQ},
    {CMP_NE, OP_IBNE_UN}, {CMP_NE, OP_FBNE_UN}, {CMP_NE, OP_FCNEQ}, {CMP_NE, OP_RCNEQ}, {CMP_NE, OP_CMOV_INE_UN},
    {CMP_NE, OP_CMOV_LNE_UN},
    {CMP_LE, OP_LBLE}, {CMP_LE, OP_ICLE}, {CMP_LE, OP_IBLE}, {CMP_LE, OP_FBLE}, {CMP_LE, OP_FCLE},
    {CMP_LE, OP_CMOV_ILE}, {CMP_LE, OP_CMOV_LLE},
    {CMP_GE, OP_LBGE}, {CMP_GE, OP_ICGE}, {CMP_GE, OP_IBGE}, {CMP_GE, OP_FBGE}, {CMP_GE, OP_FCGE},
    {CMP_GE, OP_CMOV_IGE}, {CMP_GE, OP_CMOV_LGE},
    {CMP_LT, OP_CLT}, {CMP_LT, OP_COND_EXC_LT}, {CMP_LT, OP_COND_EXC_ILT}, {CMP_LT, OP_LCLT}, {CMP_LT, OP_LBLT},
    {CMP_LT, OP_ICLT}, {CMP_LT, OP_IBLT}, {CMP_LT, OP_FBLT}, {CMP_LT, OP_RBLT}, {CMP_LT, OP_FCLT}, {CMP_LT, OP_RCLT},
    {CMP_LT, OP_CMOV_ILT}, {CMP_LT, OP_CMOV_LLT},
    {CMP_GT, OP_CGT}, {CMP_GT, OP_COND_EXC_GT}, {CMP_GT, OP_COND_EXC_IGT}, {CMP_GT, OP_LCGT}, {CMP_GT, OP_LBGT},
    {CMP_GT, OP_ICGT}, {CMP_GT, OP_IBGT}, {CMP_GT, OP_FBGT}, {CMP_GT, OP_RBGT}, {CMP_GT, OP_FCGT}, {CMP_GT, OP_RCGT},
    {CMP_GT, OP_CMOV_IGT}, {CMP_GT, OP_CMOV_LGT},
    {CMP_LE_UN, OP_COND_EXC_LE_UN}, {CMP_LE_UN, OP_COND_EXC_ILE_UN}, {CMP_LE_UN, OP_LBLE_UN},
    {CMP_LE_UN, OP_ICLE_UN}, {CMP_LE_UN, OP_IBLE_UN}, {CMP_LE_UN, OP_FBLE_UN}, {CMP_LE_UN, OP_CMOV_ILE_UN},
    {CMP_LE_UN, OP_CMOV_LLE_UN},
    {CMP_GE_UN, OP_COND_EXC_GE_UN}, {CMP_GE_UN, OP_COND_EXC_IGE_UN}, {CMP_GE_UN, OP_LBGE_UN},
    {CMP_GE_UN, OP_ICGE_UN}, {CMP_GE_UN, OP_IBGE_UN}, {CMP_GE_UN, OP_FBGE_UN}, {CMP_GE_UN, OP_CMOV_IGE_UN},
    {CMP_GE_UN, OP_CMOV_LGE_UN},
    {CMP_LT_UN, OP_CLT_UN}, {CMP_LT_UN, OP_COND_EXC_LT_UN}, {CMP_LT_UN, OP_COND_EXC_ILT_UN},
    {CMP_LT_UN, OP_LCLT_UN}, {CMP_LT_UN, OP_LBLT_UN}, {CMP_LT_UN, OP_ICLT_UN}, {CMP_LT_UN, OP_IBLT_UN},
    {CMP_LT_UN, OP_FBLT_UN}, {CMP_LT_UN, OP_RBLT_UN}, {CMP_LT_UN, OP_FCLT_UN}, {CMP_LT_UN, OP_RCLT_UN},
    {CMP_LT_UN, OP_CMOV_ILT_UN}, {CMP_LT_UN, OP_CMOV_LLT_UN},
    {CMP_GT_UN, OP_CGT_UN}, {CMP_GT_UN, OP_COND_EXC_GT_UN}, {CMP_GT_UN, OP_COND_EXC_IGT_UN},
    {CMP_GT_UN, OP_LCGT_UN}, {CMP_GT_UN, OP_LBGT_UN}, {CMP_GT_UN, OP_ICGT_UN}, {CMP_GT_UN, OP_IBGT_UN},
    {CMP_GT_UN, OP_FBGT_UN}, {CMP_GT_UN, OP_RBGT_UN}, {CMP_GT_UN, OP_FCGT_UN}, {CMP_GT_UN, OP_RCGT_UN},
    {CMP_GT_UN, OP_CMOV_IGT_UN}, {CMP_GT_UN, OP_CMOV_LGT_UN},
};

struct RelationMap {
  int8_t relation[VEXA_IR_OP_ROWS];
  constexpr RelationMap() : relation{} {
    // Fill with -1 first: CMP_EQ is 0, so a slot left at zero would pass for an equality test.
    for (auto& r : relation)
      r = -1;
    for (const RelationRow& row : kRelations)
      relation[row.op - OP_FIRST] = (int8_t)row.relation;
  }
};
// Being constexpr, a row whose opcode falls outside the array stops the build instead of writing
// out of bounds.
constexpr RelationMap kRelationMap;

// Both ends are included. The callers rely on the opcodes of a family being numbered
// consecutively, so reordering them can change the answers without a build error.
constexpr bool in(int op, int first, int last) { return op >= first && op <= last; }

}  // namespace

extern "C" {

int vexa_opcode_to_cond(int opcode) {
  // The is_ir_op test comes first because it guards the array index.
  if (vexa_ir::is_ir_op(opcode) && kRelationMap.relation[opcode - OP_FIRST] >= 0)
    return kRelationMap.relation[opcode - OP_FIRST];
  printf("%s\n", vexa_inst_name(opcode));
  // Flush before stopping, or the opcode's name could be lost in the stdio buffer.
  fflush(stdout);
  vexa_assert_not_reached();
}

int vexa_negate_cond(int cond) {
  // Indexed by relation, so the entries must follow the order of VexaCompareRelation. This is
  // logical negation, not an operand swap: CMP_LE (2) gives CMP_GT (5), and index 5 gives CMP_LE
  // back. Signed relations stay signed and unsigned ones unsigned.
  static const int kNegated[] = {CMP_NE, CMP_EQ, CMP_GT, CMP_LT, CMP_GE, CMP_LE, CMP_GT_UN, CMP_LT_UN, CMP_GE_UN,
                                 CMP_LE_UN};
  if (cond < 0 || cond > CMP_GT_UN)
    vexa_assert_not_reached();
  return kNegated[cond];
}

int vexa_opcode_to_type(int opcode, int compare_opcode) {
  if (in(opcode, OP_CEQ, OP_CLT_UN) || in(opcode, OP_LCEQ, OP_LCLT_UN) || in(opcode, OP_LBEQ, OP_LBLT_UN))
    return CMP_TYPE_L;
  if (in(opcode, OP_ICEQ, OP_ICLT_UN) || in(opcode, OP_IBEQ, OP_IBLT_UN) ||
      in(opcode, OP_COND_EXC_IEQ, OP_COND_EXC_ILT_UN))
    return CMP_TYPE_I;
  if (in(opcode, OP_FBEQ, OP_FBLT_UN) || in(opcode, OP_FCEQ, OP_FCLT_UN))
    return CMP_TYPE_F;
  // These exception opcodes don't tell the width themselves, so the compare before them decides:
  // OP_COND_EXC_EQ after OP_ICOMPARE_IMM is CMP_TYPE_I, after any compare but the two 32-bit ones
  // CMP_TYPE_L. Elsewhere compare_opcode is ignored.
  if (in(opcode, OP_COND_EXC_EQ, OP_COND_EXC_LT_UN))
    return compare_opcode == OP_ICOMPARE || compare_opcode == OP_ICOMPARE_IMM ? CMP_TYPE_I : CMP_TYPE_L;
  // No value is returned after this call, so it must not come back.
  vexaeg_g_error("Unknown opcode '%s' in opcode_to_type", vexa_inst_name(opcode));
}

bool vexa_is_regsize_var(VexaType* type) {
  // A byref answers false whatever it points to, before its type is resolved.
  if (vexa_type_is_byref_internal(type))
    return false;
  type = mini_get_underlying_type(type);
  // An instantiated generic is decided by its container class: a reference type fits, a value type
  // doesn't, even a small one. Other kinds use the regsize entry of the opcode table.
  if (type->type == VEXA_TYPE_GENERICINST)
    return !m_class_is_valuetype(type->data.generic_class->container_class);
  return mini_type_opcodes(type->type).regsize != 0;
}

}  // extern "C"
