// A start-up services table (mini/engine/startup-services.h) whose every
// entry records its name, in call order, into one event log; the root domain
// is a tagged value, the JIT helpers are tagged with their id.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace fake_engine_startup {

constexpr uintptr_t kRootDomain = 0x7100;
constexpr uintptr_t kHelperTag = 0x72ull << 56;

// Installs the recording table (as the program would its real one).
void install();
const std::vector<std::string>& events();
int helper_requests();

}  // namespace fake_engine_startup
