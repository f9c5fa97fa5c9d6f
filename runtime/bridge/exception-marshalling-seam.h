// Exception marshalling: what happens to a managed exception on its way into
// native code and to an NSException on its way into managed code, to the
// exceptions nobody catches on either side, and how they are reported.
// Managed code chooses the mode for each exception (callback slots 32 and 33);
// the functions here carry the choice out. Defined by
// runtime/bridge/exception-marshalling.cpp (library runtime_bridge_exceptions).
#pragma once

#include <stdint.h>

#include "platform/objc/objc-runtime.h"
#include "utils/collector-services.h"

typedef struct VexaObject VexaObject;

// The user-info key of an NSException made from a managed exception: its
// value is a TavrineGCHandle that owns a normal GC handle of the exception.
inline constexpr const char kTavrineManagedExceptionHandleKey[] = "TavrineManagedExceptionHandle";

extern "C" {

// Handles a managed exception on its way into native code by its mode: does
// nothing for null; otherwise raises it again through the native frames
// (modes 1 and 4) or throws an NSException (modes 0 and 2), and does not
// return. Any other mode stops the process.
void tavrine_process_managed_exception(VexaObject* exception);
// Does nothing for a null handle; otherwise takes the exception out of the
// handle, frees it and does not return.
void tavrine_process_managed_exception_gchandle(VexaGCHandle exception_gchandle);

// Hands an NSException caught on its way into managed code to its mode: mode
// 1 throws it on; modes 0 and 2 convert it into a managed exception, stored as
// a GC handle in `*exception_gchandle` when that is given, else made the
// calling thread's pending exception (one already pending is kept). The flag
// is passed on to managed code (true: throw a managed exception by default).
// Any other mode stops the process. tavrine_process_nsexception: the same
// with false and no slot.
void tavrine_process_nsexception(id exception);
void tavrine_process_nsexception_using_mode(id exception, bool throw_managed_as_default,
                                            VexaGCHandle* exception_gchandle);

// Exported for managed code: clears the word, runs UIApplicationMain with the
// four arguments and answers its result; an NSException escaping it goes
// through tavrine_process_nsexception_using_mode with the word, and the
// answer is then 1.
int32_t tavrine_UIApplicationMain(int32_t argc, char** argv, id principal_class_name, id delegate_class_name,
                                  VexaGCHandle* exception_gchandle);

// The string form of the exception a GC handle holds, as an autoreleased
// NSString; a fallback text naming the handle when asking for it threw.
id tavrine_print_all_exceptions(VexaGCHandle exception_gchandle);

// The runtime's unhandled-exception hook: prints the exception and aborts.
void tavrine_unhandled_exception_handler(VexaObject* exception, void* user_data);
// For a managed exception that reaches a native caller through a function
// pointer: does nothing for a null handle; otherwise frees it and processes
// the exception (which does not return).
void tavrine_ftnptr_exception_handler(VexaGCHandle exception_gchandle);
// Raises the runtime's unhandled-exception event for the handle's target.
void tavrine_bridge_raise_unhandled_exception_event(VexaGCHandle exception_gchandle);
// Always false in this executable.
bool tavrine_is_managed_exception_marshaling_disabled(void);

// The uncaught-NSException handler bridge initialisation installs: reports
// an NSException made from a managed exception as that managed exception's
// unhandled-exception event and aborts; otherwise hands the NSException to
// managed code (callback slot 2) and returns, aborting when it is reached
// again on the same thread while managed code handles one.
void tavrine_uncaught_objc_exception_handler(id exception);
}
