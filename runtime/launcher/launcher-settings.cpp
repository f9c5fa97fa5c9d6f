// The launcher's settings and the set-up callback that gives them their
// values. They are plain globals: written once on the main thread before the
// runtime starts, read afterwards by the hooks on any thread.
#include "runtime/launcher/launcher-settings.h"

#include <stdlib.h>

extern "C" {

const char* tavrine_executable_name = nullptr;
const char* tavrine_runtime_configuration_name = nullptr;
int32_t tavrine_marshal_objectivec_exception_mode = 0;
int32_t tavrine_marshal_managed_exception_mode = 0;
int32_t tavrine_log_level = 0;
bool tavrine_supports_dynamic_registration = true;
int32_t tavrine_libvexa_native_link_mode = 0;
const char** tavrine_runtime_libraries = nullptr;
bool tavrine_init_vexa_debug = false;
bool vexa_use_llvm = false;
const char* tavrine_arch_name = "x86_64";
const char* tavrine_custom_bundle_name = "VexaBundle";
int32_t tavrine_launch_mode = 0;

TavrineCallback tavrine_setup = nullptr;
TavrineCallback tavrine_register_assemblies = nullptr;
TavrineCallback tavrine_register_modules = nullptr;

const char* const tavrine_runtime_library_names[] = {
    "libSystem.Globalization.Native",
    "libSystem.IO.Compression.Native",
    "libSystem.Native",
    "libSystem.Net.Security.Native",
    "libSystem.Security.Cryptography.Native.Apple",
    "libicudata",
    "libicui18n",
    "libicuuc",
    "libvexa-component-debugger-stub-static",
    "libvexa-component-diagnostics_tracing-stub-static",
    "libvexa-component-hot_reload-stub-static",
    "libvexa-component-marshal-ilgen-static",
    "libvexasgen-2.0",
    "libvexa-component-marshal-ilgen-static",
    "libvexa-component-debugger-stub-static",
    "libvexa-component-hot_reload-stub-static",
    "libvexa-component-diagnostics_tracing-stub-static",
    nullptr,
};

}  // extern "C"

namespace {

// The registration method the application's build generates; this
// executable registers nothing ahead of time.
void register_generated_types() {}
void register_assemblies_none() {}
void register_modules_none() {}

}  // namespace

extern "C" void tavrine_setup_impl(void) {
  register_generated_types();
  tavrine_libvexa_native_link_mode = 0;
  tavrine_runtime_libraries = const_cast<const char**>(tavrine_runtime_library_names);
  tavrine_init_vexa_debug = false;
  tavrine_executable_name = "Yarrowfin.dll";
  vexa_use_llvm = false;
  tavrine_log_level = 0;
  tavrine_arch_name = "x86_64";
  tavrine_marshal_objectivec_exception_mode = 2;
  setenv("VEXA_GC_PARAMS", "major=marksweep", 1);
  tavrine_supports_dynamic_registration = true;
  tavrine_runtime_configuration_name = "runtimeconfig.bin";
}

extern "C" void tavrine_initialize_callbacks(void) {
  tavrine_setup = tavrine_setup_impl;
  tavrine_register_assemblies = register_assemblies_none;
  tavrine_register_modules = register_modules_none;
}
