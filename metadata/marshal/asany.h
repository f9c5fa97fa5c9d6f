// The IL of a parameter marshalled as-any: before the call the argument is
// turned into a native pointer by its run-time type (vexa_marshal_asany),
// the pointer is pushed, and after the call what the callee wrote is copied
// back and the native copy released (vexa_marshal_free_asany).
#pragma once

#include <stdint.h>

#include "metadata/marshal/marshal-vocabulary.h"
#include "metadata/marshal/method-builder.h"

extern "C" {

// For the by-value object argument `argnum` with parameter attributes
// `attrs` and the string encoding of the call (a VexaMarshalNative): conv-in
// returns the new native-int local holding the pointer, push and conv-out
// take it as `conv_arg` and return it. No other action applies.
int vexa_marshal_emit_asany(VexaMethodBuilder* mb, int argnum, uint16_t attrs, int32_t encoding, int conv_arg,
                            MarshalAction action);

}  // extern "C"
