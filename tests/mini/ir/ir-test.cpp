// Tests of the JIT's IR library: the opcode table, type mappers, variable
// rules, the printer, the text dump and parser, the verifier and the
// global-vreg pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "ir-unit.h"
#include "metadata/types/class-record.h"
#include "test-types.h"

namespace {

using ir_test::builtin;
using ir_test::Unit;

TEST(IrOpcodes, NamesKindsAndCounts) {
  EXPECT_STREQ(vexa_inst_name(OP_LOAD), "load");
  EXPECT_STREQ(vexa_inst_name(OP_BITWISE_SELECT), "bitwise_select");
  EXPECT_STREQ(vexa_inst_name(0), "nop");
  EXPECT_STREQ(vexa_inst_name(OP_IADD), "int_add");
  // The tables start at OP_FIRST, so that value has to be subtracted from an opcode before
  // indexing.
  EXPECT_EQ(mini_ins_sreg_counts[OP_ATOMIC_CAS_I4 - OP_FIRST], 3);
  EXPECT_EQ(mini_ins_sreg_counts[OP_BITWISE_SELECT - OP_FIRST], 3);
  EXPECT_EQ(mini_ins_sreg_counts[OP_NOP - OP_FIRST], 0);
  // Each opcode has four characters, the destination and then up to three sources, with a space
  // where there is no register.
  EXPECT_EQ(std::string(&mini_ins_info[(OP_SEQ_POINT - OP_FIRST) * 4], 4), "    ");
  // The table carries one blank entry after the last opcode, so reading it at OP_LAST stays in
  // bounds.
  EXPECT_EQ(std::string(&mini_ins_info[(OP_LAST - OP_FIRST) * 4], 4), "    ");
  // A store has its base address register in the destination place, hence the i, followed by the f
  // of the float value it stores.
  EXPECT_EQ(std::string(&mini_ins_info[(OP_STORER4_MEMBASE_REG - OP_FIRST) * 4], 4), "if  ");
  // The number in the message is OP_LAST itself, so adding opcodes means changing it here too.
  EXPECT_DEATH(vexa_inst_name(OP_LAST), "unknown opcode name for 1452");
  EXPECT_DEATH(vexa_inst_name(-1), "unknown opcode name for -1");
}

TEST(IrOpcodeMaps, Tables) {
  // A result of -1 means that no combined form exists and the instructions stay separate. Widths
  // must agree: OP_COMPARE does not fold a 4-byte load, whereas OP_ICOMPARE_IMM does. Likewise a
  // 4-byte store and OP_IADD become an add to memory, but a 2-byte store does not.
  struct Row { int got, want; } rows[] = {
      {vexa_op_to_op_imm(OP_IADD), OP_IADD_IMM},
      {vexa_op_to_op_imm(OP_LDIV), -1},
      {vexa_op_to_op_imm(OP_STOREI8_MEMBASE_REG), -1},
      {vexa_op_to_op_imm(OP_CALL_REG), OP_CALL},
      {vexa_op_to_op_imm(OP_RCALL_REG), -1},
      {vexa_load_membase_to_load_mem(OP_LOADU1_MEMBASE), OP_LOADU1_MEM},
      {vexa_load_membase_to_load_mem(OP_LOADI1_MEMBASE), -1},
      {op_to_op_dest_membase(OP_STOREI4_MEMBASE_REG, OP_IADD), OP_X86_ADD_MEMBASE_REG},
      {op_to_op_dest_membase(OP_STOREI8_MEMBASE_REG, OP_LADD_IMM), OP_AMD64_ADD_MEMBASE_IMM},
      {op_to_op_dest_membase(OP_STOREI2_MEMBASE_REG, OP_IADD), -1},
      {op_to_op_src1_membase(nullptr, OP_LOADU4_MEMBASE, OP_ICOMPARE_IMM), OP_AMD64_ICOMPARE_MEMBASE_IMM},
      {op_to_op_src1_membase(nullptr, OP_LOAD_MEMBASE, OP_X86_PUSH), OP_X86_PUSH_MEMBASE},
      {op_to_op_src1_membase(nullptr, OP_LOADI4_MEMBASE, OP_COMPARE), -1},
      {op_to_op_src2_membase(nullptr, OP_LOADI8_MEMBASE, OP_LXOR), OP_AMD64_XOR_REG_MEMBASE},
      {op_to_op_src2_membase(nullptr, OP_LOADI4_MEMBASE, OP_ISUB), OP_X86_SUB_REG_MEMBASE},
      {vexa_op_no_side_effects(OP_CMOV_IGE), 1},
      {vexa_op_no_side_effects(OP_IADD), 0},
      {vexa_op_no_side_effects(OP_R4CONST), 0},
  };
  // The values are bare opcode numbers, so the row index is what identifies a failing entry.
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++)
    EXPECT_EQ(rows[i].got, rows[i].want) << "row " << i;
}

// Every mapper over every element type of a signature; bool and char are the
// unsigned 1- and 2-byte integers in all of them.
TEST(IrTypeMaps, ElementTypes) {
  Unit u;
  // Signedness matters only to loads narrower than 8 bytes, which have to extend the value: I2 and
  // U2 load with different opcodes but store with the same one. All integers up to 4 bytes share
  // STACK_I4.
  struct Row { int et; int move; int stack; int load; int store; } rows[] = {
      {VEXA_TYPE_BOOLEAN, OP_MOVE, STACK_I4, OP_LOADU1_MEMBASE, OP_STOREI1_MEMBASE_REG},
      {VEXA_TYPE_CHAR, OP_MOVE, STACK_I4, OP_LOADU2_MEMBASE, OP_STOREI2_MEMBASE_REG},
      {VEXA_TYPE_I1, OP_MOVE, STACK_I4, OP_LOADI1_MEMBASE, OP_STOREI1_MEMBASE_REG},
      {VEXA_TYPE_U1, OP_MOVE, STACK_I4, OP_LOADU1_MEMBASE, OP_STOREI1_MEMBASE_REG},
      {VEXA_TYPE_I2, OP_MOVE, STACK_I4, OP_LOADI2_MEMBASE, OP_STOREI2_MEMBASE_REG},
      {VEXA_TYPE_U2, OP_MOVE, STACK_I4, OP_LOADU2_MEMBASE, OP_STOREI2_MEMBASE_REG},
      {VEXA_TYPE_I4, OP_MOVE, STACK_I4, OP_LOADI4_MEMBASE, OP_STOREI4_MEMBASE_REG},
      {VEXA_TYPE_U4, OP_MOVE, STACK_I4, OP_LOADU4_MEMBASE, OP_STOREI4_MEMBASE_REG},
      {VEXA_TYPE_I8, OP_MOVE, STACK_I8, OP_LOADI8_MEMBASE, OP_STOREI8_MEMBASE_REG},
      {VEXA_TYPE_U8, OP_MOVE, STACK_I8, OP_LOADI8_MEMBASE, OP_STOREI8_MEMBASE_REG},
      {VEXA_TYPE_R4, OP_RMOVE, STACK_R4, OP_LOADR4_MEMBASE, OP_STORER4_MEMBASE_REG},
      {VEXA_TYPE_R8, OP_FMOVE, STACK_R8, OP_LOADR8_MEMBASE, OP_STORER8_MEMBASE_REG},
      {VEXA_TYPE_STRING, OP_MOVE, STACK_OBJ, OP_LOAD_MEMBASE, OP_STORE_MEMBASE_REG},
      {VEXA_TYPE_OBJECT, OP_MOVE, STACK_OBJ, OP_LOAD_MEMBASE, OP_STORE_MEMBASE_REG},
      {VEXA_TYPE_I, OP_MOVE, STACK_PTR, OP_LOAD_MEMBASE, OP_STORE_MEMBASE_REG},
      {VEXA_TYPE_U, OP_MOVE, STACK_PTR, OP_LOAD_MEMBASE, OP_STORE_MEMBASE_REG},
  };
  for (const Row& r : rows) {
    VexaType* t = builtin(r.et);
    VexaInst ins{};
    // This mapper writes its answer into the instruction, while mini_type_to_stack_type returns
    // it. Both are held to the same column, so they cannot drift apart.
    mini_type_to_eval_stack_type(&u.cfg, t, &ins);
    EXPECT_EQ(vexa_type_to_regmove(&u.cfg, t), r.move) << r.et;
    EXPECT_EQ(ins.type, r.stack) << r.et;
    EXPECT_EQ(mini_type_to_stack_type(&u.cfg, t), r.stack) << r.et;
    EXPECT_EQ(vexa_type_to_load_membase(&u.cfg, t), r.load) << r.et;
    EXPECT_EQ(vexa_type_to_store_membase(&u.cfg, t), r.store) << r.et;
  }
  // A by-reference type is a managed pointer moved and stored as a word.
  VexaType* byref = builtin(VEXA_TYPE_I4, 1);
  EXPECT_EQ(vexa_type_to_regmove(&u.cfg, byref), OP_MOVE);
  EXPECT_EQ(mini_type_to_stack_type(&u.cfg, byref), STACK_MP);
  // float32 off: R8 on the stack, fmove.
  u.cfg.r4_float32 = 0;
  u.cfg.float32_stack_type = STACK_R8;
  EXPECT_EQ(vexa_type_to_regmove(&u.cfg, builtin(VEXA_TYPE_R4)), OP_FMOVE);
  EXPECT_EQ(mini_type_to_stack_type(&u.cfg, builtin(VEXA_TYPE_R4)), STACK_R8);
  // Void has no value to move, so asking for its move opcode stops the process instead of
  // returning a default.
  EXPECT_DEATH(vexa_type_to_regmove(&u.cfg, builtin(VEXA_TYPE_VOID)), "unknown type 0x01 in type_to_regstore");
}

// A 16-byte SIMD value type moves in an XMM register only with the simd optimisation.
TEST(IrTypeMaps, SimdValueType) {
  Unit u;
  // The type system marks only the core library's vectors: the test marks its own.
  VexaClass* klass = test_types::find("T.Vector16");
  ASSERT_NE(klass, nullptr);
  vexa_class_set_is_simd_type(klass, 1);
  VexaType* t = m_class_get_byval_arg(klass);
  EXPECT_EQ(vexa_type_to_regmove(&u.cfg, t), OP_XMOVE);
  EXPECT_EQ(vexa_type_to_load_membase(&u.cfg, t), OP_LOADX_MEMBASE);
  // Clears the SIMD flag that Unit sets. The class is still marked, so the change from OP_XMOVE to
  // OP_VMOVE comes from the optimisation setting alone.
  u.cfg.opt = 0;
  EXPECT_EQ(vexa_type_to_regmove(&u.cfg, t), OP_VMOVE);
  EXPECT_EQ(vexa_type_to_store_membase(&u.cfg, t), OP_STOREV_MEMBASE);
}

// Locals the IL cannot have fail the compile instead of stopping the process.
TEST(IrVariables, RejectedLocalsFailTheCompile) {
  Unit u;
  VexaClass* scm = test_types::find("System.Threading.StackCrawlMark", true);
  ASSERT_NE(scm, nullptr);
  VexaMethod* plain = test_types::method("T.Methods", "Plain");
  VexaMethod* marked = test_types::method("T.Methods", "Marked");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(marked, nullptr);
  // The method has to be set before the variable is created, because whether a StackCrawlMark
  // local is accepted depends on it: Plain is refused and Marked is allowed.
  u.cfg.method = plain;
  vexa_compile_create_var(&u.cfg, m_class_get_byval_arg(scm), OP_LOCAL);
  EXPECT_EQ(u.cfg.exception_type, VEXA_EXCEPTION_INVALID_PROGRAM);
  EXPECT_NE(std::string(u.cfg.exception_message).find("must be decorated with [System.Security.DynamicSecurityMethod]"),
            std::string::npos);

  // The failure is recorded in the compile unit, so each attempt gets a new one; otherwise the
  // error of the first would still be there.
  Unit allowed;
  allowed.cfg.method = marked;
  vexa_compile_create_var(&allowed.cfg, m_class_get_byval_arg(scm), OP_LOCAL);
  EXPECT_EQ(allowed.cfg.exception_type, VEXA_EXCEPTION_NONE);

  Unit void_local;
  vexa_compile_create_var(&void_local.cfg, builtin(VEXA_TYPE_VOID), OP_LOCAL);
  EXPECT_EQ(void_local.cfg.exception_type, VEXA_EXCEPTION_BAD_IMAGE);
}

TEST(IrVariables, TablesGrowAndKeepVariables) {
  Unit u;
  std::vector<VexaInst*> vars;
  for (int i = 0; i < 40; i++)
    vars.push_back(vexa_compile_create_var(&u.cfg, builtin(VEXA_TYPE_I4), OP_LOCAL));
  // Pins the growth policy as well as the contents: 40 variables leave room for 64.
  EXPECT_EQ(u.cfg.vars_capacity, 64);
  for (int i = 0; i < 40; i++) {
    // Pointers handed out before a growth must still be the ones in the table, and the map from
    // register to variable must agree with it.
    EXPECT_EQ(u.cfg.var_table[i], vars[i]);
    EXPECT_EQ(u.cfg.vreg_to_var[vars[i]->dreg], vars[i]);
  }
  // Register 5000 is far above those allocated so far, so copying it must cope with a number the
  // mark table may not cover.
  int copy_of_unmarked = vexa_alloc_ireg_copy(&u.cfg, 5000);
  // The mark tables may be shorter than the register count, and a register past the end counts as
  // unmarked. The length test must come first to keep the read in bounds.
  EXPECT_FALSE(copy_of_unmarked < u.cfg.vreg_is_ref_len && u.cfg.vreg_is_ref[copy_of_unmarked]);
}

// With GC maps, variables that hold references (objects, value types with
// reference fields) are marked and tracked; managed pointers are marked apart.
TEST(IrVariables, GcMapsClassifyReferences) {
  VexaClass* with_refs = test_types::find("T.PairWithRef");
  VexaClass* plain = test_types::find("T.PlainPair");
  ASSERT_NE(with_refs, nullptr);
  ASSERT_NE(plain, nullptr);
  // The two marks exclude each other in these rows. A value type counts as a reference if one of
  // its fields is one, and a native int gets neither mark.
  struct Row {
    VexaType* type;
    bool ref, mp;
  } rows[] = {
      {builtin(VEXA_TYPE_OBJECT), true, false},        {builtin(VEXA_TYPE_STRING), true, false},
      {m_class_get_byval_arg(with_refs), true, false}, {m_class_get_byval_arg(plain), false, false},
      {builtin(VEXA_TYPE_I4, 1), false, true},         {builtin(VEXA_TYPE_I), false, false},
  };
  Unit u;
  // Set before the variables are created, since the marks are checked straight after creation with
  // no pass in between.
  u.cfg.compute_gc_maps = 1;
  for (const Row& r : rows) {
    VexaInst* var = vexa_compile_create_var(&u.cfg, r.type, OP_LOCAL);
    int v = var->dreg;
    EXPECT_EQ(v < u.cfg.vreg_is_ref_len && u.cfg.vreg_is_ref[v], r.ref) << var->inst_c0;
    EXPECT_EQ(v < u.cfg.vreg_is_mp_len && u.cfg.vreg_is_mp[v], r.mp) << var->inst_c0;
    // Tracking follows the reference mark alone: the managed pointer is marked in its own table
    // but does not get the flag.
    EXPECT_EQ((var->flags & VEXA_INST_GC_TRACKED) != 0, r.ref) << var->inst_c0;
  }
}

TEST(IrPrinter, GoldenLines) {
  Unit u;
  ASSERT_EQ(u.parse("var V0 R17 i4 local\n"
                    "BB0: in() out(BB1)\n"
                    "  R16 <- iconst 42\n"
                    "  R17 <- int_add_imm R16 imm=3\n"
                    "  [H5-8] <- storei4_membase_reg R17\n"
                    "  R18 <- loadi4_membase [H5+16]\n"
                    "  liverange_start V0 R17\n"
                    "  cond_exc_ov OverflowException\n"
                    "  br BB1\n"
                    "BB1: in(BB0) out()\n"),
            "");
  std::vector<std::string> lines;
  for (VexaInst* ins = u.cfg.bb_entry->code; ins; ins = ins->next) {
    // The printer returns an allocated string that the caller has to free.
    char* text = vexa_print_ins_index_strbuf(-1, ins);
    lines.push_back(text);
    vexaeg_g_free(text);
  }
  // Machine register H5 prints as %rbp, and offsets print as 64-bit hexadecimal, so -8 becomes
  // 0xfffffffffffffff8 while 16 becomes 0x10.
  std::vector<std::string> want = {
      " iconst R16 <- [42]",
      " int_add_imm R17 <- R16 [3] clobbers: 1",
      " storei4_membase_reg [%rbp + 0xfffffffffffffff8] <- R17",
      " loadi4_membase R18 <- [%rbp + 0x10]",
      " liverange_start R17",
      " cond_exc_ov OverflowException",
      " br [B1]",
  };
  EXPECT_EQ(lines, want);

  // A line longer than the printer's stack buffer.
  VexaInst* phi = vexa_inst_new(&u.cfg, OP_PHI);
  phi->dreg = 300;
  phi->inst_c0 = 7;
  // Element 0 holds the number of arguments and the registers follow it, hence 1 + 100 entries.
  int32_t args[1 + 100] = {100};
  std::string tail;
  for (int i = 1; i <= 100; i++) {
    args[i] = 1000 + i;
    // Each register takes five characters and each separator two, so the list alone comes to 500 +
    // 198 = 698 characters.
    tail += (i > 1 ? ", R" : "R") + std::to_string(1000 + i);
  }
  // The instruction only points at the local array, which therefore has to outlive the print call
  // below.
  phi->inst_phi_args = args;
  char* text = vexa_print_ins_index_strbuf(-1, phi);
  EXPECT_EQ(std::string(text), " phi R300 <- [7 (" + tail + ")]");
  vexaeg_g_free(text);
}

TEST(IrText, DumpParseDumpIsIdentity) {
  // Written exactly as the dump prints it, with registers numbered from R16 in order of first
  // appearance. Any other numbering would parse but come back changed, and the comparison with the
  // input would fail.
  const char* text =
      "first_local 1\n"
      "var V0 R16 i4 arg\n"
      "var V1 R17 obj regoffset [H5-16] flags=0x4\n"
      "var V2 R18 i8 regvar H3\n"
      "BB0: in() out(BB1 BB2)\n"
      "  R19 <- iconst 7\n"
      "  R20 <- r8const 1.5\n"
      "  R21 <- ldaddr V1\n"
      "  R22 <- i8const [VTABLE System.String]\n"
      "  [R21+8] <- storei8_membase_imm imm=5\n"
      "  icompare_imm R19 imm=3\n"
      "  int_blt BB2 BB1\n"
      "BB1: in(BB0) out(BB2)\n"
      "  R23 <- jump_table [BB2 BB2]\n"
      "  br BB2\n"
      "BB2: in(BB0 BB1) out() exit flags=0x20\n"
      "  voidcall\n";
  Unit u;
  ASSERT_EQ(u.parse(text), "");
  std::string once = u.dump();
  // Comparing with the input catches anything that the parser drops or the dump leaves out; two
  // dumps alone could agree while both lacked it.
  EXPECT_EQ(once, text);
  Unit again;
  ASSERT_EQ(again.parse(once), "");
  EXPECT_EQ(again.dump(), once);
  EXPECT_EQ(u.verify(VEXA_IR_VERIFY_BEFORE_SPILL), "");
}

// Malformed text is refused with the line and the reason.
TEST(IrText, ParseErrors) {
  // Numbers below 16 belong to machine registers, written H0 to H15, and virtual registers start
  // at R16. This is why both R5 and H16 are refused.
  struct Row { const char* text; const char* error; } rows[] = {
      {"BB0: in() out()\n  R16 <- frobnicate\n", "line 2: unknown opcode 'frobnicate'"},
      {"BB0: in() out()\n  R5 <- iconst 1\n", "line 2: vreg numbers start at 16: R5"},
      {"BB0: in() out()\n  H16 <- iconst 1\n", "line 2: no machine register H16"},
      {"BB0: in() out()\n  R16 <- iconst 1x\n", "line 2: bad number '1x'"},
      {"BB0: in() out()\n  R16 <- iconst 99999999999999999999\n", "bad number"},
      {"BB0: in() out(BB4)\n", "line 1: no block BB4"},
      {"BB0: in() out(BB1\nBB1: in(BB0) out()\n", "line 1: unterminated edge list"},
      {"BB0: in() out(BB1)\nBB1: in() out()\n", "BB1: in() differs from the out() lists"},
      {"BB0: in() out()\nBB0: in() out()\n", "declared twice"},
      {"  R16 <- iconst 1\n", "line 1: instruction outside a block"},
      {"BB0: in() out()\n  R16 <- int_add R17 R18 R19 R20\n", "line 2: more than three sources"},
      {"BB0: in() out(BB1)\n  int_beq BB1\nBB1: in(BB0) out()\n", "names its true and false targets"},
      {"var V0 R16 i4 regoffset\n", "line 1: home 'regoffset' needs an operand"},
      {"var V0 R16 i4 attic\n", "line 1: unknown home 'attic'"},
      {"var V1 R16 i4 local\n", "variables are declared in order"},
      {"var V0 R16 i4 local flags=0x100\n", "number out of range"},
      {"BB0: in() out()\n  R16 <- ldaddr V3\n", "line 2: no variable V3"},
      {"BB0: in() out()\n  R16 <- loadi4_membase [H5*8]\n", "bad memory operand"},
  };
  for (const Row& r : rows) {
    // A new unit for each row, so that whatever a refused text left behind cannot affect the next
    // one.
    Unit u;
    std::string err = u.parse(r.text);
    // A substring search, so a row may give just the reason and leave out the line number.
    EXPECT_NE(err.find(r.error), std::string::npos) << r.text << " -> " << err;
  }
}

// One hand-broken IR per invariant.
TEST(IrVerify, RejectsBrokenIr) {
  // These texts are well formed, so the parser accepts them and the fault is left for the
  // verifier. The first gives int_add one source where it needs two; the second defines R16 as an
  // integer and then reads it as a float.
  struct Row { const char* ir; const char* fault; } rows[] = {
      {"BB0: in() out()\n  R16 <- int_add R17\n", "does not match its register kind"},
      {"BB0: in() out()\n  R16 <- iconst 1\n  R17 <- fmove R16\n", "two register kinds"},
      {"BB0: in() out()\n  R16 <- vzero\n", "carries no class"},
      {"BB0: in() out(BB1)\n  br BB1\n  nop\nBB1: in(BB0) out()\n", "not the last instruction"},
      {"BB0: in() out()\n  br BB1\nBB1: in() out()\n", "is not a successor"},
      {"BB0: in() out()\n  R16 <- store_memindex R17 R18\n", "indexed store"},
  };
  for (const Row& r : rows) {
    Unit u;
    ASSERT_EQ(u.parse(r.ir), "") << r.ir;
    std::string err = u.verify(VEXA_IR_VERIFY_BEFORE_SPILL);
    EXPECT_NE(err.find(r.fault), std::string::npos) << r.ir << " -> " << err;
  }
  // An edge recorded on one side only.
  Unit u;
  ASSERT_EQ(u.parse("BB0: in() out(BB1)\nBB1: in(BB0) out()\n"), "");
  // The edge is broken after parsing, because the parser itself refuses in() lists that differ
  // from the out() lists.
  u.cfg.bb_entry->next_bb->in_count = 0;
  EXPECT_NE(u.verify().find("not single and symmetric"), std::string::npos);
  // A non-IR opcode.
  Unit cil;
  ASSERT_EQ(cil.parse("BB0: in() out()\n  nop\n"), "");
  // CEE_ADD belongs to the CIL instruction set, whose opcodes must be gone by the time the IR is
  // verified, so it is written straight into the instruction.
  cil.cfg.bb_entry->code->opcode = CEE_ADD;
  EXPECT_NE(cil.verify().find("not an IR opcode"), std::string::npos);
}

// Global vregs: cross-block vregs become variables, single-block variables
// become vregs and the table is compacted.
TEST(IrGlobalVregs, MakeGlobalDemoteCompact) {
  Unit u;
  // R17 is used in BB0 alone and loses its variable. R18 and R19 are set in BB0 and read in BB1,
  // so one stays a variable and the other becomes one. R20 never leaves BB0 and stays a plain
  // register. H3 is read in two blocks, but as a machine register it gets no variable.
  ASSERT_EQ(u.parse("var V0 R16 i4 arg\n"
                    "var V1 R17 i4 local\n"
                    "var V2 R18 i8 local\n"
                    "first_local 1\n"
                    "BB0: in() out(BB1)\n"
                    "  R17 <- iconst 1\n"
                    "  R19 <- iconst 2\n"
                    "  R20 <- iconst 3\n"
                    "  R18 <- i8const 4\n"
                    "  br BB1\n"
                    "BB1: in(BB0) out()\n"
                    "  R21 <- int_add R19 R16\n"
                    "  R22 <- move R18\n"
                    "  R23 <- move H3\n"
                    "BB2: in() out()\n"
                    "  R24 <- move H3\n"),
            "");
  // The mark has to be in place before the pass runs, as the type of the new variable comes from
  // it: R19 is defined by an iconst, yet ends up as an object.
  vexa_mark_vreg_as_ref(&u.cfg, 19);
  vexa_handle_global_vregs(&u.cfg);
  // Three variables at the start, less V1, plus the one made for R19. The assertion ends the test
  // on a mismatch, before the entries below are read.
  ASSERT_EQ(u.cfg.var_count, 3);
  EXPECT_EQ(u.cfg.var_table[0]->dreg, 16);  // the argument stays
  EXPECT_EQ(u.cfg.var_table[1]->dreg, 18);  // used in two blocks
  // V2 moved from slot 2 to slot 1 when V1 left, so the index kept in its instruction and the one
  // in the vars table must both follow.
  EXPECT_EQ(u.cfg.var_table[1]->inst_c0, 1);
  EXPECT_EQ(u.cfg.vars[1].idx, 1);
  EXPECT_EQ(u.cfg.var_table[2]->dreg, 19);  // made global, an object (marked as a reference)
  EXPECT_EQ(u.cfg.var_table[2]->type, STACK_OBJ);
  // Only a local was removed, so the single argument still occupies slot 0 and the locals still
  // start at 1.
  EXPECT_EQ(u.cfg.first_local_index, 1);
  // A stale entry here would let later lookups treat R17 as a variable that is no longer in the
  // table.
  EXPECT_EQ(u.cfg.vreg_to_var[17], nullptr);  // demoted
}

}  // namespace
