// What the bridge's identity and initialisation call of exception
// marshalling: the handling of a managed exception on its way into native
// code. Until exception marshalling is built, programs link the stand-in
// runtime/bridge/exception-marshalling-stand-in.cpp (library
// runtime_bridge_exception_stand_in).
#pragma once

#include "utils/collector-services.h"

extern "C" {

// Does nothing for a null handle; otherwise takes the exception out of the
// handle, frees it and does not return.
void tavrine_process_managed_exception_gchandle(VexaGCHandle exception_gchandle);
}
