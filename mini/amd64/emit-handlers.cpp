// Emission of the throw routines and of exception-handler entry and exit.
//
// A finally or fault block is called from its `leave` with `call_handler`
// (a near call, RSP kept 16-aligned by the extra 8 bytes) and returns with
// `endfinally`; a filter returns with `endfilter`, its answer in RAX. Both
// first reset RSP from the stack-pointer variable of their region, which
// `start_handler` fills on entry, so whatever the block pushed is dropped.
// The call site of a `call_handler` is a hole in the try blocks the leave
// crosses: an exception raised inside the handler is not caught by them.
#include "eglib/glib.h"
#include "mini/amd64/emit.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"

namespace vexa_emit {
namespace {

using amd64::Alu;
using amd64::mem;
using amd64::Reg;
using amd64::W;

constexpr int kRegionKindMask = 0xF0, kRegionFinally = 0x10, kRegionFault = 0x40, kRegionFilter = 0x80;

// The exception object in RDI, then the JIT internal call; the native offset
// after the call goes into the instruction's back-end word.
void emit_throw(Ctx& c, VexaInst* ins, int icall) {
  if (ins->sreg1 != (int)Reg::rdi)
    c.a.mov(W::q, Reg::rdi, gp(ins->sreg1));
  emit_far_call(c, VEXA_PATCH_INFO_JIT_ICALL_ID, nullptr, icall, true);
  mark_gc_callsite(c, ins);
}

amd64::Mem spvar_slot(Ctx& c) {
  VexaInst* spvar = vexa_find_spvar_for_region(c.cfg, c.bb->region);
  vexa_assert_text(spvar, "spvar");
  return mem(gp(spvar->inst_basereg), spvar->inst_offset);
}

void emit_call_handler(Ctx& c, VexaInst* ins) {
  c.a.alu(Alu::sub, W::q, Reg::rsp, 8);
  add_patch(c.cfg, (int32_t)c.a.pos, VEXA_PATCH_INFO_BB, ins->inst_target_bb);
  c.a.call32(0);
  // The leave's clauses, from this instruction's entry back to the block's own.
  auto* call = (VexaCallInst*)ins;
  for (auto* l = (GList*)call->clause_holes; l && l != (GList*)c.bb->clause_holes; l = l->prev)
    vexa_cfg_add_try_hole(c.cfg, static_cast<VexaLeaveClause*>(l->data)->clause, c.cfg->native_code + c.a.pos, c.bb);
  c.a.alu(Alu::add, W::q, Reg::rsp, 8);
}

void emit_start_handler(Ctx& c) {
  c.a.mov(W::q, spvar_slot(c), Reg::rsp);
  int kind = c.bb->region & kRegionKindMask;
  bool adjusts = kind == kRegionFinally || kind == kRegionFault || kind == kRegionFilter;
  if (adjusts && c.cfg->param_area)
    c.a.alu(Alu::sub, W::q, Reg::rsp, (int64_t)((c.cfg->param_area + 15) & ~15));
}

}  // namespace

bool emit_handlers(Ctx& c, VexaInst* ins) {
  switch (ins->opcode) {
    case OP_THROW: emit_throw(c, ins, VEXA_JIT_ICALL_vexa_arch_throw_exception); return true;
    case OP_RETHROW: emit_throw(c, ins, VEXA_JIT_ICALL_vexa_arch_rethrow_exception); return true;
    case OP_CALL_HANDLER: emit_call_handler(c, ins); return true;
    case OP_START_HANDLER: emit_start_handler(c); return true;
    case OP_ENDFINALLY:
    case OP_ENDFILTER:
      c.a.mov(W::q, Reg::rsp, spvar_slot(c));
      c.a.ret();
      return true;
    case OP_GET_EX_OBJ:
      if (ins->dreg != (int)Reg::rax)
        c.a.mov(W::q, gp(ins->dreg), Reg::rax);
      return true;
    default: return false;
  }
}

}  // namespace vexa_emit
