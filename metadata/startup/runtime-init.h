// Runtime initialisation: the two calls that bring the runtime's metadata side
// up (vexa_init, then vexa_runtime_init_checked once the execution engine has
// added its own pieces), and the process-wide switches they keep.
#pragma once

#include <stdbool.h>

#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "metadata/reflection/type-resolve-event.h"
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

// The execution engine's clean-up (vexa_install_runtime_cleanup) and the
// runtime's quit step are the thread services' (environment-exit.h); the
// no-exec switch and the managed type-resolve event are reflection's
// (type-resolve-event.h).

#ifdef __cplusplus
}
#endif
