// Method address records inside the registry: the IL offset that a native
// offset of a compiled method maps to, by its record's line table.
#pragma once

#include <stdint.h>

#include "metadata/diagnostics/debug-registry.h"

#ifdef __cplusplus
extern "C" {
#endif

// -1 when the method has no record, no line table or no entry at or before
// `native_offset`.
int32_t vexa_debug_il_offset_from_address(VexaMethod* method, VexaDomain* domain, uint32_t native_offset);

#ifdef __cplusplus
}
#endif
