// Stand-in for the runtime services (metadata/runtime-services.h): the
// shutting-down flag is never set, and the entry assembly's AOT id is none
// unless a test sets fake_runtime_aotid.
#include "metadata/runtime-services.h"

#include "eglib/glib.h"

extern "C" {
int vexa_runtime_is_shutting_down(void) { return 0; }

const char* fake_runtime_aotid = nullptr;
char* vexa_runtime_get_aotid(void) { return fake_runtime_aotid ? vexaeg_g_strdup(fake_runtime_aotid) : nullptr; }
}
