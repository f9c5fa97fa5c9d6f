// The managed side of assembly loading as the running runtime provides it:
// the core library's load-context resolvers, its assembly-resolve and
// assembly-load events and AppContext's base directory, reached through the
// managed-call table of the loader (metadata/loader/assembly.h).
#pragma once

#include "metadata/loader/assembly.h"

#ifdef __cplusplus
extern "C" {
#endif

// The table that start-up installs with vexa_install_assembly_managed_calls.
// Each call looks its managed method up once, on first use.
const VexaAssemblyManagedCalls* vexa_runtime_assembly_managed_calls(void);

#ifdef __cplusplus
}
#endif
