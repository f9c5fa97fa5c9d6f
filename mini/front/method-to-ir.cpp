// The translation driver: `vexa_method_to_ir` turns one method's CIL body into
// IR in the compile unit.
//
// Set-up reads the header and signature, checks the stream (the pre-pass of
// blocks.cpp), creates the entry, exit and init blocks, the clause blocks and
// every block the branches name. The decode loop then walks the body once:
// at each block start it hands the values left on the stack to the block's
// successors or reloads the values the block receives; it checks each
// instruction's stack effect (the pops and pushes columns of the opcode
// table) and pending prefixes, and runs the opcode's handler from the
// dispatch table, one entry per opcode number. An opcode whose translation is
// not built yet fails the compile with a NotSupported error of its own
// message, never an abort. After the last instruction the locals are
// initialised in the init block and the blocks get their regions, and every
// edge between regions is checked.
//
// Three exits share the clean-up: invalid IL (an InvalidProgramException
// error naming the instruction), a failure already recorded, and success.
#include <signal.h>
#include <string.h>

#include <string>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/assembly-refs.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/front/runtime-state.h"
#include "utils/error.h"
#include "utils/type-system-names.h"

namespace vexa_front {

const StackEffect kStackEffects[CEE_LAST] = {
#define VEXA_OPCODE(id, name, number, arg, flow, pops, pushes, constant) {pops, pushes, constant},
#include "metadata/image/cil-opcodes.def"
};

namespace {

constexpr bool stack_effects_bounded() {
  const StackEffect effects[] = {
#define VEXA_OPCODE(id, name, number, arg, flow, pops, pushes, constant) {pops, pushes, constant},
#include "metadata/image/cil-opcodes.def"
  };
  for (const StackEffect& e : effects)
    if (e.pops >= 0 && e.pushes >= 0 && e.pushes - e.pops > 1)
      return false;
  return true;
}
// The overflow check before each instruction relies on it: no instruction
// grows the stack by more than one value.
static_assert(stack_effects_bounded(), "pushes - pops <= 1");

constexpr bool starts_with(const char* s, const char* prefix) {
  for (; *prefix; s++, prefix++)
    if (*s != *prefix)
      return false;
  return true;
}

bool op_invalid(State& s) { return invalid_il(s, "reserved opcode"); }
bool op_not_built(State& s) { return not_supported(s); }

constexpr Handler handler_for(int op, const char* name) {
  if (starts_with(name, "unused"))
    return op_invalid;
  switch (op) {
    case CEE_NOP: return op_nop;
    case CEE_BREAK: return op_break;
    case CEE_LDARG_0: case CEE_LDARG_1: case CEE_LDARG_2: case CEE_LDARG_3: case CEE_LDARG_S: case CEE_LDARG:
      return op_ldarg;
    case CEE_LDLOC_0: case CEE_LDLOC_1: case CEE_LDLOC_2: case CEE_LDLOC_3: case CEE_LDLOC_S: case CEE_LDLOC:
      return op_ldloc;
    case CEE_STLOC_0: case CEE_STLOC_1: case CEE_STLOC_2: case CEE_STLOC_3: case CEE_STLOC_S: case CEE_STLOC:
      return op_stloc;
    case CEE_STARG_S: case CEE_STARG: return op_starg;
    case CEE_LDARGA_S: case CEE_LDARGA: return op_ldarga;
    case CEE_LDLOCA_S: case CEE_LDLOCA: return op_ldloca;
    case CEE_LDNULL: return op_ldnull;
    case CEE_LDC_I4_M1: case CEE_LDC_I4_0: case CEE_LDC_I4_1: case CEE_LDC_I4_2: case CEE_LDC_I4_3:
    case CEE_LDC_I4_4: case CEE_LDC_I4_5: case CEE_LDC_I4_6: case CEE_LDC_I4_7: case CEE_LDC_I4_8:
    case CEE_LDC_I4_S: case CEE_LDC_I4:
      return op_ldc_i4;
    case CEE_LDC_I8: return op_ldc_i8;
    case CEE_LDC_R4: return op_ldc_r4;
    case CEE_LDC_R8: return op_ldc_r8;
    case CEE_DUP: return op_dup;
    case CEE_POP: return op_pop;
    case CEE_RET: return op_ret;
    case CEE_BR: case CEE_BR_S: return op_br;
    case CEE_BRTRUE: case CEE_BRTRUE_S: case CEE_BRFALSE: case CEE_BRFALSE_S: return op_brtrue_false;
    case CEE_BEQ: case CEE_BGE: case CEE_BGT: case CEE_BLE: case CEE_BLT: case CEE_BNE_UN: case CEE_BGE_UN:
    case CEE_BGT_UN: case CEE_BLE_UN: case CEE_BLT_UN: case CEE_BEQ_S: case CEE_BGE_S: case CEE_BGT_S:
    case CEE_BLE_S: case CEE_BLT_S: case CEE_BNE_UN_S: case CEE_BGE_UN_S: case CEE_BGT_UN_S: case CEE_BLE_UN_S:
    case CEE_BLT_UN_S:
      return op_cond_branch;
    case CEE_SWITCH: return op_switch;
    case CEE_CEQ: case CEE_CGT: case CEE_CGT_UN: case CEE_CLT: case CEE_CLT_UN: return op_compare;
    case CEE_ADD: case CEE_SUB: case CEE_DIV: case CEE_DIV_UN: case CEE_REM: case CEE_REM_UN: case CEE_AND:
    case CEE_OR: case CEE_XOR: case CEE_SHL: case CEE_SHR: case CEE_SHR_UN:
      return op_binop;
    case CEE_MUL: return op_mul;
    case CEE_NEG: case CEE_NOT: case CEE_CONV_I1: case CEE_CONV_I2: case CEE_CONV_I4: case CEE_CONV_I8:
    case CEE_CONV_R4: case CEE_CONV_R8: case CEE_CONV_U4: case CEE_CONV_U8: case CEE_CONV_R_UN:
    case CEE_CONV_OVF_I8: case CEE_CONV_OVF_U8: case CEE_CONV_U2: case CEE_CONV_U1: case CEE_CONV_I:
    case CEE_CONV_U:
      return op_unop;
    case CEE_CONV_OVF_I1_UN: case CEE_CONV_OVF_I2_UN: case CEE_CONV_OVF_I4_UN: case CEE_CONV_OVF_I8_UN:
    case CEE_CONV_OVF_I_UN: case CEE_CONV_OVF_I1: case CEE_CONV_OVF_I2: case CEE_CONV_OVF_I4: case CEE_CONV_OVF_I:
      return op_conv_ovf_signed;
    case CEE_CONV_OVF_U1_UN: case CEE_CONV_OVF_U2_UN: case CEE_CONV_OVF_U4_UN: case CEE_CONV_OVF_U8_UN:
    case CEE_CONV_OVF_U_UN: case CEE_CONV_OVF_U1: case CEE_CONV_OVF_U2: case CEE_CONV_OVF_U4: case CEE_CONV_OVF_U:
      return op_conv_ovf_unsigned;
    case CEE_ADD_OVF: case CEE_ADD_OVF_UN: case CEE_MUL_OVF: case CEE_MUL_OVF_UN: case CEE_SUB_OVF:
    case CEE_SUB_OVF_UN:
      return op_ovf_arith;
    case CEE_CKFINITE: return op_ckfinite;
    case CEE_UNALIGNED: case CEE_VOLATILE: case CEE_TAIL: case CEE_NO: case CEE_READONLY:
    case CEE_CONSTRAINED:
      return op_prefix;
    case CEE_THROW: return op_throw;
    case CEE_RETHROW: return op_rethrow;
    case CEE_ENDFINALLY: return op_endfinally;
    case CEE_ENDFILTER: return op_endfilter;
    case CEE_LEAVE: case CEE_LEAVE_S: return op_leave;
    case CEE_NEWARR: return op_newarr;
    case CEE_CASTCLASS: case CEE_ISINST: return op_cast;
    case CEE_NEWOBJ: return op_newobj;
    case CEE_BOX: return op_box;
    case CEE_UNBOX: return op_unbox;
    case CEE_UNBOX_ANY: return op_unbox_any;
    case CEE_LDLEN: return op_ldlen;
    case CEE_LDELEMA: return op_ldelema;
    case CEE_LDELEM_I1: case CEE_LDELEM_U1: case CEE_LDELEM_I2: case CEE_LDELEM_U2: case CEE_LDELEM_I4:
    case CEE_LDELEM_U4: case CEE_LDELEM_I8: case CEE_LDELEM_I: case CEE_LDELEM_R4: case CEE_LDELEM_R8:
    case CEE_LDELEM_REF: case CEE_LDELEM:
      return op_ldelem;
    case CEE_STELEM_I: case CEE_STELEM_I1: case CEE_STELEM_I2: case CEE_STELEM_I4: case CEE_STELEM_I8:
    case CEE_STELEM_R4: case CEE_STELEM_R8: case CEE_STELEM_REF: case CEE_STELEM:
      return op_stelem;
    case CEE_VEXA_RETHROW: return op_throw;
    case CEE_VEXA_CALLI_EXTRA_ARG: return op_calli_extra_arg;
    case CEE_CALL: case CEE_CALLVIRT: return op_call;
    case CEE_CALLI: return op_calli;
    case CEE_LDFLD: case CEE_LDFLDA: return op_ldfld;
    case CEE_STFLD: return op_stfld;
    case CEE_LDSFLD: case CEE_LDSFLDA: case CEE_STSFLD: return op_static_field;
    case CEE_LDSTR: return op_ldstr;
    case CEE_LDIND_I1: case CEE_LDIND_U1: case CEE_LDIND_I2: case CEE_LDIND_U2: case CEE_LDIND_I4:
    case CEE_LDIND_U4: case CEE_LDIND_I8: case CEE_LDIND_I: case CEE_LDIND_R4: case CEE_LDIND_R8:
    case CEE_LDIND_REF:
      return op_ldind;
    case CEE_STIND_REF: case CEE_STIND_I1: case CEE_STIND_I2: case CEE_STIND_I4: case CEE_STIND_I8:
    case CEE_STIND_R4: case CEE_STIND_R8: case CEE_STIND_I:
      return op_stind;
    case CEE_LDOBJ: return op_ldobj;
    case CEE_STOBJ: return op_stobj;
    case CEE_CPOBJ: return op_cpobj;
    case CEE_CPBLK: return op_cpblk;
    case CEE_INITBLK: return op_initblk;
    case CEE_INITOBJ: return op_initobj;
    case CEE_LOCALLOC: return op_localloc;
    case CEE_LDTOKEN: return op_ldtoken;
    case CEE_LDFTN: return op_ldftn;
    case CEE_LDVIRTFTN: return op_ldvirtftn;
    case CEE_MKREFANY: return op_mkrefany;
    case CEE_REFANYVAL: return op_refanyval;
    case CEE_REFANYTYPE: return op_refanytype;
    case CEE_ARGLIST: return op_arglist;
    case CEE_SIZEOF: return op_sizeof;
    case CEE_JMP: return op_jmp;
    case CEE_ILLEGAL: case CEE_ENDMAC: case CEE_PREFIX1: case CEE_PREFIX2: case CEE_PREFIX3: case CEE_PREFIX4:
    case CEE_PREFIX5: case CEE_PREFIX6: case CEE_PREFIX7: case CEE_PREFIXREF:
      return op_invalid;
    default: return op >= CEE_VEXA_ICALL ? op_private : op_not_built;
  }
}

// The prefixes each opcode consumes (a pending one it does not is invalid IL).
uint32_t prefixes_consumed(int op) {
  switch (op) {
    case CEE_UNALIGNED: case CEE_VOLATILE: case CEE_TAIL: case CEE_NO: case CEE_READONLY:
    case CEE_CONSTRAINED:
      return ~0u;  // prefixes stack
    case CEE_LDIND_I1: case CEE_LDIND_U1: case CEE_LDIND_I2: case CEE_LDIND_U2: case CEE_LDIND_I4:
    case CEE_LDIND_U4: case CEE_LDIND_I8: case CEE_LDIND_I: case CEE_LDIND_R4: case CEE_LDIND_R8:
    case CEE_LDIND_REF: case CEE_STIND_REF: case CEE_STIND_I1: case CEE_STIND_I2: case CEE_STIND_I4:
    case CEE_STIND_I8: case CEE_STIND_R4: case CEE_STIND_R8: case CEE_STIND_I: case CEE_LDOBJ: case CEE_STOBJ:
    case CEE_INITBLK: case CEE_CPBLK:
      return kPrefixUnaligned | kPrefixVolatile;
    case CEE_LDFLD: case CEE_STFLD:
      return kPrefixUnaligned | kPrefixVolatile | kPrefixNo;
    case CEE_LDSFLD: case CEE_STSFLD:
      return kPrefixVolatile;
    // readonly. only before an array's Address method, constrained. only
    // before a static method (op_call checks)
    case CEE_CALL:
      return kPrefixTail | kPrefixReadonly | kPrefixConstrained;
    case CEE_CALLI:
      return kPrefixTail;
    case CEE_LDFTN:  // of a static virtual member's implementation
      return kPrefixConstrained;
    case CEE_CALLVIRT:
      return kPrefixTail | kPrefixConstrained | kPrefixNo | kPrefixReadonly;
    case CEE_LDELEMA:
      return kPrefixReadonly | kPrefixNo;
    case CEE_CASTCLASS: case CEE_UNBOX: case CEE_LDVIRTFTN: case CEE_LDELEM_I1: case CEE_LDELEM_U1:
    case CEE_LDELEM_I2: case CEE_LDELEM_U2: case CEE_LDELEM_I4: case CEE_LDELEM_U4: case CEE_LDELEM_I8:
    case CEE_LDELEM_I: case CEE_LDELEM_R4: case CEE_LDELEM_R8: case CEE_LDELEM_REF: case CEE_LDELEM:
    case CEE_STELEM_I: case CEE_STELEM_I1: case CEE_STELEM_I2: case CEE_STELEM_I4: case CEE_STELEM_I8:
    case CEE_STELEM_R4: case CEE_STELEM_R8: case CEE_STELEM_REF: case CEE_STELEM:
      return kPrefixNo;
    default:
      return 0;
  }
}

// The runtime's own wrappers also mark indirect loads and stores of addresses
// they know are valid with `no.` (skip the null check).
uint32_t wrapper_prefixes(const State& s) {
  if (vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE)
    return 0;
  switch (s.cil_op) {
    case CEE_LDIND_I1: case CEE_LDIND_U1: case CEE_LDIND_I2: case CEE_LDIND_U2: case CEE_LDIND_I4:
    case CEE_LDIND_U4: case CEE_LDIND_I8: case CEE_LDIND_I: case CEE_LDIND_R4: case CEE_LDIND_R8:
    case CEE_LDIND_REF: case CEE_STIND_REF: case CEE_STIND_I1: case CEE_STIND_I2: case CEE_STIND_I4:
    case CEE_STIND_I8: case CEE_STIND_R4: case CEE_STIND_R8: case CEE_STIND_I:
      return kPrefixNo;
    default:
      return 0;
  }
}

struct HandlerTable {
  Handler h[CEE_LAST];
};

constexpr HandlerTable make_handlers() {
  HandlerTable t{};
  const char* names[] = {
#define VEXA_OPCODE(id, name, number, arg, flow, ...) name,
#include "metadata/image/cil-opcodes.def"
  };
  for (int op = 0; op < CEE_LAST; op++)
    t.h[op] = handler_for(op, names[op]);
  return t;
}

constexpr HandlerTable kTable = make_handlers();

}  // namespace

namespace {

// The instruction at `ip` as the disassembler prints it, or its opcode
// number when it does not fit in the body.
std::string instruction_text(State& s) {
  if (!s.ip || s.ip >= s.end)
    return "end of the method body";
  int op;
  const unsigned char* p = s.ip;
  if (vexa_opcode_value_and_size(&p, s.end, &op) <= 0) {
    char buf[32];
    snprintf(buf, sizeof buf, "0x%02x", *s.ip);
    return buf;
  }
  VexaDisHelper dh = {"", nullptr, nullptr, nullptr, nullptr, nullptr};
  char* text = vexa_disasm_code_one(&dh, s.method, s.ip, nullptr);
  std::string out = text ? text : "";
  vexaeg_g_free(text);
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

}  // namespace

bool invalid_il(State& s, const char* why) {
  if (!s.invalid && !s.failed && s.cfg->verbosity > 3)
    vexaeg_g_printf("invalid il: %s\n", why ? why : "");
  s.invalid = true;
  return false;
}

bool not_supported(State& s) {
  VexaCompile* cfg = s.cfg;
  char* name = vexa_method_full_name(s.method, true);
  vexa_error_set_not_built_unsupported(cfg->error, "The JIT's translation of the opcode '%s' (in %s)",
                                       vexa_opcode_name(s.cil_op), name);
  vexaeg_g_free(name);
  cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
  s.failed = true;
  return false;
}

namespace {

bool too_complex(State& s) {
  VexaCompile* cfg = s.cfg;
  char* name = vexa_method_full_name(s.method, true);
  vexa_error_set_invalid_program(cfg->error, "Method %s is too complex.", name);
  vexaeg_g_free(name);
  cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
  s.failed = true;
  return false;
}

// With the debug option "break-on-unverified", a debugger stops where the IL
// is rejected.
int break_on_unverified() {
  if (!mini_debug_options.break_on_unverified)
    return 0;
  raise(SIGTRAP);
  return 1;
}

void record_invalid(State& s) {
  VexaCompile* cfg = s.cfg;
  if (cfg->gsharedvt) {
    if (cfg->verbosity > 2)
      vexaeg_g_printf("gsharedvt method failed to verify, falling back to instantiation.\n");
    cfg->exception_type = VEXA_EXCEPTION_GENERIC_SHARING_FAILED;
    return;
  }
  break_on_unverified();
  if (cfg->verbosity > 3)
    vexaeg_g_printf("exiting due to invalid il\n");
  char* name = vexa_method_full_name(s.method, true);
  std::string what = s.header && s.header->code_size == 0 ? "method body is empty." : instruction_text(s);
  vexa_error_set_invalid_program(cfg->error, "Invalid IL code in %s: %s\n", name, what.c_str());
  vexaeg_g_free(name);
  cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
}

VexaInst** make_vars(VexaCompile* cfg, VexaType** types, int count, int opcode) {
  auto** vars = (VexaInst**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(count + 1)));
  for (int i = 0; i < count; i++)
    vars[i] = vexa_compile_create_var(cfg, types[i], opcode);
  return vars;
}

// Reads the operand of the instruction at s.ip (already known to fit).
void read_operand(State& s) {
  const unsigned char* operand = s.ip + (s.cil_op >= 0x100 ? 2 : 1);
  int arg = vexa_opcodes[s.cil_op].argument;
  switch (arg) {
    case VexaInlineNone: s.n = kStackEffects[s.cil_op].constant; break;
    case VexaShortInlineVar: s.n = operand[0]; break;
    case VexaShortInlineI: s.n = (int8_t)operand[0]; break;
    case VexaInlineVar: {
      uint16_t v;
      memcpy(&v, operand, 2);
      s.n = v;
      break;
    }
    case VexaInlineR: case VexaInlineI8: memcpy(&s.i8, operand, 8); break;
    case VexaShortInlineBrTarget: s.target = s.next_ip + (int8_t)operand[0]; break;
    case VexaInlineBrTarget: {
      int32_t d;
      memcpy(&d, operand, 4);
      s.target = s.next_ip + d;
      break;
    }
    case VexaInlineSwitch: break;
    default: memcpy(&s.n, operand, 4); break;
  }
}

// Moves to the block starting at s.ip when there is one; answers false on invalid IL.
bool switch_block(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock* next = nullptr;
  uint32_t off = (uint32_t)(s.ip - s.code);
  if (s.block_end_state) {
    cfg->cbb->il_length = (int32_t)(s.ip - cfg->cbb->cil_code);
    next = s.block_end_state == 2 ? s.tblock : block_at(s, s.ip);
  } else if (VexaBasicBlock* bb = cfg->block_at_il_offset[off]; bb && bb != cfg->cbb) {
    cfg->cbb->il_length = (int32_t)(s.ip - cfg->cbb->cil_code);
    vexa_link_bblock(cfg, cfg->cbb, bb);
    if (!handle_stack_args(s, s.stack_start, depth(s)))
      return false;
    clear_stack(s);
    next = bb;
  }
  if (!next)
    return true;
  if (s.prefixes)
    return invalid_il(s, "prefix at a block end");
  cfg->cbb->next_bb = next;
  cfg->cbb = next;
  mark_visited(s, next);
  for (int i = 0; i < next->in_stack_count; i++) {
    VexaInst* var = next->in_stack_vars[i];
    if (cfg->verbosity > 3)
      vexaeg_g_printf("loading %d from temp %d\n", i, (int)var->inst_c0);
    VexaInst* load = emit_move_from_var(s, var, var->inst_vtype);
    load->type = var->type;
    if (!push(s, load))
      return false;
  }
  return true;
}

void emit_seq_point(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaInst* sp = vexa_inst_new(cfg, OP_IL_SEQ_POINT);
  sp->inst_imm = s.ip - s.code;
  if (s.ip == s.code || (!cfg->cbb->code && s.header->num_clauses))
    sp->flags |= VEXA_INST_INTERRUPTIBLE;
  append(s, sp);
}

bool decode_loop(State& s) {
  VexaCompile* cfg = s.cfg;
  const unsigned char* last = s.ip;
  while (s.ip < s.end) {
    const unsigned char* p = s.ip;
    int len = vexa_opcode_value_and_size(&p, s.end, &s.cil_op);
    if (len <= 0)
      return invalid_il(s, "undecodable instruction");
    s.next_ip = s.ip + len;
    cfg->effective_il_offset = s.root ? (int32_t)(s.ip - s.code) : cfg->effective_il_offset;
    cfg->ip = s.ip;
    if (!switch_block(s))
      return false;
    s.block_end_state = 0;
    cfg->cbb->effective_il_offset = cfg->effective_il_offset;
    if (s.seq_points && depth(s) == 0)
      emit_seq_point(s);
    read_operand(s);
    const StackEffect& e = kStackEffects[s.cil_op];
    if (e.pops >= 0 && e.pushes >= 0 && e.pushes - e.pops == 1 && depth(s) >= s.max_stack)
      return invalid_il(s, "stack overflow");
    if (e.pops >= 0 && depth(s) < e.pops)
      return invalid_il(s, "stack underflow");
    if (s.prefixes & ~prefixes_consumed(s.cil_op) & ~wrapper_prefixes(s))
      return invalid_il(s, "prefix not consumed by the instruction after it");
    bool is_prefix = prefixes_consumed(s.cil_op) == ~0u;
    if (!gsharedvt_opcode_gate(s) || !kTable.h[s.cil_op](s))
      return false;
    if (!is_prefix) {
      s.prefixes = 0;
      s.prefix_flags = 0;
    }
    if (s.cil_op != CEE_NOP && s.cil_op != CEE_LDLOCA_S && s.cil_op != CEE_LDLOCA && s.cil_op != CEE_CONSTRAINED)
      cfg->cbb->flags |= BB_SIDE_EFFECTS;
    if (cfg->vreg_counter >= VEXA_JIT_MAX_VREGS || cfg->num_bblocks >= VEXA_JIT_MAX_BLOCKS)
      return too_complex(s);
    last = s.ip;
    s.ip = s.next_ip;
  }
  if (s.block_end_state != 1) {
    // Control falls off the end: name the last instruction.
    s.ip = last;
    return invalid_il(s, "control falls off the end of the method");
  }
  cfg->cbb->il_length = (int32_t)(s.ip - cfg->cbb->cil_code);
  return true;
}

// The block the locals are initialised in: the init block, or after a
// thread-attach call a block spliced in right behind it.
VexaBasicBlock* locals_block(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock* attach = s.attach_block;
  if (!attach)
    return s.init_block;
  VexaBasicBlock* after = attach->next_bb;
  VexaBasicBlock* bb = vexa_bblock_new(cfg);
  bb->cil_code = attach->cil_code;
  bb->il_start = attach->il_start;
  bb->effective_il_offset = attach->effective_il_offset;
  bb->region = attach->region;
  attach->next_bb = bb;
  bb->next_bb = after;
  vexa_unlink_bblock(cfg, attach, after);
  vexa_link_bblock(cfg, attach, bb);
  vexa_link_bblock(cfg, bb, after);
  return bb;
}

void init_locals(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock* saved = cfg->cbb;
  cfg->cbb = locals_block(s);
  cfg->ip = nullptr;
  for (int i = 0; i < s.header->num_locals; i++) {
    VexaType* t = s.header->locals[i];
    VexaInst* var = cfg->locals[i];
    if (var == s.attach_slot)
      continue;  // holds the thread-attach cookie already
    if (s.init_locals) {
      mini_emit_init_rvar(cfg, var->dreg, t);
      continue;
    }
    int op;
    VexaType* u = vexa_type_is_byref_internal(t) ? t : mini_get_underlying_type(t);
    int code = vexa_type_is_byref_internal(u) ? -1 : u->type;
    if (code == -1 || code == VEXA_TYPE_I8 || code == VEXA_TYPE_U8)
      op = OP_DUMMY_I8CONST;
    else if (code >= VEXA_TYPE_BOOLEAN && code <= VEXA_TYPE_U4)
      op = OP_DUMMY_ICONST;
    else if (code == VEXA_TYPE_R4 && cfg->r4_float32)
      op = OP_DUMMY_R4CONST;
    else if (code == VEXA_TYPE_R4 || code == VEXA_TYPE_R8)
      op = OP_DUMMY_R8CONST;
    else if (vexa_type_is_struct(u) || code == VEXA_TYPE_TYPEDBYREF)
      op = OP_DUMMY_VZERO;
    else {
      mini_emit_init_rvar(cfg, var->dreg, t);
      continue;
    }
    VexaInst* ins = vexa_inst_new(cfg, op);
    ins->dreg = var->dreg;
    ins->klass = var->klass;
    append(s, ins);
  }
  cfg->cbb = saved;
}

// An inlinee's arguments: the caller's values are copied into the
// inlinee's own argument variables in the start block; a `callvirt` checks
// the receiver for null first, as the call would have.
void copy_inline_args(State& s) {
  VexaInst** values = s.inline_args;
  if (!values)
    return;
  if (s.is_virtual_call && s.num_args)
    mini_emit_check_this(s.cfg, values[0]);
  for (int i = 0; i < s.num_args; i++)
    emit_move_to_var(s, s.arg_array[i], values[i]);
}

// A method compiled without optimisation (its own flag, or an assembly
// built for debugging) keeps its calls as calls.
bool optimisation_disabled(VexaMethod* method) {
  if (method->iflags & VEXA_METHOD_IMPL_NO_OPTIMIZATION)
    return true;
  VexaAssembly* assembly = m_class_get_image(method->klass)->assembly;
  return assembly && vexa_assembly_is_jit_optimizer_disabled(assembly);
}

bool set_up(State& s, VexaBasicBlock* start_bblock) {
  VexaCompile* cfg = s.cfg;
  VexaMethod* method = s.method;
  if (!cfg->inlining_disabled && optimisation_disabled(method))
    cfg->inlining_disabled = 1;
  cfg->current_method = method;
  VexaError* error = cfg->error;
  VexaMethodHeader* header = s.header;
  // The compile driver has loaded the root method's header already and frees
  // it with the unit: loading a second one would leak it or free it twice.
  if (!header && s.root && cfg->header && cfg->method == method)
    header = s.header = cfg->header;
  if (!header) {
    header = vexa_method_get_header_checked(method, error);
    if (!header) {
      cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
      s.failed = true;
      return false;
    }
    s.header = header;
    cfg->headers_to_release = vexaeg_g_slist_prepend(cfg->headers_to_release, header);
  }
  if (s.root)
    cfg->header = header;
  s.sig = vexa_method_signature(method);
  if (!s.sig) {
    cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
    vexa_error_set_invalid_program(error, "Invalid signature of %s", method->name);
    s.failed = true;
    return false;
  }
  // Only instantiations are compiled: a signature, class or local that
  // still names a type parameter cannot be laid out. Shared code names the
  // shared parameters its instantiations stand for, which can.
  bool open = vexa_class_get_generic_container(method->klass) || (s.sig->generic_param_count && !s.sig->is_inflated);
  if (!cfg->gshared)
    open = open || s.sig->has_type_parameters;
  for (int i = 0; i < header->num_locals && !open && !cfg->gshared; i++)
    open = vexa_class_is_open_constructed_type(header->locals[i]);
  if (open) {
    char* name = vexa_method_full_name(method, true);
    vexa_error_set_invalid_program(error, "Cannot compile %s: it names type parameters", name);
    vexaeg_g_free(name);
    cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
    s.failed = true;
    return false;
  }
  s.num_args = s.sig->param_count + (s.sig->hasthis ? 1 : 0);
  s.code = header->code;
  s.end = header->code + header->code_size;
  s.ip = s.code;
  cfg->il_start = s.code;
  cfg->ip = s.code;
  cfg->stat_cil_code_size += (int32_t)header->code_size;
  if (header->code_size == 0)
    return invalid_il(s, "empty body");
  if (header->code_size > VEXA_JIT_MAX_IL_SIZE)
    return too_complex(s);
  s.seq_points = s.root && cfg->gen_seq_points;
  s.init_locals = header->init_locals || !(cfg->opt & VEXA_OPT_UNSAFE);
  s.max_stack = header->max_stack;
  cfg->effective_il_offset = 0;
  cfg->block_at_il_offset =
      (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaBasicBlock*) * header->code_size));
  cfg->block_at_il_offset_len = (int32_t)header->code_size;

  s.param_types =
      (VexaType**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaType*) * (size_t)(s.num_args + 1)));
  int k = 0;
  if (s.sig->hasthis)
    s.param_types[k++] = m_class_is_valuetype(method->klass) ? m_class_get_this_arg(method->klass)
                                                             : m_class_get_byval_arg(method->klass);
  for (int i = 0; i < s.sig->param_count; i++)
    s.param_types[k++] = s.sig->params[i];
  cfg->arg_types = s.param_types;
  cfg->no_inline_list = vexaeg_g_slist_prepend(cfg->no_inline_list, method);

  for (int i = 0; i < header->num_locals; i++) {
    VexaType* t = header->locals[i];
    if (!vexa_type_is_byref_internal(t) && t->type == VEXA_TYPE_VOID)
      return invalid_il(s, "void local");
  }
  // The driver makes the argument and local variables; a unit without them
  // (a tool, a test) gets them here.
  // An inlinee's arguments are locals of the caller's frame.
  if (!cfg->args && s.num_args)
    cfg->args = make_vars(cfg, s.param_types, s.num_args, s.root ? OP_ARG : OP_LOCAL);
  if (!cfg->locals && header->num_locals)
    cfg->locals = make_vars(cfg, header->locals, header->num_locals, OP_LOCAL);
  if (cfg->exception_type != VEXA_EXCEPTION_NONE) {
    s.failed = true;
    return false;
  }

  if (s.root) {
    cfg->bb_entry = vexa_bblock_new(cfg);
    cfg->bb_exit = vexa_bblock_new(cfg);
    cfg->bb_exit->flags |= BB_INDIRECT_TARGET;
    s.arg_array = cfg->args;
    s.end_bblock = cfg->bb_exit;
    if (!prepass(s))
      return false;
    clause_pass(s);
  } else {
    s.arg_array = cfg->args;
    cfg->cbb = start_bblock;
    if (!prepass(s))
      return false;
    copy_inline_args(s);
  }
  VexaBasicBlock* before = s.root ? cfg->bb_entry : start_bblock;
  s.init_block = vexa_bblock_new(cfg);
  if (s.root)
    cfg->bb_init = s.init_block;
  s.init_block->effective_il_offset = cfg->effective_il_offset;
  before->next_bb = s.init_block;
  vexa_link_bblock(cfg, before, s.init_block);
  cfg->cbb = s.init_block;
  // Shared code fills its method rgctx on entry.
  if (s.root)
    mini_emit_rgctx_setup(cfg);
  mini_profiler_emit_enter(s);

  // The first code block; one the clause pass made at offset 0 serves.
  VexaBasicBlock* first = block_at(s, s.code);
  s.init_block->next_bb = first;
  vexa_link_bblock(cfg, s.init_block, first);
  if (!discover_blocks(s))
    return false;
  s.stack_start =
      (VexaInst**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(s.max_stack + 1)));
  clear_stack(s);
  cfg->cbb = first;
  mark_visited(s, first);
  return true;
}

}  // namespace

}  // namespace vexa_front

using namespace vexa_front;

namespace {

// A body's translation. The root (no start block) owns the inlining
// budget; an inlinee shares its caller's.
int translate(VexaCompile* cfg, VexaMethod* method, VexaMethodHeader* header, VexaBasicBlock* start_bblock,
              VexaBasicBlock* end_bblock, VexaInst* return_var, VexaInst** inline_args, bool is_virtual_call,
              InlineBudget* budget, bool* ret_written) {
  State s{};
  s.cfg = cfg;
  s.header = header;
  s.method = method;
  s.root = start_bblock == nullptr;
  s.return_var = return_var;
  s.inline_args = inline_args;
  s.is_virtual_call = is_virtual_call;
  InlineBudget own{};
  s.budget = budget ? budget : &own;
  if (!cfg->error)
    cfg->error = &cfg->error_value;
  // The compiled method's own instructions carry the root's inline tag; those
  // made after its translation carry none.
  if (s.root)
    cfg->inline_tag = 1;
  bool ok = set_up(s, start_bblock);
  if (ok && !s.root)
    vexa_cfg_set_inline_site_body(cfg, cfg->inline_tag, s.code, (uint32_t)(s.end - s.code));
  if (ok && s.root) {
    // Inlined IL may total ten times the root's own body, and at least 4 KB.
    int64_t size = s.header->code_size;
    own.il_bytes_left = size * 10 > 4096 ? size * 10 : 4096;
  }
  if (ok) {
    s.end_bblock = end_bblock ? end_bblock : cfg->bb_exit;
    ok = decode_loop(s);
  }
  if (ok) {
    // The chain ends at the exit block.
    VexaBasicBlock* last = cfg->cbb;
    while (last->next_bb)
      last = last->next_bb;
    last->next_bb = s.end_bblock;
    init_locals(s);
    cfg->cbb = s.init_block;
    if (cfg->lmf_var && s.root)
      emit_push_lmf(cfg);
    // Targets of backward branches become interruptible.
    if (s.seq_points)
      for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
        if (bb->in_count >= 2 && bb->code && bb->code->opcode == OP_IL_SEQ_POINT)
          bb->code->flags |= VEXA_INST_INTERRUPTIBLE;
    cfg->ip = nullptr;
    if (s.root) {
      assign_regions(s);
      ok = check_region_edges(s);
    }
    if (ok && s.inline_cost < 0)
      ok = too_complex(s);
  }
  if (!ok && s.invalid && !s.failed)
    record_invalid(s);
  cfg->no_inline_list = vexaeg_g_slist_remove(cfg->no_inline_list, method);
  if (s.root)
    cfg->inline_tag = 0;
  if (ret_written)
    *ret_written = s.ret_var_written;
  if (cfg->exception_type != VEXA_EXCEPTION_NONE)
    return -1;
  if (cfg->verbosity > 2 && s.root)
    vexa_print_code(cfg, "AFTER METHOD-TO-IR");
  return s.inline_cost;
}

}  // namespace

int vexa_front::translate_inlinee(VexaCompile* cfg, VexaMethod* method, VexaBasicBlock* start, VexaBasicBlock* end,
                                  VexaInst* return_var, VexaInst** args, bool is_virtual_call, InlineBudget* budget,
                                  bool* ret_written) {
  return translate(cfg, method, nullptr, start, end, return_var, args, is_virtual_call, budget, ret_written);
}

extern "C" int vexa_method_to_ir(VexaCompile* cfg, VexaMethod* method, VexaBasicBlock* start_bblock,
                                 VexaBasicBlock* end_bblock, VexaInst* return_var, VexaInst** inline_args,
                                 uint32_t inline_offset, int is_virtual_call) {
  (void)inline_offset;
  return translate(cfg, method, nullptr, start_bblock, end_bblock, return_var, inline_args, is_virtual_call != 0,
                   nullptr, nullptr);
}

extern "C" int vexa_method_to_ir_body(VexaCompile* cfg, VexaMethod* method, VexaMethodHeader* header) {
  return translate(cfg, method, header, nullptr, nullptr, nullptr, nullptr, false, nullptr, nullptr);
}

extern "C" void mini_set_inline_failure(VexaCompile* cfg, const char* reason) {
  if (cfg->verbosity > 1)
    vexaeg_g_printf("inline failed: %s\n", reason);
  cfg->exception_type = VEXA_EXCEPTION_INLINE_REFUSED;
}
