// The transform's single entry: turns a method's CIL into interpreter code
// once and publishes it in the method's InterpMethod.
#pragma once

#include "mini/interp/interp-records.h"
#include "utils/error.h"

extern "C" {
// Start-up hook of the transform; it has nothing to prepare.
void vexa_interp_transform_init(void);
// Transforms `imethod` unless it already is. On failure `error` is set and
// the record stays untransformed (the next call tries again). Concurrent
// transformations of one method both do the work; one result is published.
void vexa_interp_transform_method(InterpMethod* imethod, ThreadContext* context, VexaError* error);
}
