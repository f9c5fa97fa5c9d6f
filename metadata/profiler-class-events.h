// Profiler events of class creation, raised by the type system and answered
// by the runtime services (each is a no-op while no profiler listens).
#pragma once

#include "metadata/types.h"

#ifdef __cplusplus
extern "C" {
#endif

void vexa_profiler_raise_class_loading(VexaClass* klass);
void vexa_profiler_raise_class_failed(VexaClass* klass);
void vexa_profiler_raise_class_loaded(VexaClass* klass);

#ifdef __cplusplus
}
#endif
