// Emission of the operations through which compiled code cooperates with the
// runtime: fences and atomic memory operations, the collector's card-marking
// write barrier and safe-point poll, the lazy class-initialisation check, the
// null probe of `this`, dynamic stack allocation, the stack pointer kept in
// the frame's LMF record at each call, and the markers that record where in
// the code a variable's live range starts and ends and where a reference
// becomes live (for the GC maps): they emit nothing and note the offset.
//
// Atomic loads need no fence under x86-64 ordering; sequentially consistent
// stores add MFENCE; read-modify-write forms use LOCK XADD, LOCK CMPXCHG or
// the implicitly locked XCHG. `localloc` allocates through the prolog's
// page-walking stack allocation, which keeps the size register's value for
// later uses; small constant sizes are a single SUB RSP.
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/objects/runtime-vtable.h"
#include "mini/amd64/emit.h"
#include "mini/amd64/frame-layout.h"
#include "mini/amd64/arch-services.h"
#include "mini/amd64/prolog-epilog.h"
#include "mini/ir/ir.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"

namespace vexa_emit {
namespace {

using amd64::Alu;
using amd64::Asm;
using amd64::Cond;
using amd64::mem;
using amd64::Reg;
using amd64::Shift;
using amd64::Sse;
using amd64::W;

constexpr int kSequentiallyConsistent = 3;

VexaCardTableInfo card_table_info;
bool card_table_info_set;

void fence_if_sequential(Ctx& c, VexaInst* ins) {
  if (ins->backend == kSequentiallyConsistent)
    c.a.mfence();
}

// The JIT internal call `id` through mov r11, imm64; call r11, its immediate
// 8-aligned so that the site can be retargeted atomically.
void call_jit_icall(Ctx& c, int id) {
  emit_far_call(c, VEXA_PATCH_INFO_JIT_ICALL_ID, nullptr, id, true);
}

bool emit_atomic_load(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  Reg d = gp(ins->dreg);
  amd64::Mem m = mem(gp(ins->sreg1), ins->inst_offset);
  switch (ins->opcode) {
    case OP_ATOMIC_LOAD_I1: a.movsx(W::q, d, W::b, m); return true;
    case OP_ATOMIC_LOAD_U1: a.movzx(W::q, d, W::b, m); return true;
    case OP_ATOMIC_LOAD_I2: a.movsx(W::q, d, W::w, m); return true;
    case OP_ATOMIC_LOAD_U2: a.movzx(W::q, d, W::w, m); return true;
    case OP_ATOMIC_LOAD_I4: a.movsxd(d, m); return true;
    case OP_ATOMIC_LOAD_U4: a.mov(W::d, d, m); return true;
    case OP_ATOMIC_LOAD_I8:
    case OP_ATOMIC_LOAD_U8: a.mov(W::q, d, m); return true;
    case OP_ATOMIC_LOAD_R4: a.sse(Sse::movss, xr(ins->dreg), m); return true;
    case OP_ATOMIC_LOAD_R8: a.sse(Sse::movsd, xr(ins->dreg), m); return true;
    default: return false;
  }
}

bool emit_atomic_store(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  amd64::Mem m = mem(gp(ins->dreg), ins->inst_offset);
  switch (ins->opcode) {
    case OP_ATOMIC_STORE_I1:
    case OP_ATOMIC_STORE_U1: a.mov(W::b, m, gp(ins->sreg1)); break;
    case OP_ATOMIC_STORE_I2:
    case OP_ATOMIC_STORE_U2: a.mov(W::w, m, gp(ins->sreg1)); break;
    case OP_ATOMIC_STORE_I4:
    case OP_ATOMIC_STORE_U4: a.mov(W::d, m, gp(ins->sreg1)); break;
    case OP_ATOMIC_STORE_I8:
    case OP_ATOMIC_STORE_U8: a.mov(W::q, m, gp(ins->sreg1)); break;
    case OP_ATOMIC_STORE_R4: a.sse(Sse::movss_st, m, xr(ins->sreg1)); break;
    case OP_ATOMIC_STORE_R8: a.sse(Sse::movsd_st, m, xr(ins->sreg1)); break;
    default: return false;
  }
  fence_if_sequential(c, ins);
  return true;
}

bool emit_atomic_rmw(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  bool wide = ins->opcode == OP_ATOMIC_ADD_I8 || ins->opcode == OP_ATOMIC_EXCHANGE_I8 ||
              ins->opcode == OP_ATOMIC_CAS_I8;
  W w = wide ? W::q : W::d;
  amd64::Mem m = mem(gp(ins->sreg1), ins->inst_offset);
  switch (ins->opcode) {
    case OP_ATOMIC_ADD_I4:
    case OP_ATOMIC_ADD_I8: {
      // The new value: the old one from XADD plus the addend.
      Reg t = (ins->dreg == ins->sreg1 || ins->dreg == ins->sreg2) ? Reg::r11 : gp(ins->dreg);
      a.mov(w, t, gp(ins->sreg2));
      a.lock_xadd(w, m, t);
      a.alu(Alu::add, w, t, gp(ins->sreg2));
      if (t == Reg::r11)
        a.mov(w, gp(ins->dreg), Reg::r11);
      return true;
    }
    case OP_ATOMIC_EXCHANGE_I4:
    case OP_ATOMIC_EXCHANGE_I8:
      a.mov(w, Reg::r11, gp(ins->sreg2));
      a.xchg(w, m, Reg::r11);
      a.mov(w, gp(ins->dreg), Reg::r11);
      return true;
    case OP_ATOMIC_CAS_I4:
    case OP_ATOMIC_CAS_I8:
      vexa_assert_text(ins->sreg3 == (int)Reg::rax, "ins->sreg3 == AMD64_RAX");
      vexa_assert_text(ins->sreg1 != (int)Reg::rax, "ins->sreg1 != AMD64_RAX");
      vexa_assert_text(ins->sreg1 != ins->sreg2, "ins->sreg1 != ins->sreg2");
      a.lock_cmpxchg(w, m, gp(ins->sreg2));
      if (ins->dreg != (int)Reg::rax)
        a.mov(W::q, gp(ins->dreg), Reg::rax);
      return true;
    default: return false;
  }
}

// RDX = value >> shift, compared with the shifted nursery start; the JNE
// skips the marking when the value is not in the nursery.
size_t emit_nursery_check(Asm& a, int value_reg) {
  if (value_reg != (int)Reg::rdx)
    a.mov(W::q, Reg::rdx, gp(value_reg));
  a.shift(Shift::shr, W::q, Reg::rdx, card_table_info.nursery_shift);
  uint64_t start = card_table_info.nursery_start >> card_table_info.nursery_shift;
  if (start <= 0x7FFFFFFF) {
    a.alu(Alu::cmp, W::q, Reg::rdx, (int64_t)start);
  } else {
    // No free register: RBX, saved in the red zone.
    a.mov(W::q, mem(Reg::rsp, -8), Reg::rbx);
    if (start <= 0xFFFFFFFF)
      a.mov_imm32(Reg::rbx, start);
    else
      a.mov_imm64(Reg::rbx, start);
    a.alu(Alu::cmp, W::q, Reg::rdx, Reg::rbx);
    a.mov(W::q, Reg::rbx, mem(Reg::rsp, -8));
  }
  return a.jcc8(Cond::ne, 0);
}

bool emit_card_table_wbarrier(Ctx& c, VexaInst* ins) {
  vexa_assert_text(ins->sreg1 == (int)Reg::rax, "ins->sreg1 == AMD64_RAX");
  if (ins->sreg1 == (int)Reg::rsp || ins->sreg2 == (int)Reg::rsp)
    return true;
  vexa_assert_text(card_table_info_set, "card table info set");
  Asm& a = c.a;
  // The stored value must stay where the conservative stack scan sees it
  // until its card is written: a thread stopped in between must keep the
  // young object alive and in place. RDX is the scratch register, so a
  // value that arrives there is kept in the red zone, which the scan covers.
  if (ins->sreg2 == (int)Reg::rdx)
    a.mov(W::q, mem(Reg::rsp, -16), Reg::rdx);
  size_t skip = SIZE_MAX;
  if (card_table_info.nursery_check)
    skip = emit_nursery_check(a, ins->sreg2);
  a.mov(W::q, Reg::rdx, gp(ins->sreg1));
  a.shift(Shift::shr, W::q, Reg::rdx, card_table_info.card_shift);
  if (card_table_info.card_mask)
    a.alu(Alu::and_, W::q, Reg::rdx, (int64_t)card_table_info.card_mask);
  // The card table's base comes from a constant slot behind the code.
  add_patch(c.cfg, (int32_t)a.pos, VEXA_PATCH_INFO_GC_CARD_TABLE_ADDR, card_table_info.card_table);
  a.force_rex(0x01);
  a.alu(Alu::add, W::q, Reg::rdx, amd64::rip(0));
  a.mov(W::b, mem(Reg::rdx, 0), 1);
  if (skip != SIZE_MAX)
    a.buf[skip + 1] = (uint8_t)(a.pos - (skip + 2));
  return true;
}

// The XMM registers variables hold across blocks (none before frame layout).
uint32_t global_xmm_regs(VexaCompile* cfg) { return cfg->arch ? vexa_compile_arch(cfg)->global_xmm_regs : 0; }

// The XMM registers variables hold across blocks, stored to or loaded from
// their frame area; the call of a poll changes every XMM register.
void move_global_xmm(Ctx& c, bool save) {
  VexaCompileArch* arch = vexa_compile_arch(c.cfg);
  Reg base = (Reg)c.cfg->frame_base_reg;
  int32_t offset = arch->xmm_save_offset;
  for (int r = 0; r < 16; r++) {
    if (!(arch->global_xmm_regs & (1u << r)))
      continue;
    if (save)
      c.a.sse(Sse::movups_st, mem(base, offset), xr(r));
    else
      c.a.sse(Sse::movups, xr(r), mem(base, offset));
    offset += 16;
  }
}

// The flag word's bit 0 tested; the call only when it is set.
bool emit_safe_point(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  a.test(W::d, mem(gp(ins->sreg1), 0), 1);
  if (global_xmm_regs(c.cfg)) {
    size_t skip = a.jcc32(Cond::e, 0);
    move_global_xmm(c, true);
    call_jit_icall(c, VEXA_JIT_ICALL_vexa_threads_state_poll);
    move_global_xmm(c, false);
    int32_t disp = (int32_t)(a.pos - (skip + 6));
    memcpy(a.buf + skip + 2, &disp, 4);
    return true;
  }
  size_t skip = a.jcc8(Cond::e, 0);
  call_jit_icall(c, VEXA_JIT_ICALL_vexa_threads_state_poll);
  vexa_assert(a.pos - (skip + 2) <= 127);
  a.buf[skip + 1] = (uint8_t)(a.pos - (skip + 2));
  return true;
}

}  // namespace

// A poll's save and restore of the global XMM registers: at most 9 bytes
// each way per register, and 4 more for the long form of its branch.
int safe_point_max_length(VexaCompile* cfg, VexaInst* ins) {
  if (ins->opcode != OP_GC_SAFE_POINT)
    return 0;
  uint32_t regs = global_xmm_regs(cfg);
  return regs ? 18 * __builtin_popcount(regs) + 4 : 0;
}

namespace {

bool emit_generic_class_init(Ctx& c, VexaInst* ins) {
  vexa_assert_text(ins->sreg1 == (int)Reg::rdi, "ins->sreg1 == VEXA_AMD64_ARG_REG1");
  Asm& a = c.a;
  a.force_rex();
  a.test(W::d, mem(Reg::rdi, offsetof(VexaVTable, initialized)), 1);
  size_t skip = a.jcc8(Cond::ne, 0);
  call_jit_icall(c, VEXA_JIT_ICALL_vexa_generic_class_init);
  mark_gc_callsite(c, ins);
  vexa_assert(a.pos - (skip + 2) <= 127);
  a.buf[skip + 1] = (uint8_t)(a.pos - (skip + 2));
  return true;
}

void result_above_param_area(Ctx& c, VexaInst* ins) {
  c.a.mov(W::q, gp(ins->dreg), Reg::rsp);
  if (c.cfg->param_area)
    c.a.alu(Alu::add, W::q, gp(ins->dreg), (int64_t)c.cfg->param_area);
}

// The page-walking allocation with its size in a register.
void stack_alloc(Ctx& c, VexaInst* ins) {
  uint8_t* end = vexa_emit_stack_alloc(c.cfg, c.a.buf + c.a.pos, ins);
  c.a.pos = (size_t)(end - c.a.buf);
}

bool emit_localloc(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  bool zero = ins->flags & VEXA_INST_INIT;
  if (ins->opcode == OP_LOCALLOC) {
    stack_alloc(c, ins);
  } else {
    int64_t size = (ins->inst_imm + 15) & ~(int64_t)15;
    if ((zero && size > 63) || size >= VEXA_AMD64_PAGE_SIZE) {
      // The size goes through the destination, which the result overwrites.
      a.mov_imm32(gp(ins->dreg), (uint64_t)size);
      VexaInst sized = *ins;
      sized.sreg1 = ins->dreg;
      stack_alloc(c, &sized);
    } else {
      a.alu(Alu::sub, W::q, Reg::rsp, size);
      if (zero) {
        a.alu(Alu::xor_, W::d, gp(ins->dreg), gp(ins->dreg));
        for (int64_t off = 0; off < size; off += 8)
          a.mov(W::q, mem(Reg::rsp, off), gp(ins->dreg));
      }
    }
  }
  result_above_param_area(c, ins);
  return true;
}

// The memory access faults on a null `this`; the flags are not used.
bool emit_check_this(Ctx& c, VexaInst* ins) {
  c.a.alu(Alu::cmp, W::b, mem(gp(ins->sreg1), 0), gp(ins->sreg1));
  return true;
}

// The stack pointer at a call, stored in the frame's LMF record so that a
// walk from the record finds this frame as it is during the call.
bool emit_save_sp_to_lmf(Ctx& c) {
  VexaInst* lmf = c.cfg->lmf_var;
  vexa_assert_text(lmf && lmf->opcode == OP_REGOFFSET, "cfg->lmf_var->opcode == OP_REGOFFSET");
  c.a.mov(W::q, mem(gp(lmf->inst_basereg), lmf->inst_offset + VEXA_AMD64_LMF_RSP_OFFSET), Reg::rsp);
  return true;
}

// A live range's start or end: the current offset, on variable inst_c0.
bool emit_live_range_mark(Ctx& c, VexaInst* ins) {
  VexaCompile* cfg = c.cfg;
  vexa_assert_text(ins->inst_c0 >= 0 && ins->inst_c0 < cfg->var_count, "ins->inst_c0 < cfg->num_varinfo");
  VexaMethodVar& var = cfg->vars[ins->inst_c0];
  bool start = ins->opcode == OP_LIVERANGE_START;
  (start ? var.live_range_start : var.live_range_end) = (int32_t)c.a.pos;
  if (cfg->verbosity > 1)
    printf(start ? "R%d START=0x%x\n" : "R%d END=0x%x\n", cfg->var_table[ins->inst_c0]->dreg, (unsigned)c.a.pos);
  return true;
}

// A GC-map marker: the current offset in its back-end word; a spill slot's
// definition is also put at the head of its block's list.
bool emit_gc_mark(Ctx& c, VexaInst* ins) {
  ins->backend = (int32_t)c.a.pos;
  if (ins->opcode == OP_GC_SPILL_SLOT_LIVENESS_DEF) {
    auto* cell = static_cast<GSList*>(vexa_mempool_alloc0(c.cfg->mempool, sizeof(GSList)));
    cell->data = ins;
    cell->next = static_cast<GSList*>(c.bb->spill_slot_defs);
    c.bb->spill_slot_defs = cell;
  }
  return true;
}

}  // namespace

bool emit_runtime(Ctx& c, VexaInst* ins) {
  switch (ins->opcode) {
    case OP_MEMORY_BARRIER: fence_if_sequential(c, ins); return true;
    case OP_CARD_TABLE_WBARRIER: return emit_card_table_wbarrier(c, ins);
    case OP_GC_SAFE_POINT: return emit_safe_point(c, ins);
    case OP_GENERIC_CLASS_INIT: return emit_generic_class_init(c, ins);
    case OP_LOCALLOC:
    case OP_LOCALLOC_IMM: return emit_localloc(c, ins);
    case OP_CHECK_THIS: return emit_check_this(c, ins);
    case OP_AMD64_SAVE_SP_TO_LMF: return emit_save_sp_to_lmf(c);
    case OP_LIVERANGE_START:
    case OP_LIVERANGE_END: return emit_live_range_mark(c, ins);
    case OP_GC_LIVENESS_DEF:
    case OP_GC_LIVENESS_USE:
    case OP_GC_SPILL_SLOT_LIVENESS_DEF:
    case OP_GC_PARAM_SLOT_LIVENESS_DEF: return emit_gc_mark(c, ins);
    default: return emit_atomic_load(c, ins) || emit_atomic_store(c, ins) || emit_atomic_rmw(c, ins);
  }
}

}  // namespace vexa_emit

extern "C" void vexa_amd64_set_card_table_info(const VexaCardTableInfo* info) {
  vexa_emit::card_table_info = *info;
  vexa_emit::card_table_info_set = true;
}
