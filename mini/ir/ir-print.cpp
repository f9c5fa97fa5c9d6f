// The IR printer: one line per instruction for the traces of every pass, a
// block header with its edges, and the whole unit.
//
// Which registers an instruction prints comes from its operand codes in the
// machine description (vexa_ir_md_spec); an opcode without a description gets
// codes from its operands: `b` for the base register of a store to memory,
// `i` for every other present operand. The tail after the registers depends
// on the opcode's print class (ir-opcodes.def). A line is built in a stack
// buffer (registers by hand, the rest through vsnprintf) and copied out once.
#include <inttypes.h>
#include <stdarg.h>
#include <string.h>

#include <charconv>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "metadata/loader/type-system.h"
#include "mini/ir/ir-services.h"
#include "utils/type-system-names.h"

namespace {

// One printed line: a stack buffer that moves to the heap only when a line
// outgrows it (calls with many arguments, long phis, long class names).
class Line {
 public:
  // The text is kept terminated at len_ from the start, so str() and take() also work on an empty
  // line.
  Line() { stack_[0] = 0; }
  // A copy would share heap_, and both destructors would free it.
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  ~Line() { vexaeg_g_free(heap_); }

  void text(const char* s) { append(s, strlen(s)); }
  // " R<n>" (or the prefix given).
  void vreg(int reg, const char* prefix = " R") {
    // Enough for any 32-bit int, at most 11 characters with the sign. to_chars writes no
    // terminator, hence the explicit length.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, reg).ptr;
    text(prefix);
    append(digits, (size_t)(end - digits));
  }
  __attribute__((format(printf, 2, 3))) void printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vsnprintf(data() + len_, cap_ - len_, format, args);
    va_end(args);
    if (n < 0)
      return;
    // vsnprintf returns the full length without the terminator, so n equal to the room left is
    // already cut off: with 250 of 256 bytes used, 5 characters fit and 6 do not. The arguments
    // are restarted because the first call used them up.
    if ((size_t)n >= cap_ - len_) {
      reserve((size_t)n);
      va_start(args, format);
      vsnprintf(data() + len_, cap_ - len_, format, args);
      va_end(args);
    }
    len_ += (size_t)n;
  }
  const char* str() { return data(); }
  // A copy the caller frees with vexaeg_g_free.
  char* take() {
    // The copy includes the terminator, and the line keeps its own buffer, which the destructor
    // still frees.
    auto* copy = (char*)vexaeg_malloc(len_ + 1);
    memcpy(copy, data(), len_ + 1);
    return copy;
  }

 private:
  char* data() { return heap_ ? heap_ : stack_; }
  // Room for `more` characters and the terminator.
  void reserve(size_t more) {
    // The strict comparison keeps one byte for the terminator. Growing to twice the need keeps
    // repeated appends from copying each time.
    if (len_ + more < cap_)
      return;
    size_t cap = 2 * (len_ + more + 1);
    char* grown = (char*)vexaeg_malloc(cap);
    // Copy before freeing: until heap_ is replaced, data() still returns the old buffer.
    memcpy(grown, data(), len_ + 1);
    vexaeg_g_free(heap_);
    heap_ = grown;
    cap_ = cap;
  }
  void append(const char* s, size_t n) {
    reserve(n);
    memcpy(data() + len_, s, n);
    len_ += n;
    data()[len_] = 0;
  }

  char stack_[256];
  char* heap_ = nullptr;
  size_t len_ = 0;
  size_t cap_ = sizeof stack_;
};

// A register in a hard register of its bank prints by name.
const char* hard_reg_name(char code, int reg) {
  // Every code other than 'f' and 'x', including 'b' for a base register, names an integer
  // register.
  if (code == 'f')
    return vexa_arch_fregname(reg);
  if (code == 'x')
    return vexa_arch_xregname(reg);
  return vexa_arch_regname(reg);
}

// One limit serves all banks; -1, which stands for no register, is not hard.
bool is_hard(int reg) { return reg >= 0 && reg < VEXA_MAX_IREGS; }

// With code 'b' the register is the base of the address written to, so it is bracketed, and a zero
// offset is left out; print_source prints the offset even when zero. Offsets appear as unsigned
// hex, so -8 shows as 0xfffffffffffffff8 where long has 64 bits.
void print_dest(Line& s, char code, VexaInst* ins) {
  int reg = ins->dreg;
  long offset = (long)ins->inst_offset;
  if (is_hard(reg)) {
    const char* name = hard_reg_name(code, reg);
    if (code == 'b' && offset)
      s.printf(" [%s + 0x%lx] <-", name, offset);
    else if (code == 'b')
      s.printf(" [%s] <-", name);
    else
      s.printf(" %s <-", name);
  } else if (code == 'b' && offset) {
    s.printf(" [R%d + 0x%lx] <-", reg, offset);
  } else if (code == 'b') {
    s.printf(" [R%d] <-", reg);
  } else {
    s.vreg(reg);
    s.text(" <-");
  }
}

void print_source(Line& s, char code, int reg, long offset, bool base_form) {
  if (is_hard(reg)) {
    const char* name = hard_reg_name(code, reg);
    if (base_form)
      s.printf(" [%s + 0x%lx]", name, offset);
    else
      s.printf(" %s", name);
  } else if (base_form) {
    s.printf(" [R%d + 0x%lx]", reg, offset);
  } else {
    s.vreg(reg);
  }
}

// " [Ns.Name]", or " [Name]" without a namespace.
void print_class_name(Line& s, VexaClass* klass) {
  const char* ns = m_class_get_name_space(klass);
  s.text(" [");
  if (ns && *ns) {
    s.text(ns);
    s.text(".");
  }
  s.text(m_class_get_name(klass));
  s.text("]");
}

// Names the callee from the first source that is set: the method, the patch, then the icall id.
// With none of them only the argument bindings are printed. The instruction must be a full call
// record, since the cast reads fields beyond VexaInst.
void print_call(Line& s, VexaInst* ins) {
  auto* call = (VexaCallInst*)ins;
  if (call->method) {
    char* name = vexa_method_full_name(call->method, true);
    s.printf(" [%s]", name);
    // The full name is a string of its own, which has to be freed here after it has been copied
    // into the line.
    vexaeg_g_free(name);
  } else if (call->fptr_is_patch) {
    auto* ji = (VexaJumpInfo*)call->fptr;
    const char* kind = vexa_patch_info_type_name(ji->type);
    s.printf(" %s", kind ? kind : "?");
  } else if (call->jit_icall_id) {
    vexa_assert_text(call->jit_icall_id < VEXA_JIT_ICALL_count, "index < VEXA_JIT_ICALL_count");
    const char* name = vexa_jit_icall_info[call->jit_icall_id].name;
    s.printf(" [%s]", name ? name : "");
  }
  for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next)
    s.printf(" [%s <- R%d]", vexa_arch_regname((int)(a->value >> 24)),
                                  (int)(a->value & 0xffffff));
  for (VexaCallOutArg* a = call->out_freg_args; a; a = a->next)
    s.printf(" [%s <- R%d]", vexa_arch_fregname((int)(a->value >> 24)),
                                  (int)(a->value & 0xffffff));
}

// Reads the fields that the opcode's print class implies, many of them without a null check, so a
// class must be given only to opcodes that fill those fields.
void print_tail(Line& s, VexaInst* ins) {
  switch (vexa_ir::row(ins->opcode).print) {
    case IRPRINT_NONE:
      break;
    case IRPRINT_VARREF:
      s.printf(" R%d", ((VexaInst*)ins->inst_p0)->dreg);
      break;
    case IRPRINT_PHI: {
      s.printf(" [%d (", (int)ins->inst_c0);
      // The first element is the count and the vregs follow: {2, 17, 18} prints as (R17, R18). A
      // null array prints an empty list.
      int32_t* args = ins->inst_phi_args;
      for (int i = 0; args && i < args[0]; i++)
        s.printf(i ? ", R%d" : "R%d", args[i + 1]);
      s.text(")]");
      break;
    }
    case IRPRINT_IMM:
      // Shows the low 32 bits only: an immediate of 4294967297 prints as 1. IRPRINT_I8CONST is the
      // class that prints a constant in full.
      s.printf(" [%d]", (int)ins->inst_imm);
      break;
    case IRPRINT_OFFSET:
      s.printf(" + 0x%lx", (long)ins->inst_offset);
      break;
    case IRPRINT_SEQ_POINT:
      s.printf("%s il: 0x%x%s", (ins->flags & VEXA_INST_INTERRUPTIBLE) ? " intr" : "",
                                    (int)ins->inst_imm, (ins->flags & VEXA_INST_STACK_NOT_EMPTY) ? ", nonempty-stack" : "");
      break;
    case IRPRINT_VCALL:
      // This class prints its own destination when dreg is set, ahead of the callee.
      if (ins->dreg != -1)
        s.printf(" R%d <-", ins->dreg);
      print_call(s, ins);
      break;
    case IRPRINT_CALL:
      print_call(s, ins);
      break;
    case IRPRINT_ICONST:
      s.printf(" [%d]", (int)ins->inst_c0);
      break;
    case IRPRINT_I8CONST:
      s.printf(" [%lld]", (long long)ins->inst_c0);
      break;
    case IRPRINT_RCONST:
      if (ins->opcode == OP_R4CONST)
        s.printf(" [%f]", (double)*(const float*)ins->inst_p0);
      else
        s.printf(" [%f]", *(const double*)ins->inst_p0);
      break;
    case IRPRINT_XCLASS:
      if (ins->klass)
        print_class_name(s, ins->klass);
      break;
    case IRPRINT_TARGET:
      s.printf(" [B%d]", ins->inst_target_bb->block_number);
      break;
    case IRPRINT_COND_EXC:
      s.printf(" %s", (const char*)ins->inst_p1);
      break;
    case IRPRINT_BRANCH:
      // A null false target is valid, and the branch then prints just its true block.
      if (ins->inst_false_bb)
        s.printf(" [T:B%d F:B%d]", ins->inst_true_bb->block_number,
                                      ins->inst_false_bb->block_number);
      else
        s.printf(" [B%d]", ins->inst_true_bb->block_number);
      break;
    case IRPRINT_CLASS:
      s.printf(" %s", m_class_get_name(ins->klass));
      break;
    case IRPRINT_LIVE_VREG:
      s.printf(" R%d", (int)ins->inst_c1);
      break;
  }
}

}  // namespace

extern "C" {

// Builds the line in a fixed order: index and name, destination, sources, tail, clobber. An index
// of -1 leaves the number out. The result is for reading: its memory operands, such as "[R16 +
// 0x8]", are not in the form the IR parser accepts.
char* vexa_print_ins_index_strbuf(int i, VexaInst* ins) {
  Line s;
  const char* name = vexa_inst_name(ins->opcode);
  if (i == -1) {
    s.text(" ");
    s.text(name);
  } else
    s.printf("\t%-2d %s", i, name);

  const char* spec = vexa_ir::is_ir_op(ins->opcode) ? vexa_ir_md_spec(ins->opcode) : nullptr;
  // Blanks mean nothing to print, so an opcode without a description shows just the registers that
  // are set, through the fallback below.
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
  // The base form needs a description that says 'b'; the fallback gives sreg1 the code 'i', so
  // there even an address prints as a plain register.
  if (codes[1] != ' ' && ins->sreg1 != -1)
    print_source(s, codes[1], ins->sreg1, (long)ins->inst_offset, codes[1] == 'b');
  int sregs[2] = {ins->sreg2, ins->sreg3};
  if (spec) {
    int count = vexa_ir::sreg_count(ins->opcode);
    // Code k + 2 belongs to source k + 2, as position 0 is the destination. With two sources only
    // k = 0 passes, and sreg3 is skipped whatever it holds.
    for (int k = 0; k < 2 && k + 2 <= count; k++)
      if (sregs[k] != -1)
        print_source(s, spec[k + 2], sregs[k], 0, false);
  } else {
    // Without a description the bank is unknown, so these print as R<n> even when the number is
    // that of a machine register.
    for (int k = 0; k < 2; k++)
      if (sregs[k] != -1)
        s.vreg(sregs[k]);
  }
  // print_tail looks up the opcode's row, so opcodes outside the IR's range must not reach it.
  if (vexa_ir::is_ir_op(ins->opcode))
    print_tail(s, ins);
  if (spec && spec[4] != ' ')
    s.printf(" clobbers: %c", spec[4]);

  return s.take();
}

void vexa_print_ins_index(int i, VexaInst* ins) {
  char* text = vexa_print_ins_index_strbuf(i, ins);
  vexaeg_g_printf("%s\n", text);
  vexaeg_g_free(text);
}

void vexa_print_ins(VexaInst* ins) { vexa_print_ins_index(-1, ins); }

void vexa_print_bb(VexaBasicBlock* bb, const char* msg) {
  Line s;
  s.printf("%s %d: [IN: ", msg, bb->block_number);
  for (int32_t i = 0; i < bb->in_count; i++)
    s.printf(" BB%d(%d)", bb->in_bb[i]->block_number, bb->in_bb[i]->dfn);
  s.text(", OUT: ");
  for (int32_t i = 0; i < bb->out_count; i++)
    s.printf(" BB%d(%d)", bb->out_bb[i]->block_number, bb->out_bb[i]->dfn);
  s.text(" ]\n");
  // Passed through "%s" because the caller's msg may contain a percent sign.
  vexaeg_g_printf("%s", s.str());
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    vexa_print_ins_index(-1, ins);
}

// Follows next_bb from the entry, so a block that is not on that chain is not printed, even if
// edges lead to it.
void vexa_print_code(VexaCompile* cfg, const char* caption) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    vexa_print_bb(bb, caption);
}

}  // extern "C"
