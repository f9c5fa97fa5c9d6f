// The IR printer: one line per instruction for the traces of every pass, a
// block header with its edges, and the whole unit.
//
// Which registers an instruction prints comes from its operand codes in the
// machine description (vexa_ir_md_spec); an opcode without a description gets
// codes from its operands: `b` for the base register of a store to memory,
// `i` for every other present operand. The tail after the registers depends
// on the opcode's print class (ir-opcodes.def).
#include <inttypes.h>
#include <string.h>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "metadata/class-services.h"
#include "mini/ir/ir-services.h"
#include "utils/error-externals.h"

namespace {

// A register in a hard register of its bank prints by name.
const char* hard_reg_name(char code, int reg) {
  if (code == 'f')
    return vexa_arch_fregname(reg);
  if (code == 'x')
    return vexa_arch_xregname(reg);
  return vexa_arch_regname(reg);
}

bool is_hard(int reg) { return reg >= 0 && reg < VEXA_MAX_IREGS; }

void print_dest(GString* s, char code, VexaInst* ins) {
  int reg = ins->dreg;
  long offset = (long)ins->inst_offset;
  if (is_hard(reg)) {
    const char* name = hard_reg_name(code, reg);
    if (code == 'b' && offset)
      vexaeg_g_string_append_printf(s, " [%s + 0x%lx] <-", name, offset);
    else if (code == 'b')
      vexaeg_g_string_append_printf(s, " [%s] <-", name);
    else
      vexaeg_g_string_append_printf(s, " %s <-", name);
  } else if (code == 'b' && offset) {
    vexaeg_g_string_append_printf(s, " [R%d + 0x%lx] <-", reg, offset);
  } else if (code == 'b') {
    vexaeg_g_string_append_printf(s, " [R%d] <-", reg);
  } else {
    vexaeg_g_string_append_printf(s, " R%d <-", reg);
  }
}

void print_source(GString* s, char code, int reg, long offset, bool base_form) {
  if (is_hard(reg)) {
    const char* name = hard_reg_name(code, reg);
    if (base_form)
      vexaeg_g_string_append_printf(s, " [%s + 0x%lx]", name, offset);
    else
      vexaeg_g_string_append_printf(s, " %s", name);
  } else if (base_form) {
    vexaeg_g_string_append_printf(s, " [R%d + 0x%lx]", reg, offset);
  } else {
    vexaeg_g_string_append_printf(s, " R%d", reg);
  }
}

void print_class_name(GString* s, const char* format, VexaClass* klass) {
  const char* ns = m_class_get_name_space(klass);
  char* name = ns && *ns ? vexaeg_g_strdup_printf("%s.%s", ns, m_class_get_name(klass))
                         : vexaeg_g_strdup_printf("%s", m_class_get_name(klass));
  vexaeg_g_string_append_printf(s, format, name);
  vexaeg_g_free(name);
}

void print_call(GString* s, VexaInst* ins) {
  auto* call = (VexaCallInst*)ins;
  if (call->method) {
    char* name = vexa_method_full_name(call->method, true);
    vexaeg_g_string_append_printf(s, " [%s]", name);
    vexaeg_g_free(name);
  } else if (call->fptr_is_patch) {
    auto* ji = (VexaJumpInfo*)call->fptr;
    const char* kind = vexa_patch_info_type_name(ji->type);
    vexaeg_g_string_append_printf(s, " %s", kind ? kind : "?");
  } else if (call->jit_icall_id) {
    vexa_assert_text(call->jit_icall_id < VEXA_JIT_ICALL_count, "index < VEXA_JIT_ICALL_count");
    const char* name = vexa_jit_icall_info[call->jit_icall_id].name;
    vexaeg_g_string_append_printf(s, " [%s]", name ? name : "");
  }
  for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next)
    vexaeg_g_string_append_printf(s, " [%s <- R%d]", vexa_arch_regname((int)(a->value >> 24)),
                                  (int)(a->value & 0xffffff));
  for (VexaCallOutArg* a = call->out_freg_args; a; a = a->next)
    vexaeg_g_string_append_printf(s, " [%s <- R%d]", vexa_arch_fregname((int)(a->value >> 24)),
                                  (int)(a->value & 0xffffff));
}

void print_tail(GString* s, VexaInst* ins) {
  switch (vexa_ir::row(ins->opcode).print) {
    case IRPRINT_NONE:
      break;
    case IRPRINT_VARREF:
      vexaeg_g_string_append_printf(s, " R%d", ((VexaInst*)ins->inst_p0)->dreg);
      break;
    case IRPRINT_PHI: {
      vexaeg_g_string_append_printf(s, " [%d (", (int)ins->inst_c0);
      int32_t* args = ins->inst_phi_args;
      for (int i = 0; args && i < args[0]; i++)
        vexaeg_g_string_append_printf(s, i ? ", R%d" : "R%d", args[i + 1]);
      vexaeg_g_string_append(s, ")]");
      break;
    }
    case IRPRINT_IMM:
      vexaeg_g_string_append_printf(s, " [%d]", (int)ins->inst_imm);
      break;
    case IRPRINT_OFFSET:
      vexaeg_g_string_append_printf(s, " + 0x%lx", (long)ins->inst_offset);
      break;
    case IRPRINT_SEQ_POINT:
      vexaeg_g_string_append_printf(s, "%s il: 0x%x%s", (ins->flags & VEXA_INST_INTERRUPTIBLE) ? " intr" : "",
                                    (int)ins->inst_imm, (ins->flags & VEXA_INST_STACK_NOT_EMPTY) ? ", nonempty-stack" : "");
      break;
    case IRPRINT_VCALL:
      if (ins->dreg != -1)
        vexaeg_g_string_append_printf(s, " R%d <-", ins->dreg);
      print_call(s, ins);
      break;
    case IRPRINT_CALL:
      print_call(s, ins);
      break;
    case IRPRINT_ICONST:
      vexaeg_g_string_append_printf(s, " [%d]", (int)ins->inst_c0);
      break;
    case IRPRINT_I8CONST:
      vexaeg_g_string_append_printf(s, " [%lld]", (long long)ins->inst_c0);
      break;
    case IRPRINT_RCONST:
      if (ins->opcode == OP_R4CONST)
        vexaeg_g_string_append_printf(s, " [%f]", (double)*(const float*)ins->inst_p0);
      else
        vexaeg_g_string_append_printf(s, " [%f]", *(const double*)ins->inst_p0);
      break;
    case IRPRINT_XCLASS:
      if (ins->klass)
        print_class_name(s, " [%s]", ins->klass);
      break;
    case IRPRINT_TARGET:
      vexaeg_g_string_append_printf(s, " [B%d]", ins->inst_target_bb->block_number);
      break;
    case IRPRINT_COND_EXC:
      vexaeg_g_string_append_printf(s, " %s", (const char*)ins->inst_p1);
      break;
    case IRPRINT_BRANCH:
      if (ins->inst_false_bb)
        vexaeg_g_string_append_printf(s, " [T:B%d F:B%d]", ins->inst_true_bb->block_number,
                                      ins->inst_false_bb->block_number);
      else
        vexaeg_g_string_append_printf(s, " [B%d]", ins->inst_true_bb->block_number);
      break;
    case IRPRINT_CLASS:
      vexaeg_g_string_append_printf(s, " %s", m_class_get_name(ins->klass));
      break;
    case IRPRINT_LIVE_VREG:
      vexaeg_g_string_append_printf(s, " R%d", (int)ins->inst_c1);
      break;
  }
}

}  // namespace

extern "C" {

char* vexa_print_ins_index_strbuf(int i, VexaInst* ins) {
  GString* s = vexaeg_g_string_new("");
  const char* name = vexa_inst_name(ins->opcode);
  if (i == -1)
    vexaeg_g_string_append_printf(s, " %s", name);
  else
    vexaeg_g_string_append_printf(s, "\t%-2d %s", i, name);

  const char* spec = vexa_ir::is_ir_op(ins->opcode) ? vexa_ir_md_spec(ins->opcode) : nullptr;
  char codes[5] = {' ', ' ', ' ', ' ', ' '};
  if (spec) {
    memcpy(codes, spec, 5);
  } else {
    if (ins->dreg != -1)
      codes[0] = vexa_ir::is_store_membase(ins->opcode) ? 'b' : 'i';
    if (ins->sreg1 != -1)
      codes[1] = 'i';
  }
  if (codes[0] != ' ' && ins->dreg != -1)
    print_dest(s, codes[0], ins);
  if (codes[1] != ' ' && ins->sreg1 != -1)
    print_source(s, codes[1], ins->sreg1, (long)ins->inst_offset, codes[1] == 'b');
  int sregs[2] = {ins->sreg2, ins->sreg3};
  if (spec) {
    int count = vexa_ir::sreg_count(ins->opcode);
    for (int k = 0; k < 2 && k + 2 <= count; k++)
      if (sregs[k] != -1)
        print_source(s, spec[k + 2], sregs[k], 0, false);
  } else {
    for (int k = 0; k < 2; k++)
      if (sregs[k] != -1)
        vexaeg_g_string_append_printf(s, " R%d", sregs[k]);
  }
  if (vexa_ir::is_ir_op(ins->opcode))
    print_tail(s, ins);
  if (spec && spec[4] != ' ')
    vexaeg_g_string_append_printf(s, " clobbers: %c", spec[4]);

  return vexaeg_g_string_free(s, false);
}

void vexa_print_ins_index(int i, VexaInst* ins) {
  char* text = vexa_print_ins_index_strbuf(i, ins);
  vexaeg_g_printf("%s\n", text);
  vexaeg_g_free(text);
}

void vexa_print_ins(VexaInst* ins) { vexa_print_ins_index(-1, ins); }

void vexa_print_bb(VexaBasicBlock* bb, const char* msg) {
  GString* s = vexaeg_g_string_new("");
  vexaeg_g_string_append_printf(s, "%s %d: [IN: ", msg, bb->block_number);
  for (int32_t i = 0; i < bb->in_count; i++)
    vexaeg_g_string_append_printf(s, " BB%d(%d)", bb->in_bb[i]->block_number, bb->in_bb[i]->dfn);
  vexaeg_g_string_append(s, ", OUT: ");
  for (int32_t i = 0; i < bb->out_count; i++)
    vexaeg_g_string_append_printf(s, " BB%d(%d)", bb->out_bb[i]->block_number, bb->out_bb[i]->dfn);
  vexaeg_g_string_append(s, " ]\n");
  vexaeg_g_printf("%s", s->str);
  vexaeg_g_string_free(s, true);
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    vexa_print_ins_index(-1, ins);
}

void vexa_print_code(VexaCompile* cfg, const char* caption) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    vexa_print_bb(bb, caption);
}

}  // extern "C"
