// The small questions the machine-independent JIT asks the x86-64 back end
// (where `this`, the IMT method and a register's value live; where the back
// end's own runtime functions are) and its chance to replace calls to a few
// methods of the core library's Math class by IR opcodes.
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"
#include "utils/context.h"

typedef struct VexaMethod VexaMethod;
typedef struct VexaMethodSignature VexaMethodSignature;

extern "C" {

// The Math intrinsics: null unless the method belongs to System.Math of the
// core library and one of the rules applies.
VexaInst* vexa_arch_emit_inst_for_method(VexaCompile* cfg, VexaMethod* cmethod, VexaMethodSignature* fsig,
                                         VexaInst** args);
// The rules themselves, by method name (the caller has checked the class).
VexaInst* vexa_amd64_emit_math_intrinsic(VexaCompile* cfg, const char* name, VexaMethodSignature* fsig,
                                         VexaInst** args);

int vexa_arch_get_this_arg_reg(uint8_t* code);
void* vexa_arch_get_this_arg_from_call(uint64_t* regs, uint8_t* code);
VexaMethod* vexa_arch_find_imt_method(uint64_t* regs, uint8_t* code);
void* vexa_arch_find_static_call_vtable(uint64_t* regs, uint8_t* code);
uint64_t vexa_arch_context_get_int_reg(VexaContext* ctx, int reg);
// The back end's functions behind the vexa_amd64_* JIT-icall ids, else null.
void* vexa_arch_load_function(int jit_icall_id);
bool vexa_arch_is_breakpoint_event(void* info, void* sigctx);
bool vexa_arch_is_single_step_event(void* info, void* sigctx);
void vexa_arch_flush_register_windows(void);
void vexa_arch_finish_init(void);
// Registers the back end's low-level helper, the x86-64 throw routine, as the
// JIT internal call "vexa_amd64_throw_exception" (no arguments, no result,
// called without a wrapper).
void vexa_arch_register_lowlevel_calls(void);
}
