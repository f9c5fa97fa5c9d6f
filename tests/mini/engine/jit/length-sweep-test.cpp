// The length budgets of the machine description against the real emitters:
// every described opcode the emitters handle is emitted through the block
// loop (which stops the process on an overrun) with its longest operands —
// registers that need REX, bases that need SIB or a displacement, 32-bit
// displacements and immediates, 64-bit constants and addresses, far branch
// forms — and the bytes of every case must decode cleanly, ending exactly
// where the case ends, under the GNU disassembler.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/types.h"
#include "mini/amd64/emit-block.h"
#include "mini/amd64/emit.h"
#include "mini/amd64/machine-description.h"
#include "mini/amd64/arch-services.h"
#include "mini/ir/ir-services.h"
#include "tests/support/jit-fixture.h"

namespace {

constexpr size_t kSlot = 96;

alignas(16) const uint8_t kConstant[16] = {0x3F, 0xF8, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

struct Variant {
  uint8_t ints[3];
  uint8_t base;
  uint8_t xmms[3];
  int64_t disp;
  int64_t imm;
};

// Longest forms first: REX registers, RBP/R13/RSP/R12 bases, 32-bit fields.
const Variant kVariants[] = {
    {{8, 9, 10}, 13, {8, 14, 9}, 0x12345678, 0x12345678},
    {{15, 14, 13}, 12, {13, 9, 15}, -0x12345678, -0x40000000},
    {{6, 7, 3}, 4, {1, 8, 14}, 0, 127},
    {{14, 6, 12}, 5, {9, 2, 13}, -129, 100},
};

// Handler entry and exit read their block's region and its stack-pointer
// variable; the handler execution tests cover them.
bool needs_handler_region(int op) {
  return op == OP_CALL_HANDLER || op == OP_START_HANDLER || op == OP_ENDFINALLY || op == OP_ENDFILTER;
}

bool never_emitted(int op) {
  return op == OP_X86_PUSH || op == OP_X86_PUSH_IMM || op == OP_X86_PUSH_MEMBASE || op == OP_X86_PUSH_OBJ ||
         needs_handler_region(op);
}

// An instruction of `op` with the variant's operands; false when the
// emitters do not handle op.
VexaInst* make(vexa_test::JitUnit& u, int op, const Variant& v, VexaBasicBlock* target) {
  VexaInst* ins = vexa_inst_new(&u.cfg, op);
  const vexa_md::Operand ops[4] = {vexa_md::dest(op), vexa_md::src1(op), vexa_md::src2(op), vexa_md::src3(op)};
  int32_t* regs[4] = {&ins->dreg, &ins->sreg1, &ins->sreg2, &ins->sreg3};
  int next_int = 0, next_xmm = 0;
  for (int k = 0; k < 4; k++) {
    if (!ops[k].present)
      continue;
    if (ops[k].fixed_reg >= 0)
      *regs[k] = ops[k].fixed_reg;
    else if (ops[k].base)
      *regs[k] = v.base;
    else if (ops[k].bank == vexa_md::BANK_DOUBLE || ops[k].bank == vexa_md::BANK_SIMD)
      *regs[k] = v.xmms[next_xmm++ % 3];
    else
      *regs[k] = v.ints[next_int++ % 3];
  }
  // A fixed register elsewhere must not be reused by a free operand.
  for (int k = 0; k < 4; k++)
    for (int j = 0; j < 4; j++)
      if (j != k && ops[k].present && ops[j].present && ops[j].fixed_reg >= 0 && ops[k].fixed_reg < 0 &&
          !ops[k].base && *regs[k] == ops[j].fixed_reg && ops[k].bank == vexa_md::BANK_INT)
        *regs[k] = 11;
  if (vexa_md::clob(op).two_address)
    ins->dreg = ins->sreg1;
  ins->inst_offset = v.disp;
  ins->inst_imm = v.imm;
  auto** targets = (VexaBasicBlock**)vexa_mempool_alloc0(u.cfg.mempool, 2 * sizeof(void*));
  targets[0] = targets[1] = target;
  switch (op) {
    case OP_ICONST: case OP_I8CONST: ins->inst_c0 = v.disp == 0 ? 0x7FFFFFFF : (int64_t)0x123456789ABCDEF0; break;
    case OP_R8CONST: case OP_R4CONST: case OP_XCONST: ins->inst_p0 = (void*)kConstant; break;
    case OP_BR: ins->inst_target_bb = target; break;
    case OP_JUMP_TABLE: ins->inst_c1 = VEXA_PATCH_INFO_SWITCH; ins->inst_p0 = nullptr; break;
    case OP_X86_LEA: ins->backend = 3; break;
    case OP_XCONV_R8_TO_I4: ins->backend = OP_FCONV_TO_I2; break;
    case OP_LIVERANGE_START: case OP_LIVERANGE_END:
      ins->inst_c0 = vexa_compile_create_var(&u.cfg, vexa_metadata_get_builtin_type(VEXA_TYPE_I, 0), OP_LOCAL)->inst_c0;
      break;
    case OP_AMD64_SAVE_SP_TO_LMF: {  // the record at the variant's base and displacement
      VexaInst* lmf = vexa_inst_new(&u.cfg, OP_REGOFFSET);
      lmf->inst_basereg = v.base;
      lmf->inst_offset = v.disp;
      u.cfg.lmf_var = lmf;
      break;
    }
    case OP_LOAD_MEM: case OP_LOADI8_MEM: case OP_LOADU4_MEM: case OP_LOADU1_MEM: case OP_LOADU2_MEM:
    case OP_LOADI4_MEM:
      ins->inst_imm = v.disp == 0 ? 0x1000 : (int64_t)0x123456789AB0;
      break;
    default: break;
  }
  if (vexa_ir::has(op, IRP_COND_EXC))
    ins->inst_p1 = (void*)"OverflowException";
  if (vexa_ir::is_cond_branch(op) || (op >= OP_FBEQ && op <= OP_FBLT_UN))
    ins->inst_many_bb = targets;
  if (vexa_ir::row(op).props & IRP_IMM) {
    // Shift counts stay in their field.
    if (op == OP_SHL_IMM || op == OP_SHR_IMM || op == OP_SHR_UN_IMM || op == OP_LSHL_IMM || op == OP_LSHR_IMM ||
        op == OP_LSHR_UN_IMM || op == OP_ISHL_IMM || op == OP_ISHR_IMM || op == OP_ISHR_UN_IMM)
      ins->inst_imm = 13;
  }
  return ins;
}

bool handled(vexa_test::JitUnit& u, VexaInst* ins) {
  uint8_t scratch[256];
  vexa_emit::Ctx c{&u.cfg, amd64::Asm(scratch, sizeof scratch), u.cfg.bb_entry};
  return vexa_emit::emit_integer(c, ins) || vexa_emit::emit_memory(c, ins) || vexa_emit::emit_compare_branch(c, ins) ||
         vexa_emit::emit_float(c, ins) || vexa_emit::emit_runtime(c, ins) ||
         vexa_emit::emit_handlers(c, ins) || vexa_emit::emit_simd(c, ins);
}

struct Emitted {
  int op;
  int variant;
  std::vector<uint8_t> bytes;
};

TEST(LengthSweep, EveryDescribedOpcodeFitsItsBudgetAndDecodes) {
  // The write barrier's longest form: a nursery start compared through RBX.
  static uint8_t cards[16];
  VexaCardTableInfo card_info{cards, 9, 0x7FFFFFFF, (uintptr_t)0x7F0000000000, 8, true};
  vexa_amd64_set_card_table_info(&card_info);
  std::vector<Emitted> cases;
  int opcodes = 0;
  for (const VexaMdRow& row : vexa_amd64_md_rows) {
    if (never_emitted(row.op))
      continue;
    bool counted = false;
    for (size_t vi = 0; vi < std::size(kVariants); vi++) {
      vexa_test::JitUnit u;
      u.cfg.opt = ~0u;
      u.cfg.num_bblocks = 1000;  // no estimate: far branch forms
      VexaBasicBlock* bb = vexa_bblock_new(&u.cfg);
      VexaBasicBlock* target = vexa_bblock_new(&u.cfg);
      u.cfg.bb_entry = bb;
      VexaInst* ins = make(u, row.op, kVariants[vi], target);
      if (!handled(u, ins))
        break;
      if (!counted)
        opcodes++, counted = true;
      ins = make(u, row.op, kVariants[vi], target);
      vexa_bblock_add_inst(bb, ins);
      vexa_amd64_grow_code(&u.cfg, 64);
      u.cfg.code_length = 16;  // branch targets before the code stay unplaced
      vexa_arch_output_basic_block(&u.cfg, bb);
      cases.push_back({row.op, (int)vi, std::vector<uint8_t>(u.cfg.native_code + 16, u.cfg.native_code + u.cfg.code_length)});
      ASSERT_LE(cases.back().bytes.size(), (size_t)row.len) << vexa_inst_name(row.op);
    }
  }
  EXPECT_GT(opcodes, 300);
  RecordProperty("opcodes", opcodes);
  RecordProperty("cases", (int)cases.size());

  if (system("objdump --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "objdump is not installed";
  char dir_template[] = "/tmp/vexa-length-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir_template));
  std::string dir = dir_template, bin = dir + "/cases.bin", listing = dir + "/cases.txt";
  {
    std::ofstream out(bin, std::ios::binary);
    for (const Emitted& e : cases) {
      std::vector<uint8_t> slot(kSlot, 0x90);
      std::copy(e.bytes.begin(), e.bytes.end(), slot.begin());
      out.write((const char*)slot.data(), (std::streamsize)slot.size());
    }
  }
  ASSERT_EQ(system(("objdump -D -b binary -m i386:x86-64 " + bin + " > " + listing).c_str()), 0);
  // Instruction starts and their text, by address.
  std::map<size_t, std::string> starts;
  std::ifstream in(listing);
  for (std::string line; std::getline(in, line);) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || line.size() < 2 || line[0] != ' ')
      continue;
    char* end = nullptr;
    size_t addr = strtoul(line.c_str(), &end, 16);
    if (end != line.c_str() + colon)
      continue;
    starts[addr] = line;
  }
  for (size_t i = 0; i < cases.size(); i++) {
    size_t begin = i * kSlot, end = begin + cases[i].bytes.size();
    std::string name = std::string(vexa_inst_name(cases[i].op)) + " variant " + std::to_string(cases[i].variant);
    EXPECT_TRUE(starts.count(end)) << name << ": no instruction boundary at the end of the case";
    for (auto it = starts.lower_bound(begin); it != starts.end() && it->first < end; ++it)
      EXPECT_EQ(it->second.find("(bad)"), std::string::npos) << name << ": " << it->second;
  }
  (void)!system(("rm -rf " + dir).c_str());
}

}  // namespace
