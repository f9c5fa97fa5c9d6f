// Runtime initialisation: the two calls that bring the runtime's metadata side
// up (vexa_init, then vexa_runtime_init_checked once the execution engine has
// added its own pieces), and the process-wide switches they keep.
#pragma once

#include <stdbool.h>

#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/environment-exit.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaAssembly VexaAssembly;
typedef struct VexaString VexaString;

// Initialises metadata, images, assemblies, classes and the loader, creates
// the root domain and the default load context, loads the core library and
// fills `vexa_defaults`. `name` is the embedder's name; its base name becomes
// the domain's friendly name. Runs once.
VexaDomain* vexa_init(const char* name);
// Installs the assembly hooks, starts the managed-thread layer, creates the
// domain's preallocated objects, hands the application-context properties to
// managed code and reports the core library as loaded.
void vexa_runtime_init_checked(VexaDomain* domain, VexaThreadStartCB start_cb, VexaThreadAttachCB attach_cb,
                               VexaError* error);

// The no-exec switch (ahead-of-time compilation only; off in this system).
void vexa_runtime_set_no_exec(bool val);
bool vexa_runtime_get_no_exec(void);

// The execution engine's clean-up (vexa_install_runtime_cleanup) and the
// runtime's quit step are the thread services' (environment-exit.h).

// True once the domain's managed object exists (managed type resolution may run).
bool vexa_domain_has_type_resolve(VexaDomain* domain);
// AssemblyLoadContext.OnTypeResolve (requesting assembly's object or null,
// the type name): the object it returns, or null when it is absent or threw
// (the exception then in the error).
VexaObjectHandle vexa_domain_try_type_resolve_name(VexaAssembly* assembly, VexaObjectHandle name, VexaError* error);

#ifdef __cplusplus
}
#endif
