// The emission loop of the x86-64 back end: one register-allocated block at a
// time, each instruction driven by its machine-description entry.
//
// Per instruction the entry gives the most bytes the emission may write (the
// buffer grows first when fewer than that plus 16 remain) and the operand
// constraints, which are checked once here for every opcode: a fixed register
// must hold its operand, a two-address form must have dreg = sreg1, every
// register operand must be a hard register. The family emitters then write
// the instruction, and the bytes written are checked against the entry's
// length: that length also feeds the block-length estimate that picks short
// forward branches, so an overrun is a broken invariant, never a warning.
#include "mini/amd64/emit-block.h"

#include <stdio.h>
#include <string.h>

#include <atomic>
#include <iterator>

#include "eglib/glib.h"
#include "mini/amd64/emit.h"
#include "mini/amd64/machine-description.h"
#include "mini/codegen/codegen.h"
#include "mini/ir/debug-lines.h"
#include "mini/ir/ir-services.h"
#include "utils/assert-text.h"

using namespace amd64;

namespace vexa_emit {

void check_imm32(int64_t v, const char* what) {
  if (!fits_i32(v)) {
    char text[64];
    snprintf(text, sizeof text, "amd64_is_imm32 (%s)", what);
    vexa_assertion_message("mini/mini-amd64", __LINE__, text);
  }
}

void unreachable() { vexa_assertion_message_unreachable("mini/mini-amd64", __LINE__); }

void add_patch(VexaCompile* cfg, int32_t offset, int type, const void* target) {
  VexaJumpInfo* ji = vexa_patch_info_new(cfg->mempool, offset, type, target);
  ji->next = cfg->patches;
  cfg->patches = ji;
}

Cond relation_cond(int relation) {
  static const Cond kConds[] = {Cond::e, Cond::ne, Cond::le, Cond::ge, Cond::l,
                                Cond::g, Cond::be, Cond::ae, Cond::b, Cond::a};
  vexa_assert(relation >= 0 && relation < 10);
  return kConds[relation];
}

namespace {

bool estimate_active(VexaCompile* cfg) { return (cfg->opt & kOptBranch) && cfg->num_bblocks < 800; }

}  // namespace

void branch_to_block(Ctx& c, int cond, VexaBasicBlock* target) {
  int64_t here = (int64_t)c.a.pos;
  if (target->native_offset) {
    int64_t d = target->native_offset - here;
    if (cond < 0)
      fits_i8(d - 2) ? c.a.jmp8(d - 2) : c.a.jmp32(d - 5);
    else
      fits_i8(d - 2) ? c.a.jcc8((Cond)cond, d - 2) : c.a.jcc32((Cond)cond, d - 6);
    return;
  }
  add_patch(c.cfg, (int32_t)here, VEXA_PATCH_INFO_BB, target);
  bool near = !(estimate_active(c.cfg) && fits_i8((int64_t)target->max_offset - c.cfg->code_length));
  if (cond < 0)
    near ? c.a.jmp32(0) : c.a.jmp8(0);
  else
    near ? c.a.jcc32((Cond)cond, 0) : c.a.jcc8((Cond)cond, 0);
}

void cond_exception(Ctx& c, Cond cond, const char* exception_name) {
  add_patch(c.cfg, (int32_t)c.a.pos, VEXA_PATCH_INFO_EXC, exception_name);
  c.a.jcc32(cond, 0);
}

void ensure_code_room(VexaCompile* cfg, Asm* a, int need) {
  if ((int64_t)cfg->code_length + need > (int64_t)cfg->code_size - 16) {
    vexa_amd64_grow_code(cfg, need);
    a->buf = cfg->native_code;
    a->size = (size_t)cfg->code_size;
  }
}

}  // namespace vexa_emit

using namespace vexa_emit;

namespace {

const char* const kRegNames[16] = {"AMD64_RAX", "AMD64_RCX", "AMD64_RDX", "AMD64_RBX", "AMD64_RSP", "AMD64_RBP",
                                   "AMD64_RSI", "AMD64_RDI", "AMD64_R8",  "AMD64_R9",  "AMD64_R10", "AMD64_R11",
                                   "AMD64_R12", "AMD64_R13", "AMD64_R14", "AMD64_R15"};

[[noreturn]] void fail_check(int line, const char* format, const char* a, const char* b) {
  char text[96];
  snprintf(text, sizeof text, format, a, b);
  vexa_assertion_message("mini/mini-amd64", line, text);
}

// The checks every opcode's description implies, with the texts the
// per-case checks of the emitter have always reported.
void check_operands(VexaInst* ins) {
  static const char* const kField[4] = {"dreg", "sreg1", "sreg2", "sreg3"};
  const int regs[4] = {ins->dreg, ins->sreg1, ins->sreg2, ins->sreg3};
  const vexa_md::Operand ops[4] = {vexa_md::dest(ins->opcode), vexa_md::src1(ins->opcode),
                                   vexa_md::src2(ins->opcode), vexa_md::src3(ins->opcode)};
  for (int k = 0; k < 4; k++) {
    if (!ops[k].present)
      continue;
    if (regs[k] < 0 || regs[k] > 15)
      fail_check(__LINE__, "ins->%s < %s", kField[k], "16");
    if (ops[k].fixed_reg >= 0 && regs[k] != ops[k].fixed_reg)
      fail_check(__LINE__, "ins->%s == %s", kField[k], kRegNames[(int)ops[k].fixed_reg]);
  }
  if (vexa_md::clob(ins->opcode).two_address && ins->dreg != ins->sreg1)
    fail_check(__LINE__, "ins->%s == ins->%s", "dreg", "sreg1");
}

// Which family emitter handles an opcode, learnt on its first emission
// (0: not yet known), so that later instructions go straight to it.
using Emitter = bool (*)(Ctx&, VexaInst*);
constexpr Emitter kFamilies[] = {emit_integer, emit_memory,   emit_compare_branch, emit_float,
                                 emit_runtime, emit_handlers, emit_calls,          emit_simd};
std::atomic<uint8_t> family_of[OP_LAST - OP_FIRST];

bool emit_instruction(Ctx& c, VexaInst* ins) {
  std::atomic<uint8_t>& known = family_of[ins->opcode - OP_FIRST];
  if (uint8_t f = known.load(std::memory_order_relaxed))
    return kFamilies[f - 1](c, ins);
  for (size_t f = 0; f < std::size(kFamilies); f++)
    if (kFamilies[f](c, ins)) {
      known.store((uint8_t)(f + 1), std::memory_order_relaxed);
      return true;
    }
  return false;
}

bool starts_loop(VexaCompile* cfg, VexaBasicBlock* bb) {
  return (cfg->opt & kOptLoop) && bb->loop_body_start_flag && bb->nesting > 0;
}

[[noreturn]] void length_overrun(VexaInst* ins, int max_len, int got) {
  vexaeg_assertion_message(
      "* Assertion at %s:%d, condition `%s' not met, function:%s, wrong maximal instruction length of instruction %s "
      "(expected %d, got %d)\n",
      "mini/mini-amd64", __LINE__, "(code - cfg->native_code - offset) <= max_len", "vexa_arch_output_basic_block",
      vexa_inst_name(ins->opcode), max_len, got);
}

}  // namespace

extern "C" void vexa_amd64_grow_code(VexaCompile* cfg, int need) {
  int size = cfg->code_size > 0 ? cfg->code_size : 256;
  while ((int64_t)cfg->code_length + need > (int64_t)size - 16)
    size = size * 2 + 16;
  cfg->native_code = (uint8_t*)vexaeg_realloc(cfg->native_code, (size_t)size);
  cfg->code_size = size;
  cfg->stat_code_reallocs++;
}

extern "C" int vexa_arch_block_max_length(VexaCompile* cfg, VexaBasicBlock* bb) {
  int len = starts_loop(cfg, bb) ? 7 : 0;
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    len += vexa_md::max_len(ins->opcode) + tailcall_max_length(ins) + safe_point_max_length(cfg, ins);
  return len;
}

extern "C" void vexa_arch_output_basic_block(VexaCompile* cfg, VexaBasicBlock* bb) {
  if ((cfg->opt & kOptBranch) && cfg->num_bblocks < 800) {
    int max_offset = cfg->code_length;
    for (VexaBasicBlock* b = bb; b; b = b->next_bb) {
      b->max_offset = max_offset;
      max_offset += b->max_length;
    }
  }
  Ctx c{cfg, Asm(cfg->native_code, (size_t)cfg->code_size, (size_t)cfg->code_length), bb};
  if (starts_loop(cfg, bb) && cfg->code_length % 8) {
    int pad = 8 - cfg->code_length % 8;
    ensure_code_room(cfg, &c.a, pad);
    c.a.nop_fill(pad);
    cfg->code_length += pad;
  }
  bb->native_offset = cfg->code_length;
  if (cfg->verbosity > 2)
    vexaeg_g_print("Basic block %d starting at offset 0x%x\n", bb->block_number, bb->native_offset);
  vexa_debug_open_block(cfg, bb, bb->native_offset);

  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    int max_len = vexa_md::described(ins->opcode)
                      ? vexa_md::max_len(ins->opcode) + tailcall_max_length(ins) + safe_point_max_length(cfg, ins)
                      : 0;
    ensure_code_room(cfg, &c.a, max_len);
    int offset = cfg->code_length;
    c.a.pos = (size_t)offset;
    if (vexa_md::described(ins->opcode))
      check_operands(ins);
    vexa_cfg_note_inline_site(cfg, ins, offset);
    if (cfg->debug_info)
      vexa_debug_record_line_number(cfg, ins, offset);
    if (ins->opcode < OP_FIRST || ins->opcode >= OP_LAST || !emit_instruction(c, ins)) {
      vexaeg_g_warning("unknown opcode %s in %s()\n", vexa_inst_name(ins->opcode), "vexa_arch_output_basic_block");
      unreachable();
    }
    int written = (int)c.a.pos - offset;
    if (written > max_len)
      length_overrun(ins, max_len, written);
    cfg->code_length = (int)c.a.pos;
    vexa_assert_text(cfg->code_length <= cfg->code_size, "code <= (cfg->native_code + cfg->code_size)");
  }
}
