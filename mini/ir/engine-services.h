// Services of the execution engine, call emission and the code generator that
// the IR library calls: generic-sharing type queries, patch-target
// resolution, the JIT internal-call registry, the call emission entry the IR
// forwards to, and register names. The header is the IR's seam: it lives with
// the IR, the lowest room that calls them, and the layers that own them
// define them (the registry: mini/engine/jit-icall.cpp); until they exist, tests
// link tests/support/fake-engine-services.cpp.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "mini/ir/patch-kinds.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaCompile VexaCompile;
typedef struct VexaInst VexaInst;
typedef struct VexaCallInst VexaCallInst;
typedef struct VexaMemoryManager VexaMemoryManager;

// Generic sharing: the type as code generation sees it (enums become their
// base type, shared type parameters their constraint), and the type-variable
// and gsharedvt tests.
VexaType* mini_get_underlying_type(VexaType* type);
int mini_type_var_is_vt(VexaType* type);
int mini_is_gsharedvt_type(VexaType* type);
int mini_is_gsharedvt_variable_type(VexaType* type);
int vexa_class_check_context_used(VexaClass* klass);
int vexa_method_check_context_used(VexaMethod* method);
// Sharability of a method and whether it needs a method rgctx of its own,
// and whether a signature names a gsharedvt type (for the callee test of
// the front end's need_mrgctx_arg).
int vexa_method_is_generic_sharable_full(VexaMethod* method, int allow_type_vars, int allow_partial,
                                         int allow_gsharedvt);
int mini_method_needs_mrgctx(VexaMethod* method);
int mini_is_gsharedvt_signature(VexaMethodSignature* sig);

// The run-time value of a patch target.
void* vexa_resolve_patch_target_ext(VexaMemoryManager* mem_manager, VexaMethod* method, uint8_t* code,
                                    VexaJumpInfo* patch_info, int run_cctors, VexaError* error);

// The JIT internal-call registry (mini/engine/jit-icall.cpp): records indexed by id,
// seven words each (the ids: metadata/services/jit-icall-ids.def); the record is declared
// with the marshalling layer, which reads it to build internal-call wrappers.

// The JIT internal call registered to emulate an IR opcode, or null.
VexaJitICallInfo* vexa_find_jit_opcode_emulation(int opcode);

// The engine's break policy: whether a Debugger.Break in the method gets a
// user breakpoint.
bool mini_should_insert_breakpoint(VexaMethod* method);

// Call emission: a call of the JIT internal call with that id.
VexaCallInst* vexa_emit_jit_icall_id(VexaCompile* cfg, int jit_icall_id, VexaInst** args);
// The front end's generic-sharing context access: a class entry (kind: a
// VexaRgctxInfoType) of shared code's runtime generic context, a constant
// when context_used is 0.
VexaInst* mini_emit_get_rgctx_klass(VexaCompile* cfg, int context_used, VexaClass* klass, int kind);

// Register names of the code generator (the x86-64 back end): "%rax" ...
// "%r15", "s:xmm0" ... "s:xmm15", "p:xmm0" ... "p:xmm15"; "unknown" for a
// number outside 0-15 (negative numbers included).
const char* vexa_arch_regname(int reg);
const char* vexa_arch_fregname(int reg);
const char* vexa_arch_xregname(int reg);

#ifdef __cplusplus
}
#endif
