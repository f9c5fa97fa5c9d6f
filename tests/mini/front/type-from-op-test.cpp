// The typing of operations over every (opcode, stack type, stack type): a
// result is either refused (STACK_INV) or an IR opcode, never a CIL number
// left in the IR; and the rows the translation relies on.
#include <gtest/gtest.h>

#include <string>

#include "front-fixture.h"
#include "mini/front/method-to-ir.h"
#include "mini/ir/ir-services.h"

namespace {

struct Probe {
  VexaCompile cfg{};
  Probe() {
    front_test::fixture("basics");  // the core library, for the classes of managed pointers
    cfg.mempool = vexa_mempool_new();
    cfg.float32_stack_type = STACK_R4;
    cfg.r4_float32 = 1;
  }
  ~Probe() { vexa_mempool_destroy(cfg.mempool); }
  // The IR opcode name, or "INV".
  std::string type(int op, int t1, int t2) {
    VexaInst a{}, b{}, ins{};
    a.type = (uint8_t)t1;
    b.type = (uint8_t)t2;
    ins.opcode = (uint16_t)op;
    mini_type_from_op(&cfg, &ins, &a, t2 == -1 ? nullptr : &b);
    bool branch = op >= CEE_BEQ && op <= CEE_BLT_UN;
    if ((!branch && ins.type == STACK_INV) || ins.opcode < OP_FIRST)
      return "INV";
    return vexa_inst_name(ins.opcode);
  }
};

TEST(FrontTypeFromOp, NoPairLeavesACilOpcodeInTheIr) {
  Probe p;
  const int generic[] = {OP_COMPARE, OP_LCOMPARE, OP_ICOMPARE, OP_ICOMPARE_IMM, OP_CEQ, OP_CGT, OP_CGT_UN, OP_CLT,
                         OP_CLT_UN, OP_CKFINITE};
  std::vector<int> ops;
  for (int op = 0; op < CEE_LAST; op++)
    ops.push_back(op);
  ops.insert(ops.end(), std::begin(generic), std::end(generic));
  for (int op : ops)
    for (int t1 = 0; t1 < STACK_MAX; t1++)
      for (int t2 = -1; t2 < STACK_MAX; t2++) {
        VexaInst a{}, b{}, ins{};
        a.type = (uint8_t)t1;
        b.type = (uint8_t)(t2 < 0 ? 0 : t2);
        ins.opcode = (uint16_t)op;
        mini_type_from_op(&p.cfg, &ins, &a, t2 < 0 ? nullptr : &b);
        bool branch = op >= CEE_BEQ && op <= CEE_BLT_UN;
        if (branch ? ins.opcode != op : ins.type != STACK_INV) {
          EXPECT_GE(ins.opcode, OP_FIRST) << vexa_opcode_name(op) << " " << t1 << " " << t2;
        }
      }
}

struct Row {
  int op;
  int t1, t2;  // t2 -1: a one-operand opcode
  const char* expected;
};

constexpr int I4 = STACK_I4, I8 = STACK_I8, PT = STACK_PTR, R8 = STACK_R8, MP = STACK_MP, OB = STACK_OBJ,
              VT = STACK_VTYPE, R4 = STACK_R4;

const Row kRows[] = {
    {CEE_ADD, I4, I4, "int_add"},
    {CEE_ADD, PT, I4, "long_add"},
    {CEE_ADD, I4, PT, "long_add"},
    {CEE_ADD, R4, R4, "r4_add"},
    {CEE_ADD, R4, R8, "float_add"},
    {CEE_ADD, MP, MP, "long_add"},
    {CEE_ADD, OB, R8, "INV"},
    {CEE_ADD, VT, VT, "INV"},
    {CEE_SHL, I8, I8, "INV"},
    {CEE_SHL, I8, I4, "long_shl"},
    {CEE_ADD_OVF, R8, R8, "INV"},
    {CEE_ADD_OVF, R4, R4, "r4_add_ovf"},
    {CEE_CONV_I1, R8, -1, "float_conv_to_i1"},
    {CEE_CONV_OVF_U, R8, -1, "float_conv_to_ovd_u"},
    // References convert only to native and 64-bit integers.
    {CEE_CONV_I, OB, -1, "long_conv_to_i"},
    {CEE_CONV_U, OB, -1, "long_conv_to_u"},
    {CEE_CONV_I8, OB, -1, "long_conv_to_i8"},
    {CEE_CONV_U8, OB, -1, "long_conv_to_u8"},
    {CEE_CONV_I4, OB, -1, "INV"},
    {CEE_CONV_U1, OB, -1, "INV"},
    {CEE_CONV_OVF_I, OB, -1, "INV"},
    {CEE_CONV_R8, OB, -1, "INV"},
    {CEE_CONV_I4, VT, -1, "INV"},
    {CEE_CONV_I, MP, -1, "long_conv_to_i"},
    {CEE_NEG, OB, -1, "INV"},
    {CEE_NOT, R8, -1, "INV"},
    // Compares and branches pick the wider side of an int32 with a native int.
    {CEE_BEQ, I4, PT, "long_beq"},
    {CEE_BEQ, PT, I4, "long_beq"},
    {CEE_BEQ, R4, R4, "float_beq"},
    {OP_COMPARE, I4, PT, "lcompare"},
    {OP_COMPARE, PT, I4, "lcompare"},
    {OP_CEQ, OB, PT, "long_ceq"},
    {OP_CGT_UN, OB, PT, "INV"},
    {OP_CEQ, R4, R4, "r4_ceq"},
    {OP_ICOMPARE_IMM, OB, -1, "lcompare_imm"},
    {OP_ICOMPARE_IMM, R4, -1, "INV"},
    {OP_ICOMPARE_IMM, R8, -1, "INV"},
};

TEST(FrontTypeFromOp, Rows) {
  Probe p;
  for (const Row& r : kRows)
    EXPECT_EQ(p.type(r.op, r.t1, r.t2), r.expected) << vexa_inst_name(r.op) << " " << r.t1 << " " << r.t2;
}

}  // namespace
