// Stand-in for the memory managers: one manager for every set of images.
#pragma once

#include <stdint.h>

#include <vector>

#include "metadata/types.h"

namespace fake_memory_manager {
VexaMemoryManager* the_manager();
// Allocations made from the manager so far.
int allocations();
// The images of the last vexa_mem_manager_get_generic call.
std::vector<VexaImage*> last_image_set();
}  // namespace fake_memory_manager
