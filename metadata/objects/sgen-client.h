// The collector's client interface: everything the collector core (sgen/)
// needs of the runtime, and nothing else.
//
// The core never includes the type system. It knows objects and vtables only
// through the layout constants below, which the runtime's records obey (the
// runtime ties them to its structs with static_asserts), and it asks the
// runtime everything else through the sgen_client_* operations, which the
// runtime side of the collector defines, and through the one type-system
// query it needs, an array's element size
// (metadata/types/array-element-size.h). Tests of the core link a fake
// client (tests/support/fake-sgen-client.cpp) built over hand-laid objects
// that obey the same constants.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <atomic>

#include "metadata/types/array-element-size.h"
#include "utils/thread-info.h"

// ---------------------------------------------------------------------------
// Layout facts.
// ---------------------------------------------------------------------------

// Every object starts with a 16-byte header: the vtable word (whose three low
// bits the collector borrows as tags during collections, so vtables are
// 8-byte aligned and live outside the heap) and the synchronisation word.
inline constexpr size_t SGEN_CLIENT_OBJECT_HEADER_SIZE = 16;
inline constexpr size_t SGEN_CLIENT_OBJECT_SYNC_OFFSET = 8;
inline constexpr size_t SGEN_CLIENT_VTABLE_ALIGNMENT = 8;

// Vtable header words the collector reads.
inline constexpr size_t SGEN_CLIENT_VTABLE_KLASS_OFFSET = 0;
inline constexpr size_t SGEN_CLIENT_VTABLE_DESCRIPTOR_OFFSET = 8;
inline constexpr size_t SGEN_CLIENT_VTABLE_DOMAIN_OFFSET = 16;
inline constexpr size_t SGEN_CLIENT_VTABLE_LOADER_ALLOC_OFFSET = 40;
inline constexpr size_t SGEN_CLIENT_VTABLE_RANK_OFFSET = 52;  // 8-bit
// The byte whose bits 2-5 are the four bits reserved to the collector.
inline constexpr size_t SGEN_CLIENT_VTABLE_GC_BITS_OFFSET = 55;
inline constexpr int SGEN_CLIENT_VTABLE_GC_BITS_SHIFT = 2;
inline constexpr int SGEN_CLIENT_VTABLE_GC_BITS_MASK = 0xF;

// Arrays: bounds pointer (null for vectors; else it points inside the same
// object, after the elements rounded up to 4), 32-bit length, elements.
inline constexpr size_t SGEN_CLIENT_ARRAY_BOUNDS_OFFSET = 16;
inline constexpr size_t SGEN_CLIENT_ARRAY_LENGTH_OFFSET = 24;
inline constexpr size_t SGEN_CLIENT_ARRAY_DATA_OFFSET = 32;
// One bounds record per dimension: 32-bit length, 32-bit lower bound.
inline constexpr size_t SGEN_CLIENT_ARRAY_BOUND_SIZE = 8;

// Strings: 32-bit length, UTF-16 characters, a terminating zero character.
inline constexpr size_t SGEN_CLIENT_STRING_LENGTH_OFFSET = 16;
inline constexpr size_t SGEN_CLIENT_STRING_CHARS_OFFSET = 20;

// The string descriptor: large pointer-free with bit 3 set.
inline constexpr uintptr_t SGEN_CLIENT_STRING_DESCRIPTOR = 15;

// The collector's opaque names for objects and vtables.
struct GCObject;
typedef void* GCVTable;

inline GCVTable sgen_client_object_vtable_word(const GCObject* obj) { return *(GCVTable const*)obj; }
inline uintptr_t sgen_client_vtable_get_descriptor(GCVTable vt) {
  return *(const uintptr_t*)((const char*)vt + SGEN_CLIENT_VTABLE_DESCRIPTOR_OFFSET);
}
inline uint8_t sgen_client_vtable_get_rank(GCVTable vt) {
  return *((const uint8_t*)vt + SGEN_CLIENT_VTABLE_RANK_OFFSET);
}
inline uintptr_t sgen_client_vtable_get_loader_alloc(GCVTable vt) {
  return *(const uintptr_t*)((const char*)vt + SGEN_CLIENT_VTABLE_LOADER_ALLOC_OFFSET);
}
inline int sgen_client_vtable_get_gc_bits(GCVTable vt) {
  return (*((const uint8_t*)vt + SGEN_CLIENT_VTABLE_GC_BITS_OFFSET) >> SGEN_CLIENT_VTABLE_GC_BITS_SHIFT) &
         SGEN_CLIENT_VTABLE_GC_BITS_MASK;
}
inline uint32_t sgen_client_array_length(const GCObject* obj) {
  return *(const uint32_t*)((const char*)obj + SGEN_CLIENT_ARRAY_LENGTH_OFFSET);
}
inline bool sgen_client_array_has_bounds(const GCObject* obj) {
  return *(void* const*)((const char*)obj + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET) != nullptr;
}
inline uint32_t sgen_client_string_length(const GCObject* obj) {
  return *(const uint32_t*)((const char*)obj + SGEN_CLIENT_STRING_LENGTH_OFFSET);
}
// Bytes of a string of the given length, before rounding up to 8.
inline size_t sgen_client_string_size(uint32_t length) { return 2 * (size_t)length + 22; }
// Bytes of an array of count elements, before rounding up to 8.
inline size_t sgen_client_array_size(size_t element_size, uint32_t count, int rank, bool has_bounds) {
  size_t size = element_size * count + SGEN_CLIENT_ARRAY_DATA_OFFSET;
  if (has_bounds) size = ((size + 3) & ~(size_t)3) + SGEN_CLIENT_ARRAY_BOUND_SIZE * (size_t)rank;
  return size;
}

// The object size a descriptor tells without the class (sizes before
// rounding up to 8): run-length and small pointer-free kinds carry it in bits
// 3-15, strings (descriptor 15) and vectors (kind 5, element size in bits
// 3-12, bit 13 for arrays with bounds) compute it from their length. False
// when only the class knows.
inline bool sgen_client_size_from_descriptor(uintptr_t d, GCVTable vt, const GCObject* obj, size_t* size) {
  if ((d & 5) == 1) {
    *size = d & 0xFFF8;
  } else if (d == SGEN_CLIENT_STRING_DESCRIPTOR) {
    *size = sgen_client_string_size(sgen_client_string_length(obj));
  } else if ((d & 7) == 5) {
    *size = sgen_client_array_size((d >> 3) & 0x3FF, sgen_client_array_length(obj), sgen_client_vtable_get_rank(vt),
                                   sgen_client_array_has_bounds(obj));
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Shapes shared by the two sides.
// ---------------------------------------------------------------------------

// The collector's 32-bit handle (slot index << 3 | type + 1); the runtime's
// VexaGCHandle is this value shifted left by one.
typedef uint32_t SgenGCHandle;
typedef enum {
  HANDLE_WEAK = 0,
  HANDLE_WEAK_TRACK = 1,
  HANDLE_NORMAL = 2,
  HANDLE_PINNED = 3,
  HANDLE_WEAK_FIELDS = 4,
  HANDLE_TYPE_MAX = 5,
} VexaGCHandleType;

// The client part of the collector's per-thread record: the registry entry
// and the stop-the-world state. The collector's record (SgenThreadInfo,
// sgen/sgen-public.h) begins with it.
struct SgenClientThreadInfo {
  VexaThreadInfo info;
  int32_t stop_skipped;
  int32_t suspend_done;
  // 1 while the thread runs the lock-free allocation path or a bulk barrier.
  std::atomic<int32_t> in_critical_region;
  void* engine_thread_data;
  void* stack_start;  // null: the stack is not scanned
  VexaContext saved_context;
};
static_assert(sizeof(VexaContext) == 392);
static_assert(std::is_trivially_destructible_v<SgenClientThreadInfo>);

// Entering and leaving the allocation critical region. Only a stop of the
// world reads the flag, and only of a thread it has suspended with a signal:
// the interruption is precise and the handler's hand-shake publishes every
// store before it, so the store needs no hardware fence, only one that keeps
// the compiler from moving the region's accesses above it (as the managed
// allocators do).
inline void sgen_client_enter_critical_region(SgenClientThreadInfo* info) {
  info->in_critical_region.store(1, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
}
inline void sgen_client_leave_critical_region(SgenClientThreadInfo* info) {
  info->in_critical_region.store(0, std::memory_order_release);
}

struct SgenThreadInfo;
struct SgenGrayQueue;
struct SgenObjectOperations;
struct SgenPointerQueue;

// The pair handed to every scanning step, operations first.
struct ScanCopyContext {
  SgenObjectOperations* ops;
  SgenGrayQueue* queue;
};

// ---------------------------------------------------------------------------
// Client operations (defined by the runtime side of the collector).
// ---------------------------------------------------------------------------

extern "C" {
// Stopping the world and threads.
void sgen_client_stop_world(int generation, bool serial_collection);
void sgen_client_restart_world(int generation, bool serial_collection, int64_t* stw_time);
void sgen_client_stop_world_thread_stopped_callback(SgenThreadInfo* info);
void sgen_client_stop_world_thread_restarted_callback(SgenThreadInfo* info);
void sgen_client_thread_attach(SgenThreadInfo* info);
void sgen_client_thread_detach_with_lock(SgenThreadInfo* info);
void sgen_client_thread_register_worker(void);
void sgen_client_scan_thread_data(void* start_nursery, void* end_nursery, bool precise, ScanCopyContext ctx);

// Allocation and objects.
void sgen_client_degraded_allocation(void);
bool sgen_client_array_fill_range(char* start, size_t size);
void sgen_client_zero_array_fill_header(void* p, size_t size);
size_t sgen_client_par_object_get_size(GCVTable vtable, GCObject* obj);
bool sgen_client_cardtable_scan_object(GCObject* obj, uint8_t* cards, ScanCopyContext ctx);
// An array class's element size, its element class's descriptor and whether
// that class is a value type (for the card scan of large arrays).
void sgen_client_array_element_layout(GCVTable vtable, size_t* element_size, uintptr_t* element_descriptor,
                                      bool* valuetype);
uintptr_t* sgen_client_get_weak_bitmap(GCVTable vt, int* nbits);
const char* sgen_client_vtable_get_namespace(GCVTable vtable);
const char* sgen_client_vtable_get_name(GCVTable vtable);
// The test bridge's type-system queries: the simple name of the class's
// parent (null for a class without one), and an object's 32-bit instance
// field "__test", looked up by name in the class of the first object asked
// about and kept for the process (a fatal assertion when that class has none).
const char* sgen_client_vtable_get_parent_name(GCVTable vtable);
int32_t sgen_client_bridge_test_field_get(GCObject* obj);
void sgen_client_bridge_test_field_set(GCObject* obj, int32_t value);
void* sgen_client_default_metadata(void);
void* sgen_client_metadata_for_object(GCObject* obj);
const char* sgen_client_description_for_internal_mem_type(int type);
void sgen_client_describe_invalid_pointer(GCObject* ptr);
void* sgen_client_get_provenance(void);

// Finalisation, ephemerons and handles.
void sgen_client_object_queued_for_finalization(GCObject* obj);
// Whether the object's class derives from the core library's critical
// finaliser class (such objects go to the critical finalisation queue).
bool sgen_client_object_has_critical_finalizer(GCObject* obj);
bool sgen_client_object_finalize_eagerly(GCObject* obj);
void sgen_client_run_finalize(GCObject* obj);
// Toggle references while the gray stack is finished: the strong entries in
// [start, end) are marked, then the weak ones cleared or updated.
void sgen_client_mark_togglerefs(char* start, char* end, ScanCopyContext ctx);
void sgen_client_clear_togglerefs(char* start, char* end, ScanCopyContext ctx);
void sgen_client_finalize_notify(void);
bool sgen_client_mark_ephemerons(ScanCopyContext ctx);
void sgen_client_clear_unreachable_ephemerons(ScanCopyContext ctx);
void sgen_client_gchandle_created(int handle_type, GCObject* obj, SgenGCHandle handle);
void sgen_client_gchandle_destroyed(int handle_type, SgenGCHandle handle);
void sgen_client_ensure_weak_gchandles_accessible(void);

// Reporting.
void sgen_client_binary_protocol_collection_begin(int minor_gc_count, int generation);
void sgen_client_binary_protocol_collection_end(int minor_gc_count, int generation);
void sgen_client_pinning_start(void);
void sgen_client_pinning_end(void);
void sgen_client_nursery_objects_pinned(void** definitely_pinned, int count);
void sgen_client_pinned_los_object(GCObject* obj);
void sgen_client_pinned_cemented_object(GCObject* obj);
void sgen_client_pinned_major_heap_object(GCObject* obj);
void sgen_client_collecting_minor_report_roots(SgenPointerQueue* fin_ready_queue,
                                               SgenPointerQueue* critical_fin_queue);
void sgen_client_collecting_major_report_roots(SgenPointerQueue* fin_ready_queue,
                                               SgenPointerQueue* critical_fin_queue);
void sgen_client_total_allocated_heap_changed(size_t allocated_heap_size);
// A root is being registered (before the core takes the GC lock).
void sgen_client_root_registered(char* start, size_t size, int source, void* key, const char* name);

// Start-up and options. The option handlers and usage printers write to
// standard error.
void sgen_client_init(void);
bool sgen_client_handle_gc_param(const char* opt);
void sgen_client_print_gc_params_usage(void);
bool sgen_client_handle_gc_debug(const char* opt);
void sgen_client_print_gc_debug_usage(void);
}
