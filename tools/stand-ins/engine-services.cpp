// The tools' stand-in for what the IR library calls of the engine
// (mini/ir/engine-services.h) while generic sharing is not built: every type
// is its own underlying type and no context is used. JIT helper calls are
// call emission's own (the front end).
#include "mini/ir/engine-services.h"

extern "C" {
VexaType* mini_get_underlying_type(VexaType* type) { return type; }
int mini_type_var_is_vt(VexaType*) { return 0; }
int mini_is_gsharedvt_variable_type(VexaType*) { return 0; }
int vexa_class_check_context_used(VexaClass*) { return 0; }
int vexa_method_check_context_used(VexaMethod*) { return 0; }
}
