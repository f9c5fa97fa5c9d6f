// The JIT front end's entry points: translating one method's CIL body into IR
// inside a compile unit, and the typing rule of the evaluation stack that
// other passes share.
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Translates `method` into the unit. Root translation: start, end, return
// variable and inline arguments null, offset 0, not virtual. Answers the
// inline cost (>= 0), or -1 with the unit's failure recorded.
int vexa_method_to_ir(VexaCompile* cfg, VexaMethod* method, VexaBasicBlock* start_bblock, VexaBasicBlock* end_bblock,
                      VexaInst* return_var, VexaInst** inline_args, uint32_t inline_offset, int is_virtual_call);

// Root translation of a body the caller has read or made itself (a tool, a
// fuzzer); `header` stays the caller's.
int vexa_method_to_ir_body(VexaCompile* cfg, VexaMethod* method, VexaMethodHeader* header);

// Sets `ins`'s stack type and turns its CIL (or generic IR) opcode into the IR
// opcode for the operands' stack types; the type is STACK_INV when the pair is
// not allowed, and then the opcode is left as it was.
void mini_type_from_op(VexaCompile* cfg, VexaInst* ins, VexaInst* src1, VexaInst* src2);

// The conversion that narrows a value stored into a location of `type`
// (int_conv_to_i1/u1/i2/u2 for the small integer types, enums by their base
// type), or 0 when none is needed.
int vexa_type_to_stloc_coerce(VexaType* type);
// The CIL store opcode of a value of `type` (stind.i1 ... stind.ref, stobj
// for value types and, in shared code, type variables shared over value
// types). A type no store exists for fails the compile as invalid IL and
// answers -1.
int mini_type_to_stind(VexaCompile* cfg, VexaType* type);
// The value a call leaves for its signature's result: a small integer
// (bool and char included) narrowed by a conversion appended after the call,
// anything else the call itself.
VexaInst* vexa_emit_widen_call_res(VexaCompile* cfg, VexaInst* call, VexaMethodSignature* sig);

// The exact class of what a call of `method` returns, when the core library
// fixes it (the comparer `EqualityComparer<T>.Default` gives for a T
// equatable to itself), so that calls on the result are devirtualised; else
// null.
VexaClass* mini_handle_call_res_devirt(VexaMethod* method);

// Whether `method` may be inlined into this compile now.
int vexa_method_check_inlining(VexaCompile* cfg, VexaMethod* method);
// Records an inline failure (kind 15) with its reason.
void mini_set_inline_failure(VexaCompile* cfg, const char* reason);

// The limits a method must keep to be compiled: IL bytes per method, and
// blocks or vregs per compile.
enum { VEXA_JIT_MAX_IL_SIZE = 16 * 1024 * 1024, VEXA_JIT_MAX_BLOCKS = 1 << 24, VEXA_JIT_MAX_VREGS = 1 << 24 };

#ifdef __cplusplus
}
#endif
