// Functions an AOT image exports by name (the generic trampolines of the
// core library's image among them), with the GOT slots their records list
// filled before their code is handed out.
#pragma once

#include "mini/engine/aot/aot-module.h"
#include "mini/engine/seams/code-memory.h"
#include "utils/error.h"

extern "C" {

// The core library's module, whose pools and generic trampolines the process
// uses; it must exist.
VexaAotModule* vexa_aot_core_module(void);

// The code of the module's function `name`. With a record ("<name>_p") its
// GOT slots are filled first and, with `out_info`, a descriptor of the code
// {code, size, unwind bytes} is made. Null with the error set when the image
// has no such function or its record, patch list or patches are damaged.
void* load_function_full(VexaAotModule* amodule, const char* name, VexaTrampInfo** out_info,
                                  VexaError* error);

// The same from the core library's module, which must exist; a function it
// lacks stops the process. The plain form registers the descriptor.
void* vexa_aot_get_trampoline_full(const char* name, VexaTrampInfo** out_info);
void* vexa_aot_get_trampoline(const char* name);
}
