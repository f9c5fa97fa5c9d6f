// What the bridge's native layer calls of the parts of the bridge that run
// managed code: the invoker that runs the managed method behind a message,
// the conversion of a managed result into a native pointer, and the managed
// exception that reports a marshalling failure. They are defined with the
// invoker and the managed-callback wrappers; until those exist, programs
// link tests/support/fake-managed-bridge.cpp.
#pragma once

#include <stdint.h>

#include "runtime/bridge/call-state.h"

typedef struct VexaObject VexaObject;

extern "C" {

// Runs the managed method behind the message that reached a trampoline of
// kind `kind`, reading its arguments through `iterator` and handing its
// result to `marshal_return`, both bound to `context`.
void tavrine_invoke_trampoline(uint32_t kind, void* receiver, void* selector, TavrineIterator iterator,
                               TavrineMarshalReturnValue marshal_return, void* context);

// The native pointer for a managed result of an object-like encoding
// ('@', '#', ':', '*', '^'), or 0 with the exception slot set.
uintptr_t tavrine_marshal_return_value(void* selector, VexaType* managed_type, const char* type, VexaObject* value,
                                       bool retain, VexaMethod* method, MethodDescription* description,
                                       VexaGCHandle* exception_gchandle);

// A GC handle of a new System.Exception with `message`, which it frees.
VexaGCHandle tavrine_create_pellaro_exception(char* message);
}
