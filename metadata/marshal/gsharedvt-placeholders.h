// The placeholder wrappers "gsharedvt_in" and "gsharedvt_out": methods of
// System.Object (wrapper type "other", subtypes 21 and 22) whose compiled
// code the execution engine supplies itself, the trampoline that moves a
// call between the ordinary and the gsharedvt calling convention.
#pragma once

#include "metadata/loader/types.h"

extern "C" {
VexaMethod* vexa_marshal_get_gsharedvt_in_wrapper(void);
VexaMethod* vexa_marshal_get_gsharedvt_out_wrapper(void);
}
