// Opcode maps: pure functions from an IR opcode to its twin in another
// addressing form, and the side-effect test. Each map is a constexpr table
// built from pairs of opcodes; an opcode a map does not list maps to -1.
#include <algorithm>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"

namespace {

using Pair = int[2];

// A dense table with one slot for each opcode, counted from OP_FIRST, so a lookup is a range check
// and one array read. The maps below are constexpr, so they are filled at compile time, and a pair
// whose source lies outside the table stops the build.
struct Map {
  // Signed, to leave room for -1 as "no twin"; a target opcode must therefore fit in 15 bits.
  int16_t to[VEXA_IR_OP_ROWS];
  template <size_t N>
  constexpr explicit Map(const Pair (&pairs)[N]) : to{} {
    // The initializer leaves zeros, which would read as an opcode number, so each slot is set to
    // -1 before the pairs go in.
    for (auto& t : to)
      t = -1;
    // If a source opcode is listed twice, the later pair wins without notice.
    for (auto& p : pairs)
      to[p[0] - OP_FIRST] = (int16_t)p[1];
  }
  // The range check comes before the subtraction, so a number that is no IR opcode gives -1
  // instead of an index outside the table.
  constexpr int operator()(int op) const { return vexa_ir::is_ir_op(op) ? to[op - OP_FIRST] : -1; }
};

// The immediate form: the form that takes the last source as an immediate.
constexpr Pair kOpImm[] = {
    {OP_COMPARE, OP_COMPARE_IMM}, {OP_LCOMPARE, OP_LCOMPARE_IMM}, {OP_ICOMPARE, OP_ICOMPARE_IMM},
    {OP_LOCALLOC, OP_LOCALLOC_IMM}, {OP_VOIDCALL_REG, OP_VOIDCALL}, {OP_CALL_REG, OP_CALL},
    {OP_FCALL_REG, OP_FCALL}, {OP_LCALL_REG, OP_LCALL},
    {OP_STORE_MEMBASE_REG, OP_STORE_MEMBASE_IMM}, {OP_STOREI1_MEMBASE_REG, OP_STOREI1_MEMBASE_IMM},
    {OP_STOREI2_MEMBASE_REG, OP_STOREI2_MEMBASE_IMM}, {OP_STOREI4_MEMBASE_REG, OP_STOREI4_MEMBASE_IMM},
    {OP_LADD, OP_LADD_IMM}, {OP_LSUB, OP_LSUB_IMM}, {OP_LMUL, OP_LMUL_IMM}, {OP_LREM, OP_LREM_IMM},
    {OP_LAND, OP_LAND_IMM}, {OP_LOR, OP_LOR_IMM}, {OP_LXOR, OP_LXOR_IMM}, {OP_LSHL, OP_LSHL_IMM},
    {OP_LSHR, OP_LSHR_IMM}, {OP_LSHR_UN, OP_LSHR_UN_IMM},
    {OP_IADD, OP_IADD_IMM}, {OP_ISUB, OP_ISUB_IMM}, {OP_IMUL, OP_IMUL_IMM}, {OP_IDIV, OP_IDIV_IMM},
    {OP_IDIV_UN, OP_IDIV_UN_IMM}, {OP_IREM, OP_IREM_IMM}, {OP_IREM_UN, OP_IREM_UN_IMM}, {OP_IAND, OP_IAND_IMM},
    {OP_IOR, OP_IOR_IMM}, {OP_IXOR, OP_IXOR_IMM}, {OP_ISHL, OP_ISHL_IMM}, {OP_ISHR, OP_ISHR_IMM},
    {OP_ISHR_UN, OP_ISHR_UN_IMM},
    {OP_X86_COMPARE_MEMBASE_REG, OP_X86_COMPARE_MEMBASE_IMM}, {OP_X86_PUSH, OP_X86_PUSH_IMM},
    {OP_AMD64_ICOMPARE_MEMBASE_REG, OP_AMD64_ICOMPARE_MEMBASE_IMM},
};
// Not the exact inverse of imm_to_op: OP_LDIV has no row here and gives -1, although OP_LDIV_IMM
// maps back to OP_LDIV.
constexpr Map op_imm(kOpImm);

// The register form of an immediate-operand opcode (the inverse of the
// immediate form and more: pointer-sized immediates map to the long forms).
constexpr Pair kImmToOp[] = {
    {OP_COMPARE_IMM, OP_COMPARE}, {OP_ICOMPARE_IMM, OP_ICOMPARE}, {OP_LOCALLOC_IMM, OP_LOCALLOC},
    {OP_ADD_IMM, OP_LADD}, {OP_DIV_IMM, OP_LDIV}, {OP_REM_IMM, OP_LREM}, {OP_AND_IMM, OP_LAND},
    {OP_OR_IMM, OP_LOR}, {OP_XOR_IMM, OP_LXOR},
    {OP_LADD_IMM, OP_LADD}, {OP_LSUB_IMM, OP_LSUB}, {OP_LMUL_IMM, OP_LMUL}, {OP_LDIV_IMM, OP_LDIV},
    {OP_LDIV_UN_IMM, OP_LDIV_UN}, {OP_LREM_IMM, OP_LREM}, {OP_LREM_UN_IMM, OP_LREM_UN}, {OP_LAND_IMM, OP_LAND},
    {OP_LOR_IMM, OP_LOR}, {OP_LXOR_IMM, OP_LXOR}, {OP_LSHL_IMM, OP_LSHL}, {OP_LSHR_IMM, OP_LSHR},
    {OP_LSHR_UN_IMM, OP_LSHR_UN},
    {OP_IADC_IMM, OP_IADC}, {OP_ISBB_IMM, OP_ISBB}, {OP_IADD_IMM, OP_IADD}, {OP_ISUB_IMM, OP_ISUB},
    {OP_IMUL_IMM, OP_IMUL}, {OP_IDIV_IMM, OP_IDIV}, {OP_IDIV_UN_IMM, OP_IDIV_UN}, {OP_IREM_IMM, OP_IREM},
    {OP_IREM_UN_IMM, OP_IREM_UN}, {OP_IAND_IMM, OP_IAND}, {OP_IOR_IMM, OP_IOR}, {OP_IXOR_IMM, OP_IXOR},
    {OP_ISHL_IMM, OP_ISHL}, {OP_ISHR_IMM, OP_ISHR}, {OP_ISHR_UN_IMM, OP_ISHR_UN},
    {OP_ADC_IMM, OP_ADC}, {OP_SBB_IMM, OP_SBB}, {OP_ADDCC_IMM, OP_ADDCC}, {OP_SUBCC_IMM, OP_SUBCC},
};
// Several sources share a target, so a round trip can change the opcode: OP_ADD_IMM gives OP_LADD,
// which op_imm turns into OP_LADD_IMM.
constexpr Map imm_to_op(kImmToOp);

// The absolute-address form of a base-plus-offset load.
constexpr Pair kLoadMem[] = {
    {OP_LOAD_MEMBASE, OP_LOAD_MEM}, {OP_LOADU1_MEMBASE, OP_LOADU1_MEM}, {OP_LOADU2_MEMBASE, OP_LOADU2_MEM},
    {OP_LOADI4_MEMBASE, OP_LOADI4_MEM}, {OP_LOADU4_MEMBASE, OP_LOADU4_MEM}, {OP_LOADI8_MEMBASE, OP_LOADI8_MEM},
};
constexpr Map load_mem(kLoadMem);

// The destination-in-memory form: the form that updates a memory operand in place.
constexpr Pair kDestMembase[] = {
    {OP_MOVE, OP_NOP},
    {OP_IADD, OP_X86_ADD_MEMBASE_REG}, {OP_ISUB, OP_X86_SUB_MEMBASE_REG}, {OP_IAND, OP_X86_AND_MEMBASE_REG},
    {OP_IOR, OP_X86_OR_MEMBASE_REG}, {OP_IXOR, OP_X86_XOR_MEMBASE_REG},
    {OP_IADD_IMM, OP_X86_ADD_MEMBASE_IMM}, {OP_ISUB_IMM, OP_X86_SUB_MEMBASE_IMM},
    {OP_IAND_IMM, OP_X86_AND_MEMBASE_IMM}, {OP_IOR_IMM, OP_X86_OR_MEMBASE_IMM}, {OP_IXOR_IMM, OP_X86_XOR_MEMBASE_IMM},
    {OP_LADD, OP_AMD64_ADD_MEMBASE_REG}, {OP_LSUB, OP_AMD64_SUB_MEMBASE_REG}, {OP_LAND, OP_AMD64_AND_MEMBASE_REG},
    {OP_LOR, OP_AMD64_OR_MEMBASE_REG}, {OP_LXOR, OP_AMD64_XOR_MEMBASE_REG},
    {OP_ADD_IMM, OP_AMD64_ADD_MEMBASE_IMM}, {OP_LADD_IMM, OP_AMD64_ADD_MEMBASE_IMM},
    {OP_SUB_IMM, OP_AMD64_SUB_MEMBASE_IMM}, {OP_LSUB_IMM, OP_AMD64_SUB_MEMBASE_IMM},
    {OP_AND_IMM, OP_AMD64_AND_MEMBASE_IMM}, {OP_LAND_IMM, OP_AMD64_AND_MEMBASE_IMM},
    {OP_OR_IMM, OP_AMD64_OR_MEMBASE_IMM}, {OP_LOR_IMM, OP_AMD64_OR_MEMBASE_IMM},
    {OP_XOR_IMM, OP_AMD64_XOR_MEMBASE_IMM}, {OP_LXOR_IMM, OP_AMD64_XOR_MEMBASE_IMM},
};
// A move has nothing to compute on the memory operand, so it maps to OP_NOP. That is a valid
// result, distinct from the -1 of an opcode that cannot take this form.
constexpr Map dest_membase(kDestMembase);

// The source-in-memory forms, first source then second, by the width of the
// variable's load: 32-bit (loadi4/loadu4)
// or pointer-sized (load/loadi8).
constexpr Pair kSrc1Word32[] = {
    {OP_ICOMPARE, OP_AMD64_ICOMPARE_MEMBASE_REG}, {OP_ICOMPARE_IMM, OP_AMD64_ICOMPARE_MEMBASE_IMM},
};
// With the first source in memory there are only compares and a push, which write no result to a
// register.
constexpr Pair kSrc1Word64[] = {
    {OP_COMPARE, OP_AMD64_COMPARE_MEMBASE_REG}, {OP_LCOMPARE, OP_AMD64_COMPARE_MEMBASE_REG},
    {OP_X86_PUSH, OP_X86_PUSH_MEMBASE},
};
// Arithmetic appears for the second source because the x86 form "op reg, mem" leaves its result in
// the register that held the first source.
constexpr Pair kSrc2Word32[] = {
    {OP_ICOMPARE, OP_AMD64_ICOMPARE_REG_MEMBASE}, {OP_IADD, OP_X86_ADD_REG_MEMBASE},
    {OP_ISUB, OP_X86_SUB_REG_MEMBASE}, {OP_IAND, OP_X86_AND_REG_MEMBASE}, {OP_IOR, OP_X86_OR_REG_MEMBASE},
    {OP_IXOR, OP_X86_XOR_REG_MEMBASE},
};
constexpr Pair kSrc2Word64[] = {
    {OP_COMPARE, OP_AMD64_COMPARE_REG_MEMBASE}, {OP_LCOMPARE, OP_AMD64_COMPARE_REG_MEMBASE},
    {OP_LADD, OP_AMD64_ADD_REG_MEMBASE}, {OP_LSUB, OP_AMD64_SUB_REG_MEMBASE}, {OP_LAND, OP_AMD64_AND_REG_MEMBASE},
    {OP_LOR, OP_AMD64_OR_REG_MEMBASE}, {OP_LXOR, OP_AMD64_XOR_REG_MEMBASE},
};
// Kept apart by width, since a 64-bit form would read eight bytes where the load it replaces read
// four.
constexpr Map src1_32(kSrc1Word32), src1_64(kSrc1Word64), src2_32(kSrc2Word32), src2_64(kSrc2Word64);

// Loads that neither this test nor the next accepts, such as OP_LOADU1_MEMBASE, cannot be folded
// into their user and end in -1.
bool is_word32_load(int load_opcode) { return load_opcode == OP_LOADI4_MEMBASE || load_opcode == OP_LOADU4_MEMBASE; }
bool is_word64_load(int load_opcode) { return load_opcode == OP_LOAD_MEMBASE || load_opcode == OP_LOADI8_MEMBASE; }

}  // namespace

extern "C" {

int vexa_op_to_op_imm(int opcode) { return op_imm(opcode); }

int vexa_load_membase_to_load_mem(int opcode) { return load_mem(opcode); }

int vexa_op_imm_to_op(int opcode) { return imm_to_op(opcode); }

// Rewrites one immediate instruction in place as its register form, with the constant loaded just
// before it. For example, OP_IADD_IMM with source R17 and immediate 5 becomes an OP_ICONST of 5
// into a new vreg, say R21, followed by OP_IADD of R17 and R21. The destination is untouched. The
// opcode must have a row in kImmToOp.
void vexa_decompose_op_imm(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins) {
  int op = imm_to_op(ins->opcode);
  if (op < 0)
    vexaeg_g_error("vexa_op_imm_to_op failed for %s\n", vexa_inst_name(ins->opcode));
  // Register pairs do not exist on this 64-bit target: one constant always.
  VexaInst* temp = vexa_inst_new(cfg, OP_ICONST);
  // The two sit in different data words: the immediate in data1, the value of a constant in data0.
  temp->inst_c0 = ins->inst_imm;
  temp->dreg = vexa_alloc_ireg(cfg);
  // The constant has to stand before the instruction, which reads its vreg.
  vexa_bblock_insert_before_ins(bb, ins, temp);
  ins->opcode = (uint16_t)op;
  // OP_LOCALLOC takes its size as the only source, so the constant goes in the first slot; the
  // other register forms keep their first source and take the constant as the second.
  if (op == OP_LOCALLOC)
    ins->sreg1 = temp->dreg;
  else
    ins->sreg2 = temp->dreg;
  // Raises the block's bound to the unit's counter after the allocation above; a bound already
  // higher is kept.
  bb->max_vreg = std::max(bb->max_vreg, cfg->vreg_counter);
}

int vexa_op_no_side_effects(int opcode) { return vexa_ir::has(opcode, IRP_NO_SIDE_EFFECTS); }

// Adds to the opcode test a case that the opcode alone cannot decide: OP_AOTCONST depends on the
// patch kind held in its second data word. The four kinds below count as free of side effects; any
// other kind gives 0.
int vexa_ins_no_side_effects(VexaInst* ins) {
  if (vexa_op_no_side_effects(ins->opcode))
    return 1;
  if (ins->opcode == OP_AOTCONST) {
    int kind = (int)ins->inst_c1;
    return kind == VEXA_PATCH_INFO_VTABLE || kind == VEXA_PATCH_INFO_LDSTR ||
           kind == VEXA_PATCH_INFO_TYPE_FROM_HANDLE || kind == VEXA_PATCH_INFO_METHOD_RGCTX;
  }
  return 0;
}

// The store opcode only decides whether folding is possible, and narrower stores give -1. The row,
// and with it the operand width, comes from opcode alone: OP_IADD gives the 32-bit form and
// OP_LADD the 64-bit one.
int op_to_op_dest_membase(int store_opcode, int opcode) {
  if (store_opcode != OP_STORE_MEMBASE_REG && store_opcode != OP_STOREI4_MEMBASE_REG &&
      store_opcode != OP_STOREI8_MEMBASE_REG)
    return -1;
  return dest_membase(opcode);
}

int op_to_op_src1_membase(VexaCompile* cfg, int load_opcode, int opcode) {
  (void)cfg;  // pointers are 64 bits wide: no 32-bit-pointer rows
  // The load's width picks the table, then opcode picks the row: OP_LOADI4_MEMBASE with
  // OP_ICOMPARE gives OP_AMD64_ICOMPARE_MEMBASE_REG, while OP_LOADI8_MEMBASE with the same opcode
  // gives -1.
  return is_word32_load(load_opcode) ? src1_32(opcode) : is_word64_load(load_opcode) ? src1_64(opcode) : -1;
}

int op_to_op_src2_membase(VexaCompile* cfg, int load_opcode, int opcode) {
  (void)cfg;
  // Here the memory operand is the right-hand one, so OP_LOADI4_MEMBASE with OP_IADD gives
  // OP_X86_ADD_REG_MEMBASE, and with OP_LADD gives -1.
  return is_word32_load(load_opcode) ? src2_32(opcode) : is_word64_load(load_opcode) ? src2_64(opcode) : -1;
}

}  // extern "C"
