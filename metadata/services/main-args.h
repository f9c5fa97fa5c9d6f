// The program's main arguments as start-up recorded them (UTF-8; element 0
// the entry assembly's absolute path), kept here so that the environment's
// internal call can answer them without reaching up into start-up.
#pragma once

#include "metadata/objects/handles.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the recorded arguments with `args[0 .. count)`, whose texts and
// array the record now owns (allocated with vexaeg_g_malloc); the previous
// ones are freed.
void vexa_main_args_set(char** args, int count);
// A new string array of every recorded main argument, element 0 included
// (empty before any were recorded).
VexaObjectHandle vexa_runtime_get_main_args_handle(VexaError* error);

#ifdef __cplusplus
}
#endif
