// The engine's JIT internal-call registry (metadata/marshal/jit-icall-registration.h)
// for a tool that runs the marshalling layer without the engine: a tool
// compiles no code and never starts marshalling, so nothing registers, and
// every record stays empty.
#include "metadata/marshal/jit-icall-registration.h"

extern "C" {
VexaJitICallInfo vexa_jit_icall_info[VEXA_JIT_ICALL_count];

void vexa_marshal_register_jit_icall(int, const void*, const char*, int) {}
}
