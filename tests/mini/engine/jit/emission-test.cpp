// The emission loop on blocks with hard registers: the bytes of the forms
// whose encoding is fixed, loop-head alignment, buffer growth, and the checks
// that stop the process (operand constraints from the description, an
// immediate out of range, an opcode no emitter handles).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "mini/amd64/emit-block.h"
#include "metadata/loader/types.h"
#include "mini/base/debug-options.h"
#include "mini/ir/ir-services.h"
#include "tests/support/jit-fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Emits the parsed blocks of `u` at `start`, after `start` bytes of filler;
// the bytes from `start` on.
Bytes emit_unit(vexa_test::JitUnit& u, int start = 0, uint32_t opt = 0, int* first_offset = nullptr) {
  u.cfg.opt = opt;
  u.cfg.code_size = 32;
  u.cfg.native_code = (uint8_t*)vexaeg_malloc(32);
  vexa_amd64_grow_code(&u.cfg, start + 16);
  memset(u.cfg.native_code, 0xCC, (size_t)start);
  u.cfg.code_length = start;
  for (VexaBasicBlock* bb = u.cfg.bb_entry; bb; bb = bb->next_bb) {
    bb->max_length = vexa_arch_block_max_length(&u.cfg, bb);
    u.cfg.num_bblocks++;
  }
  for (VexaBasicBlock* bb = u.cfg.bb_entry; bb; bb = bb->next_bb)
    vexa_arch_output_basic_block(&u.cfg, bb);
  if (first_offset)
    *first_offset = u.cfg.bb_entry->native_offset;
  return Bytes(u.cfg.native_code + start, u.cfg.native_code + u.cfg.code_length);
}

// The same for the blocks of `text` (hard registers only).
Bytes emit(const std::string& text, int start = 0, uint32_t opt = 0, int* first_offset = nullptr) {
  vexa_test::JitUnit u;
  EXPECT_EQ(u.parse(text), "");
  return emit_unit(u, start, opt, first_offset);
}

Bytes one(const std::string& ins) { return emit("BB0: in() out()\n  " + ins + "\n"); }

TEST(Emission, FixedEncodings) {
  struct Row {
    const char* ins;
    Bytes bytes;
  };
  const Row rows[] = {
      {"H0 <- iconst 4294967295", {0xB8, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"H8 <- iconst 4294967295", {0x41, 0xB8, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"H0 <- iconst -1", {0x48, 0xB8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"H1 <- move H1", {}},
      {"H1 <- move H2", {0x48, 0x8B, 0xCA}},
      {"[H0+0] <- storei1_membase_reg H6", {0x40, 0x88, 0x30}},
      {"H0 <- int_mul_imm H0 imm=7", {0x6B, 0xC0, 0x07}},
      // x100: lea rax, [rax+rax*4]; shl rax, 2; lea rax, [rax+rax*4]
      {"H0 <- int_mul_imm H0 imm=100",
       {0x48, 0x8D, 0x04, 0x80, 0x48, 0xC1, 0xE0, 0x02, 0x48, 0x8D, 0x04, 0x80}},
      {"H0 <- long_shl_imm H0 imm=1", {0x48, 0xD1, 0xE0}},
      {"H0 <- long_shr_imm H0 imm=3", {0x48, 0xC1, 0xF8, 0x03}},
      {"H6 <- int_ceq", {0x40, 0x0F, 0x94, 0xC6, 0x48, 0x0F, 0xB6, 0xF6}},
      {"relaxed_nop", {0xF3, 0x90}},
      {"hard_nop", {0x90}},
      {"break", {0xCC}},
      {"H0 <- zext_i4 H0", {0x8B, 0xC0}},
      {"H0 <- sext_i4 H1", {0x48, 0x63, 0xC1}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(one(row.ins), row.bytes) << row.ins;
}

TEST(Emission, SingleImmSizeWidensEveryConstant) {
  int saved = mini_debug_options.single_imm_size;
  mini_debug_options.single_imm_size = 1;
  EXPECT_EQ(one("H0 <- iconst 1").size(), 10u);
  mini_debug_options.single_imm_size = saved;
}

TEST(Emission, LoopHeadIsAlignedWithTheFixedFillers) {
  const char* text = "BB0: in() out()\n  H0 <- iconst 1\n";
  // Loop heads are marked after parsing: the loop optimisation reads them.
  struct Case {
    int start;
    Bytes filler;
  };
  const Case cases[] = {
      {0x1D, {0x66, 0x66, 0x90}},
      {0x1F, {0x90}},
      {0x19, {0x48, 0x8D, 0xAD, 0x00, 0x00, 0x00, 0x00}},
      {0x20, {}},
  };
  for (const Case& c : cases) {
    vexa_test::JitUnit u;
    ASSERT_EQ(u.parse(text), "");
    u.cfg.opt = 1u << 13;
    u.cfg.bb_entry->loop_body_start_flag = 1;
    u.cfg.bb_entry->nesting = 1;
    vexa_amd64_grow_code(&u.cfg, c.start + 32);
    u.cfg.code_length = c.start;
    vexa_arch_output_basic_block(&u.cfg, u.cfg.bb_entry);
    EXPECT_EQ(u.cfg.bb_entry->native_offset, (c.start + 7) & ~7);
    Bytes got(u.cfg.native_code + c.start, u.cfg.native_code + c.start + c.filler.size());
    EXPECT_EQ(got, c.filler) << c.start;
    EXPECT_EQ(u.cfg.native_code[((c.start + 7) & ~7)], 0xB8) << c.start;
  }
}

TEST(Emission, TheBufferGrowsAndKeepsWhatWasWritten) {
  std::string text = "BB0: in() out()\n";
  for (int i = 0; i < 200; i++)
    text += "  H0 <- iconst -" + std::to_string(i + 1) + "\n";
  Bytes bytes = emit(text);
  ASSERT_EQ(bytes.size(), 2000u);
  for (int i = 0; i < 200; i++) {
    int64_t v;
    memcpy(&v, &bytes[(size_t)i * 10 + 2], 8);
    EXPECT_EQ(v, -(i + 1));
  }
}

TEST(Emission, BackwardBranchTakesTheShortFormWhenItReaches) {
  // The target block starts at 16; `back` bytes of one-byte instructions
  // separate it from the branch.
  for (int back : {120, 126, 127, 130}) {
    std::string text = "BB0: in(BB0) out(BB0)\n";
    for (int i = 0; i < back; i++)
      text += "  hard_nop\n";
    text += "  br BB0\n";
    Bytes b = emit(text, 16);
    Bytes tail(b.begin() + back, b.end());
    int64_t d = -back;
    Bytes want = d - 2 >= -128 ? Bytes{0xEB, (uint8_t)(int8_t)(d - 2)} : Bytes{0xE9, (uint8_t)(d - 5), 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(tail, want) << back;
  }
}

// The stack pointer at a call goes to the saved-RSP word (+16) of the
// frame's LMF record, wherever the frame keeps the record.
TEST(Emission, SaveSpToLmfStoresRspInTheRecord) {
  struct Row {
    int base;
    int32_t offset;
    Bytes bytes;
  };
  const Row rows[] = {
      {5, -48, {0x48, 0x89, 0x65, 0xE0}},              // mov [rbp-32], rsp
      {4, 8, {0x48, 0x89, 0x64, 0x24, 0x18}},          // mov [rsp+24], rsp
      {5, -400, {0x48, 0x89, 0xA5, 0x80, 0xFE, 0xFF, 0xFF}},  // mov [rbp-384], rsp
  };
  for (const Row& row : rows) {
    vexa_test::JitUnit u;
    ASSERT_EQ(u.parse("BB0: in() out()\n  amd64_save_sp_to_lmf\n"), "");
    VexaInst lmf{};
    lmf.opcode = OP_REGOFFSET;
    lmf.inst_basereg = row.base;
    lmf.inst_offset = row.offset;
    u.cfg.lmf_var = &lmf;
    EXPECT_EQ(emit_unit(u), row.bytes) << row.base << " " << row.offset;
  }
}

// Live-range and GC-map markers take no bytes; each records the offset it
// stands at (a variable's range, printed at verbosity 2, the marker's
// back-end word), and spill-slot definitions are listed on their block, the
// latest first.
TEST(Emission, MarkersRecordWhereTheyStand) {
  vexa_test::JitUnit u;
  ASSERT_EQ(u.parse("BB0: in() out()\n  hard_nop\n"), "");
  VexaCompile& cfg = u.cfg;
  VexaInst* var = vexa_compile_create_var(&cfg, vexa_metadata_get_builtin_type(VEXA_TYPE_OBJECT, 0), OP_LOCAL);
  VexaBasicBlock* bb = cfg.bb_entry;
  auto add = [&](int opcode, int64_t c0 = 0) {
    VexaInst* ins = vexa_inst_new(&cfg, opcode);
    ins->inst_c0 = c0;
    vexa_bblock_add_inst(bb, ins);
    return ins;
  };
  auto nop = [&] { add(OP_HARD_NOP); };
  add(OP_LIVERANGE_START, var->inst_c0);
  VexaInst* def = add(OP_GC_LIVENESS_DEF);
  nop();
  VexaInst* spill1 = add(OP_GC_SPILL_SLOT_LIVENESS_DEF);
  VexaInst* param = add(OP_GC_PARAM_SLOT_LIVENESS_DEF);
  nop();
  VexaInst* spill2 = add(OP_GC_SPILL_SLOT_LIVENESS_DEF);
  VexaInst* use = add(OP_GC_LIVENESS_USE);
  nop();
  add(OP_LIVERANGE_END, var->inst_c0);
  cfg.verbosity = 2;  // the range marks print where they stand
  testing::internal::CaptureStdout();
  EXPECT_EQ(emit_unit(u), (Bytes{0x90, 0x90, 0x90, 0x90}));
  std::string printed = testing::internal::GetCapturedStdout();
  std::string vreg = std::to_string(var->dreg);
  EXPECT_NE(printed.find("R" + vreg + " START=0x1\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("R" + vreg + " END=0x4\n"), std::string::npos) << printed;
  const VexaMethodVar& range = cfg.vars[var->inst_c0];
  EXPECT_EQ(range.live_range_start, 1);
  EXPECT_EQ(range.live_range_end, 4);
  EXPECT_EQ(def->backend, 1);
  EXPECT_EQ(spill1->backend, 2);
  EXPECT_EQ(param->backend, 2);
  EXPECT_EQ(spill2->backend, 3);
  EXPECT_EQ(use->backend, 3);
  auto* list = static_cast<GSList*>(bb->spill_slot_defs);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->data, spill2);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->next->data, spill1);
  EXPECT_EQ(list->next->next, nullptr);
}

using EmissionDeathTest = testing::Test;

TEST(EmissionDeathTest, ChecksFromTheDescriptionStopTheProcess) {
  EXPECT_DEATH(one("H0 <- long_shl H0 H2"), "ins->sreg2 == AMD64_RCX");
  EXPECT_DEATH(one("H0 <- int_add H1 H2"), "ins->dreg == ins->sreg1");
  EXPECT_DEATH(one("H1 <- long_div H0 H2"), "ins->dreg == AMD64_RAX");
  EXPECT_DEATH(one("H0 <- add_imm H0 imm=2147483648"), "amd64_is_imm32 \\(ins->inst_imm\\)");
  EXPECT_DEATH(one("H0 <- float_div_un H0 H1"), "unknown opcode float_div_un in vexa_arch_output_basic_block");
}

}  // namespace
