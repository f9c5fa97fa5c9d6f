// Tests of the JIT's IR library: the opcode table, edges, type mappers,
// variable rules, the printer, the text dump and parser, the verifier and the
// two global-register passes (as IR text in, IR text out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/class-services.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "tests/support/fake-jit-type-queries.h"
#include "tests/support/fake-type-system.h"

namespace {

// A compile unit over its own pool; variables tables freed at the end.
struct Unit {
  // Zeroed first, so tables and messages that a test never creates are null when the destructor
  // frees them.
  VexaCompile cfg{};
  // Sets up the state the IR functions read: new vregs are numbered from VEXA_FIRST_VREG, float32
  // values stay R4 on the stack, and SIMD is on. Tests that need another setting change cfg
  // afterwards.
  Unit() {
    cfg.mempool = vexa_mempool_new();
    cfg.vreg_counter = VEXA_FIRST_VREG;
    cfg.float32_stack_type = STACK_R4;
    cfg.r4_float32 = 1;
    cfg.opt = VEXA_OPT_SIMD;
    cfg.ir_annotations = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, nullptr);
  }
  // The tables and the message are heap blocks and are freed singly; blocks and instructions
  // belong to the pool and go with it, so no pointer to them may outlive the Unit.
  ~Unit() {
    vexaeg_g_free(cfg.var_table);
    vexaeg_g_free(cfg.vars);
    vexaeg_g_free(cfg.exception_message);
    vexaeg_g_hash_table_destroy(cfg.ir_annotations);
    vexa_mempool_destroy(cfg.mempool);
  }
  // Returns an empty string on success and otherwise the parser's message, copied before the
  // original is freed. Tests compare with "" so that a failure prints the reason.
  std::string parse(const std::string& text) {
    char* err = vexa_ir_parse(&cfg, text.c_str(), nullptr);
    std::string e = err ? err : "";
    vexaeg_g_free(err);
    return e;
  }
  std::string dump() {
    char* text = vexa_ir_dump(&cfg);
    std::string s = text;
    vexaeg_g_free(text);
    return s;
  }
  // An empty result means the IR is valid. VEXA_IR_VERIFY_BEFORE_SPILL is passed for IR that the
  // spill pass has not rewritten; the results of that pass are checked with the default flags.
  std::string verify(int flags = 0) {
    char* err = vexa_ir_verify(&cfg, flags);
    std::string e = err ? err : "";
    vexaeg_g_free(err);
    return e;
  }
};

VexaType* builtin(int et, int byref = 0) { return vexa_metadata_get_builtin_type(et, byref); }

TEST(IrOpcodes, NamesKindsAndCounts) {
  EXPECT_STREQ(vexa_inst_name(OP_LOAD), "load");
  EXPECT_STREQ(vexa_inst_name(OP_BITWISE_SELECT), "bitwise_select");
  EXPECT_STREQ(vexa_inst_name(0), "nop");
  EXPECT_STREQ(vexa_inst_name(OP_IADD), "int_add");
  EXPECT_EQ(mini_ins_sreg_counts[OP_ATOMIC_CAS_I4 - OP_FIRST], 3);
  EXPECT_EQ(mini_ins_sreg_counts[OP_BITWISE_SELECT - OP_FIRST], 3);
  EXPECT_EQ(mini_ins_sreg_counts[OP_NOP - OP_FIRST], 0);
  // The table holds four characters per opcode, for the destination and three sources, with a
  // blank for an unused place. They are not terminated one by one, hence the explicit length of 4.
  EXPECT_EQ(std::string(&mini_ins_info[(OP_SEQ_POINT - OP_FIRST) * 4], 4), "    ");
  // The table has one blank entry more than there are opcodes, at OP_LAST, whereas asking for the
  // name of OP_LAST stops the process, as checked below.
  EXPECT_EQ(std::string(&mini_ins_info[(OP_LAST - OP_FIRST) * 4], 4), "    ");
  // A store to memory keeps its base address in the destination register, so the first kind is an
  // integer although the stored value is a float.
  EXPECT_EQ(std::string(&mini_ins_info[(OP_STORER4_MEMBASE_REG - OP_FIRST) * 4], 4), "if  ");
  EXPECT_DEATH(vexa_inst_name(OP_LAST), "unknown opcode name for 1452");
  EXPECT_DEATH(vexa_inst_name(-1), "unknown opcode name for -1");
}

// Each row pairs a result with the expected opcode, and -1 means there is no such form. The 64-bit
// store has no immediate form, which agrees with the "int64 constant" case of the spill table,
// where the constant goes through a register.
TEST(IrOpcodeMaps, Tables) {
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
  // Rows count from 0, so "row 2" is the immediate form of OP_STOREI8_MEMBASE_REG.
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++)
    EXPECT_EQ(rows[i].got, rows[i].want) << "row " << i;
}

// Linking the same pair twice has to leave one edge, recorded in both blocks; a single unlink
// therefore brings both counts back to zero.
TEST(IrEdges, LinkOnceAndUnlink) {
  Unit u;
  VexaBasicBlock* a = vexa_bblock_new(&u.cfg);
  VexaBasicBlock* b = vexa_bblock_new(&u.cfg);
  vexa_link_bblock(&u.cfg, a, b);
  vexa_link_bblock(&u.cfg, a, b);
  EXPECT_EQ(a->out_count, 1);
  EXPECT_EQ(b->in_count, 1);
  EXPECT_TRUE(vexa_bblocks_linked(a, b));
  vexa_unlink_bblock(&u.cfg, a, b);
  EXPECT_EQ(a->out_count, 0);
  EXPECT_EQ(b->in_count, 0);
}

// A switch of n targets (each listed twice) links in linear time and pool
// memory, and counts past 32,767 stay exact.
TEST(IrEdges, LargeSwitchAndManyPredecessors) {
  for (int n : {10000, 50000}) {
    Unit u;
    VexaBasicBlock* from = vexa_bblock_new(&u.cfg);
    std::vector<VexaBasicBlock*> targets;
    for (int i = 0; i < n; i++)
      targets.push_back(vexa_bblock_new(&u.cfg));
    // Measured after the target blocks exist, so that the difference covers only what linking
    // itself takes from the pool.
    uint32_t before = vexa_mempool_get_allocated(u.cfg.mempool);
    std::vector<VexaBasicBlock*> table = targets;
    // The table now has 2n entries but only n different targets, so repeated entries must add
    // neither an edge nor a predecessor.
    table.insert(table.end(), targets.begin(), targets.end());
    vexa_link_bblock_many(&u.cfg, from, table.data(), (int32_t)table.size());
    uint32_t used = vexa_mempool_get_allocated(u.cfg.mempool) - before;
    EXPECT_EQ(from->out_count, n);
    EXPECT_EQ(targets[n - 1]->in_count, 1);
    // The limit is 64 bytes per target, or 640,000 bytes for 10,000 targets. Copying an array of
    // 8-byte pointers for each new edge would take about 400 million bytes, so quadratic growth
    // cannot pass.
    EXPECT_LE(used, (uint32_t)n * 64u) << "pool bytes grow linearly";
  }
  Unit u;
  VexaBasicBlock* join = vexa_bblock_new(&u.cfg);
  // Here the edges are added one at a time from separate blocks, which makes the predecessor list
  // of a single block grow step by step.
  for (int i = 0; i < 40000; i++)
    vexa_link_bblock(&u.cfg, vexa_bblock_new(&u.cfg), join);
  EXPECT_EQ(join->in_count, 40000);
}

// An instruction added at the end of a block must go before a closing compare and branch, because
// anything between the two could change the flags the branch reads.
TEST(IrEdges, AddInsToEndKeepsCompareWithBranch) {
  Unit u;
  ASSERT_EQ(u.parse("BB0: in() out(BB1 BB2)\n  icompare R16 R17\n  int_beq BB1 BB2\nBB1: in(BB0) out()\n"
                    "BB2: in(BB0) out()\n"), "");
  VexaInst* ins = vexa_inst_new(&u.cfg, OP_ICONST);
  ins->dreg = 18;
  vexa_add_ins_to_end(u.cfg.bb_entry, ins);
  // The block held nothing but the pair, so an instruction placed before it has to be the first
  // one.
  EXPECT_EQ(u.cfg.bb_entry->code, ins);
}

// Every mapper over every element type of a signature; bool and char are the
// unsigned 1- and 2-byte integers in all of them.
TEST(IrTypeMaps, ElementTypes) {
  Unit u;
  // Loads differ by sign, since a small value is widened in its register: I1 uses LOADI1 and U1
  // uses LOADU1. Stores only keep the low bytes, so both share STOREI1.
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
    // it; both are held to the same column so that they cannot drift apart.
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
  // Void has no value to move, so it stops the process, with the element type printed in
  // hexadecimal.
  EXPECT_DEATH(vexa_type_to_regmove(&u.cfg, builtin(VEXA_TYPE_VOID)), "unknown type 0x01 in type_to_regstore");
}

// A 16-byte SIMD value type moves in an XMM register only with the simd optimisation.
TEST(IrTypeMaps, SimdValueType) {
  Unit u;
  fake_type_system::ClassSpec spec;
  spec.name_space = "System.Runtime.Intrinsics";
  spec.name = "Vector128Test";
  spec.valuetype = true;
  spec.value_size = 16;
  VexaClass* klass = fake_type_system::define_class(nullptr, 0x02FF0001, spec);
  // Being SIMD is a property set in the fake queries, outside the Unit, so the test takes it back
  // at its end to keep it from reaching other tests.
  fake_jit_type_queries::set_simd(klass, true);
  VexaType* t = m_class_get_byval_arg(klass);
  EXPECT_EQ(vexa_type_to_regmove(&u.cfg, t), OP_XMOVE);
  EXPECT_EQ(vexa_type_to_load_membase(&u.cfg, t), OP_LOADX_MEMBASE);
  // With the optimisation off the same class is handled as an ordinary value type, although the
  // fake still reports it as SIMD.
  u.cfg.opt = 0;
  EXPECT_EQ(vexa_type_to_regmove(&u.cfg, t), OP_VMOVE);
  EXPECT_EQ(vexa_type_to_store_membase(&u.cfg, t), OP_STOREV_MEMBASE);
  fake_jit_type_queries::set_simd(klass, false);
}

// Locals the IL cannot have fail the compile instead of stopping the process.
TEST(IrVariables, RejectedLocalsFailTheCompile) {
  Unit u;
  fake_type_system::ClassSpec spec;
  spec.name_space = "System.Threading";
  spec.name = "StackCrawlMark";
  spec.valuetype = true;
  VexaClass* scm = fake_type_system::define_class(nullptr, 0x02FF0002, spec);
  fake_type_system::set_corlib(nullptr);  // the class's image (null) is the core library's
  // Only a distinct address is needed here: it identifies the method when its flags are set in the
  // fake queries.
  static char method_record;
  auto* method = reinterpret_cast<VexaMethod*>(&method_record);
  u.cfg.method = method;
  fake_jit_type_queries::set_method_flags(method, 0);
  // The result is ignored on purpose: the refusal is reported through the exception type and
  // message in cfg.
  vexa_compile_create_var(&u.cfg, m_class_get_byval_arg(scm), OP_LOCAL);
  EXPECT_EQ(u.cfg.exception_type, VEXA_EXCEPTION_INVALID_PROGRAM);
  EXPECT_NE(std::string(u.cfg.exception_message).find("must be decorated with [System.Security.DynamicSecurityMethod]"),
            std::string::npos);

  Unit allowed;
  allowed.cfg.method = method;
  // The type, the method and the call are the same as above; only the flags differ, and they
  // decide whether the local is accepted.
  fake_jit_type_queries::set_method_flags(method, 0x8000);
  vexa_compile_create_var(&allowed.cfg, m_class_get_byval_arg(scm), OP_LOCAL);
  EXPECT_EQ(allowed.cfg.exception_type, VEXA_EXCEPTION_NONE);

  // A void local is reported as a bad image, not as an invalid program like the refused
  // StackCrawlMark.
  Unit void_local;
  vexa_compile_create_var(&void_local.cfg, builtin(VEXA_TYPE_VOID), OP_LOCAL);
  EXPECT_EQ(void_local.cfg.exception_type, VEXA_EXCEPTION_BAD_IMAGE);
  // The flags were set in shared fakes and not in a Unit, so they have to be cleared for the tests
  // that follow.
  fake_jit_type_queries::reset();
}

TEST(IrVariables, TablesGrowAndKeepVariables) {
  Unit u;
  std::vector<VexaInst*> vars;
  for (int i = 0; i < 40; i++)
    vars.push_back(vexa_compile_create_var(&u.cfg, builtin(VEXA_TYPE_I4), OP_LOCAL));
  EXPECT_EQ(u.cfg.vars_capacity, 64);
  // Instructions handed out earlier must still be the ones in the table after it has grown, and
  // each must be found again through its vreg.
  for (int i = 0; i < 40; i++) {
    EXPECT_EQ(u.cfg.var_table[i], vars[i]);
    EXPECT_EQ(u.cfg.vreg_to_var[vars[i]->dreg], vars[i]);
  }
  // Vreg 5000 was never allocated or marked, so the copy must not count as a reference. The length
  // is compared first because the array may be shorter than the vreg number, or not exist yet.
  int copy_of_unmarked = vexa_alloc_ireg_copy(&u.cfg, 5000);
  EXPECT_FALSE(copy_of_unmarked < u.cfg.vreg_is_ref_len && u.cfg.vreg_is_ref[copy_of_unmarked]);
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
    // An index of -1 prints the line without an instruction number.
    char* text = vexa_print_ins_index_strbuf(-1, ins);
    lines.push_back(text);
    vexaeg_g_free(text);
  }
  // The printer has its own syntax, unlike the dump. Hard register 5 appears as %rbp, and offsets
  // are printed as unsigned 64-bit hexadecimal, so -8 reads 0xfffffffffffffff8 and +16 reads 0x10.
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
}

TEST(IrText, DumpParseDumpIsIdentity) {
  // The text has to be exactly what the dumper writes, including the order of header lines and the
  // numbering of vregs, because the first dump is compared with it character by character.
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
  EXPECT_EQ(once, text);
  // A fresh Unit parses the dump, so anything the text failed to record would be lost and show up
  // as a difference.
  Unit again;
  ASSERT_EQ(again.parse(once), "");
  EXPECT_EQ(again.dump(), once);
  EXPECT_EQ(u.verify(VEXA_IR_VERIFY_BEFORE_SPILL), "");
}

// One hand-broken IR per invariant.
TEST(IrVerify, RejectsBrokenIr) {
  // Each program is well-formed text that the parser accepts, and only the verifier can refuse it.
  // The first gives int_add one source instead of two; the second writes R16 as an integer and
  // reads it as a float.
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
    // Only a part of the message is compared, so the details around it may change freely.
    EXPECT_NE(err.find(r.fault), std::string::npos) << r.ir << " -> " << err;
  }
  // An edge recorded on one side only.
  Unit u;
  ASSERT_EQ(u.parse("BB0: in() out(BB1)\nBB1: in(BB0) out()\n"), "");
  // The parsed edge is symmetric; clearing the count leaves BB0 naming BB1 as its successor while
  // BB1 no longer knows BB0.
  u.cfg.bb_entry->next_bb->in_count = 0;
  EXPECT_NE(u.verify().find("not single and symmetric"), std::string::npos);
  // A non-IR opcode.
  Unit cil;
  ASSERT_EQ(cil.parse("BB0: in() out()\n  nop\n"), "");
  cil.cfg.bb_entry->code->opcode = CEE_ADD;
  EXPECT_NE(cil.verify().find("not an IR opcode"), std::string::npos);
}

// Global vregs: cross-block vregs become variables, single-block variables
// become vregs and the table is compacted.
TEST(IrGlobalVregs, MakeGlobalDemoteCompact) {
  Unit u;
  // R17 is used only in BB0, so its variable is dropped. R18 crosses into BB1 and keeps its
  // variable; R19 crosses without one and gets one. R20 stays a plain vreg, and H3, read in two
  // blocks, is a hard register and must not become a variable.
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
  // Has to come before the pass, which chooses the type of the new variable from this mark.
  vexa_mark_vreg_as_ref(&u.cfg, 19);
  vexa_handle_global_vregs(&u.cfg);
  ASSERT_EQ(u.cfg.var_count, 3);
  EXPECT_EQ(u.cfg.var_table[0]->dreg, 16);  // the argument stays
  EXPECT_EQ(u.cfg.var_table[1]->dreg, 18);  // used in two blocks
  // R18's variable moved from slot 2 to slot 1 when R17's was removed, so the index kept in the
  // instruction and the one in vars must both follow it.
  EXPECT_EQ(u.cfg.var_table[1]->inst_c0, 1);
  EXPECT_EQ(u.cfg.vars[1].idx, 1);
  EXPECT_EQ(u.cfg.var_table[2]->dreg, 19);  // made global, an object (marked as a reference)
  EXPECT_EQ(u.cfg.var_table[2]->type, STACK_OBJ);
  // The one argument still comes before the locals, so the boundary does not move.
  EXPECT_EQ(u.cfg.first_local_index, 1);
  EXPECT_EQ(u.cfg.vreg_to_var[17], nullptr);  // demoted
}

// Both texts leave out the variable lines: kVars is put in front of the input, and the output is
// cut at BB0 before the comparison.
struct SpillCase {
  const char* name;
  const char* in;
  const char* out;
};

// The spill pass, IR text in and IR text out. Variables: V0 an int32 on the
// stack at rbp-8, V1 an int64 at rbp-16, V2 an object at rbp-24, V3 a bool at
// rbp-32, V4 an int32 in rbx.
const char* kVars =
    "var V0 R16 i4 regoffset [H5-8]\n"
    "var V1 R17 i8 regoffset [H5-16]\n"
    "var V2 R18 obj regoffset [H5-24]\n"
    "var V3 R19 bool regoffset [H5-32]\n"
    "var V4 R20 i4 regvar H3\n";

TEST(IrSpill, Table) {
  // Expected vregs are numbered by first appearance in the output, destination before sources, so
  // they can differ from the input. In "two reads, one load" the load takes R21, and the input's
  // R21 becomes R22. An addition whose destination is also its first source becomes one memory
  // instruction; x = x + x still needs a load, since such an instruction has only one memory
  // operand. A loaded or stored value is reused within the block until a call, after which it is
  // loaded again.
  SpillCase cases[] = {
      {"add in place", "BB0: in() out()\n  R16 <- int_add R16 R21\n",
       "BB0: in() out()\n  x86_add_membase_reg [H5-8] R21\n"},
      {"long add in place", "BB0: in() out()\n  R17 <- long_add R17 R21\n",
       "BB0: in() out()\n  amd64_add_membase_reg [H5-16] R21\n"},
      {"self move", "BB0: in() out()\n  R16 <- move R16\n", "BB0: in() out()\n  nop\n"},
      {"x = x + x", "BB0: in() out()\n  R16 <- int_add R16 R16\n",
       "BB0: in() out()\n  R21 <- loadi4_membase [H5-8]\n  x86_add_membase_reg [H5-8] R21\n"},
      {"constant store", "BB0: in() out()\n  R16 <- iconst 5\n",
       "BB0: in() out()\n  [H5-8] <- storei4_membase_imm imm=5\n"},
      {"null object store", "BB0: in() out()\n  R18 <- i8const 0\n",
       "BB0: in() out()\n  [H5-24] <- store_membase_imm imm=0\n"},
      {"int64 constant", "BB0: in() out()\n  R17 <- i8const 5\n",
       "BB0: in() out()\n  R21 <- i8const 5\n  [H5-16] <- storei8_membase_reg R21\n"},
      {"set byte", "BB0: in() out()\n  R19 <- int_ceq\n", "BB0: in() out()\n  x86_seteq_membase [H5-32]\n"},
      {"move out of a variable", "BB0: in() out()\n  R21 <- move R16\n",
       "BB0: in() out()\n  R21 <- loadi4_membase [H5-8]\n  nop\n"},
      {"compare folds source 1", "BB0: in() out()\n  compare R18 R21\n",
       "BB0: in() out()\n  amd64_compare_membase_reg [H5-24] R21\n"},
      {"two reads, one load", "BB0: in() out()\n  R21 <- int_add_imm R16 imm=1\n  R22 <- int_add_imm R16 imm=2\n",
       "BB0: in() out()\n  R21 <- loadi4_membase [H5-8]\n  R22 <- int_add_imm R21 imm=1\n"
       "  R23 <- int_add_imm R21 imm=2\n"},
      {"a call empties the cache",
       "BB0: in() out()\n  R21 <- int_add_imm R16 imm=1\n  voidcall\n  R22 <- int_add_imm R16 imm=2\n",
       "BB0: in() out()\n  R21 <- loadi4_membase [H5-8]\n  R22 <- int_add_imm R21 imm=1\n  voidcall\n"
       "  R23 <- loadi4_membase [H5-8]\n  R24 <- int_add_imm R23 imm=2\n"},
      {"a stored value is reused",
       "BB0: in() out()\n  R16 <- int_add_imm R21 imm=1\n  R22 <- int_add_imm R16 imm=2\n",
       "BB0: in() out()\n  R21 <- int_add_imm R22 imm=1\n  [H5-8] <- storei4_membase_reg R21\n"
       "  R23 <- int_add_imm R21 imm=2\n"},
      {"register home", "BB0: in() out()\n  R20 <- int_add_imm R20 imm=1\n",
       "BB0: in() out()\n  H3 <- int_add_imm H3 imm=1\n"},
  };
  for (const SpillCase& c : cases) {
    Unit u;
    ASSERT_EQ(u.parse(std::string(kVars) + c.in), "") << c.name;
    // Starts at -1 so that the expected 0 can only come from the pass itself.
    int32_t need_local_opts = -1;
    vexa_spill_global_vars(&u.cfg, &need_local_opts);
    EXPECT_EQ(need_local_opts, 0) << c.name;
    std::string out = u.dump();
    std::string body = out.substr(out.find("BB0:"));
    EXPECT_EQ(body, c.out) << c.name;
    EXPECT_EQ(u.verify(), "") << c.name;
  }
}

// More cached values in one block than the list's first capacity.
TEST(IrSpill, ManyCachedValues) {
  Unit u;
  std::string text, reads;
  const int n = 1500;
  // Variable i has vreg 16 + i and its own slot at 8 * (i + 1) bytes below the frame register: V2
  // is R18 at [H5-24].
  for (int i = 0; i < n; i++)
    text += "var V" + std::to_string(i) + " R" + std::to_string(16 + i) + " i4 regoffset [H5-" +
            std::to_string(8 * (i + 1)) + "]\n";
  text += "BB0: in() out()\n";
  // The results take the vregs after the variables: R1516 to R3015 in this loop and R3016 to R4515
  // in the next. All 1500 first reads come before any second read, so every value has to stay
  // cached at the same time.
  for (int i = 0; i < n; i++)
    text += "  R" + std::to_string(16 + n + i) + " <- int_add_imm R" + std::to_string(16 + i) + " imm=1\n";
  for (int i = 0; i < n; i++)
    text += "  R" + std::to_string(16 + 2 * n + i) + " <- int_add_imm R" + std::to_string(16 + i) + " imm=2\n";
  ASSERT_EQ(u.parse(text), "");
  int32_t need_local_opts;
  vexa_spill_global_vars(&u.cfg, &need_local_opts);
  int loads = 0;
  for (VexaInst* ins = u.cfg.bb_entry->code; ins; ins = ins->next)
    loads += ins->opcode == OP_LOADI4_MEMBASE;
  // Without reuse there would be 3000 loads, and a cache that lost entries while growing would
  // give a count in between.
  EXPECT_EQ(loads, n);  // the second reads all reuse their loads
}

TEST(IrSpill, AddressOfStackVariable) {
  Unit u;
  ASSERT_EQ(u.parse(std::string(kVars) + "BB0: in() out()\n  R21 <- ldaddr V0\n"), "");
  // Starts at 0, so the pass has to raise it: replacing ldaddr by plain arithmetic on the frame
  // register asks for another round of local optimisation.
  int32_t need_local_opts = 0;
  vexa_spill_global_vars(&u.cfg, &need_local_opts);
  EXPECT_EQ(need_local_opts, 1);
  std::string out = u.dump();
  EXPECT_EQ(out.substr(out.find("BB0:")), "BB0: in() out()\n  R21 <- add_imm H5 imm=-8\n");
}

}  // namespace
