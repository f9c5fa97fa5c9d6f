// The optional components: the registry that installs them at start-up, the
// tables of the components the metadata layer does not call (diagnostics
// server, marshal-ilgen), and each component's init function. The hot-reload,
// debugger and event-pipe tables are in metadata/image/components.h.
#pragma once

#include <stdint.h>

#include "metadata/image/components.h"

extern "C" {

typedef struct {
  VexaComponentInterface component;
  int (*init)(void);
  int (*shutdown)(void);
  void (*pause_for_diagnostics_monitor)(void);
  void (*disable)(void);
} VexaComponentDiagnosticsServer;

// Until the marshalling subsystem provides the real table: a placeholder
// that reports itself available and stops if asked to emit marshalling IL.
typedef struct {
  VexaComponentInterface component;
  void (*init)(void);
  int (*emit_marshal)(void* marshal_info, int conv_arg, void** conv_arg_type, int action);
  void (*install_callbacks)(void* callbacks);
} VexaComponentMarshalIlgen;

extern VexaComponentDiagnosticsServer* vexa_component_diagnostics_server_private_ptr;
extern VexaComponentMarshalIlgen* vexa_component_marshal_ilgen_private_ptr;

VexaComponentDebugger* vexa_component_debugger_init(void);
VexaComponentHotReload* vexa_component_hot_reload_init(void);
VexaComponentEventPipe* vexa_component_event_pipe_init(void);
VexaComponentDiagnosticsServer* vexa_component_diagnostics_server_init(void);
VexaComponentMarshalIlgen* vexa_component_marshal_ilgen_init(void);

// One row of the registry: where a component comes from and where its table goes.
typedef struct {
  const char* lib_name;
  const char* name;
  VexaComponentInterface* (*init)(void);
  VexaComponentInterface** component;
  void* lib;
} VexaComponentEntry;

// Installs every component's table and checks its interface version.
void vexa_components_init(void);
// The same over a given registry (start-up passes the one above).
void vexa_components_init_entries(VexaComponentEntry* entries, int count);

// The debug option the debugger stub's user_break reads ("native-debugger-break"):
// start-up points it at the engine's flag.
extern const int32_t* vexa_component_native_debugger_break;

// The event pipe's start-up mark, in 100-nanosecond ticks.
void vexa_component_event_pipe_100ns_ticks_start(void);
int64_t vexa_component_event_pipe_100ns_ticks_stop(void);
}
