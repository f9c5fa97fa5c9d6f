// Type initialisers: module initialisers and class constructors run once, on
// first use, with waiting threads, cycle detection and remembered failures.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/image/image.h"
#include "metadata/objects/runtime-vtable.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

// Once, at start-up: the section and its tables (later calls do nothing).
void vexa_type_initialization_init(void);

// True when the class may be used; runs its constructor (and its image's
// module initialiser) when needed. A failed class gives a
// TypeInitializationException in the error (the same object at the first and
// every later use, when its constructor threw).
bool vexa_runtime_class_init_full(VexaVTable* vtable, VexaError* error);

// True when the image's module initialiser has run or there is none. While it
// is running on another thread the caller waits for it.
bool vexa_runtime_run_module_cctor(VexaImage* image, VexaError* error);

// A thread that ends gives up the constructors it is running: their classes fail.
void vexa_release_type_locks(uintptr_t native_thread_id);

// The native thread id vexa_release_type_locks takes for the calling thread.
uintptr_t vexa_type_init_current_thread_id(void);

#ifdef __cplusplus
}
#endif
