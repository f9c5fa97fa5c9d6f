// The assembly that asked for a load or a type by name: the first managed
// caller on the stack outside the core library's System and reflection
// namespaces. The stack mark callers pass is not needed: the walk starts at
// the calling thread's innermost frame.
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/image/image.h"
#include "metadata/services/caller-frames.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

extern "C" VexaAssembly* vexa_runtime_get_caller_from_stack_mark(void*) {
  VexaMethod* caller = nullptr;
  vexa_stack_walk_no_il(vexa_get_caller_no_system_or_reflection, &caller);
  return caller ? caller->klass->image->assembly : nullptr;
}
