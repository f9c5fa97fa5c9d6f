// Method references of an AOT image that name a runtime-generated wrapper.
#pragma once

#include <stdint.h>

#include "mini/engine/aot/aot-decode.h"

extern "C" {

// The wrapper reference at `buf` (after its 252 marker): the wrapper kind and
// its payload. Without a target, the wrapper it names; against a target, true
// (ref->method = target) only when it names that target, false without an
// error otherwise. A damaged payload fails with an error.
bool vexa_aot_decode_wrapper_ref(VexaAotModule* amodule, VexaAotMethodRef* ref, VexaMethod* target,
                                 const uint8_t* buf, const uint8_t** endbuf, VexaError* error);
}
