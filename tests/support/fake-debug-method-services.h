// Stand-in for the method records the debug-information code reads (image,
// MethodDef token, `dynamic` flag, owning memory manager) in programs that do
// not link the type system (metadata_types defines the real accessors).
// Methods are small records made by the test and kept for the life of the
// process (the registry's tables are keyed by address).
#pragma once

#include <stdint.h>

#include "metadata/diagnostics/debug-method-services.h"

namespace fake_debug_methods {
VexaMethod* new_method(VexaImage* image, uint32_t token, bool dynamic = false, VexaMemoryManager* owner = nullptr);
}  // namespace fake_debug_methods
