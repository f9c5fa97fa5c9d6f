// The test host's start-up sequence, for programs that call into the
// runtime themselves instead of running an entry point.
#include "host-runtime.h"

#include <stdlib.h>

#include <mutex>
#include <vector>

#include "metadata/loader/assembly.h"
#include "mini/base/debug-options.h"
#include "mini/engine/host-properties.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/seams/startup.h"
#include "runtime/launcher/engine-startup.h"
#include "tools/vexa-run/launch-properties.h"

// The runtime is never shut down (as under the test host), so what its
// start-up keeps for the process is not a leak; nor is the handle of a
// foreign thread that attached and ended, which its managed thread object
// owns in the collector's heap (which the leak checker does not scan) until
// that object is finalized. Anything else still is.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:host-runtime.cpp\nleak:vexa_thread_attach_external_native_thread\n";
}

namespace host_runtime {

namespace {

bool start(const std::string& corlib_dir, const std::string& assembly_dir) {
  std::string corlib = corlib_dir + "/System.Private.CoreLib.dll";
  vexa_run::LaunchProperties props = vexa_run::compute_launch_properties(assembly_dir, corlib);
  std::vector<const char*> keys, values;
  for (size_t i = 0; i < props.keys.size(); i++) {
    keys.push_back(props.keys[i].c_str());
    values.push_back(props.values[i].c_str());
  }
  setenv("VEXA_GC_PARAMS", "major=marksweep", 1);
  mini_parse_debug_option("no-gdb-backtrace");
  launcher::install_startup_services();
  if (vexavm_initialize((int)keys.size(), keys.data(), values.data()) != 0) return false;
  // Signals and crashes the runtime does not handle go on to a sanitizer's handlers.
  vexa_set_signal_chaining(1);
  vexa_set_crash_chaining(1);
  return vexa_jit_init_version("Pellaro", "mobile") != nullptr;
}

}  // namespace

VexaImage* start_and_open(const std::string& corlib_dir, const std::string& path) {
  static std::once_flag once;
  static bool started = false;
  std::string dir = path.substr(0, path.find_last_of('/'));
  std::call_once(once, [&] { started = start(corlib_dir, dir); });
  if (!started) return nullptr;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
  return assembly ? vexa_assembly_get_image_internal(assembly) : nullptr;
}

}  // namespace host_runtime
