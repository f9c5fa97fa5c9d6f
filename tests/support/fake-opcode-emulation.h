// Stand-in for the execution engine's opcode-emulation registry
// (vexa_find_jit_opcode_emulation, mini/ir/engine-services.h) until the engine
// registers its emulations: a test binds opcodes to JIT icall records.
#pragma once

#include "mini/ir/engine-services.h"

namespace fake_opcode_emulation {

// Makes `opcode` emulated by `info` (null removes it).
void set(int opcode, VexaJitICallInfo* info);
// Forgets every binding.
void reset();

}  // namespace fake_opcode_emulation
