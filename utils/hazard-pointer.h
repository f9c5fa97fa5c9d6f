// Hazard pointers and small thread ids.
//
// Lock-free structures free memory that other threads may still be reading.
// Each thread publishes, in its hazard record, the few pointers it is about to
// dereference (three slots); a node is freed only when no record names it,
// otherwise it goes to a delayed-free queue that later calls retry. A thread's
// record is found by its small id, a dense per-thread number also handed out
// here. Ids 0-63 are never given to threads: their records hold the hazard
// pointers of threads that are running a signal handler.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#define HAZARD_POINTER_COUNT 3
#define HAZARD_TABLE_MAX_SIZE 16384
#define HAZARD_TABLE_OVERFLOW 64

// One cache line per thread: a reader's publication then never takes the line
// from another reader that publishes at the same time.
struct alignas(64) VexaHazardPointers {
  std::atomic<void*> hazard_pointers[HAZARD_POINTER_COUNT];
};

typedef void (*VexaHazardousFreeFunc)(void* p);
typedef void (*VexaHazardFreeQueueSizeCallback)(size_t size);

extern "C" {
void vexa_thread_smr_init(void);
int32_t vexa_thread_small_id_alloc(void);
void vexa_thread_small_id_free(int32_t id);

VexaHazardPointers* vexa_hazard_pointer_get(void);
// Reads *location and publishes the value in slot hazard_index of hp until the
// published value is stable; a null hp only reads.
void* vexa_get_hazardous_pointer(void** location, VexaHazardPointers* hp, int hazard_index);

bool vexa_thread_hazardous_try_free(void* p, VexaHazardousFreeFunc free_func);
void vexa_thread_hazardous_queue_free(void* p, VexaHazardousFreeFunc free_func);
void vexa_hazard_pointer_install_free_queue_size_callback(VexaHazardFreeQueueSizeCallback cb);
void vexa_thread_hazardous_try_free_all(void);
void vexa_thread_hazardous_try_free_some(void);

int vexa_hazard_pointer_save_for_signal_handler(void);
void vexa_hazard_pointer_restore_for_signal_handler(int small_id);

// Number of items ever queued for delayed freeing.
int64_t vexa_hazard_pointer_queued_count(void);
}

// Reading a typed atomic location under a hazard pointer.
template <typename T>
inline T* vexa_get_hazardous_pointer(std::atomic<T*>* location, VexaHazardPointers* hp, int hazard_index) {
  static_assert(sizeof(std::atomic<T*>) == sizeof(void*));
  return static_cast<T*>(vexa_get_hazardous_pointer(reinterpret_cast<void**>(location), hp, hazard_index));
}

// Slots are written only by their owning thread.
inline void vexa_hazard_pointer_set(VexaHazardPointers* hp, int i, void* p) {
  hp->hazard_pointers[i].store(p, std::memory_order_seq_cst);
}
// Hands a pointer that the thread already protects in a lower slot on to a
// higher slot; the lower slot may be overwritten afterwards. Cheaper than a
// fresh publication, which must be ordered before the re-check of its source.
inline void vexa_hazard_pointer_move_up(VexaHazardPointers* hp, int i, void* p) {
  hp->hazard_pointers[i].store(p, std::memory_order_release);
}
inline void vexa_hazard_pointer_clear(VexaHazardPointers* hp, int i) {
  hp->hazard_pointers[i].store(nullptr, std::memory_order_release);
}
