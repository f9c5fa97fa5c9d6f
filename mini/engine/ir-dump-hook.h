// The IR dump hook the compile driver runs after each pass, with the pass's
// dump name (mini/engine/ir-dump-hook.cpp; test programs that record the
// passes link a scripted front end with a hook of its own).
#pragma once

#include "mini/ir/compile.h"

extern "C" {
void vexa_cfg_dump_ir(VexaCompile* cfg, const char* phase);
}
