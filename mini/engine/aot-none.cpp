// The AOT loader without modules. Probing for native code beside a loaded
// assembly would turn loading an IL file into running native code, and no
// image ships with this system: the loader installs no assembly-load hook,
// opens no file and answers every query with "none".
#include "mini/engine/aot-none.h"

extern "C" {
void vexa_aot_init(void) {}
void* vexa_aot_get_method(VexaMethod*, VexaError*) { return nullptr; }
VexaJitInfo* vexa_aot_find_jit_info(void*) { return nullptr; }
int vexa_aot_get_cached_class_info(VexaClass*, void*) { return 0; }
int vexa_aot_get_class_from_name(VexaImage*, const char*, const char*, VexaClass**) { return 0; }
}
