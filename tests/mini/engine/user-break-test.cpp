// The helper behind Debugger.Break: registered for its JIT internal-call id,
// it hands the break to the installed debugger component, and does nothing
// when none is installed.
#include <gtest/gtest.h>

#include "metadata/image/components.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/engine/method-pointers.h"
#include "mini/engine/user-break.h"

namespace {

int breaks;
void record_break() { breaks++; }

TEST(UserBreak, TheHelperHandsTheBreakToTheDebuggerComponent) {
  EXPECT_EQ(mini_engine_jit_helper_address(VEXA_JIT_ICALL_vexa_debugger_agent_user_break),
            reinterpret_cast<const void*>(&vexa_debugger_agent_user_break));
  VexaComponentDebugger* installed = vexa_component_debugger_private_ptr;
  VexaComponentDebugger recording = installed ? *installed : VexaComponentDebugger{};
  recording.user_break = record_break;
  breaks = 0;
  vexa_component_debugger_private_ptr = &recording;
  vexa_debugger_agent_user_break();
  vexa_component_debugger_private_ptr = nullptr;
  vexa_debugger_agent_user_break();
  vexa_component_debugger_private_ptr = installed;
  EXPECT_EQ(breaks, 1);
}

}  // namespace
