// The hook the compile driver runs after each pass that has a dump name,
// with that name (mini/engine/ir-dump-hook.cpp; test programs that record the
// passes link a scripted front end with a hook of its own).
#pragma once

#include "mini/ir/compile.h"

extern "C" {
void mini_after_pass_hook(VexaCompile* cfg, const char* phase);
}
