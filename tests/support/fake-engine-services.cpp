// Stand-in for the execution engine the IR library calls
// (mini/ir/engine-services.h), until those layers exist: no generic sharing,
// and a break policy the tests set (support/fake-engine-services.h).
// Programs without the front end link the stand-in of its icall calls
// (fake-jit-icall-call.cpp). Register names are the code
// generator's own. Patch targets: fake-patch-targets.cpp (programs that link
// the engine's own resolver leave it out).
#include "mini/ir/engine-services.h"

#include "metadata/loader/type-system.h"
#include "mini/ir/ir-services.h"
#include "fake-engine-services.h"

bool fake_break_policy_inserts = true;

extern "C" {

VexaType* mini_get_underlying_type(VexaType* type) { return type; }
int mini_type_var_is_vt(VexaType*) { return 0; }
int mini_is_gsharedvt_type(VexaType*) { return 0; }
int mini_is_gsharedvt_variable_type(VexaType*) { return 0; }
int vexa_class_check_context_used(VexaClass*) { return 0; }
int vexa_method_check_context_used(VexaMethod*) { return 0; }
// Weak, so that programs linking the engine's generic sharing get its own.
__attribute__((weak)) int vexa_method_is_generic_sharable_full(VexaMethod*, int, int, int) { return 0; }
__attribute__((weak)) int mini_method_needs_mrgctx(VexaMethod*) { return 0; }
__attribute__((weak)) int mini_is_gsharedvt_signature(VexaMethodSignature*) { return 0; }

// Weak, so that programs linking the engine's own break policy get that one.
__attribute__((weak)) bool mini_should_insert_breakpoint(VexaMethod*) { return fake_break_policy_inserts; }

}  // extern "C"
