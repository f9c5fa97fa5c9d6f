// Frame layout of x86-64 methods: the frame-pointer decision and the offsets
// of the save area, the return slot, the locals and the argument homes. A
// method runs without a frame pointer only when nothing needs offsets fixed
// relative to the caller's frame (stack arguments, varargs) or a stack
// pointer that moves (localloc, a parameter area) or frames the exception
// machinery walks by frame pointer (clauses).
#include <initializer_list>

#include "eglib/glib.h"
#include "mini/amd64/frame-layout.h"
#include "mini/codegen/codegen.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"

namespace {

// Hardware register numbers; the register masks use the same numbers as bit positions.
constexpr int RBP = 5, RSP = 4;
constexpr int kCalleeSavedOrder[] = {3, 5, 12, 13, 14, 15};  // RBX, RBP, R12-R15

// Rounds up by integer division, so `to` must not be zero: align_up(20, 16) is 35 / 16 * 16 = 32.
int32_t align_up(int32_t v, int32_t to) { return (v + to - 1) / to * to; }

// Places an 8-byte-aligned slot of `size` bytes and returns its offset from
// the frame register.
int32_t place_slot(bool omit_fp, int32_t& offset, int32_t size) {
  // `offset` counts the frame bytes used so far. Growing up from RSP, a slot starts at the old
  // count; growing down from RBP, its low end is the new count negated. With offset 24 and size 8
  // the result is 24 or -32, and the count becomes 32 either way.
  if (omit_fp) {
    int32_t at = offset;
    offset += size;
    return at;
  }
  offset += size;
  return -offset;
}

void make_regoffset(VexaInst* ins, int base, int32_t offset) {
  // This replaces OP_LOCAL or OP_ARG, so passes that select variables by those opcodes must run
  // before the layout.
  ins->opcode = OP_REGOFFSET;
  ins->inst_basereg = base;
  ins->inst_offset = offset;
}

}  // namespace

extern "C" {

VexaCompileArch* vexa_arch_compile_init(VexaCompile* cfg, VexaMethodSignature* sig, bool keeps_lmf) {
  // The zeroed record matters: a null call_info and a clear omit_fp_decided are what make the plan
  // and the frame-pointer decision get computed on first use.
  auto* arch = (VexaCompileArch*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaCompileArch));
  arch->signature = sig;
  arch->keeps_lmf = keeps_lmf;
  cfg->arch = arch;
  return arch;
}

VexaCompileArch* vexa_compile_arch(VexaCompile* cfg) {
  vexa_assertf(cfg->arch, "the back-end record was created");
  return (VexaCompileArch*)cfg->arch;
}

CallInfo* vexa_arch_method_call_info(VexaCompile* cfg) {
  VexaCompileArch* arch = vexa_compile_arch(cfg);
  // A null plan is not retried once the compile has failed, so callers must handle a null result.
  if (!arch->call_info && cfg->exception_type == VEXA_EXCEPTION_NONE)
    arch->call_info = vexa_arch_compile_call_info(cfg, arch->signature);
  return arch->call_info;
}

void vexa_arch_create_vars(VexaCompile* cfg) {
  VexaCompileArch* arch = vexa_compile_arch(cfg);
  CallInfo* cinfo = vexa_arch_method_call_info(cfg);
  if (!cinfo)
    return;
  if (cinfo->ret.storage == ArgValuetypeInReg)
    cfg->ret_var_is_local = 1;
  if (cinfo->ret.storage == ArgValuetypeAddrInIReg || cinfo->ret.storage == ArgGsharedvtVariableInReg) {
    cfg->vret_addr = vexa_compile_create_var(cfg, vexa_metadata_get_builtin_type(VEXA_TYPE_I, 0), OP_ARG);
    if (cfg->verbosity >= 2) {
      vexaeg_g_print("vret_addr = ");
      vexa_print_ins(cfg->vret_addr);
    }
  }
  if (cfg->gen_sdb_seq_points) {
    // The homes of the single-step and breakpoint trampoline cells (read by sequence points).
    VexaType* native_int = vexa_metadata_get_builtin_type(VEXA_TYPE_I, 0);
    arch->ss_tramp_home = vexa_compile_create_var(cfg, native_int, OP_LOCAL);
    // Volatile variables are skipped by both the integer and the XMM candidate lists, so this cell
    // keeps a frame slot.
    arch->ss_tramp_home->flags |= VEXA_INST_VOLATILE;
    arch->bp_tramp_home = vexa_compile_create_var(cfg, native_int, OP_LOCAL);
    arch->bp_tramp_home->flags |= VEXA_INST_VOLATILE;
  }
  if (arch->keeps_lmf) {
    cfg->create_lmf_var = 1;
    cfg->lmf_in_ir = 1;
  }
}

void vexa_arch_compute_omit_fp(VexaCompile* cfg) {
  VexaCompileArch* arch = vexa_compile_arch(cfg);
  // The first answer is final. The register list offers RBP on the strength of it, so a later
  // change could make RBP both a variable's register and the frame register. Whatever forbids
  // omission must be set before the first call.
  if (arch->omit_fp_decided)
    return;
  arch->omit_fp_decided = 1;
  arch->omit_fp = 1;
  CallInfo* cinfo = vexa_arch_method_call_info(cfg);
  VexaMethodSignature* sig = arch->signature;
  // Without a plan the arguments can't be examined, so the frame pointer stays.
  if (!cinfo || arch->disable_omit_fp || (cfg->flags & VEXA_CFG_FLAG_ALLOCA) ||
      (cfg->header && cfg->header->num_clauses) || cfg->param_area || (sig->call_convention == 5 && !sig->pinvoke)) {
    arch->omit_fp = 0;
    return;
  }
  for (int32_t i = 0; i < cinfo->arg_count; i++) {
    uint8_t s = cinfo->args[i].storage;
    if (s == ArgOnStack || s == ArgValuetypeAddrInIReg || s == ArgValuetypeAddrOnStack) {
      arch->omit_fp = 0;
      return;
    }
  }
}

GList* vexa_arch_get_global_int_regs(VexaCompile* cfg) {
  vexa_arch_compute_omit_fp(cfg);
  GList* regs = nullptr;
  for (int r : {15, 14, 13, 12, 3})
    regs = vexaeg_g_list_append(regs, (void*)(intptr_t)r);
  // RBP is free for variables only when it does not address the frame.
  if (vexa_compile_arch(cfg)->omit_fp)
    regs = vexaeg_g_list_append(regs, (void*)(intptr_t)RBP);
  return regs;
}

void vexa_arch_allocate_vars(VexaCompile* cfg) {
  VexaCompileArch* arch = vexa_compile_arch(cfg);
  CallInfo* cinfo = vexa_arch_method_call_info(cfg);
  if (!cinfo)
    return;
  vexa_arch_compute_omit_fp(cfg);
  // Must precede slot placement: it considers only variables that are still OP_LOCAL, and it sets
  // the global_xmm_regs mask that sizes the save area at the end of the frame.
  vexa_arch_allocate_global_xmm_vars(cfg);
  bool omit_fp = arch->omit_fp;
  int frame_reg = omit_fp ? RSP : RBP;
  cfg->frame_base_reg = frame_reg;
  vexa_arch_keep_poll_flag_in_register(cfg);
  // Without a frame pointer every slot lies above RSP, spill slots included:
  // below it they would be overwritten by the next call.
  if (omit_fp)
    cfg->flags |= VEXA_CFG_FLAG_SPILL_UP;

  // Read after global register allocation, when used_int_regs shows which callee-saved registers
  // variables took.
  arch->saved_int_regs = (uint32_t)(cfg->used_int_regs & VEXA_AMD64_CALLEE_SAVED_MASK);
  if (arch->keeps_lmf)
    arch->saved_int_regs |= VEXA_AMD64_LMF_SAVED_MASK;
  int32_t offset = 0;
  for (int r : kCalleeSavedOrder)
    if (arch->saved_int_regs & (1u << r))
      offset += 8;
  // Offset of the lowest save slot. With RBX and R12 saved the count is 16, so the area starts at
  // RSP + 0 or RBP - 16.
  arch->save_area_offset = omit_fp ? 0 : -offset;

  if (arch->signature->ret->type != VEXA_TYPE_VOID) {
    switch (cinfo->ret.storage) {
      case ArgInIReg:
      case ArgInFloatReg:
      case ArgInDoubleReg:
        cfg->ret->opcode = OP_REGVAR;
        cfg->ret->inst_c0 = cinfo->ret.reg;
        cfg->ret->dreg = cinfo->ret.reg;
        break;
      case ArgValuetypeInReg: {
        // The second register of the pair, when used, adds another 8 bytes.
        int32_t size = cinfo->ret.pair_storage[1] != ArgNone ? 16 : 8;
        make_regoffset(cfg->ret, frame_reg, place_slot(omit_fp, offset, size));
        break;
      }
      case ArgValuetypeAddrInIReg:
      case ArgGsharedvtVariableInReg:
        // The slot holds the address of the return buffer, not the returned value.
        make_regoffset(cfg->vret_addr, frame_reg, place_slot(omit_fp, offset, 8));
        if (cfg->verbosity > 1) {
          vexaeg_g_print("vret_addr =");
          vexa_print_ins(cfg->vret_addr);
        }
        break;
      default: vexa_assert_not_reached();
    }
  }

  uint32_t locals_size = 0, locals_align = 0;
  int32_t* slots = vexa_allocate_stack_slots(cfg, !omit_fp, &locals_size, &locals_align);
  // The guard also keeps align_up from dividing by zero when no alignment is reported.
  if (locals_align)
    offset = align_up(offset, (int32_t)locals_align);
  for (int32_t i = cfg->first_local_index; i < cfg->var_count; i++) {
    if (!slots || slots[i] == -1)
      continue;
    // Slot offsets are relative to the end of the areas placed so far, so `offset` must not move
    // until the loop is done. With offset 16 and slot 8 the variable lands at RSP + 24 or RBP -
    // 24.
    make_regoffset(cfg->var_table[i], frame_reg, omit_fp ? offset + slots[i] : -(offset + slots[i]));
  }
  vexaeg_g_free(slots);
  offset += (int32_t)locals_size;

  VexaMethodSignature* sig = arch->signature;
  if (sig->call_convention == 5 && !sig->pinvoke) {
    vexa_assertf(!omit_fp, "!cfg->arch.omit_fp");
    vexa_assertf(cinfo->sig_cookie.storage == ArgOnStack, "cinfo->sig_cookie.storage == ArgOnStack");
  }

  for (int32_t i = 0; i < cinfo->arg_count; i++) {
    VexaInst* ins = cfg->args[i];
    // An argument that already lives in a register needs no home.
    if (ins->opcode == OP_REGVAR)
      continue;
    const ArgInfo& ainfo = cinfo->args[i];
    switch (ainfo.storage) {
      case ArgOnStack:
      case ArgGSharedVtOnStack:
        vexa_assertf(!omit_fp, "!cfg->arch.omit_fp");
        // The 16 bytes skip the caller's saved RBP and the return address. The argument stays
        // where the caller put it, so the frame count does not grow.
        make_regoffset(ins, RBP, 16 + ainfo.offset);
        break;
      case ArgInIReg:
      case ArgInFloatReg:
      case ArgInDoubleReg:
      case ArgGSharedVtInReg:
      case ArgValuetypeInReg: {
        // The size of the locals need not be a multiple of 8, and place_slot does no aligning
        // itself.
        offset = align_up(offset, 8);
        int32_t size = ainfo.storage == ArgValuetypeInReg ? 8 * ainfo.nregs : 8;
        make_regoffset(ins, frame_reg, place_slot(omit_fp, offset, size));
        break;
      }
      default: vexa_assert_not_reached();
    }
  }
  if (arch->global_xmm_regs) {
    // One 16-byte cell per register in the mask: XMM8 and XMM9 give 0x300, two bits, 32 bytes.
    offset = align_up(offset, 16);
    arch->xmm_save_offset = place_slot(omit_fp, offset, 16 * __builtin_popcount(arch->global_xmm_regs));
  }
  cfg->stack_offset = offset;
}

int32_t vexa_arch_frame_alloc_size(VexaCompile* cfg) {
  VexaCompileArch* arch = vexa_compile_arch(cfg);
  // The result follows the current counter, so it is final only once nothing more will be added to
  // stack_offset or param_area.
  int32_t counter = cfg->stack_offset;
  if (cfg->param_area)
    counter += align_up(cfg->param_area, 8);
  if (!arch->omit_fp)
    return align_up(counter, 16);
  int32_t size = align_up(counter, 8);
  // On entry the return address leaves RSP 8 bytes off a 16-byte boundary. Pushing RBP corrects
  // that in the other case; here the size itself must be 8 more than a multiple of 16. A count of
  // 40 stays 40, 48 becomes 56, and 0 becomes 8.
  return size % 16 == 0 ? size + 8 : size;
}

}  // extern "C"
