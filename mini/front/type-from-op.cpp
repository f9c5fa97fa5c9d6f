// The typing of arithmetic, conversion, comparison and branch instructions:
// from the CIL opcode (or a generic IR compare) and the operands' stack types
// to the result's stack type and the IR opcode.
//
// Most IR opcodes are a family offset from the CIL number: int_add is add +
// 516, long_add add + 430. A family offset of 0 would leave a CIL number in
// the IR, so the table is closed: every such pair, and every opcode this file
// does not know, gives STACK_INV, which the callers reject as invalid IL; a
// result below the first IR opcode is INV as well. Conversions of object
// references and managed pointers to native or 64-bit integers are the one
// place where a reference may become a number, and they map explicitly.
//
// Where an int32 meets a native int, the wider type chooses the compare and
// the branch (the int32 side is sign-extended by add_widen_op), in either
// operand order.
#include "metadata/loader/domain.h"
#include "mini/front/front-internal.h"

namespace {

constexpr uint8_t INV = STACK_INV, I4 = STACK_I4, I8 = STACK_I8, PT = STACK_PTR, R8 = STACK_R8, MP = STACK_MP,
                  OB = STACK_OBJ, R4 = STACK_R4;

// Rows: source 1, columns: source 2, both in VexaStackType order.
constexpr uint8_t bin_num_table[STACK_MAX][STACK_MAX] = {
    {INV, INV, INV, INV, INV, INV, INV, INV, INV}, {INV, I4, I8, PT, INV, MP, INV, INV, INV},
    {INV, I8, I8, PT, INV, INV, INV, INV, INV},    {INV, PT, PT, PT, INV, MP, INV, INV, INV},
    {INV, INV, INV, INV, R8, INV, INV, INV, R8},   {INV, MP, INV, MP, INV, PT, INV, INV, INV},
    {INV, INV, INV, INV, INV, INV, INV, INV, INV}, {INV, INV, INV, INV, INV, INV, INV, INV, INV},
    {INV, INV, INV, INV, R8, INV, INV, INV, R4},
};
constexpr uint8_t bin_int_table[STACK_MAX][STACK_MAX] = {
    {INV, INV, INV, INV, INV, INV, INV, INV, INV}, {INV, I4, I8, PT, INV, INV, INV, INV, INV},
    {INV, I8, I8, PT, INV, INV, INV, INV, INV},    {INV, PT, PT, PT, INV, INV, INV, INV, INV},
    {INV, INV, INV, INV, INV, INV, INV, INV, INV}, {INV, INV, INV, INV, INV, INV, INV, INV, INV},
    {INV, INV, INV, INV, INV, INV, INV, INV, INV}, {INV, INV, INV, INV, INV, INV, INV, INV, INV},
    {INV, INV, INV, INV, INV, INV, INV, INV, INV},
};
constexpr uint8_t shift_table[STACK_MAX][STACK_MAX] = {
    {INV, INV, INV, INV, INV, INV, INV, INV, INV}, {INV, I4, INV, I4, INV, INV, INV, INV, INV},
    {INV, I8, INV, I8, INV, INV, INV, INV, INV},   {INV, PT, INV, PT, INV, INV, INV, INV, INV},
    {INV, INV, INV, INV, INV, INV, INV, INV, INV}, {INV, INV, INV, INV, INV, INV, INV, INV, INV},
    {INV, INV, INV, INV, INV, INV, INV, INV, INV}, {INV, INV, INV, INV, INV, INV, INV, INV, INV},
    {INV, INV, INV, INV, INV, INV, INV, INV, INV},
};
// 1: numbers and like pointers; 2: native int with a managed pointer; 3: two
// references; 4: native int with a reference (equality only).
constexpr uint8_t bin_comp_table[STACK_MAX][STACK_MAX] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 0, 2, 4, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 2, 0, 1, 0, 0, 0},
    {0, 0, 0, 4, 0, 0, 3, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 1},
};
constexpr uint8_t neg_table[STACK_MAX] = {INV, I4, I8, PT, R8, INV, INV, INV, R4};

// Family offsets by stack type (INV, I4, I8, PTR, R8, MP, OBJ, VTYPE, R4).
constexpr int16_t binops_op_map[STACK_MAX] = {0, 516, 430, 430, 629, 430, 0, 0, 636};
constexpr int16_t unops_op_map[STACK_MAX] = {0, 516, 430, 430, 630, 430, 0, 0, 640};
constexpr int16_t ovf3ops_op_map[STACK_MAX] = {0, 471, 383, 383, 593, 383, 0, 0, 636};
constexpr int16_t ovf2ops_op_map[STACK_MAX] = {0, 510, 422, 422, 632, 422, 0, 0, 675};
constexpr int16_t ovfops_op_map[STACK_MAX] = {0, 420, 332, 332, 542, 332, 0, 0, 585};
constexpr int16_t beqops_op_map[STACK_MAX] = {0, 628, 531, 531, 638, 531, 531, 0, 638};
constexpr int16_t ceqops_op_map[STACK_MAX] = {0, 192, 85, 85, 295, 85, 85, 0, 338};

static_assert(CEE_ADD + 516 == OP_IADD && CEE_ADD + 430 == OP_LADD && CEE_BEQ + 628 == OP_IBEQ &&
              OP_CEQ + 192 == OP_ICEQ && CEE_CONV_U8 + 430 == OP_LCONV_TO_U8 && CEE_CONV_I + 332 == OP_LCONV_TO_I);

bool is_wide(int t) { return t == STACK_I8 || t == STACK_PTR || t == STACK_MP || t == STACK_OBJ; }

// The type that picks a two-operand compare or branch: the wider side of an
// int32 mixed with a wider integer, R8 for R4 with R8, else source 1's.
int wider(int t1, int t2) {
  if (t1 == STACK_I4 && is_wide(t2))
    return t2;
  if (t1 == STACK_R4 && t2 == STACK_R8)
    return STACK_R8;
  return t1;
}

// Sets type and opcode = base + offset; INV when the offset is 0 or the result type is.
void by_map(VexaInst* ins, int type, int base, const int16_t* map, int index) {
  ins->type = (uint8_t)type;
  if (type == STACK_INV || index <= 0 || index >= STACK_MAX || map[index] == 0 || base + map[index] < OP_FIRST) {
    ins->type = STACK_INV;
    return;
  }
  ins->opcode = (uint16_t)(base + map[index]);
}

}  // namespace

extern "C" void mini_type_from_op(VexaCompile* cfg, VexaInst* ins, VexaInst* src1, VexaInst* src2) {
  int t1 = src1 ? (int)src1->type : (int)STACK_INV;
  int t2 = src2 ? (int)src2->type : (int)STACK_INV;
  if (t1 >= STACK_MAX || t2 >= STACK_MAX) {
    ins->type = STACK_INV;
    return;
  }
  int op = ins->opcode;
  switch (op) {
    case CEE_BEQ: case CEE_BGE: case CEE_BGT: case CEE_BLE: case CEE_BLT:
    case CEE_BNE_UN: case CEE_BGE_UN: case CEE_BGT_UN: case CEE_BLE_UN: case CEE_BLT_UN: {
      int t = src2 ? wider(t1, t2) : t1;
      uint8_t keep = ins->type;
      by_map(ins, t, op, beqops_op_map, t);
      if (ins->type != STACK_INV)
        ins->type = keep;
      else
        ins->type = STACK_INV;
      return;
    }
    case CEE_ADD: case CEE_SUB: case CEE_MUL: case CEE_DIV: case CEE_REM: {
      int t = bin_num_table[t1][t2];
      by_map(ins, t, op, binops_op_map, t);
      break;
    }
    case CEE_DIV_UN: case CEE_REM_UN: case CEE_AND: case CEE_OR: case CEE_XOR: {
      int t = bin_int_table[t1][t2];
      by_map(ins, t, op, binops_op_map, t);
      break;
    }
    case CEE_SHL: case CEE_SHR: case CEE_SHR_UN: {
      int t = shift_table[t1][t2];
      by_map(ins, t, op, binops_op_map, t);
      break;
    }
    case CEE_NEG:
      by_map(ins, neg_table[t1], op, unops_op_map, neg_table[t1]);
      break;
    case CEE_NOT: {
      int t = t1 == STACK_I4 || t1 == STACK_I8 || t1 == STACK_PTR ? t1 : STACK_INV;
      by_map(ins, t, op, unops_op_map, t);
      break;
    }
    case CEE_CONV_I1: case CEE_CONV_I2: case CEE_CONV_I4: case CEE_CONV_U4:
      by_map(ins, STACK_I4, op, unops_op_map, t1);
      break;
    case CEE_CONV_I8: case CEE_CONV_U8:
      // A reference becomes a 64-bit number like a native int.
      by_map(ins, STACK_I8, op, unops_op_map, t1 == STACK_OBJ ? STACK_PTR : t1);
      break;
    case CEE_CONV_R4:
      by_map(ins, cfg->float32_stack_type, op, unops_op_map, t1);
      break;
    case CEE_CONV_R8:
      by_map(ins, STACK_R8, op, unops_op_map, t1);
      break;
    case CEE_CONV_R_UN:
      ins->type = STACK_R8;
      switch (t1) {
        case STACK_I4: ins->opcode = OP_ICONV_TO_R_UN; break;
        case STACK_I8: case STACK_PTR: ins->opcode = OP_LCONV_TO_R_UN; break;
        case STACK_R8: ins->opcode = OP_FMOVE; break;
        case STACK_R4: ins->opcode = OP_RCONV_TO_R8; break;
        default: ins->type = STACK_INV; break;
      }
      break;
    case CEE_CONV_OVF_I1_UN: case CEE_CONV_OVF_I2_UN: case CEE_CONV_OVF_I4_UN:
    case CEE_CONV_OVF_U1_UN: case CEE_CONV_OVF_U2_UN: case CEE_CONV_OVF_U4_UN:
      by_map(ins, STACK_I4, op, ovf2ops_op_map, t1);
      break;
    case CEE_CONV_OVF_I8_UN: case CEE_CONV_OVF_U8_UN:
      by_map(ins, STACK_I8, op, ovf2ops_op_map, t1);
      break;
    case CEE_CONV_OVF_I_UN: case CEE_CONV_OVF_U_UN:
      by_map(ins, STACK_PTR, op, ovf2ops_op_map, t1);
      break;
    case CEE_CONV_OVF_I1: case CEE_CONV_OVF_U1: case CEE_CONV_OVF_I2:
    case CEE_CONV_OVF_U2: case CEE_CONV_OVF_I4: case CEE_CONV_OVF_U4:
      by_map(ins, STACK_I4, op, ovf3ops_op_map, t1);
      break;
    case CEE_CONV_OVF_I8: case CEE_CONV_OVF_U8:
      by_map(ins, STACK_I8, op, ovf3ops_op_map, t1);
      break;
    case CEE_CONV_U2: case CEE_CONV_U1:
      by_map(ins, STACK_I4, op, ovfops_op_map, t1);
      break;
    case CEE_CONV_I: case CEE_CONV_OVF_I: case CEE_CONV_OVF_U:
      // Only conv.i takes a reference: the checked forms have nothing to check on one.
      if (op != CEE_CONV_I && t1 == STACK_OBJ) {
        ins->type = STACK_INV;
        break;
      }
      by_map(ins, STACK_PTR, op, ovfops_op_map, t1 == STACK_OBJ ? STACK_PTR : t1);
      if (ins->opcode == OP_RCONV_TO_I)
        ins->opcode = OP_RCONV_TO_I8;
      else if (ins->opcode == OP_FCONV_TO_I)
        ins->opcode = OP_FCONV_TO_I8;
      break;
    case CEE_ADD_OVF: case CEE_ADD_OVF_UN: case CEE_MUL_OVF:
    case CEE_MUL_OVF_UN: case CEE_SUB_OVF: case CEE_SUB_OVF_UN: {
      int t = bin_num_table[t1][t2];
      if (t == STACK_R8)
        t = STACK_INV;
      by_map(ins, t, op, ovfops_op_map, t1);
      break;
    }
    case CEE_CONV_U:
      ins->type = STACK_PTR;
      switch (t1) {
        case STACK_I4: ins->opcode = OP_ICONV_TO_U; break;
        case STACK_I8: case STACK_PTR: case STACK_MP: case STACK_OBJ: ins->opcode = OP_LCONV_TO_U; break;
        case STACK_R8: ins->opcode = OP_FCONV_TO_U8; break;
        case STACK_R4: ins->opcode = OP_RCONV_TO_U8; break;
        default: ins->type = STACK_INV; break;
      }
      break;
    case OP_COMPARE: case OP_LCOMPARE: case OP_ICOMPARE: {
      int t = wider(t1, t2);
      ins->type = bin_comp_table[t1][t2] ? STACK_I4 : STACK_INV;
      if (is_wide(t))
        ins->opcode = OP_LCOMPARE;
      else if (t == STACK_R8)
        ins->opcode = OP_FCOMPARE;
      else if (t == STACK_R4)
        ins->opcode = OP_RCOMPARE;
      else
        ins->opcode = OP_ICOMPARE;
      break;
    }
    case OP_ICOMPARE_IMM:
      // Against an immediate only integers and references compare.
      ins->type = bin_comp_table[t1][t1] && t1 != STACK_R8 && t1 != STACK_R4 ? STACK_I4 : STACK_INV;
      if (is_wide(t1))
        ins->opcode = OP_LCOMPARE_IMM;
      break;
    case OP_CEQ: {
      int t = wider(t1, t2);
      by_map(ins, bin_comp_table[t1][t2] ? STACK_I4 : STACK_INV, op, ceqops_op_map, t);
      break;
    }
    case OP_CGT: case OP_CGT_UN: case OP_CLT: case OP_CLT_UN: {
      int t = wider(t1, t2);
      by_map(ins, bin_comp_table[t1][t2] & 1 ? STACK_I4 : STACK_INV, op, ceqops_op_map, t);
      break;
    }
    case OP_LOAD_MEMBASE: case OP_LOADI1_MEMBASE: case OP_LOADU1_MEMBASE: case OP_LOADI2_MEMBASE:
    case OP_LOADU2_MEMBASE: case OP_LOADI4_MEMBASE: case OP_LOADU4_MEMBASE:
      ins->type = STACK_PTR;
      return;
    case OP_LOADI8_MEMBASE:
      ins->type = STACK_I8;
      return;
    case OP_LOADR4_MEMBASE:
      ins->type = (uint8_t)cfg->float32_stack_type;
      return;
    case OP_LOADR8_MEMBASE: case OP_CKFINITE:
      ins->type = STACK_R8;
      return;
    default:
      ins->type = STACK_INV;
      return;
  }
  if (ins->type == STACK_MP)
    ins->klass = t1 == STACK_MP ? src1->klass : vexa_defaults.object_class;
}
