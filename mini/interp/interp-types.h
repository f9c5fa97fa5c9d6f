// The interpreter's value types: the interpreter type of a metadata type,
// the evaluation-stack type it takes, and its size and alignment in a frame.
// The transform and the runtime use the same tables, so frame layouts agree.
#pragma once

#include "metadata/loader/types.h"

extern "C" {

typedef enum {
  VINT_TYPE_I1 = 0,
  VINT_TYPE_U1 = 1,
  VINT_TYPE_I2 = 2,
  VINT_TYPE_U2 = 3,
  VINT_TYPE_I4 = 4,
  VINT_TYPE_I8 = 5,
  VINT_TYPE_R4 = 6,
  VINT_TYPE_R8 = 7,
  VINT_TYPE_O = 8,
  VINT_TYPE_VT = 9,
  VINT_TYPE_VOID = 10,
} VintType;

typedef enum {
  STACK_TYPE_I4 = 0,
  STACK_TYPE_I8 = 1,
  STACK_TYPE_R4 = 2,
  STACK_TYPE_R8 = 3,
  STACK_TYPE_O = 4,
  STACK_TYPE_VT = 5,
  STACK_TYPE_MP = 6,
  STACK_TYPE_F = 7,
  // Pointers are 8 bytes.
  STACK_TYPE_I = STACK_TYPE_I8,
} StackType;

// The stack type of each interpreter type but VOID.
extern const unsigned char vexa_vint_stack_type[VINT_TYPE_VOID];
// The stack type's name in dumps ("I4", "O ", "F ", ...).
const char* vexa_interp_stack_type_name(int stack_type);

int vexa_vint_type(VexaType* type);
// The size of a value of the type in a frame; *align receives its alignment
// (16 for vector value types, else 8).
int vexa_interp_type_size(VexaType* type, int vint_type, int* align);
}
