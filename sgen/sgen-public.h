// The collector core's face: everything code outside sgen/ may use of it.
// The runtime side of the collector (metadata/gc-client/) allocates through
// it, registers roots and handles, queues finalisers, reads the card table,
// the nursery and the object header words, keeps the thread records and
// drives collections; the engine reads the card table's and the nursery's
// geometry for the barriers and allocators it compiles. The core's own
// headers build on this one and stay private to sgen/ and to the core's own
// tests (the include-layer check holds it).
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <type_traits>

#include "sgen/sgen-conf.h"        // the descriptor word, assertions, the debug log
#include "sgen/sgen-object-ops.h"  // the operations a scan/copy context carries
#include "utils/collector-services.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"

// ---------------------------------------------------------------------------
// Generations and collections.
// ---------------------------------------------------------------------------

enum { GENERATION_NURSERY = 0, GENERATION_OLD = 1 };

struct SgenRememberedSet;

extern "C" {
void sgen_gc_init(void);
void sgen_gc_lock(void);
void sgen_gc_unlock(void);
bool sgen_gc_lock_held_by_current_thread(void);
// Collects the generation (and everything younger) on the calling thread.
void sgen_gc_collect(int generation);
int sgen_gc_collection_count(int generation);
size_t sgen_gc_get_used_size(void);
void sgen_add_memory_pressure(uint64_t bytes);
void sgen_remove_memory_pressure(uint64_t bytes);
bool sgen_get_concurrent_collection_in_progress(void);
// True when the major collector marks concurrently with the program (its
// barriers must then record every store into old objects).
bool sgen_major_collector_is_concurrent(void);
bool sgen_workers_is_worker_thread(void);
bool sgen_nursery_canaries_enabled(void);
extern bool sgen_enable_nursery_canaries;
// Reports a bad value of an environment variable and what is used instead.
void sgen_env_var_error(const char* env_var, const char* fallback, const char* description_format, ...)
    VEXAEG_PRINTF(3, 4);
// The remembered set's barriers, installed at start-up.
SgenRememberedSet* sgen_get_remset(void);
// Tells the memory governor that a collection of the generation starts.
void sgen_memgov_collection_start(int generation);
// The generation being collected, -1 outside collections.
extern int sgen_current_collection_generation;
// Held by the thread that stops the world, from the stop to the restart.
extern VexaOSMutex sgen_interruption_mutex;
// Set when a debug option acts on every allocation (the managed allocators
// then leave every allocation to the collector's slow path), and the count
// of the one that collects every so many allocations.
extern bool sgen_has_per_allocation_action;
extern int sgen_collect_before_allocs;
}

// The heap figures the runtime reads. Written by the collecting thread and
// the sweep thread, read by any thread: each value is a relaxed atomic.
struct SgenGCInfo {
  std::atomic<uint64_t> fragmented_bytes;
  std::atomic<uint64_t> heap_size_bytes;
  std::atomic<uint64_t> high_memory_load_threshold_bytes;
  std::atomic<uint64_t> memory_load_bytes;
  std::atomic<uint64_t> total_available_memory_bytes;
  std::atomic<uint64_t> total_committed_bytes;
  std::atomic<uint64_t> total_promoted_bytes;
  std::atomic<uint64_t> total_nursery_size_bytes;
  std::atomic<uint64_t> total_major_size_bytes;
  std::atomic<uint64_t> total_major_size_in_use_bytes;
  std::atomic<uint64_t> total_los_size_bytes;
  std::atomic<uint64_t> total_los_size_in_use_bytes;
};
extern "C" SgenGCInfo sgen_gc_info;

// The runtime-visible collection statistics.
struct VexaGCStats {
  int32_t minor_gc_count;
  int32_t major_gc_count;
  uint64_t minor_gc_time;
  uint64_t major_gc_time;
  uint64_t major_gc_time_concurrent;
};
extern "C" VexaGCStats vexa_gc_stats;

// ---------------------------------------------------------------------------
// Thread records.
// ---------------------------------------------------------------------------

// The collector's per-thread record: the client part (registry entry,
// stop-the-world state), then the thread's allocation buffer and the bytes it
// allocated outside that buffer. The registry allocates every entry with the
// size of this record, zero-filled; the collector's thread-local key points at
// the current thread's record, and a thread-local copy of it serves the hot
// paths with one load instead of a library call.
struct SgenThreadInfo {
  SgenClientThreadInfo client_info;
  char* tlab_start;
  char* tlab_next;
  char* tlab_scan_limit;
  char* tlab_end;
  uint64_t allocated_bytes;
};
static_assert(offsetof(SgenThreadInfo, client_info) == 0);
static_assert(std::is_trivially_destructible_v<SgenThreadInfo>);

// The calling thread's record: null before it attached and after it detached.
extern constinit thread_local SgenThreadInfo* sgen_thread_info_self;
inline SgenThreadInfo* sgen_thread_info_current() { return sgen_thread_info_self; }

// Sets the key and its thread-local copy together (attach and detach).
inline void sgen_thread_info_set_current(SgenThreadInfo* info) {
  pthread_setspecific(vexa_tls_key_sgen_thread_info, info);
  sgen_thread_info_self = info;
}

extern "C" {
// A thread joining the collector (allocation buffer emptied, then the
// runtime side's attach) and leaving it (the runtime side's detach, under the
// thread registry's suspend lock).
void sgen_thread_attach(SgenThreadInfo* info);
void sgen_thread_detach_with_lock(SgenThreadInfo* info);
// True for the threads of the collector's own thread pool.
int sgen_thread_pool_is_thread_pool_thread(pthread_t thread);
// The binary protocol's records of a thread joining and leaving.
void sgen_binary_protocol_thread_register(uint64_t thread);
void sgen_binary_protocol_thread_unregister(uint64_t thread);
}

// ---------------------------------------------------------------------------
// Objects and descriptors.
// ---------------------------------------------------------------------------

// During collections the vtable word of an object carries three tag bits
// (vtables are 8-byte aligned): forwarded (the word without tags is the
// address of the copy; a zero address counts as not forwarded), pinned and
// cemented.
inline constexpr uintptr_t SGEN_FORWARDED_BIT = 1;
inline constexpr uintptr_t SGEN_PINNED_BIT = 2;
inline constexpr uintptr_t SGEN_CEMENTED_BIT = 4;
inline constexpr uintptr_t SGEN_VTABLE_BITS_MASK = 7;

// The header word; other threads may tag it during parallel collections.
inline uintptr_t sgen_object_header(const GCObject* obj) {
  return std::atomic_ref<const uintptr_t>(*(const uintptr_t*)obj).load(std::memory_order_relaxed);
}

// The copy of a forwarded object, or null.
inline GCObject* sgen_object_is_forwarded(const GCObject* obj) {
  uintptr_t word = sgen_object_header(obj);
  return (word & SGEN_FORWARDED_BIT) ? (GCObject*)(word & ~SGEN_VTABLE_BITS_MASK) : nullptr;
}

// The vtable of an object whatever its tags; a forwarded object's is read
// from its copy.
inline GCVTable sgen_object_vtable(const GCObject* obj) {
  if (GCObject* copy = sgen_object_is_forwarded(obj)) obj = copy;
  return (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
}

// Object descriptor kinds (low 3 bits).
enum {
  DESC_TYPE_RUN_LENGTH = 1,
  DESC_TYPE_SMALL_BITMAP = 2,
  DESC_TYPE_SMALL_PTRFREE = 3,
  DESC_TYPE_COMPLEX = 4,
  DESC_TYPE_VECTOR = 5,
  DESC_TYPE_COMPLEX_ARR = 6,
  DESC_TYPE_LARGE_PTRFREE = 7,
  DESC_TYPE_MASK = 7,
};
inline constexpr int LOW_TYPE_BITS = 3;
inline constexpr size_t SGEN_MAX_SMALL_OBJ_SIZE = 8000;

// Root descriptor kinds.
enum {
  ROOT_DESC_CONSERVATIVE = 0,
  ROOT_DESC_BITMAP = 1,
  ROOT_DESC_COMPLEX = 3,
  ROOT_DESC_VECTOR = 4,
  ROOT_DESC_USER = 5,
  ROOT_DESC_TYPE_MASK = 7,
};

// A descriptor has references unless it is pointer-free (kinds 3 and 7) or a
// vector of pointer-free elements.
inline bool sgen_gc_descr_has_references(SgenDescriptor desc) {
  if ((desc & 3) == 3) return false;
  if ((desc & 0xC007) == DESC_TYPE_VECTOR) return false;
  return true;
}

typedef void (*SgenUserMarkFuncForRoot)(GCObject** addr, void* gc_data);
typedef void (*SgenUserRootMarkFunc)(void* addr, SgenUserMarkFuncForRoot mark_func, void* gc_data);

extern "C" {
// Builders exported to the type system; descriptors travel as pointer-sized words.
void* vexa_gc_make_root_descr_all_refs(int numbits);
void* vexa_gc_make_root_descr_user(SgenUserRootMarkFunc marker);
// The complex entry of an object or root descriptor: its length word (bitmap
// words + 1), then the bitmap words.
uintptr_t* sgen_get_complex_descriptor_bitmap(SgenDescriptor desc);
SgenUserRootMarkFunc sgen_get_user_descriptor_func(SgenDescriptor desc);
}

// Calls visit(slot) for every slot of a root at start that a bitmap or
// complex root descriptor names as a reference (null or not).
template <typename Visit>
inline void sgen_foreach_root_bitmap_slot(void** start, SgenDescriptor desc, Visit&& visit) {
  if ((desc & ROOT_DESC_TYPE_MASK) == ROOT_DESC_BITMAP) {
    desc >>= LOW_TYPE_BITS;
    for (void** p = start; desc; desc >>= 1, ++p)
      if (desc & 1) visit(p);
    return;
  }
  uintptr_t* bitmap = sgen_get_complex_descriptor_bitmap(desc);
  size_t words = bitmap[0] - 1;
  for (size_t w = 0; w < words; ++w)
    for (uintptr_t bits = bitmap[1 + w]; bits; bits &= bits - 1) visit(start + 64 * w + __builtin_ctzll(bits));
}

// The object size from its vtable, one rule for the whole collector.
inline size_t sgen_par_object_get_size(GCVTable vtable, GCObject* obj) {
  return sgen_client_par_object_get_size(vtable, obj);
}

// ---------------------------------------------------------------------------
// The nursery and the card table.
// ---------------------------------------------------------------------------

extern "C" {
extern char* sgen_nursery_start;
extern int sgen_nursery_bits;
// The nursery's start, with its size and the shift that tests membership
// (null before the nursery exists).
uint8_t* vexa_gc_get_nursery(int* shift_bits, size_t* size);
}

inline bool sgen_ptr_in_nursery(const void* p) {
  return sgen_nursery_start &&
         (char*)(((uintptr_t)p >> sgen_nursery_bits) << sgen_nursery_bits) == sgen_nursery_start;
}

// One card byte per 512 bytes of address space, 8 MiB of cards covering
// 4 GiB (addresses 4 GiB apart share a card).
inline constexpr int CARD_BITS = 9;
inline constexpr size_t CARD_SIZE_IN_BYTES = (size_t)1 << CARD_BITS;
inline constexpr size_t CARD_COUNT_BITS = 23;
inline constexpr size_t CARD_COUNT_IN_BYTES = (size_t)1 << CARD_COUNT_BITS;
inline constexpr uintptr_t CARD_MASK = CARD_COUNT_IN_BYTES - 1;

// The remembered set's operations, installed at start-up: the barriers the
// runtime's stores go through, and the card-table steps of collections.
struct SgenRememberedSet {
  void (*wbarrier_set_field)(GCObject* obj, void* field_ptr, GCObject* value);
  void (*wbarrier_arrayref_copy)(void* dest_ptr, const void* src_ptr, int count);
  void (*wbarrier_value_copy)(void* dest, const void* src, int count, size_t element_size);
  void (*wbarrier_object_copy)(GCObject* obj, GCObject* src);
  void (*wbarrier_generic_nostore)(void* ptr);
  void (*record_pointer)(void* ptr);
  void (*wbarrier_range_copy)(void* dest, const void* src, int size);
  void (*start_scan_remsets)(bool is_parallel);
  void (*clear_cards)(void);
  bool (*find_address)(char* addr);
  bool (*find_address_with_cards)(char* cards_start, uint8_t* cards, char* addr);
};

extern "C" {
// The live card table, which barriers mark, and the shadow table minor
// collections scan (the live cards copied at their start).
extern uint8_t* sgen_cardtable;
extern uint8_t* sgen_shadow_cardtable;
size_t sgen_card_table_number_of_cards_in_range(uintptr_t address, size_t size);
// Address of the first non-zero byte in [from, end), or end.
uint8_t* sgen_find_next_card(uint8_t* from, uint8_t* end);
// The live card table with its shift and mask (null before the table exists).
uint8_t* vexa_gc_get_card_table(int* shift_bits, uintptr_t* mask);
}

inline size_t sgen_card_table_card_index(const void* p) { return ((uintptr_t)p >> CARD_BITS) & CARD_MASK; }

// ---------------------------------------------------------------------------
// Allocation.
// ---------------------------------------------------------------------------

inline constexpr size_t SGEN_ALLOC_ALIGN = 8;

extern "C" {
// The size of threads' allocation buffers.
extern int32_t sgen_tlab_size;
GCObject* sgen_alloc_obj(GCVTable vtable, size_t size);
// sgen_try_alloc_obj_nolock for a caller that holds the current thread's
// record already (one thread-local lookup less on the hot path).
GCObject* sgen_try_alloc_obj_for_thread(SgenThreadInfo* info, GCVTable vtable, size_t size);
GCObject* sgen_alloc_obj_nolock(GCVTable vtable, size_t size);
GCObject* sgen_alloc_obj_pinned(GCVTable vtable, size_t size);
GCObject* sgen_alloc_obj_mature(GCVTable vtable, size_t size);
uint64_t sgen_get_total_allocated_bytes(bool precise);
void sgen_increment_bytes_allocated_detached(uint64_t bytes);
}

// The common case of the lock-free path, inlined into the allocation entry
// points: the object fits in what is left of the thread's TLAB before its
// next scan start is due, and no canary follows it. Null sends the caller to
// sgen_try_alloc_obj_for_thread or sgen_alloc_obj, which handle every other
// case (and this one alike). The caller is inside the allocation critical
// region, as for sgen_try_alloc_obj_for_thread.
inline GCObject* sgen_try_alloc_obj_in_tlab(SgenThreadInfo* info, GCVTable vtable, size_t size) {
  if (G_UNLIKELY(size > SGEN_MAX_SMALL_OBJ_SIZE || sgen_enable_nursery_canaries)) return nullptr;
  size_t space = SGEN_ALIGN_UP(size);
  char* p = info->tlab_next;
  if (G_UNLIKELY(space >= (size_t)(info->tlab_end - p) || p + space >= info->tlab_scan_limit)) return nullptr;
  info->tlab_next = p + space;
  SGEN_ASSERT_TEXT(*(void**)p == nullptr, "*p == NULL");
  std::atomic_ref<void*>(*(void**)p).store(vtable, std::memory_order_relaxed);
  return (GCObject*)p;
}

// ---------------------------------------------------------------------------
// Internal memory: the collector's allocator for its own and the runtime
// side's bookkeeping, by memory type.
// ---------------------------------------------------------------------------

enum {
#define SGEN_MEM_TYPE(name, description) name,
#include "sgen/sgen-internal-mem-types.def"
#undef SGEN_MEM_TYPE
  INTERNAL_MEM_MAX
};

extern "C" {
void sgen_register_fixed_internal_mem_type(int type, size_t size);
void* sgen_alloc_internal(int type);
void sgen_free_internal(void* addr, int type);
void* sgen_alloc_internal_dynamic(size_t size, int type, bool assert_on_failure);
void sgen_free_internal_dynamic(void* addr, size_t size, int type);
}

// ---------------------------------------------------------------------------
// Roots, pinning and the pointer queue.
// ---------------------------------------------------------------------------

enum { ROOT_TYPE_NORMAL = 0, ROOT_TYPE_PINNED = 1, ROOT_TYPE_WBARRIER = 2, ROOT_TYPE_NUM = 3 };

// A registered root, keyed by its start address.
struct SgenRootRecord {
  char* root_end;                  // exclusive
  SgenDescriptor root_descriptor;  // 0 for a conservative root
  int source;
  const char* name;
};

typedef void (*SgenRootVisitFunc)(char* start, SgenRootRecord* root, void* data);

extern "C" {
bool sgen_register_root(char* start, size_t size, SgenDescriptor descr, int root_type, int source, void* key,
                        const char* name);
void sgen_deregister_root(char* addr);
// Calls visit for every root of the type (with the world stopped or the GC
// lock held).
void sgen_foreach_root(int root_type, SgenRootVisitFunc visit, void* data);
}

// Pin types of the pinning statistics.
enum { PIN_TYPE_STACK = 0, PIN_TYPE_STATIC_DATA = 1, PIN_TYPE_OTHER = 2 };

extern "C" void sgen_conservatively_pin_objects_from(void** start, void** end, void* start_nursery,
                                                     void* end_nursery, int pin_type);

// A growable array of pointers in internal memory of one type.
struct SgenPointerQueue {
  void** data;
  size_t size;
  // Relaxed atomic: the sweep thread may read the count of a queue that the
  // collecting thread appends to.
  std::atomic<size_t> next_slot;
  int mem_type;
};

extern "C" {
void sgen_pointer_queue_init(SgenPointerQueue* queue, int mem_type);
void sgen_pointer_queue_clear(SgenPointerQueue* queue);
size_t sgen_pointer_queue_add(SgenPointerQueue* queue, void* ptr);
void* sgen_pointer_queue_pop(SgenPointerQueue* queue);
size_t sgen_pointer_queue_search(SgenPointerQueue* queue, void* addr);
void sgen_pointer_queue_remove_nulls(SgenPointerQueue* queue);
void sgen_pointer_queue_sort_uniq(SgenPointerQueue* queue);
bool sgen_pointer_queue_is_empty(SgenPointerQueue* queue);
void sgen_pointer_queue_free(SgenPointerQueue* queue);
void sgen_sort_addresses(void** array, size_t size);
void sgen_qsort(void* base, size_t nel, size_t width, int (*compar)(const void*, const void*));
}

// ---------------------------------------------------------------------------
// Finalisation, liveness and GC handles.
// ---------------------------------------------------------------------------

extern "C" {
void sgen_drain_gray_stack(ScanCopyContext ctx);
bool sgen_gc_is_object_ready_for_finalization(GCObject* object);
bool sgen_object_is_live(GCObject* obj);
int sgen_gc_invoke_finalizers(void);
bool sgen_have_pending_finalizers(void);
void sgen_object_register_for_finalization(GCObject* obj, void* user_data);
// Queues every registered object for finalisation, alive or not.
void sgen_finalize_all(void);
// Moves the staged registrations into the finalisable tables.
void sgen_process_fin_stage_entries(void);
size_t sgen_finalizable_count(int generation);
}

typedef void (*SgenUserMarkFunc)(GCObject** addr, void* gc_data);
typedef void (*SgenUserReportRootFunc)(void* addr, GCObject* obj, void* gc_data);

inline bool sgen_gchandle_type_is_weak(int type) { return type == HANDLE_WEAK || type == HANDLE_WEAK_TRACK; }
inline uint32_t sgen_gchandle_type(SgenGCHandle handle) { return (handle & 7) - 1; }

extern "C" {
SgenGCHandle sgen_gchandle_new(GCObject* obj, bool pinned);
SgenGCHandle sgen_gchandle_new_weakref(GCObject* obj, bool track_resurrection);
GCObject* sgen_gchandle_get_target(SgenGCHandle gchandle);
void sgen_gchandle_set_target(SgenGCHandle gchandle, GCObject* obj);
void sgen_gchandle_free(SgenGCHandle gchandle);
void sgen_mark_normal_gc_handles(void* addr, SgenUserMarkFunc mark_func, void* gc_data);
void sgen_gc_handles_report_roots(SgenUserReportRootFunc report_func, void* gc_data);
}

// ---------------------------------------------------------------------------
// The cross-world bridge.
// ---------------------------------------------------------------------------

extern "C" {
enum VexaGCBridgeObjectKind : int32_t {
  GC_BRIDGE_TRANSPARENT_CLASS = 0,
  GC_BRIDGE_OPAQUE_CLASS = 1,
  GC_BRIDGE_TRANSPARENT_BRIDGE_CLASS = 2,
  GC_BRIDGE_OPAQUE_BRIDGE_CLASS = 3,
};
}

// The vtable's collector bits that cache a class's bridge kind.
inline constexpr int SGEN_GC_BIT_BRIDGE_OBJECT = 1;
inline constexpr int SGEN_GC_BIT_BRIDGE_OPAQUE_OBJECT = 2;

extern "C" {
void sgen_set_bridge_implementation(const char* name);
bool sgen_need_bridge_processing(void);
VexaGCBridgeObjectKind sgen_bridge_class_kind(GCVTable vtable);
bool sgen_bridge_handle_gc_param(const char* opt);
bool sgen_bridge_handle_gc_debug(const char* opt);
}
