// The instance test the marshalling layer's cast wrappers call (a JIT
// internal call): the general test, its answer recorded in the call site's
// cache cell as the object's vtable, with bit 0 set when the answer is no. A
// failing test becomes the pending exception and answers null.
#pragma once

#include <stdint.h>

#include "metadata/objects/object.h"

extern "C" {

VexaObject* vexa_marshal_isinst_with_cache(VexaObject* obj, VexaClass* klass, uintptr_t* cache);

}  // extern "C"
