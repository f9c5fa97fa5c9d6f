// The tools' stand-in for the two runtime services a program running the
// real thread services still lacks (metadata/diagnostics/runtime-services.h):
// there is no AOT image, and no stack walk to find a managed caller.
#include "metadata/diagnostics/runtime-services.h"

extern "C" {
char* vexa_runtime_get_aotid(void) { return nullptr; }
VexaAssembly* vexa_runtime_get_caller_from_stack_mark(void*) { return nullptr; }
}
