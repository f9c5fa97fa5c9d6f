// The collector's binary protocol: a compact trace of collector events that
// any thread appends, without a lock, into shared 64 KB buffers and that is
// written to a file (optionally rotated by size) at fixed points of each
// collection. Off (every writer returns at once) unless started with a file.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sgen/sgen-public.h"

#ifdef __cplusplus
extern "C" {
#endif

// Numbers the kinds of collector event and declares the calls that record them, with one writer
// for nearly every kind. A run starts with init, which takes the file name and size limit;
// collector code then calls the writer for each step, and flush moves buffered entries towards the
// file. Most steps come as begin and end pairs, which a reader matches through the arguments they
// share, such as generation or thread. The writers for thread register and unregister are declared
// in sgen-public.h, and the header kind has no writer here.
enum {
  // A capacity in bytes, not an event kind: 65536 - 16 = 65520, which leaves 16 bytes of a 64 KB
  // block for other use.
  BINARY_PROTOCOL_BUFFER_SIZE = 65536 - 16,
  SGEN_PROTOCOL_COLLECTION_REQUESTED = 0,
  SGEN_PROTOCOL_COLLECTION_BEGIN = 1,
  SGEN_PROTOCOL_COLLECTION_END = 2,
  SGEN_PROTOCOL_CONCURRENT_START = 3,
  SGEN_PROTOCOL_CONCURRENT_UPDATE = 4,
  SGEN_PROTOCOL_CONCURRENT_FINISH = 5,
  SGEN_PROTOCOL_SWEEP_BEGIN = 6,
  SGEN_PROTOCOL_SWEEP_END = 7,
  SGEN_PROTOCOL_WORLD_STOPPING = 8,
  SGEN_PROTOCOL_WORLD_STOPPED = 9,
  SGEN_PROTOCOL_WORLD_RESTARTING = 10,
  SGEN_PROTOCOL_WORLD_RESTARTED = 11,
  // Numbering jumps from 11 to 34 and has later gaps, so values must be given explicitly; an entry
  // without one would take its predecessor's value plus one.
  SGEN_PROTOCOL_THREAD_SUSPEND = 34,
  SGEN_PROTOCOL_THREAD_RESTART = 35,
  SGEN_PROTOCOL_THREAD_REGISTER = 36,
  SGEN_PROTOCOL_THREAD_UNREGISTER = 37,
  SGEN_PROTOCOL_MISSING_REMSET = 38,
  SGEN_PROTOCOL_CEMENT = 42,
  SGEN_PROTOCOL_CEMENT_RESET = 43,
  SGEN_PROTOCOL_EVACUATING_BLOCKS = 59,
  SGEN_PROTOCOL_CONCURRENT_SWEEP_END = 60,
  SGEN_PROTOCOL_HEADER = 61,
  SGEN_PROTOCOL_PIN_STATS = 62,
  SGEN_PROTOCOL_WORKER_FINISH_STATS = 63,
  SGEN_PROTOCOL_COLLECTION_END_STATS = 64,
};

#define SGEN_PROTOCOL_MAGIC 0x00DE7EC7AB1EC0DEull
#define SGEN_PROTOCOL_VERSION 2

void sgen_binary_protocol_init(const char* filename, long long limit);
bool sgen_binary_protocol_is_enabled(void);
bool sgen_binary_protocol_flush_buffers(bool force);

void sgen_binary_protocol_collection_requested(int generation, size_t requested_size, bool force);
void sgen_binary_protocol_collection_begin(int minor_gc_count, int generation);
// The two counts can differ, since an object scanned twice adds two to the first and one to the
// second.
void sgen_binary_protocol_collection_end(int minor_gc_count, int generation, long long num_scanned_objects,
                                         long long num_unique_scanned_objects);
void sgen_binary_protocol_concurrent_start(void);
void sgen_binary_protocol_concurrent_update(void);
void sgen_binary_protocol_concurrent_finish(void);
void sgen_binary_protocol_sweep_begin(int generation, int full_sweep);
void sgen_binary_protocol_sweep_end(int generation, int full_sweep);
// The caller passes the timestamp, so the four world events can be subtracted from each other if
// all callers use the same clock.
void sgen_binary_protocol_world_stopping(int generation, long long timestamp, uint64_t thread);
// A card covers 512 bytes, so a total of 2048 cards stands for 1 MiB.
void sgen_binary_protocol_world_stopped(int generation, long long timestamp, long long total_major_cards,
                                        long long marked_major_cards, long long total_los_cards,
                                        long long marked_los_cards);
void sgen_binary_protocol_world_restarting(int generation, long long timestamp, long long total_major_cards,
                                           long long marked_major_cards, long long total_los_cards,
                                           long long marked_los_cards);
void sgen_binary_protocol_world_restarted(int generation, long long timestamp);
void sgen_binary_protocol_thread_suspend(uint64_t thread, uint64_t stopped_ip);
void sgen_binary_protocol_thread_restart(uint64_t thread);
// Vtables are separate arguments because during a collection an object's header word may hold tag
// bits or a forwarding address.
void sgen_binary_protocol_missing_remset(void* obj, void* obj_vtable, int offset, void* value, void* value_vtable,
                                         int value_pinned);
void sgen_binary_protocol_cement(void* addr, void* vtable, size_t size);
void sgen_binary_protocol_cement_reset(void);
void sgen_binary_protocol_evacuating_blocks(size_t block_size);
// Unlike sweep_end, this carries a time but no generation.
void sgen_binary_protocol_concurrent_sweep_end(long long timestamp);
void sgen_binary_protocol_pin_stats(int objects_pinned_in_nursery, size_t bytes_pinned_in_nursery,
                                    int objects_pinned_in_major, size_t bytes_pinned_in_major);
void sgen_binary_protocol_worker_finish_stats(int worker_index, int generation, bool forced,
                                              long long major_scan, long long los_scan, long long work_time);
void sgen_binary_protocol_collection_end_stats(long long major_scan, long long los_scan, long long finish_stack);

#ifdef __cplusplus
}
#endif
