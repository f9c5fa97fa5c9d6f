// The stand-in for the invoker and the managed-result conversion
// (managed-bridge-seam.h) in programs that hand managed code the trampoline
// table before the invoker is built: a message that reaches a trampoline
// stops the process.
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/managed-bridge-seam.h"

extern "C" {

void tavrine_invoke_trampoline(uint32_t kind, void*, void* selector, TavrineIterator, TavrineMarshalReturnValue,
                               void*) {
  tavrine_assertion_message("No managed method can run for the message %p (trampoline kind %u) in this program",
                            selector, kind);
}

uintptr_t tavrine_marshal_return_value(void*, VexaType*, const char* type, VexaObject*, bool, VexaMethod*,
                                       MethodDescription*, VexaGCHandle*) {
  tavrine_assertion_message("No managed result of type '%s' can be converted in this program", type);
}

VexaGCHandle tavrine_create_pellaro_exception(char* message) {
  tavrine_assertion_message("%s", message ? message : "");
}
}
