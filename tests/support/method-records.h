// Method records for the tests of the debug-information code
// (metadata/diagnostics/debug-method-services.h, which the type system
// answers): a method with an image, a MethodDef token, the `dynamic` bit and
// an owning memory manager, without loading a class.
#pragma once

#include <stdint.h>

#include "metadata/diagnostics/debug-method-services.h"

namespace method_records {
VexaMethod* new_method(VexaImage* image, uint32_t token, bool dynamic = false, VexaMemoryManager* owner = nullptr);
}  // namespace method_records
