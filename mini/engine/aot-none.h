// The AOT loader of this system: no image ships, so it answers "no module"
// to every query and never opens a file.
#pragma once

#include "metadata/loader/types.h"
#include "mini/jit-info.h"

extern "C" {
void vexa_aot_init(void);
void* vexa_aot_get_method(VexaMethod* method, VexaError* error);
VexaJitInfo* vexa_aot_find_jit_info(void* addr);
int vexa_aot_get_cached_class_info(VexaClass* klass, void* res);
int vexa_aot_get_class_from_name(VexaImage* image, const char* name_space, const char* name, VexaClass** klass);
}
