// CIL to interpreter IR and the final code (unoptimised methods whose only
// calls are direct calls of static methods).
#pragma once

#include "mini/interp/transform.h"

extern "C" {
// Translates the body of td->method into IR blocks. False with `error` set
// for invalid IL (InvalidProgramException) and for instructions not
// translated yet (NotSupportedException).
bool interp_generate_code(TransformContext* td, VexaMethodHeader* header, VexaError* error);
}
