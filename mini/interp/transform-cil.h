// CIL to interpreter IR and the final code (unoptimised methods without
// exception clauses or calls).
#pragma once

#include "mini/interp/transform.h"

extern "C" {
// Translates the body of td->method into IR blocks. False with `error` set
// for invalid IL (InvalidProgramException) and for instructions not
// translated yet (NotSupportedException).
bool interp_generate_code(TransformContext* td, VexaMethodHeader* header, VexaError* error);
}
