// The six start-up properties the host hands the runtime, computed for the
// folder of the assembly it runs.
#pragma once

#include <string>
#include <vector>

namespace vexa_run {

struct LaunchProperties {
  std::vector<std::string> keys;
  std::vector<std::string> values;
};

// The properties for `assembly_dir` (an absolute folder) with the core
// library at `corlib_path`: the folder as base directory, application path
// and native search directory (after "/"), the core library and the folder's
// ".dll" files as the trusted platform assemblies, and the address of a
// platform-invoke resolver that declines every name.
LaunchProperties compute_launch_properties(const std::string& assembly_dir, const std::string& corlib_path);

// The resolver handed over as "PINVOKE_OVERRIDE": it binds nothing, so every
// platform invoke goes through the runtime's own search.
const void* decline_pinvoke(const char* library, const char* entry_point);

}  // namespace vexa_run
