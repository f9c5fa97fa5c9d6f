// Code emission and the compiled-method record: a unit's blocks become
// installed code with its patches resolved, then a VexaJitInfo describing it.
#pragma once

#include "mini/ir/compile.h"
#include "mini/base/jit-info.h"

extern "C" {

// Emits and installs the code. Afterwards native_code is the installed
// address and code_size == code_length, or exception_type is
// VEXA_EXCEPTION_ERROR_RECORD when a patch target did not resolve.
void vexa_codegen(VexaCompile* cfg);

// The record of the installed code: clauses, try-block holes, generic,
// architecture, thunk and unwind parts.
VexaJitInfo* create_jit_info(VexaCompile* cfg, VexaMethod* method_to_compile);
}
