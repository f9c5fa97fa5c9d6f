// Helpers shared by the reflection internal calls of this folder.
#pragma once

#include <stdint.h>

#include "metadata/objects/handles.h"

// Stores `value` at `index` of the reference array `array` (with the
// collector's write barrier).
void vexa_reflection_array_setref(VexaObjectHandle array, uintptr_t index, VexaObject* value);
