// Recording wrappers around the memory managers' allocation and owner choice
// (linked with -Wl,--wrap=...): the tests read what the interning code asked.
#pragma once

#include <stdint.h>

#include <vector>

#include "metadata/loader/types.h"

namespace fake_memory_manager {
// The manager the last owner choice returned.
VexaMemoryManager* the_manager();
// Allocations made from any manager so far.
int allocations();
// The images of the last vexa_mem_manager_get_generic call.
std::vector<VexaImage*> last_image_set();
}  // namespace fake_memory_manager
