// The JIT helper behind Debugger.Break: the installed debugger component's
// user breakpoint.
#pragma once

extern "C" {

// Hands the break to the debugger component (the stub component traps only
// when asked to with its "native-debugger-break" option); nothing without a
// component.
void vexa_debugger_agent_user_break(void);
}
