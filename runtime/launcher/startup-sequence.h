// The launcher's start-up sequence: settings, environment, runtime start with
// the six properties and the configuration file, hooks and JIT start, bridge
// initialisation, the entry assembly opened and registered, and its entry
// point run on the main thread, whose result is the exit code.
#pragma once

#include <stdint.h>

#include "metadata/loader/assembly.h"
#include "metadata/loader/runtime-config.h"
#include "utils/collector-services.h"

extern "C" {

int32_t tavrine_main(int32_t argc, char** argv, int32_t launch_mode);

// The steps of tavrine_main that have names of their own.
void tavrine_bridge_setup(void);
void tavrine_vm_initialize(void);
bool tavrine_bridge_vm_initialize(int32_t count, const char** keys, const char** values);
void tavrine_bridge_initialize(void);
VexaAssembly* tavrine_open_and_register(const char* name, VexaGCHandle* exception_gchandle);
// Does nothing for a null handle; otherwise logs the message with the
// exception's string form and stops the process.
void tavrine_process_fatal_exception_gchandle(VexaGCHandle exception_gchandle, const char* message);
// The bridge's steps after the entry point returns, which have nothing to do
// in this executable.
void tavrine_release_static_dictionaries(void);
void tavrine_bridge_shutdown(void);
// Frees the configuration record the launcher handed to the runtime.
void tavrine_runtime_config_cleanup(VexavmRuntimeConfigArguments* args, void* user_data);

// The entry assembly's name when no executable name is set: argv[0]'s last
// path component followed by ".exe" (a heap string the caller frees).
char* tavrine_default_executable_name(const char* argv0);
}
