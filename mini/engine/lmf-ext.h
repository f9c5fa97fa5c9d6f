// The extended last-managed-frame record: a VexaLMF linked with tag 2 and a
// kind that tells the stack walk what kind of native transition it marks.
#pragma once

#include <stdint.h>

#include "mini/engine/jit-thread-state.h"

extern "C" {

enum {
  VEXA_LMFEXT_DEBUGGER_INVOKE = 1,
  VEXA_LMFEXT_INTERP_EXIT = 2,
  VEXA_LMFEXT_INTERP_EXIT_WITH_CTX = 3,
  VEXA_LMFEXT_JIT_ENTRY = 4,
  VEXA_LMFEXT_IL_STATE = 5,
};

typedef struct VexaLMFExt {
  VexaLMF lmf;
  int32_t kind;
  void* interp_exit_data;
  VexaMethod* il_state_method;
  uint32_t il_state_offset;
} VexaLMFExt;
static_assert(offsetof(VexaLMFExt, lmf) == 0);
}
