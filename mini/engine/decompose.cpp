// IR decomposition (decompose.h).
//
// The per-instruction hook rewrites by table: a row either changes the opcode
// in place, or appends a sequence after the instruction (compares,
// conditional exceptions and a final operation that writes the instruction's
// destination) and turns the instruction into `nop`. Every 32-bit test reads
// only the low half of its source, since the upper half of an I4 value is
// undefined (docs/jit-back-end.md): the compares of checked conversions from
// int are `icompare_imm`, and the unsigned 32-bit view of a value is
// `zext_i4`.
//
// The passes emit each instruction's replacement into a scratch block that is
// current while they run, then splice it in place of the instruction.
#include "mini/engine/decompose.h"

#include "eglib/glib.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-internals.h"
#include "mini/amd64/arch-services.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "mini/ir/patch-kinds.h"
#include "mini/ir/rgctx-records.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/engine/seams/jit-icall.h"
#include "utils/assert-text.h"

namespace {

constexpr const char* kOverflow = "OverflowException";
constexpr int32_t kPageSize = 4096;  // the target's page: implicit null checks fault below it

VexaInst* emit(VexaCompile* cfg, int opcode, int dreg = -1, int sreg1 = -1, int sreg2 = -1) {
  VexaInst* ins = vexa_inst_new(cfg, opcode);
  ins->dreg = dreg;
  ins->sreg1 = sreg1;
  ins->sreg2 = sreg2;
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

void compare_imm(VexaCompile* cfg, int opcode, int sreg, int64_t imm) { emit(cfg, opcode, -1, sreg)->inst_imm = imm; }

void cond_exc(VexaCompile* cfg, int opcode, const char* name) { emit(cfg, opcode)->inst_p1 = (void*)name; }

const char* carried_name(VexaInst* ins) { return ins->inst_p0 ? (const char*)ins->inst_p0 : kOverflow; }

// A range check of a checked conversion, then the final operation.
struct Check {
  int compare;  // icompare_imm or lcompare_imm
  int64_t imm;
  int exc;
};

struct ConvRow {
  uint16_t op;
  Check checks[2];
  int nchecks;
  int final_op;
  int64_t final_imm;  // for and_imm forms
};

constexpr int I = OP_ICOMPARE_IMM, L = OP_LCOMPARE_IMM;

constexpr ConvRow kConversions[] = {
    {OP_ICONV_TO_OVF_I4_UN, {{I, 0, OP_COND_EXC_ILT}}, 1, OP_MOVE, 0},
    {OP_ICONV_TO_OVF_U4, {{I, 0, OP_COND_EXC_ILT}}, 1, OP_MOVE, 0},
    {OP_ICONV_TO_OVF_U1_UN, {{I, 255, OP_COND_EXC_IGT_UN}}, 1, OP_IAND_IMM, 255},
    {OP_ICONV_TO_OVF_U1, {{I, 255, OP_COND_EXC_IGT_UN}}, 1, OP_IAND_IMM, 255},
    {OP_ICONV_TO_OVF_U2_UN, {{I, 0xFFFF, OP_COND_EXC_IGT_UN}}, 1, OP_IAND_IMM, 0xFFFF},
    {OP_ICONV_TO_OVF_U2, {{I, 0xFFFF, OP_COND_EXC_IGT_UN}}, 1, OP_IAND_IMM, 0xFFFF},
    {OP_ICONV_TO_OVF_I1_UN, {{I, 127, OP_COND_EXC_IGT_UN}}, 1, OP_ICONV_TO_I1, 0},
    {OP_ICONV_TO_OVF_I2_UN, {{I, 0x7FFF, OP_COND_EXC_IGT_UN}}, 1, OP_ICONV_TO_I2, 0},
    {OP_ICONV_TO_OVF_I1, {{I, 127, OP_COND_EXC_IGT}, {I, -128, OP_COND_EXC_ILT}}, 2, OP_ICONV_TO_I1, 0},
    {OP_ICONV_TO_OVF_I2, {{I, 0x7FFF, OP_COND_EXC_IGT}, {I, -0x8000, OP_COND_EXC_ILT}}, 2, OP_ICONV_TO_I2, 0},
    {OP_ICONV_TO_OVF_U, {{I, 0, OP_COND_EXC_ILT}}, 1, OP_ZEXT_I4, 0},
    {OP_ICONV_TO_OVF_U8, {{I, 0, OP_COND_EXC_ILT}}, 1, OP_ZEXT_I4, 0},
    {OP_ICONV_TO_OVF_I8_UN, {}, 0, OP_ZEXT_I4, 0},
    {OP_ICONV_TO_OVF_U8_UN, {}, 0, OP_ZEXT_I4, 0},
    {OP_ICONV_TO_OVF_I_UN, {}, 0, OP_ZEXT_I4, 0},
    {OP_ICONV_TO_OVF_U_UN, {}, 0, OP_ZEXT_I4, 0},
    {OP_LCONV_TO_OVF_U, {{L, 0, OP_COND_EXC_LT}}, 1, OP_MOVE, 0},
    {OP_LCONV_TO_OVF_U8, {{L, 0, OP_COND_EXC_LT}}, 1, OP_MOVE, 0},
    {OP_LCONV_TO_OVF_I8_UN, {{L, 0, OP_COND_EXC_LT}}, 1, OP_MOVE, 0},
    {OP_LCONV_TO_OVF_I_UN, {{L, 0, OP_COND_EXC_LT}}, 1, OP_MOVE, 0},
    {OP_LCONV_TO_OVF_I1_UN, {{L, 127, OP_COND_EXC_GT_UN}}, 1, OP_LCONV_TO_I1, 0},
    {OP_LCONV_TO_OVF_I2_UN, {{L, 0x7FFF, OP_COND_EXC_GT_UN}}, 1, OP_LCONV_TO_I2, 0},
    {OP_LCONV_TO_OVF_I4_UN, {{L, 0x7FFFFFFF, OP_COND_EXC_GT_UN}}, 1, OP_MOVE, 0},
    {OP_LCONV_TO_OVF_U4_UN, {{L, 0xFFFFFFFF, OP_COND_EXC_GT_UN}}, 1, OP_MOVE, 0},
    {OP_LCONV_TO_OVF_U1_UN, {{L, 255, OP_COND_EXC_GT_UN}}, 1, OP_AND_IMM, 255},
    {OP_LCONV_TO_OVF_U1, {{L, 255, OP_COND_EXC_GT_UN}}, 1, OP_AND_IMM, 255},
    {OP_LCONV_TO_OVF_U2_UN, {{L, 0xFFFF, OP_COND_EXC_GT_UN}}, 1, OP_AND_IMM, 0xFFFF},
    {OP_LCONV_TO_OVF_U2, {{L, 0xFFFF, OP_COND_EXC_GT_UN}}, 1, OP_AND_IMM, 0xFFFF},
    {OP_LCONV_TO_OVF_I1, {{L, 127, OP_COND_EXC_GT}, {L, -128, OP_COND_EXC_LT}}, 2, OP_LCONV_TO_I1, 0},
    {OP_LCONV_TO_OVF_I2, {{L, 0x7FFF, OP_COND_EXC_GT}, {L, -0x8000, OP_COND_EXC_LT}}, 2, OP_LCONV_TO_I2, 0},
    {OP_LCONV_TO_OVF_I4, {{L, 0x7FFFFFFF, OP_COND_EXC_GT}, {L, -0x80000000LL, OP_COND_EXC_LT}}, 2, OP_MOVE, 0},
    {OP_LCONV_TO_OVF_U4, {{L, 0xFFFFFFFF, OP_COND_EXC_GT}, {L, 0, OP_COND_EXC_LT}}, 2, OP_MOVE, 0},
};

struct RenameRow {
  uint16_t op;
  uint16_t becomes;
};

constexpr RenameRow kRenames[] = {
    {OP_ICONV_TO_I4, OP_MOVE},        {OP_ICONV_TO_U4, OP_MOVE},        {OP_ICONV_TO_OVF_U4_UN, OP_MOVE},
    {OP_ICONV_TO_OVF_I4, OP_MOVE},    {OP_ICONV_TO_I, OP_SEXT_I4},      {OP_ICONV_TO_I8, OP_SEXT_I4},
    {OP_ICONV_TO_OVF_I, OP_SEXT_I4},  {OP_ICONV_TO_OVF_I8, OP_SEXT_I4}, {OP_ICONV_TO_U, OP_ZEXT_I4},
    {OP_ICONV_TO_U8, OP_ZEXT_I4},     {OP_LCONV_TO_I8, OP_MOVE},        {OP_LCONV_TO_U8, OP_MOVE},
    {OP_LCONV_TO_I, OP_MOVE},         {OP_LCONV_TO_U, OP_MOVE},         {OP_LCONV_TO_OVF_I, OP_MOVE},
    {OP_LCONV_TO_OVF_I8, OP_MOVE},    {OP_LCONV_TO_OVF_U8_UN, OP_MOVE}, {OP_LCONV_TO_OVF_U_UN, OP_MOVE},
    {OP_LCONV_TO_I4, OP_SEXT_I4},
    // The low 32 bits, zero-extended: a 32-bit move (a shift by zero leaves
    // the register alone on some processors).
    {OP_LCONV_TO_U4, OP_ZEXT_I4},     {OP_FCONV_TO_R8, OP_FMOVE},
};

// The result of a decomposition that replaced ins by appended instructions.
VexaInst* last_definition(VexaCompile* cfg, int dreg, int type) {
  VexaInst* last = cfg->cbb->last_ins;
  vexa_assert_text(last, "ins");
  vexa_assert_text(last->dreg == dreg, "ins->dreg == dreg");
  last->type = (uint8_t)type;
  return last;
}

// Back-end capability bit: divisions the architecture asks for are emulated.
constexpr uint32_t kBackendEmulateDiv = 1u << 3;

bool emulates_division(VexaCompile* cfg, int op) {
  return cfg->backend && (cfg->backend->bits & kBackendEmulateDiv) && vexa_arch_opcode_needs_emulation(cfg, op);
}

bool is_division(int op) {
  switch (op) {
    case OP_IDIV: case OP_IDIV_UN: case OP_IREM: case OP_IREM_UN:
    case OP_LDIV: case OP_LDIV_UN: case OP_LREM: case OP_LREM_UN:
      return true;
    default:
      return false;
  }
}

// A zeroed block from the pool, current while a pass emits replacements.
VexaBasicBlock* scratch_block(VexaCompile* cfg, VexaBasicBlock* like) {
  auto* bb = (VexaBasicBlock*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaBasicBlock));
  bb->region = like ? like->region : -1;
  bb->out_of_line = like ? like->out_of_line : 0;
  cfg->cbb = bb;
  return bb;
}

void empty(VexaBasicBlock* bb) {
  bb->code = bb->last_ins = nullptr;
  bb->out_count = bb->in_count = 0;
}

void null_check(VexaCompile* cfg, int reg) {
  compare_imm(cfg, OP_COMPARE_IMM, reg, 0);
  cond_exc(cfg, OP_COND_EXC_EQ, "NullReferenceException");
}

// Emits the array-access replacement of ins into the current block; false
// when ins is not an array access.
bool array_access(VexaCompile* cfg, VexaInst* ins) {
  bool may_fault = (ins->flags & VEXA_INST_FAULTING_LOAD) != 0;
  switch (ins->opcode) {
    case OP_TYPED_OBJREF:
      ins->opcode = OP_MOVE;
      return false;
    case OP_STRLEN: {
      if (may_fault && (cfg->explicit_null_checks || kPageSize < 16))
        null_check(cfg, ins->sreg1);
      VexaInst* load = emit(cfg, OP_LOADI4_MEMBASE, ins->dreg, ins->sreg1);
      load->inst_offset = 16;
      load->type = STACK_I4;
      load->flags = (uint8_t)(ins->flags | VEXA_INST_INVARIANT_LOAD);
      return true;
    }
    case OP_LDLEN: {
      if (may_fault && (cfg->explicit_null_checks || kPageSize < ins->inst_imm))
        null_check(cfg, ins->sreg1);
      VexaInst* load = emit(cfg, OP_LOADI4_MEMBASE, ins->dreg, ins->sreg1);
      load->inst_offset = ins->inst_imm;
      load->type = STACK_I4;
      load->flags = ins->flags;
      return true;
    }
    case OP_BOUNDS_CHECK: {
      if (cfg->explicit_null_checks)
        null_check(cfg, ins->sreg1);
      VexaInst* cmp = emit(cfg, OP_AMD64_ICOMPARE_MEMBASE_REG, -1, ins->sreg1, ins->sreg2);
      cmp->inst_offset = ins->inst_imm;
      cond_exc(cfg, OP_COND_EXC_LE_UN, (const char*)ins->inst_p0);
      return true;
    }
    case OP_NEWARR: {
      // ves_icall_array_new_specific (vtable, length): the vtable as a
      // pointer constant, the length passed in its own vreg.
      VexaClass* array_class = vexa_class_create_array((VexaClass*)ins->inst_p1, 1);
      VexaError error;
      error_init(&error);
      VexaVTable* vtable = array_class ? vexa_class_vtable_checked(array_class, &error) : nullptr;
      if (!vtable)
        vexaeg_g_error("cannot create the vtable of the array class for newarr: %s", vexa_error_get_message(&error));
      VexaInst* vt = emit(cfg, OP_I8CONST, vexa_alloc_dreg(cfg, STACK_PTR));
      vt->type = STACK_PTR;
      vt->inst_p0 = vtable;
      vexa_ir_annotate_patch(cfg, vt, VEXA_PATCH_INFO_VTABLE, array_class);
      VexaInst* length = vexa_inst_new(cfg, OP_MOVE);
      length->dreg = ins->sreg1;
      VexaInst* args[2] = {vt, length};
      VexaCallInst* call = vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_ves_icall_array_new_specific, args);
      call->inst.dreg = ins->dreg;
      cfg->flags |= VEXA_CFG_FLAG_CALLS;
      return true;
    }
    case OP_RTTYPE: {
      // The Type object of a class (inst_p0) of shared code's instantiation.
      auto* klass = static_cast<VexaClass*>(ins->inst_p0);
      int context_used = mini_class_check_context_used(cfg, klass);
      vexa_assert_text(context_used, "context_used");
      VexaInst* type = mini_emit_get_rgctx_klass(cfg, context_used, klass, VEXA_RGCTX_INFO_REFLECTION_TYPE);
      VexaInst* move = emit(cfg, OP_MOVE, ins->dreg, type->dreg);
      move->type = STACK_OBJ;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

extern "C" VexaInst* vexa_decompose_opcode(VexaCompile* cfg, VexaInst* ins) {
  const int type = ins->type, dreg = ins->dreg, op = ins->opcode;
  vexa_arch_decompose_opts(cfg, ins);
  for (const RenameRow& r : kRenames)
    if (r.op == op) {
      ins->opcode = r.becomes;
      return ins;
    }
  switch (op) {
    case OP_IADD_OVF:
    case OP_ISUB_OVF:
      ins->opcode = op == OP_IADD_OVF ? OP_IADDCC : OP_ISUBCC;
      cond_exc(cfg, OP_COND_EXC_IOV, kOverflow);
      return ins;
    case OP_IADD_OVF_UN:
      ins->opcode = OP_IADDCC;
      cond_exc(cfg, OP_COND_EXC_IC, carried_name(ins));
      return ins;
    case OP_ISUB_OVF_UN:
      ins->opcode = OP_ISUBCC;
      cond_exc(cfg, OP_COND_EXC_IC, kOverflow);
      return ins;
    case OP_LADD_OVF:
    case OP_LADD_OVF_UN:
    case OP_LSUB_OVF:
    case OP_LSUB_OVF_UN: {
      bool add = op == OP_LADD_OVF || op == OP_LADD_OVF_UN;
      bool un = op == OP_LADD_OVF_UN || op == OP_LSUB_OVF_UN;
      VexaInst* cc = emit(cfg, add ? OP_ADDCC : OP_SUBCC, ins->dreg, ins->sreg1, ins->sreg2);
      cc->type = (uint8_t)type;
      cond_exc(cfg, un ? OP_COND_EXC_C : OP_COND_EXC_OV, carried_name(ins));
      vexa_nullify_inst(ins);
      return cc;
    }
    default:
      break;
  }
  for (const ConvRow& r : kConversions) {
    if (r.op != op)
      continue;
    for (int i = 0; i < r.nchecks; i++) {
      compare_imm(cfg, r.checks[i].compare, ins->sreg1, r.checks[i].imm);
      cond_exc(cfg, r.checks[i].exc, kOverflow);
    }
    VexaInst* last = emit(cfg, r.final_op, dreg, ins->sreg1);
    if (r.final_op == OP_IAND_IMM || r.final_op == OP_AND_IMM)
      last->inst_imm = r.final_imm;
    vexa_nullify_inst(ins);
    return last_definition(cfg, dreg, type);
  }
  if (is_division(op) && !emulates_division(cfg, op)) {
    // This target divides natively and leaves division by zero and overflow
    // to the processor's trap: the operation is emitted anew as it is.
    emit(cfg, op, dreg, ins->sreg1, ins->sreg2);
    vexa_nullify_inst(ins);
    return last_definition(cfg, dreg, type);
  }
  int lookup = vexa_op_imm_to_op(op);
  if (vexa_find_jit_opcode_emulation(lookup >= 0 ? lookup : op))
    cfg->has_emulated_ops = 1;
  return ins;
}

extern "C" void vexa_decompose_long_opts(VexaCompile*) {}

extern "C" void vexa_local_emulate_ops(VexaCompile* cfg) {
  bool replaced = false;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    VexaBasicBlock* first_bb = scratch_block(cfg, bb);
    for (VexaInst* ins = bb->code; ins;) {
      int op = ins->opcode;
      if ((op >= OP_FBEQ && op <= OP_FBLT_UN) || (op >= OP_FCEQ && op <= OP_FCLT_UN)) {
        ins = ins->next;
        continue;
      }
      int reg_form = vexa_op_imm_to_op(op);
      VexaJitICallInfo* info = vexa_find_jit_opcode_emulation(reg_form >= 0 ? reg_form : op);
      if (!info) {
        ins = ins->next;
        continue;
      }
      VexaMethodSignature* sig = info->sig;
      if (sig && (sig->hasthis || sig->param_count > 3))
        vexaeg_g_error("emulation of %s takes more than three arguments", vexa_inst_name(op));
      if (reg_form >= 0)
        vexa_decompose_op_imm(cfg, bb, ins);
      int nargs = vexa_ir::sreg_count(ins->opcode);
      if (sig && nargs != sig->param_count)
        vexaeg_g_error("emulation of %s takes %d arguments, the instruction has %d", vexa_inst_name(op),
                       sig->param_count, nargs);
      VexaInst* args[3];
      const int sregs[3] = {ins->sreg1, ins->sreg2, ins->sreg3};
      for (int i = 0; i < nargs; i++) {
        args[i] = vexa_inst_new(cfg, OP_ARG);
        args[i]->dreg = sregs[i];
      }
      empty(first_bb);
      cfg->cbb = first_bb;
      VexaCallInst* call = vexa_emit_jit_icall_by_info(cfg, 0, info, args);
      call->inst.dreg = ins->dreg;
      if (!first_bb->code)
        vexaeg_g_error("Failed to emit emulation code");
      VexaInst* before = ins->prev;
      VexaInst* prev = before;
      vexa_replace_ins(cfg, bb, ins, &prev, first_bb, cfg->cbb);
      empty(first_bb);
      cfg->cbb = first_bb;
      replaced = true;
      // The emitted code is scanned too; after a block's first instruction
      // the scan goes on behind the new first instruction.
      ins = before ? before->next : bb->code ? bb->code->next : nullptr;
    }
  }
  (void)replaced;  // local propagation after emulation runs with the optimisation passes, when they exist
}

extern "C" void vexa_decompose_array_access_opts(VexaCompile* cfg) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    if (!bb->has_array_access)
      continue;
    if (cfg->verbosity > 3)
      vexa_print_bb(bb, "BEFORE DECOMPOSE-ARRAY-ACCESS-OPTS ");
    VexaBasicBlock* first_bb = scratch_block(cfg, bb);
    for (VexaInst *ins = bb->code, *next; ins; ins = next) {
      next = ins->next;
      if (!array_access(cfg, ins))
        continue;
      vexa_assert_text(cfg->cbb == first_bb, "cfg->cbb == first_bb");
      VexaInst* prev = ins->prev;
      vexa_replace_ins(cfg, bb, ins, &prev, first_bb, first_bb);
      empty(first_bb);
      next = prev ? prev->next : bb->code;
    }
    if (cfg->verbosity > 3)
      vexa_print_bb(bb, "AFTER DECOMPOSE-ARRAY-ACCESS-OPTS ");
  }
}
