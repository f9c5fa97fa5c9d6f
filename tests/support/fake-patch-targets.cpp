// Stand-in for the engine's patch-target resolution (mini/ir/engine-services.h)
// in programs that do not link the engine: every target resolves to itself.
#include "mini/ir/engine-services.h"

extern "C" void* vexa_resolve_patch_target_ext(VexaMemoryManager*, VexaMethod*, uint8_t*, VexaJumpInfo* patch_info,
                                               int, VexaError*) {
  return const_cast<void*>(patch_info->data.target);
}
