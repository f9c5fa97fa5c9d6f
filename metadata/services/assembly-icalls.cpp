// The static Assembly queries that answer for their caller: the executing
// assembly (the first managed frame outside the core library's System and
// reflection namespaces), the calling assembly (the frame after the
// executing method, reflection frames skipped) and the entry assembly.
#include "metadata/image/image.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/services/caller-frames.h"
#include "metadata/services/startup-services.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

VexaObjectHandle assembly_object_of(VexaMethod* method, VexaError* error) {
  return vexa_assembly_get_object_handle(method->klass->image->assembly, error);
}

}  // namespace

extern "C" {

VexaObjectHandle ves_icall_System_Reflection_Assembly_GetExecutingAssembly(VexaError* error) {
  VexaMethod* method = nullptr;
  vexa_stack_walk_no_il(vexa_get_caller_no_system_or_reflection, &method);
  vexa_assert_text(method && method->klass->image->assembly, "assembly");
  return assembly_object_of(method, error);
}

VexaObjectHandle ves_icall_System_Reflection_Assembly_GetCallingAssembly(VexaError* error) {
  VexaMethod* executing = nullptr;
  vexa_stack_walk_no_il(vexa_get_executing, &executing);
  if (!executing) {
    vexa_error_set_not_supported(error, "Stack walks are not supported on this platform.");
    return nullptr;
  }
  VexaMethod* caller = executing;
  vexa_stack_walk_no_il(vexa_get_caller_no_reflection, &caller);
  return assembly_object_of(caller ? caller : executing, error);
}

VexaObjectHandle ves_icall_System_Reflection_Assembly_GetEntryAssembly(VexaError* error) {
  VexaAssembly* assembly = vexa_runtime_get_entry_assembly();
  return assembly ? vexa_assembly_get_object_handle(assembly, error) : nullptr;
}

}  // extern "C"
