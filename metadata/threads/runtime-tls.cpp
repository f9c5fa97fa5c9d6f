// The runtime's thread-local keys, made at start-up (the runtime services'
// start-up call, metadata/services/startup-services.h).
#include "metadata/services/startup-services.h"

#include "utils/suspend-policy.h"

extern "C" void vexa_runtime_init_tls(void) { vexa_tls_init_runtime_keys(); }
