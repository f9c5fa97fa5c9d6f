// The lane kind of a vector whose element type is a primitive, as the JIT's
// and the interpreter's vector expansions both choose their operations by
// it. Native integers count as 64-bit lanes.
#pragma once

#include "metadata/loader/types.h"

namespace vexa_vector {

enum class Elem { i1, u1, i2, u2, i4, u4, i8, u8, r4, r8, none };

inline Elem element_of(const VexaType* t) {
  if (!t || vexa_type_is_byref_internal(t))
    return Elem::none;
  switch (t->type) {
    case VEXA_TYPE_I1: return Elem::i1;
    case VEXA_TYPE_U1: return Elem::u1;
    case VEXA_TYPE_I2: return Elem::i2;
    case VEXA_TYPE_U2: return Elem::u2;
    case VEXA_TYPE_I4: return Elem::i4;
    case VEXA_TYPE_U4: return Elem::u4;
    case VEXA_TYPE_I8: case VEXA_TYPE_I: return Elem::i8;
    case VEXA_TYPE_U8: case VEXA_TYPE_U: return Elem::u8;
    case VEXA_TYPE_R4: return Elem::r4;
    case VEXA_TYPE_R8: return Elem::r8;
    default: return Elem::none;
  }
}

}  // namespace vexa_vector
