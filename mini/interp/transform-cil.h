// CIL to interpreter IR: the translation of a method body into IR blocks
// (transform-cil*.cpp), and the shapes of internal calls the interpreter can
// make directly.
#pragma once

#include "mini/interp/transform.h"

extern "C" {
// The internal-call shape that names no shape.
enum { VINT_ICALLSIG_MAX = 14 };

// Translates the body of td->method into IR blocks. False with `error` set
// for invalid IL (InvalidProgramException) and for instructions not
// translated yet (NotSupportedException).
bool interp_generate_code(TransformContext* td, VexaMethodHeader* header, VexaError* error);

// Whether a value of the type travels as one pointer-sized integer:
// pointers, references, booleans, characters, integers up to 32 bits,
// native integers, enums of those, and value types of at most 8 bytes whose
// only instance field is itself such a value.
bool interp_type_as_ptr(VexaType* type);
// The shape of an internal call of the signature: with n <= 6 parameters
// that travel as pointers and a void or pointer-like result, 2n (void) or
// 2n + 1; anything else VINT_ICALLSIG_MAX ("none").
int interp_get_icall_sig(VexaMethodSignature* sig);
}
