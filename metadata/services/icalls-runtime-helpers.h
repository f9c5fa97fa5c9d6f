// The plain-convention RuntimeHelpers internal calls and Array.InternalCreate
// (the handle-convention ones are declared in icall-raw.h).
#pragma once

#include <stdint.h>

typedef struct VexaArray VexaArray;
typedef struct VexaType VexaType;

extern "C" {

// Creates an array of `rank` dimensions into `*result`; a failure becomes the
// calling thread's pending exception.
void ves_icall_System_Array_InternalCreate(VexaArray** result, VexaType* type, int32_t rank, const int32_t* lengths,
                                           const int32_t* lower_bounds);
bool ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_SufficientExecutionStack(void);

}  // extern "C"
