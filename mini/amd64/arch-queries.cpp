// Architecture queries of the x86-64 back end and the Math intrinsics.
//
// Math.Min/Max results take the stack type of the values they compare: I4 for
// both int and uint, so that a conversion of a uint result to 64 bits that
// follows is kept (the upper half of an I4 value is undefined).
#include "mini/amd64/arch-queries.h"

#include <string.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/method.h"
#include "mini/amd64/gsharedvt.h"
#include "mini/amd64/arch-services.h"
#include "mini/amd64/exceptions.h"
#include "mini/ir/ir-services.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/optimization-flags.h"

namespace {

// Answers register and helper-address questions for the JIT and turns some Math calls into IR
// appended to the current block. A call reaches the intrinsic rules after its class is matched by
// pointer with the cached Math class; the rules then choose by name, parameter count and first
// parameter type. A null result means that nothing was appended. The register queries index
// saved-register arrays by hardware number, so those arrays must keep that order.
constexpr int kRdi = 7, kR10 = 10;

// Instructions land at the end of cfg->cbb in call order, so a value must be appended before its
// user. A source of -1 means no register.
VexaInst* append(VexaCompile* cfg, int opcode, int dreg, int sreg1, int sreg2, int stack_type) {
  VexaInst* ins = vexa_inst_new(cfg, opcode);
  ins->dreg = dreg;
  ins->sreg1 = sreg1;
  ins->sreg2 = sreg2;
  ins->type = (uint8_t)stack_type;
  vexa_add_ins_to_end(cfg->cbb, ins);
  return ins;
}

// Signedness matters: for 0xFFFFFFFF and 1, the unsigned minimum is 1, while the signed one picks
// 0xFFFFFFFF, read as -1. Other types, floating point included, give -1 and no opcode.
int min_max_opcode(bool is_min, int element_type) {
  switch (element_type) {
    case VEXA_TYPE_I4: return is_min ? OP_IMIN : OP_IMAX;
    case VEXA_TYPE_U4: return is_min ? OP_IMIN_UN : OP_IMAX_UN;
    case VEXA_TYPE_I8: return is_min ? OP_LMIN : OP_LMAX;
    case VEXA_TYPE_U8: return is_min ? OP_LMIN_UN : OP_LMAX_UN;
    default: return -1;
  }
}

VexaClass* math_class() {
  static std::atomic<bool> looked_up;
  static VexaClass* klass;
  // The flag is separate from the pointer so that a failed lookup is remembered too. The acquire
  // load pairs with the release store: a thread that reads true also sees klass.
  if (!looked_up.load(std::memory_order_acquire)) {
    klass = vexa_class_try_load_from_name(vexa_defaults.corlib, "System", "Math");
    looked_up.store(true, std::memory_order_release);
  }
  return klass;
}

}  // namespace

extern "C" VexaInst* vexa_amd64_emit_math_intrinsic(VexaCompile* cfg, const char* name, VexaMethodSignature* fsig,
                                                    VexaInst** args) {
  VexaInst* result = nullptr;
  // With no parameters, first is -1, which matches no element type below.
  int first = fsig->param_count > 0 ? (int)fsig->params[0]->type : -1;
  // Abs needs the type test because Math overloads it for integers and other types; Sqrt takes
  // only a double.
  if (fsig->param_count == 1 && (!strcmp(name, "Sqrt") || (!strcmp(name, "Abs") && first == VEXA_TYPE_R8))) {
    int op = !strcmp(name, "Sqrt") ? OP_SQRT : OP_ABS;
    result = append(cfg, op, vexa_alloc_freg(cfg), args[0]->dreg, -1, STACK_R8);
  }
  if ((cfg->opt & VEXA_OPT_CMOV) && fsig->param_count == 2 && (!strcmp(name, "Min") || !strcmp(name, "Max"))) {
    int op = min_max_opcode(!strcmp(name, "Min"), first);
    if (op >= 0) {
      bool narrow = first == VEXA_TYPE_I4 || first == VEXA_TYPE_U4;
      result = append(cfg, op, vexa_alloc_ireg(cfg), args[0]->dreg, args[1]->dreg, narrow ? STACK_I4 : STACK_I8);
    }
  }
  // The single-parameter test leaves out Round overloads that take digits or a midpoint mode.
  if ((vexa_arch_get_cpu_features() & VEXA_CPU_X86_SSE41) && fsig->param_count == 1 && first == VEXA_TYPE_R8) {
    // These are the SSE4.1 rounding-control values: 0 rounds to nearest with ties to even (2.5
    // gives 2), 1 rounds down, 2 rounds up.
    int mode = !strcmp(name, "Round") ? 0 : !strcmp(name, "Floor") ? 1 : !strcmp(name, "Ceiling") ? 2 : -1;
    if (mode >= 0) {
      int x = vexa_alloc_ireg(cfg);
      append(cfg, OP_FCONV_TO_R8_X, x, args[0]->dreg, -1, 0);
      // Rounds in place: x is both source and destination, and the extract then takes element 0
      // back into a floating-point vreg.
      VexaInst* round = append(cfg, OP_ROUNDP, x, x, -1, 0);
      round->inst_c0 = mode;
      round->inst_c1 = VEXA_TYPE_R8;
      VexaInst* extract = append(cfg, OP_EXTRACT_R8, vexa_alloc_freg(cfg), x, -1, 0);
      extract->inst_c0 = 0;
      extract->inst_c1 = VEXA_TYPE_R8;
      result = extract;
    }
  }
  return result;
}

extern "C" VexaInst* vexa_arch_emit_inst_for_method(VexaCompile* cfg, VexaMethod* cmethod, VexaMethodSignature* fsig,
                                                    VexaInst** args) {
  VexaClass* math = math_class();
  // Comparing class pointers keeps a class that is merely named Math in another assembly from
  // matching.
  if (!math || cmethod->klass != math)
    return nullptr;
  return vexa_amd64_emit_math_intrinsic(cfg, cmethod->name, fsig, args);
}

extern "C" int vexa_arch_get_this_arg_reg(uint8_t*) { return kRdi; }
extern "C" void* vexa_arch_get_this_arg_from_call(uint64_t* regs, uint8_t*) { return (void*)(uintptr_t)regs[kRdi]; }
extern "C" VexaMethod* vexa_arch_find_imt_method(uint64_t* regs, uint8_t*) {
  return (VexaMethod*)(uintptr_t)regs[kR10];
}
// Reads the same register as the IMT lookup, so the kind of call being resolved decides what the
// value means.
extern "C" void* vexa_arch_find_static_call_vtable(uint64_t* regs, uint8_t*) { return (void*)(uintptr_t)regs[kR10]; }
extern "C" uint64_t vexa_arch_context_get_int_reg(VexaContext* ctx, int reg) { return ctx->gregs[reg]; }

// An id outside these four gives null, so a new helper needs its own case here.
extern "C" void* vexa_arch_load_function(int id) {
  switch (id) {
    case VEXA_JIT_ICALL_vexa_amd64_resume_unwind: return (void*)&vexa_amd64_resume_unwind;
    case VEXA_JIT_ICALL_vexa_amd64_start_gsharedvt_call: return (void*)&vexa_amd64_start_gsharedvt_call;
    case VEXA_JIT_ICALL_vexa_amd64_throw_corlib_exception: return (void*)&vexa_amd64_throw_corlib_exception;
    case VEXA_JIT_ICALL_vexa_amd64_throw_exception: return (void*)&vexa_amd64_throw_exception;
    default: return nullptr;
  }
}

extern "C" bool vexa_arch_is_breakpoint_event(void*, void*) { return false; }
extern "C" bool vexa_arch_is_single_step_event(void*, void*) { return false; }
// x86-64 has no register windows, so there is nothing to flush.
extern "C" void vexa_arch_flush_register_windows(void) {}
extern "C" void vexa_arch_finish_init(void) {}

extern "C" void vexa_arch_register_lowlevel_calls(void) {
  vexa_marshal_register_jit_icall(VEXA_JIT_ICALL_vexa_amd64_throw_exception,
                                  reinterpret_cast<const void*>(&vexa_amd64_throw_exception),
                                  "vexa_amd64_throw_exception", 1);
}
