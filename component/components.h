// The optional components: the registry that installs them at start-up, the
// tables of the components the metadata layer does not call (event pipe,
// diagnostics server, marshal-ilgen), and each component's init function.
// The hot-reload and debugger tables are in metadata/image/components.h.
#pragma once

#include <stdint.h>

#include "metadata/image/components.h"

extern "C" {

typedef struct {
  VexaComponentInterface component;
  void (*init)(void);
  void (*finish_init)(void);
  void (*shutdown)(void);
  uint64_t (*enable)(const char* output_path, uint32_t circular_buffer_size_mb, const void* providers,
                     uint32_t providers_len, int32_t session_type, int32_t format, int rundown_requested,
                     void* stream, void* sync_callback, void* callback_data);
  void (*disable)(uint64_t session_id);
  void* (*get_next_event)(uint64_t session_id);
  void* (*get_wait_handle)(uint64_t session_id);
  void (*start_streaming)(uint64_t session_id);
  void (*write_event_2)(void* event, void* data, uint32_t data_len, const uint8_t* activity_id,
                        const uint8_t* related_activity_id);
  int (*add_rundown_execution_checkpoint)(const char* name);
  int (*add_rundown_execution_checkpoint_2)(const char* name, int64_t timestamp);
  int64_t (*convert_100ns_ticks_to_timestamp_t)(int64_t ticks_100ns);
  void* (*create_provider)(const char* provider_name, void* callback, void* callback_data);
  void (*delete_provider)(void* provider);
  void* (*get_provider)(const char* provider_name);
  void* (*provider_add_event)(void* provider, uint32_t event_id, uint64_t keywords, uint32_t event_version,
                              uint32_t level, int need_stack, const uint8_t* metadata, uint32_t metadata_len);
  int (*get_session_info)(uint64_t session_id, void* instance);
  int (*thread_ctrl_activity_id)(int32_t activity_control, uint8_t* activity_id, uint32_t activity_id_len);
  int (*write_event_ee_startup_start)(void);
  int (*write_event_threadpool_worker_thread_start)(uint32_t active, uint32_t retired, uint16_t clr_instance_id);
  int (*write_event_threadpool_worker_thread_stop)(uint32_t active, uint32_t retired, uint16_t clr_instance_id);
  int (*write_event_threadpool_worker_thread_wait)(uint32_t active, uint32_t retired, uint16_t clr_instance_id);
  int (*write_event_threadpool_min_max_threads)(uint16_t min_workers, uint16_t max_workers, uint16_t min_io,
                                                uint16_t max_io, uint16_t clr_instance_id);
  int (*write_event_threadpool_worker_thread_adjustment_sample)(double throughput, uint16_t clr_instance_id);
  int (*write_event_threadpool_worker_thread_adjustment_adjustment)(double average_throughput, uint32_t new_count,
                                                                    int32_t reason, uint16_t clr_instance_id);
  int (*write_event_threadpool_worker_thread_adjustment_stats)(const double* values, uint32_t count,
                                                               uint16_t clr_instance_id);
  int (*write_event_threadpool_io_enqueue)(void* overlapped, void* native_overlapped, int multi_dequeues,
                                           uint16_t clr_instance_id);
  int (*write_event_threadpool_io_dequeue)(void* overlapped, void* native_overlapped, uint16_t clr_instance_id);
  int (*write_event_threadpool_working_thread_count)(uint16_t count, uint16_t clr_instance_id);
  int (*write_event_threadpool_io_pack)(void* native_overlapped, void* overlapped, uint16_t clr_instance_id);
  int (*write_event_contention_lock_created)(void* lock_id, void* associated_object_id, uint16_t clr_instance_id);
  int (*write_event_contention_start)(uint8_t contention_flags, uint16_t clr_instance_id, void* lock_id,
                                      void* associated_object_id, uint64_t lock_owner_thread_id);
  int (*write_event_contention_stop)(uint8_t contention_flags, uint16_t clr_instance_id, double duration_ns);
  int (*signal_session)(uint64_t session_id);
  int (*wait_for_session_signal)(uint64_t session_id, uint32_t timeout);
} VexaComponentEventPipe;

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

extern VexaComponentEventPipe* vexa_component_event_pipe_private_ptr;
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
