/*
 * Passes a user break on to the debugger component's callback.
 */
#include "mini/engine/user-break.h"

#include "metadata/image/components.h"

extern "C" void vexa_debugger_agent_user_break(void) {
  VexaComponentDebugger* debugger = vexa_component_debugger_private_ptr;
  // A component with a null callback also makes this a no-op.
  if (debugger && debugger->user_break)
    debugger->user_break();
}
