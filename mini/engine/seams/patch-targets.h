// Run-time values of patch targets, and the records some patch kinds carry.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/patch-targets.cpp` defines them.
#pragma once

#include <stdint.h>

#include "metadata/loader/memory-manager.h"
#include "metadata/loader/types.h"
#include "mini/ir/patch-kinds.h"
#include "utils/error.h"

extern "C" {

// Data of the token kinds (LDSTR, LDTOKEN, TYPE_FROM_HANDLE, DECLSEC, RVA).
typedef struct VexaJumpInfoToken {
  VexaImage* image;
  uint32_t token;
  uint8_t has_context;
  VexaGenericContext context;
} VexaJumpInfoToken;

VexaJumpInfoToken* vexa_jump_info_token_new(VexaMemPool* mp, VexaImage* image, uint32_t token);
VexaJumpInfoToken* vexa_jump_info_token_new2(VexaMemPool* mp, VexaImage* image, uint32_t token,
                                             VexaGenericContext* context);
// A heap record linked in front of `list`.
VexaJumpInfo* vexa_patch_info_list_prepend(VexaJumpInfo* list, int ip, int type, const void* target);

void* vexa_resolve_patch_target(VexaMethod* method, uint8_t* code, VexaJumpInfo* patch_info, int run_cctors,
                                VexaError* error);
}
