// The FakeBackend: the opcode decomposition the front end asks of the
// optimiser (mini/front/back-end-calls.h), as the identity, so that the IR
// keeps the shape the front end gave it. The store of a return value is the
// back end's own (mini/amd64/return-value.cpp).
#include "mini/front/back-end-calls.h"

extern "C" {

VexaInst* vexa_decompose_opcode(VexaCompile*, VexaInst* ins) { return ins; }

}  // extern "C"
