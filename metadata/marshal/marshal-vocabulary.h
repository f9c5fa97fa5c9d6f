// The vocabulary of parameter marshalling that the wrapper builders and the
// conversion emitters share: the marshal actions (the phase an emitter is
// asked for) and the indirect load and store opcode of a type. The native
// type codes and the conversion kinds are the loader's (marshal-descriptor.h).
#pragma once

#include <stdint.h>

#include "metadata/loader/marshal-descriptor.h"
#include "metadata/loader/types.h"

extern "C" {

typedef enum {
  MARSHAL_ACTION_CONV_IN = 0,
  MARSHAL_ACTION_PUSH = 1,
  MARSHAL_ACTION_CONV_OUT = 2,
  MARSHAL_ACTION_CONV_RESULT = 3,
  MARSHAL_ACTION_MANAGED_CONV_IN = 4,
  MARSHAL_ACTION_MANAGED_CONV_OUT = 5,
  MARSHAL_ACTION_MANAGED_CONV_RESULT = 6,
} MarshalAction;


// The CIL indirect load and store for a value of the type (an enum as its
// underlying type, a generic instance as its definition's type); ldobj and
// stobj for structures.
int vexa_type_to_ldind(VexaType* type);
int vexa_type_to_stind(VexaType* type);

}  // extern "C"
