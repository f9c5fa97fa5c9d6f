// The two tables of operations through which the type system and object model
// reach the execution engine. The engine fills both during its start-up and
// installs them by copying; from then on they never change and every thread
// reads them without a lock.
#pragma once

#include <stdint.h>

#include "metadata/diagnostics/debug-info.h"
#include "metadata/loader/types.h"
#include "utils/context.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaVTable VexaVTable;
typedef struct VexaImtCheckItem VexaImtCheckItem;
typedef struct VexaJitInfo VexaJitInfo;
typedef struct VexaObject VexaObject;

typedef struct VexaRuntimeCallbacks {
  void* (*create_ftnptr)(void* addr);
  void* (*get_addr_from_ftnptr)(void* descr);
  char* (*get_runtime_build_info)(void);
  const char* (*get_runtime_build_version)(void);
  void* (*get_vtable_trampoline)(VexaVTable* vtable, int slot_index);
  void* (*get_imt_trampoline)(VexaVTable* vtable, int imt_slot_index);
  int (*imt_entry_inited)(VexaVTable* vtable, int imt_slot_index);
  // Filled by the engine (the classes of a failed cast, for its exception
  // message); the object model only calls it.
  void (*set_cast_details)(VexaClass* from, VexaClass* to);
  void (*debug_log)(int level, VexaObject* category, VexaObject* message);
  int (*debug_log_is_enabled)(void);
  void (*init_delegate)(VexaObject* delegate, VexaObject* target, void* addr, VexaMethod* method, VexaError* error);
  VexaObject* (*runtime_invoke)(VexaMethod* method, void* obj, void** params, VexaObject** exc, VexaError* error);
  void* (*compile_method)(VexaMethod* method, VexaError* error);
  void* (*create_jit_trampoline)(VexaMethod* method, VexaError* error);
  void (*free_method)(VexaMethod* method);
  void* unused_15;
  int (*is_interpreter_enabled)(void);
  void (*init_mem_manager)(VexaMemoryManager* mem_manager);
  void (*free_mem_manager)(VexaMemoryManager* mem_manager);
  void (*invalidate_transformed_interp_methods)(void* methods);
  int (*get_jit_stats)(int64_t* methods_compiled, int64_t* cil_code_size_bytes, int64_t* native_code_size_bytes,
                       int64_t* jit_time);
  int (*get_exception_stats)(uint32_t* exception_count);
  void* (*get_ftnptr)(VexaMethod* method, int need_unbox, VexaError* error);
  void (*interp_jit_info_foreach)(void (*func)(VexaJitInfo* ji, void* user_data), void* user_data);
  int (*interp_sufficient_stack)(size_t size);
  void (*init_class)(VexaClass* klass);
  VexaObject* (*get_trace)(VexaObject* exc, int32_t skip, int need_file_info);
  // The skip-th counted frame above the caller: its method, source location
  // (the caller frees it; null without debug information) and native offset.
  int (*get_frame_info)(int32_t skip, VexaMethod** method, VexaDebugSourceLocation** location, int32_t* il_offset,
                        int32_t* native_offset);
  int (*get_cached_class_info)(VexaClass* klass, void* res);
  int (*get_class_from_name)(VexaImage* image, const char* name_space, const char* name, VexaClass** klass);
  void* (*build_imt_trampoline)(VexaVTable* vtable, VexaImtCheckItem** imt_entries, int count, void* fail_trampoline);
  VexaJitInfo* (*find_jit_info_in_aot)(void* addr);
  void (*set_type_load_failure)(VexaClass* klass, const char* message);
} VexaRuntimeCallbacks;

typedef struct VexaEHCallbacks {
  void (*walk_stack_with_ctx)(void* func, VexaContext* start_ctx, int unwind_options, void* user_data);
  void (*walk_stack_with_state)(void* func, void* state, int unwind_options, void* user_data);
  void (*raise_exception)(VexaObject* ex);
  void (*raise_exception_with_ctx)(VexaObject* ex, VexaContext* ctx);
  int (*exception_walk_trace)(VexaObject* ex, void* func, void* user_data);
  int (*install_handler_block_guard)(void* unwind_state);
  void (*uninstall_current_handler_block_guard)(void);
  int (*current_thread_has_handle_block_guard)(void);
  int (*above_abort_threshold)(void);
  void (*clear_abort_threshold)(void);
  void (*reraise_exception)(VexaObject* ex);
} VexaEHCallbacks;

void vexa_install_callbacks(VexaRuntimeCallbacks* cbs);
VexaRuntimeCallbacks* vexa_get_runtime_callbacks(void);
void vexa_install_eh_callbacks(VexaEHCallbacks* cbs);
VexaEHCallbacks* vexa_get_eh_callbacks(void);

void* vexa_compile_method_checked(VexaMethod* method, VexaError* error);
void* vexa_create_ftnptr(void* addr);
void* vexa_get_addr_from_ftnptr(void* descr);
void vexa_raise_exception_deprecated(VexaObject* ex);
void vexa_raise_exception(VexaObject* ex);
// Lets the engine release its data of a dynamic method, then frees the record.
void vexa_runtime_free_method(VexaMethod* method);
void vexa_raise_exception_with_context(VexaObject* ex, VexaContext* ctx);

#ifdef __cplusplus
}

static_assert(sizeof(VexaRuntimeCallbacks) == 33 * sizeof(void*), "33 runtime callback slots");
static_assert(sizeof(VexaEHCallbacks) == 11 * sizeof(void*), "11 exception-handling slots");
#endif
