// The tools' stand-in for finalisation while the finaliser thread is not
// built: objects are not registered for finalisation, so no finaliser runs
// (utils/collector-services.h, metadata/objects/sgen-client.h).
#include "metadata/objects/sgen-client.h"
#include "utils/collector-services.h"

extern "C" {
void vexa_object_register_finalizer(VexaObject*) {}
void sgen_client_run_finalize(GCObject*) {}
void sgen_client_finalize_notify(void) {}
}
