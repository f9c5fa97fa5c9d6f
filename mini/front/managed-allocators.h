// The collector's managed allocators at the front end's allocation sites
// (object creation, boxing, vectors, String.FastAllocateString). The program
// that runs the collector installs its getters before compiling anything;
// without them (the tools, the front end's own tests) every site keeps the
// runtime's native allocation call, as a null answer from a getter does.
#pragma once

#include <stdbool.h>

#include "metadata/types/method.h"

extern "C" {

typedef struct VexaFrontAllocatorHooks {
  // The allocator for instances of the class (the size passed when known), or null.
  VexaMethod* (*get_managed_allocator)(VexaClass* klass, bool for_box, bool known_instance_size);
  // The allocator for a vector class, or null.
  VexaMethod* (*get_managed_array_allocator)(VexaClass* array_class);
} VexaFrontAllocatorHooks;

// Installs (or, with null, removes) the getters; the table is copied.
void vexa_front_install_allocator_hooks(const VexaFrontAllocatorHooks* hooks);

}  // extern "C"
