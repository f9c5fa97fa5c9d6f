// The x86-64 back end as the engine's code-emission table (codegen-backend.h),
// and its installation with the value-type layout the call planner uses.
#pragma once

#include "mini/engine/codegen-backend.h"

extern "C" {

// The table: lowering, peephole 1, local allocation, peephole 2 per block;
// frame layout; prolog, blocks, epilog, throw sequences; patching.
const VexaCodegenBackendOps* vexa_amd64_codegen_backend(void);
// Installs the table and the managed value-type layout provider.
void vexa_amd64_install_backend(void);
// The back end's start-up (arch-init.cpp): unless the runtime runs AOT code
// only, makes the debugger's breakpoint stub and keeps it in the cell the
// prologs of methods with sequence points read (`bp_trampoline`).
void vexa_arch_init(void);
}
