// The managed type-resolve event (AssemblyLoadContext.OnTypeResolve), asked
// for a type name that no search found, and the no-exec switch that keeps
// managed code from running (start-up reads it too).
#pragma once

#include <stdbool.h>

#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaAssembly VexaAssembly;

// The no-exec switch (ahead-of-time compilation only; off in this system).
void vexa_runtime_set_no_exec(bool val);
bool vexa_runtime_get_no_exec(void);

// True once the domain's managed object exists (managed type resolution may run).
bool vexa_domain_has_type_resolve(VexaDomain* domain);
// AssemblyLoadContext.OnTypeResolve (requesting assembly's object or null,
// the type name): the object it returns, or null when it is absent or threw
// (the exception then in the error).
VexaObjectHandle vexa_domain_try_type_resolve_name(VexaAssembly* assembly, VexaObjectHandle name, VexaError* error);

#ifdef __cplusplus
}
#endif
