// What the bridge calls of exception marshalling: the handling of a managed
// exception on its way into native code (identity and initialisation) and
// of an NSException on its way into managed code (the exception-catching
// sends). Until exception marshalling is built, programs link the stand-in
// runtime/bridge/exception-marshalling-stand-in.cpp (library
// runtime_bridge_exception_stand_in) for the first; the sends' tests supply
// the second.
#pragma once

#include "platform/objc/objc-runtime.h"
#include "utils/collector-services.h"

extern "C" {

// Does nothing for a null handle; otherwise takes the exception out of the
// handle, frees it and does not return.
void tavrine_process_managed_exception_gchandle(VexaGCHandle exception_gchandle);

// Hand an NSException caught on its way into managed code to the
// Objective-C exception mode, which makes it the thread's pending managed
// exception (tavrine_process_nsexception) or stores it as a GC handle in the
// slot; the flag is passed on to managed code (true: throw a managed
// exception by default).
void tavrine_process_nsexception(id exception);
void tavrine_process_nsexception_using_mode(id exception, bool throw_managed_as_default,
                                            VexaGCHandle* exception_gchandle);
}
