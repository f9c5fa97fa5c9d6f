// The host's own internal calls, registered through the runtime's run-time
// registration before start-up.
#pragma once

namespace vexa_run {

// Registers "Vexa.TestHost::Write(string)": the text to standard output.
void register_test_host_icalls();

}  // namespace vexa_run
