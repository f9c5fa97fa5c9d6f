// MetadataUpdater's internal calls (see metadata-update-icalls.cpp).
#pragma once

#include <stdint.h>

typedef struct VexaAssembly VexaAssembly;

extern "C" {
// 1 when updates can be applied (with `just_component_check`: when the
// hot-reload component is there), else 0.
int32_t ves_icall_AssemblyExtensions_ApplyUpdateEnabled(int32_t just_component_check);
// Applies a metadata, IL and PDB delta to the assembly's image; a failure
// becomes the thread's pending exception.
void ves_icall_AssemblyExtensions_ApplyUpdate(VexaAssembly* assembly, const uint8_t* dmeta, int32_t dmeta_len,
                                              const uint8_t* dil, int32_t dil_len, const uint8_t* dpdb,
                                              int32_t dpdb_len);
}
