// The launcher's settings: process-wide values the application's build fixes,
// written by the set-up callback at the start of tavrine_main, and the
// callbacks the module initialiser installs before main.
#pragma once

#include <stdint.h>

extern "C" {

typedef void (*TavrineCallback)(void);

extern const char* tavrine_executable_name;
extern const char* tavrine_runtime_configuration_name;
extern int32_t tavrine_marshal_objectivec_exception_mode;
extern int32_t tavrine_marshal_managed_exception_mode;
extern int32_t tavrine_log_level;
extern bool tavrine_supports_dynamic_registration;
extern int32_t tavrine_libvexa_native_link_mode;
extern const char** tavrine_runtime_libraries;
extern bool tavrine_init_vexa_debug;
extern bool vexa_use_llvm;
extern const char* tavrine_arch_name;
extern const char* tavrine_custom_bundle_name;
extern int32_t tavrine_launch_mode;

extern TavrineCallback tavrine_setup;
extern TavrineCallback tavrine_register_assemblies;
extern TavrineCallback tavrine_register_modules;

// The set-up callback of this executable: the settings above with their
// values, and the collector's parameters in the environment.
void tavrine_setup_impl(void);
// The module initialiser (run before main): installs the three callbacks.
void tavrine_initialize_callbacks(void);

// The runtime library names the platform-invoke override binds to this
// executable (null-terminated; 17 names).
extern const char* const tavrine_runtime_library_names[];
}
