// The tools' stand-in for the runtime services (metadata/runtime-services.h):
// no shut-down has begun and there is no AOT image.
#include "metadata/runtime-services.h"

#include <stddef.h>

extern "C" {
int vexa_runtime_is_shutting_down(void) { return 0; }
char* vexa_runtime_get_aotid(void) { return NULL; }
}
