// Prolog: push rbp / mov rbp, rsp when the method keeps a frame pointer, the
// frame allocation (probed page by page when larger than a page), RSP and
// RBP in the frame's LMF record when it keeps one, the stores of the
// callee-saved registers it uses, the moves of incoming arguments to
// their homes, and the unwind op of each step. Epilog: the same in reverse,
// behind a mark-location and remember-state so that the body's unwind state
// is restored for code placed after the epilog.
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "eglib/glib.h"
#include "mini/amd64/encoder.h"
#include "mini/amd64/frame-layout.h"
#include "mini/amd64/machine-description.h"
#include "mini/amd64/prolog-epilog.h"
#include "mini/base/debug-options.h"
#include "mini/ir/ir-services.h"
#include "mini/unwind/unwind.h"

using namespace amd64;

namespace {

constexpr int RAX = 0, RCX = 1, RSP = 4, RBP = 5, RDI = 7, R10 = 10;
constexpr int kCalleeSavedOrder[] = {3, 5, 12, 13, 14, 15};  // RBX, RBP, R12-R15
constexpr uint32_t kOptBranch = 1u << 1, kOptLoop = 1u << 13;

void unwind_op(VexaCompile* cfg, uint8_t op, int reg, int32_t val, size_t when) {
  vexa_emit_unwind_op(cfg, (int)when, op, reg, val);
}

int32_t max_epilog_size(VexaCompile* cfg) {
  return VEXA_AMD64_MAX_EPILOG_SIZE + (vexa_compile_arch(cfg)->keeps_lmf ? VEXA_AMD64_LMF_EPILOG_EXTRA : 0);
}

// Touches each page of a new frame of `size` bytes below RSP, top down,
// before RSP moves (so the unwind state stays valid while probing).
void probe_frame(Asm& a, int32_t size) {
  int32_t pages = size / VEXA_AMD64_PAGE_SIZE;
  if (pages <= 4) {
    for (int32_t k = 1; k <= pages; k++)
      a.test(W::q, mem(Reg::rsp, -(int64_t)k * VEXA_AMD64_PAGE_SIZE), Reg::rsp);
    return;
  }
  a.mov_simm32(Reg::r11, -VEXA_AMD64_PAGE_SIZE);
  size_t loop = a.pos;
  a.test(W::q, mem(Reg::rsp, Reg::r11, 1), Reg::rsp);
  a.alu(Alu::sub, W::q, Reg::r11, VEXA_AMD64_PAGE_SIZE);
  a.alu(Alu::cmp, W::q, Reg::r11, -(int64_t)pages * VEXA_AMD64_PAGE_SIZE);
  a.jcc_to(Cond::ge, loop);
}

void store(Asm& a, int storage, int reg, int base, int64_t offset) {
  switch (storage) {
    case ArgInIReg:
    case ArgGSharedVtInReg: a.mov(W::q, mem((Reg)base, offset), (Reg)reg); break;
    case ArgInFloatReg: a.sse(Sse::movss_st, mem((Reg)base, offset), (Xmm)reg); break;
    case ArgInDoubleReg: a.sse(Sse::movsd_st, mem((Reg)base, offset), (Xmm)reg); break;
    case ArgNone: break;
    default: vexa_assert_not_reached();
  }
}

void move_arguments(VexaCompile* cfg, Asm& a, CallInfo* cinfo) {
  for (int32_t i = 0; i < cinfo->arg_count; i++) {
    VexaInst* ins = cfg->args[i];
    const ArgInfo& ainfo = cinfo->args[i];
    if (ins->flags & VEXA_INST_IS_DEAD)
      continue;
    if (ins->opcode == OP_REGVAR) {
      if (ainfo.storage == ArgInIReg)
        a.mov(W::q, (Reg)ins->dreg, (Reg)ainfo.reg);
      else if (ainfo.storage == ArgOnStack)
        a.mov(W::q, (Reg)ins->dreg, mem(Reg::rbp, 16 + ainfo.offset));
      else
        vexa_assert_not_reached();
      continue;
    }
    int base = ins->inst_basereg;
    int64_t offset = ins->inst_offset;
    switch (ainfo.storage) {
      case ArgInIReg:
      case ArgGSharedVtInReg:
      case ArgInFloatReg:
      case ArgInDoubleReg: store(a, ainfo.storage, ainfo.reg, base, offset); break;
      case ArgValuetypeInReg:
        for (int q = 0; q < 2; q++)
          store(a, (int)ainfo.pair_storage[q], ainfo.pair_regs[q], base, offset + 8 * q);
        break;
      case ArgOnStack:
      case ArgGSharedVtOnStack: break;  // the home is the incoming slot
      default: vexa_assert_not_reached();
    }
  }
}

// The entry block often starts by reloading arguments from the homes the
// prolog just stored them to: such a reload becomes a move from the argument
// register, or nothing when it reloads into that register. This relies on the
// rule that the upper half of an I4 value is undefined (docs/jit-back-end.md):
// a `loadi4_membase` replaced by a 64-bit move hands its consumers the same
// low 32 bits, and nothing may read the others.
void rewrite_first_block_reloads(VexaCompile* cfg, CallInfo* cinfo) {
  VexaBasicBlock* bb = cfg->bb_entry;
  if (!bb)
    return;
  VexaInst* ins = vexa_inst_first_real(bb->code);
  if (!ins && bb->next_bb) {
    bb = bb->next_bb;
    ins = vexa_inst_first_real(bb->code);
  }
  if (!ins || bb->in_count > 1)
    return;
  for (int32_t i = 0; i < cinfo->arg_count && ins; i++) {
    VexaInst* var = cfg->args[i];
    const ArgInfo& ainfo = cinfo->args[i];
    if (ainfo.storage != ArgInIReg)
      continue;
    bool match = false;
    if (var->opcode == OP_REGVAR) {
      if (ins->opcode == OP_MOVE && ins->sreg1 == var->dreg && ins->dreg == ainfo.reg) {
        vexa_nullify_inst(ins);
        match = true;
      }
    } else if ((ins->opcode == OP_LOAD_MEMBASE || ins->opcode == OP_LOADI4_MEMBASE) &&
               ins->inst_basereg == var->inst_basereg && ins->inst_offset == var->inst_offset) {
      if (ins->dreg == ainfo.reg) {
        vexa_nullify_inst(ins);
        match = true;
      } else {
        ins->opcode = OP_MOVE;
        ins->sreg1 = ainfo.reg;
        ins->inst_offset = 0;
        match = ins->dreg == RAX;
      }
    }
    if (match)
      ins = vexa_inst_first_real(ins->next);
  }
}

void estimate_block_lengths(VexaCompile* cfg) {
  if (!(cfg->opt & kOptBranch) || cfg->num_bblocks >= 800)
    return;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    int32_t len = (cfg->opt & kOptLoop) && bb->loop_body_start_flag && bb->nesting > 0 ? 8 : 0;
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      if (vexa_ir::is_ir_op(ins->opcode))
        len += vexa_md::max_len(ins->opcode);
    if (bb == cfg->bb_entry || bb == cfg->bb_exit)
      len += max_epilog_size(cfg);
    bb->max_length = len;
  }
}

void fill_frame_for_debugging(Asm& a, int32_t size) {
  a.mov(W::q, mem(Reg::rsp, -8), Reg::rdi);
  a.mov(W::q, mem(Reg::rsp, -16), Reg::rcx);
  a.mov_imm64(Reg::rax, 0x2a2a2a2a2a2a2a2aull);
  a.mov_imm32(Reg::rcx, (uint64_t)(size / 8));
  a.mov(W::q, Reg::rdi, Reg::rsp);
  a.cld();
  a.rep_stosq();
  a.mov(W::q, Reg::rdi, mem(Reg::rsp, -8));
  a.mov(W::q, Reg::rcx, mem(Reg::rsp, -16));
}

void store_cell_address(Asm& a, VexaInst* home, void* cell) {
  vexa_assertf(home->opcode == OP_REGOFFSET, "home->opcode == OP_REGOFFSET");
  auto address = (uint64_t)(uintptr_t)cell;
  if (address <= UINT32_MAX)
    a.mov_imm32(Reg::r11, address);
  else
    a.mov_imm64(Reg::r11, address);
  a.mov(W::q, mem((Reg)home->inst_basereg, home->inst_offset), Reg::r11);
}

void finish(VexaCompile* cfg, const Asm& a) {
  vexa_assertf(a.pos <= (size_t)cfg->code_size, "code <= (cfg->native_code + cfg->code_size)");
  cfg->code_length = (int32_t)a.pos;
  vexa_assertf((uint32_t)cfg->code_length <= (uint32_t)cfg->code_size, "(guint)len <= cfg->code_size");
}

// The frame's LMF record: a frame slot of the method.
VexaInst* lmf_record(VexaCompile* cfg) {
  VexaInst* lmf = cfg->lmf_var;
  vexa_assertf(lmf && lmf->opcode == OP_REGOFFSET, "cfg->lmf_var->opcode == OP_REGOFFSET");
  return lmf;
}

// The record gets RSP and RBP as the frame has them, so that an unwind from
// the record finds both; without a frame pointer RBP is still the caller's,
// and the record is where the unwinder finds it.
void save_frame_in_lmf(VexaCompile* cfg, Asm& a, bool omit_fp) {
  VexaInst* lmf = lmf_record(cfg);
  Reg base = (Reg)lmf->inst_basereg;
  a.mov(W::q, mem(base, lmf->inst_offset + VEXA_AMD64_LMF_RSP_OFFSET), Reg::rsp);
  a.mov(W::q, mem(base, lmf->inst_offset + VEXA_AMD64_LMF_RBP_OFFSET), Reg::rbp);
  if (omit_fp)
    unwind_op(cfg, DW_CFA_offset, RBP, lmf->inst_offset + VEXA_AMD64_LMF_RBP_OFFSET - cfg->cfa_offset, a.pos);
}

}  // namespace

extern "C" {

void* ss_trampoline;
void* bp_trampoline;

uint8_t* vexa_arch_emit_prolog(VexaCompile* cfg) {
  VexaCompileArch* arch = vexa_compile_arch(cfg);
  CallInfo* cinfo = vexa_arch_method_call_info(cfg);
  bool omit_fp = arch->omit_fp;
  uint32_t il_size = cfg->header ? cfg->header->code_size : 0;
  cfg->code_size = (int32_t)std::max<uint32_t>(4 * il_size, 1024);
  cfg->native_code = (uint8_t*)vexaeg_malloc((size_t)cfg->code_size);
  Asm a(cfg->native_code, (size_t)cfg->code_size);

  cfg->cfa_reg = RSP;
  cfg->cfa_offset = 8;
  unwind_op(cfg, DW_CFA_def_cfa, RSP, 8, 0);
  unwind_op(cfg, DW_CFA_offset, VEXA_UNWIND_IP_REG, -8, 0);
  if (!omit_fp) {
    a.push(Reg::rbp);
    cfg->cfa_offset = 16;
    unwind_op(cfg, DW_CFA_def_cfa_offset, 0, 16, a.pos);
    unwind_op(cfg, DW_CFA_offset, RBP, -16, a.pos);
    a.mov(W::q, Reg::rbp, Reg::rsp);
    cfg->cfa_reg = RBP;
    unwind_op(cfg, DW_CFA_def_cfa_register, RBP, 0, a.pos);
  }

  int32_t size = vexa_arch_frame_alloc_size(cfg);
  arch->frame_alloc_size = size;
  if (size) {
    if (size > VEXA_AMD64_PAGE_SIZE)
      probe_frame(a, size);
    a.alu(Alu::sub, W::q, Reg::rsp, size);
    if (omit_fp) {
      cfg->cfa_offset += size;
      unwind_op(cfg, DW_CFA_def_cfa_offset, 0, cfg->cfa_offset, a.pos);
    }
    if (mini_debug_options.init_stacks)
      fill_frame_for_debugging(a, size);
  }

  if (arch->keeps_lmf)
    save_frame_in_lmf(cfg, a, omit_fp);

  int frame_reg = omit_fp ? RSP : RBP;
  int32_t save_offset = arch->save_area_offset;
  for (int r : kCalleeSavedOrder) {
    if (!(arch->saved_int_regs & (1u << r)))
      continue;
    a.mov(W::q, mem((Reg)frame_reg, save_offset), (Reg)r);
    unwind_op(cfg, DW_CFA_offset, r, omit_fp ? save_offset - cfg->cfa_offset : save_offset - 16, a.pos);
    save_offset += 8;
  }

  if (VexaInst* rgctx = cfg->rgctx_var) {
    vexa_assertf(rgctx->opcode == OP_REGOFFSET && (rgctx->inst_basereg == RBP || rgctx->inst_basereg == RSP),
                 "cfg->rgctx_var->opcode == OP_REGOFFSET && (cfg->rgctx_var->inst_basereg == AMD64_RBP || "
                 "cfg->rgctx_var->inst_basereg == AMD64_RSP)");
    a.mov(W::q, mem((Reg)rgctx->inst_basereg, rgctx->inst_offset), (Reg)R10);
  }

  estimate_block_lengths(cfg);

  if (arch->signature->ret->type != VEXA_TYPE_VOID && cfg->vret_addr && cfg->vret_addr->opcode != OP_REGVAR)
    a.mov(W::q, mem((Reg)cfg->vret_addr->inst_basereg, cfg->vret_addr->inst_offset), (Reg)cinfo->ret.reg);

  move_arguments(cfg, a, cinfo);
  if (!arch->keeps_lmf)
    rewrite_first_block_reloads(cfg, cinfo);

  if (cfg->gen_sdb_seq_points) {
    store_cell_address(a, arch->ss_tramp_home, &ss_trampoline);
    store_cell_address(a, arch->bp_tramp_home, &bp_trampoline);
  }

  finish(cfg, a);
  cfg->prolog_end = cfg->code_length;
  return cfg->native_code + cfg->code_length;
}

void vexa_arch_emit_epilog(VexaCompile* cfg) {
  VexaCompileArch* arch = vexa_compile_arch(cfg);
  CallInfo* cinfo = vexa_arch_method_call_info(cfg);
  bool omit_fp = arch->omit_fp;
  int32_t needed = max_epilog_size(cfg) + 16;
  if (cfg->code_size - cfg->code_length < needed) {
    cfg->code_size = cfg->code_size * 2 + needed;
    cfg->native_code = (uint8_t*)vexaeg_realloc(cfg->native_code, (size_t)cfg->code_size);
    cfg->stat_code_reallocs++;
  }
  Asm a(cfg->native_code, (size_t)cfg->code_size, (size_t)cfg->code_length);
  cfg->epilog_begin = cfg->code_length;
  // The record keeps the epilog's size, from which the unwinder finds where
  // the mark-location op points.
  cfg->has_unwind_info_for_epilog = 1;
  unwind_op(cfg, DW_CFA_vexa_mark_location, 0, 0, a.pos);
  unwind_op(cfg, DW_CFA_remember_state, 0, 0, a.pos);

  // RBP is not among the registers saved for the LMF's sake: the record holds it.
  if (arch->keeps_lmf && (cfg->used_int_regs & (1u << RBP))) {
    VexaInst* lmf = lmf_record(cfg);
    a.mov(W::q, Reg::rbp, mem((Reg)lmf->inst_basereg, lmf->inst_offset + VEXA_AMD64_LMF_RBP_OFFSET));
    if (omit_fp)
      unwind_op(cfg, DW_CFA_same_value, RBP, 0, a.pos);
  }

  int frame_reg = omit_fp ? RSP : RBP;
  int32_t save_offset = arch->save_area_offset;
  for (int r : kCalleeSavedOrder) {
    if (!(arch->saved_int_regs & (1u << r)))
      continue;
    if (cfg->used_int_regs & (1u << r)) {
      a.mov(W::q, (Reg)r, mem((Reg)frame_reg, save_offset));
      unwind_op(cfg, DW_CFA_same_value, r, 0, a.pos);
    }
    save_offset += 8;
  }

  if (cinfo->ret.storage == ArgValuetypeInReg) {
    for (int q = 0; q < 2; q++) {
      Mem slot = mem((Reg)cfg->ret->inst_basereg, cfg->ret->inst_offset + 8 * q);
      Reg reg = (Reg)cinfo->ret.pair_regs[q];
      switch (cinfo->ret.pair_storage[q]) {
        case ArgInIReg:
          switch (cinfo->ret.pair_size[q]) {
            case 1: a.mov(W::b, reg, slot); break;
            case 2: a.mov(W::w, reg, slot); break;
            case 4: a.mov(W::d, reg, slot); break;
            default: a.mov(W::q, reg, slot); break;
          }
          break;
        case ArgInFloatReg: a.sse(Sse::movss, (Xmm)cinfo->ret.pair_regs[q], slot); break;
        case ArgInDoubleReg: a.sse(Sse::movsd, (Xmm)cinfo->ret.pair_regs[q], slot); break;
        case ArgNone: break;
        default: vexa_assert_not_reached();
      }
    }
  }

  if (omit_fp) {
    if (arch->frame_alloc_size)
      a.alu(Alu::add, W::q, Reg::rsp, arch->frame_alloc_size);
  } else {
    a.leave();
    unwind_op(cfg, DW_CFA_same_value, RBP, 0, a.pos);
  }
  unwind_op(cfg, DW_CFA_def_cfa, RSP, 8, a.pos);
  cfg->cfa_reg = RSP;
  cfg->cfa_offset = 8;
  a.ret();
  unwind_op(cfg, DW_CFA_restore_state, 0, 0, a.pos);
  finish(cfg, a);
  cfg->epilog_end = cfg->code_length;
}

uint8_t* vexa_emit_stack_alloc(VexaCompile* cfg, uint8_t* code, VexaInst* ins) {
  Asm a(code, SIZE_MAX / 2);
  const int sreg = ins->sreg1, dreg = ins->dreg;
  // R11 = the size rounded up to 16; the size register keeps its value.
  a.mov(W::q, Reg::r11, (Reg)sreg);
  a.alu(Alu::add, W::q, Reg::r11, 15);
  a.alu(Alu::and_, W::q, Reg::r11, -16);
  // RSP moves one page at a time, touching each page on the way down.
  size_t loop = a.pos;
  a.alu(Alu::cmp, W::q, Reg::r11, VEXA_AMD64_PAGE_SIZE);
  size_t done = a.jcc8(Cond::b, 0);
  a.alu(Alu::sub, W::q, Reg::rsp, VEXA_AMD64_PAGE_SIZE);
  a.test(W::q, mem(Reg::rsp), Reg::rsp);
  a.alu(Alu::sub, W::q, Reg::r11, VEXA_AMD64_PAGE_SIZE);
  a.jmp_to(loop);
  code[done + 1] = (uint8_t)(a.pos - (done + 2));
  a.alu(Alu::sub, W::q, Reg::rsp, Reg::r11);

  if (ins->flags & VEXA_INST_INIT) {
    // rep stosq over the block: RCX = the rounded size in words, computed
    // again from the size register (R11 was used up by the page walk).
    int pushed = 0;
    for (int r : {RAX, RCX, RDI})
      if (r != dreg) {
        a.push((Reg)r);
        pushed += 8;
      }
    if (sreg != RCX)
      a.mov(W::q, Reg::rcx, (Reg)sreg);
    a.alu(Alu::add, W::q, Reg::rcx, 15);
    a.shift(Shift::shr, W::q, Reg::rcx, 4);
    a.shift(Shift::shl, W::q, Reg::rcx, 1);
    a.alu(Alu::xor_, W::d, Reg::rax, Reg::rax);
    a.lea(W::q, Reg::rdi, mem(Reg::rsp, pushed));
    if (cfg->param_area)
      a.alu(Alu::add, W::q, Reg::rdi, cfg->param_area);
    a.cld();
    a.rep_stosq();
    for (int r : {RDI, RCX, RAX})
      if (r != dreg)
        a.pop((Reg)r);
  }
  return code + a.pos;
}

int32_t vexa_arch_walker_epilog_size(VexaCompile* cfg) { return cfg->code_length - cfg->epilog_begin; }

}  // extern "C"
