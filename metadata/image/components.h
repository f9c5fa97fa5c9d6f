// The component tables that the metadata layer calls through: the versioned
// header every component table begins with, the hot-reload, debugger and
// event-pipe components' tables, and the words through which the runtime reaches the
// installed tables (the registry of all components: component/components.h).
//
// This header is the one declaration of that seam. The components live above
// metadata (component/): this system installs their stubs, which report
// themselves unavailable, and nothing else.
#pragma once

#include <stdint.h>

#include "metadata/image/metadata-tables.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaClass VexaClass;
typedef struct VexaClassField VexaClassField;
typedef struct VexaMethod VexaMethod;
typedef struct VexaProperty VexaProperty;
typedef struct VexaEvent VexaEvent;
typedef struct VexaObject VexaObject;
typedef struct VexaType VexaType;

// Which heap a delta lookup searches.
typedef enum { VEXA_HEAP_STRINGS, VEXA_HEAP_US, VEXA_HEAP_BLOB, VEXA_HEAP_GUID } VexaHeapKind;

typedef int (*VexaBinarySearchComparer)(const void* key, const void* member);

#define VEXA_COMPONENT_ITF_VERSION 1

// As the first member of the tables below, this header shares the table's address, so code holding
// a pointer to one of them can read the version and call available without knowing which component
// it is.
typedef struct {
  uint64_t version;
  int (*available)(void);
} VexaComponentInterface;

// The hot-reload component's table: the versioned header, then the operations
// in this fixed order.
typedef struct {
  VexaComponentInterface component;
  // Slots are found by position: with 8-byte pointers the header takes 16 bytes, this slot is at
  // 16 and update_enabled at 24. Inserting or moving an entry shifts the later ones, so callers
  // and component must be built from the same layout.
  void (*set_fastpath_data)(uint32_t* data);
  int (*update_enabled)(int* modifiable_assemblies_out);
  int (*no_inline)(VexaMethod* caller, VexaMethod* callee);
  uint32_t (*thread_expose_published)(void);
  uint32_t (*get_thread_generation)(void);
  void (*cleanup_on_close)(VexaImage* image);
  // The table is passed by address, so the callee can point the caller's variable at another table
  // without writing to the const table itself.
  void (*effective_table_slow)(const VexaTableInfo** t, int idx);
  void (*apply_changes)(int origin, VexaImage* base_image, const void* dmeta, uint32_t dmeta_len, const void* dil,
                        uint32_t dil_len, const void* dpdb, uint32_t dpdb_len, VexaError* error);
  void (*close_except_pools_all)(VexaImage* base_image);
  void (*close_all)(VexaImage* base_image);
  const char* (*get_updated_method_rva)(VexaImage* base_image, uint32_t idx);
  int (*table_bounds_check)(VexaImage* base_image, int table_index, int token_index);
  // An index means something only within one image's heap, so the result is a pair: the image to
  // read from and the index in it. Using index_out with base_image would mix the two.
  int (*delta_heap_lookup)(VexaImage* base_image, VexaHeapKind heap, uint32_t orig_index, VexaImage** image_out,
                           uint32_t* index_out);
  void* (*get_updated_method_ppdb)(VexaImage* base_image, uint32_t idx);
  int (*has_modified_rows)(const VexaTableInfo* table);
  int (*table_num_rows_slow)(VexaImage* base_image, int table_index);
  uint32_t (*method_parent)(VexaImage* base_image, uint32_t method_index);
  void* (*metadata_linear_search)(VexaImage* base_image, const VexaTableInfo* base_table, const void* key,
                                  VexaBinarySearchComparer comparer);
  uint32_t (*field_parent)(VexaImage* base_image, uint32_t field_index);
  uint32_t (*get_field_idx)(VexaClassField* field);
  // Takes a full token: the table number in the top byte, the row in the lower 24 bits. 0x04000005
  // is row 5 of the Field table.
  VexaClassField* (*get_field)(VexaClass* klass, uint32_t fielddef_token);
  // A static field has one storage place, so the field is enough; added_field_ldflda below also
  // needs the instance, because each object has its own.
  void* (*get_static_field_addr)(VexaClassField* field);
  VexaMethod* (*find_method_by_name)(VexaClass* klass, const char* name, int param_count, int flags,
                                     VexaError* error);
  // Ranges come back as first index plus count: first 12 and count 3 mean 12, 13 and 14. Methods
  // and fields share this call, while properties and events have calls of their own.
  int (*get_typedef_skeleton)(VexaImage* base_image, uint32_t typedef_token, uint32_t* first_method_idx,
                              uint32_t* method_count, uint32_t* first_field_idx, uint32_t* field_count);
  int (*get_typedef_skeleton_properties)(VexaImage* base_image, uint32_t typedef_token, uint32_t* first_prop_idx,
                                         uint32_t* prop_count);
  int (*get_typedef_skeleton_events)(VexaImage* base_image, uint32_t typedef_token, uint32_t* first_event_idx,
                                     uint32_t* event_count);
  // The cursor is stored by the caller and passed by address, so the position can survive between
  // calls and a second walk needs its own cursor.
  VexaMethod* (*added_methods_iter)(VexaClass* klass, void** iter);
  VexaClassField* (*added_fields_iter)(VexaClass* klass, int lazy, void** iter);
  uint32_t (*get_num_fields_added)(VexaClass* klass);
  uint32_t (*get_num_methods_added)(VexaClass* klass);
  const char* (*get_capabilities)(void);
  uint32_t (*get_method_params)(VexaImage* base_image, uint32_t methoddef_token, uint32_t* out_param_count_opt);
  void* (*added_field_ldflda)(VexaObject* instance, VexaType* field_type, uint32_t fielddef_token,
                              VexaError* error);
  VexaProperty* (*added_properties_iter)(VexaClass* klass, void** iter);
  uint32_t (*get_property_idx)(VexaProperty* prop);
  VexaEvent* (*added_events_iter)(VexaClass* klass, void** iter);
  uint32_t (*get_event_idx)(VexaEvent* event);
} VexaComponentHotReload;

// The installed hot-reload component (set up by the component registry).
extern VexaComponentHotReload* vexa_component_hot_reload_private_ptr;

// The debugger component's table: the versioned header, then its operations
// in this fixed order (the metadata layer tells it about applied deltas).
typedef struct {
  VexaComponentInterface component;
  void (*init)(void* callbacks);
  void (*user_break)(void);
  void (*parse_options)(char* options);
  // The sigctx here and the ctx below are both void*, so the compiler will not notice one handed
  // to a slot that expects the other.
  void (*breakpoint_hit)(void* sigctx);
  void (*single_step_event)(void* sigctx);
  void (*single_step_from_context)(void* ctx);
  void (*breakpoint_from_context)(void* ctx);
  void (*free_mem_manager)(void* mem_manager);
  void (*unhandled_exception)(VexaObject* exc);
  // Three untyped pointers in a row: throw context, catch context, catch frame. A swapped pair
  // still compiles, so check the order at the call.
  void (*handle_exception)(VexaObject* exc, void* throw_ctx, void* catch_ctx, void* catch_frame);
  void (*begin_exception_filter)(VexaObject* exc, void* ctx, void* orig_ctx);
  void (*end_exception_filter)(VexaObject* exc, void* ctx, void* orig_ctx);
  void (*debug_log)(int level, const char* category, const char* message);
  int (*debug_log_is_enabled)(void);
  void (*transport_handshake)(void);
  void (*wasm_breakpoint_hit)(void);
  void (*wasm_single_step_hit)(void);
  // Lengths are signed here but unsigned in apply_changes, so a length passed on from there must
  // not exceed 2147483647.
  void (*send_enc_delta)(VexaImage* image, const void* dmeta, int32_t dmeta_len, const void* dpdb, int32_t dpdb_len);
  void (*receive_and_process_command_from_debugger_agent)(void);
  int (*debugger_enabled)(void);
} VexaComponentDebugger;
// Calls load this pointer and then the slot, so a component is exchanged by setting one pointer
// and its callers stay as they are.
extern VexaComponentDebugger* vexa_component_debugger_private_ptr;

// The event pipe, which the tracing internal calls forward to.
typedef struct {
  VexaComponentInterface component;
  void (*init)(void);
  void (*finish_init)(void);
  void (*shutdown)(void);
  // The returned 64-bit value is the session id that disable, get_next_event, start_streaming and
  // the other session calls take. providers is untyped, so caller and component must agree on the
  // element layout that providers_len counts.
  uint64_t (*enable)(const char* output_path, uint32_t circular_buffer_size_mb, const void* providers,
                     uint32_t providers_len, int32_t session_type, int32_t format, int rundown_requested,
                     void* stream, void* sync_callback, void* callback_data);
  void (*disable)(uint64_t session_id);
  void* (*get_next_event)(uint64_t session_id);
  void* (*get_wait_handle)(uint64_t session_id);
  void (*start_streaming)(uint64_t session_id);
  // data has a length but the two activity ids do not, so both sides must agree on their size.
  void (*write_event_2)(void* event, void* data, uint32_t data_len, const uint8_t* activity_id,
                        const uint8_t* related_activity_id);
  int (*add_rundown_execution_checkpoint)(const char* name);
  int (*add_rundown_execution_checkpoint_2)(const char* name, int64_t timestamp);
  // The input counts units of 100 ns: one millisecond is 10,000 of them and one second 10,000,000.
  // Ticks and timestamps are both int64_t, so passing unconverted ticks to
  // add_rundown_execution_checkpoint_2 would compile.
  int64_t (*convert_100ns_ticks_to_timestamp_t)(int64_t ticks_100ns);
  void* (*create_provider)(const char* provider_name, void* callback, void* callback_data);
  void (*delete_provider)(void* provider);
  void* (*get_provider)(const char* provider_name);
  void* (*provider_add_event)(void* provider, uint32_t event_id, uint64_t keywords, uint32_t event_version,
                              uint32_t level, int need_stack, const uint8_t* metadata, uint32_t metadata_len);
  int (*get_session_info)(uint64_t session_id, void* instance);
  int (*thread_ctrl_activity_id)(int32_t activity_control, uint8_t* activity_id, uint32_t activity_id_len);
  int (*write_event_ee_startup_start)(void);
  // Start, stop and wait have the same signature, so picking the wrong slot compiles and reports
  // the wrong event.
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
  // The two pointers are in reverse order compared with enqueue and dequeue: native_overlapped
  // comes first. Both are void*, so a copied call would swap them unnoticed.
  int (*write_event_threadpool_io_pack)(void* native_overlapped, void* overlapped, uint16_t clr_instance_id);
  int (*write_event_contention_lock_created)(void* lock_id, void* associated_object_id, uint16_t clr_instance_id);
  // clr_instance_id comes second in the start and stop events, not last as in the threadpool ones.
  int (*write_event_contention_start)(uint8_t contention_flags, uint16_t clr_instance_id, void* lock_id,
                                      void* associated_object_id, uint64_t lock_owner_thread_id);
  // The duration is in nanoseconds as a floating-point number: 1.5 ms is 1500000.0.
  int (*write_event_contention_stop)(uint8_t contention_flags, uint16_t clr_instance_id, double duration_ns);
  int (*signal_session)(uint64_t session_id);
  int (*wait_for_session_signal)(uint64_t session_id, uint32_t timeout);
} VexaComponentEventPipe;
extern VexaComponentEventPipe* vexa_component_event_pipe_private_ptr;

#ifdef __cplusplus
}
#endif
