// The binary protocol's buffers, file and writers.
//
// Writers join by raising `binary_protocol_use_count`, push a fresh 64 KB
// buffer on the list head by compare-and-swap when the head is full, reserve
// their entry's bytes by compare-and-swap of the head's `index`, copy, and
// leave. A flush takes the list exclusively (count -1) only when no writer
// is inside an entry, writes the buffers oldest first and frees them. A
// forced flush (taken on the failure path of the consistency checks, while a
// concurrent sweep may still append) holds new writers back and waits for
// those inside entries with a bounded spin; when the spin runs out (a
// writer stalled inside its entry) it writes the buffers but keeps them, since a
// writer may still be copying into one: they are freed by the next flush
// that holds the list exclusively.
#include "sgen/sgen-protocol.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <thread>

#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-thread-pool.h"

static_assert(std::endian::native == std::endian::little, "entries are copied in host order");

namespace {

// The link and the fill count sit in the first 16 bytes, since data is aligned to 16, and the
// assertion below holds the whole structure at 64 KB. index is a plain integer, so once the buffer
// is on the list it is accessed through std::atomic_ref.
struct SgenProtocolBuffer {
  SgenProtocolBuffer* next;
  int32_t index;
  alignas(16) uint8_t data[BINARY_PROTOCOL_BUFFER_SIZE];
};
static_assert(sizeof(SgenProtocolBuffer) == 65536);

// How long a forced flush waits for the writers inside entries: long
// enough for a preempted writer to finish its copy, short enough that a
// stalled one cannot hold up the failure report the flush belongs to.
constexpr std::chrono::milliseconds kForcedFlushWait{1000};

// -1 means the protocol is off; entry and the flush then return at once.
std::atomic<int> binary_protocol_file{-1};
long long file_size_limit;
char* filename_or_prefix;
int current_file_index;
long long current_file_size;
std::atomic<SgenProtocolBuffer*> binary_protocol_buffers;
// Zero when idle, n while n writers are inside entries, and -1 while a flush owns the list.
std::atomic<int> binary_protocol_use_count;
// Set while a forced flush waits for the writers: new writers hold back, so
// the ones inside entries drain.
std::atomic<bool> forced_flush_waiting;
// Buffers a forced flush wrote while writers were still inside entries.
std::atomic<SgenProtocolBuffer*> retained_buffers;

void close_file() {
  int fd = binary_protocol_file.exchange(-1);
  if (fd < 0) return;
  while (close(fd) == -1 && errno == EINTR) {
  }
}

// "%s.%d" of the prefix and a file number: only rotated files are numbered.
char* numbered_name(int index) {
  if (file_size_limit <= 0) SGEN_FATAL("Indexed binary protocol filename must only be used with file size limit");
  // The 32 spare bytes hold the dot, up to 11 characters of a 32-bit number and the terminator.
  // free_name recomputes this size, so filename_or_prefix must not change in between.
  size_t size = strlen(filename_or_prefix) + 32;
  auto* name = (char*)sgen_alloc_internal_dynamic(size, INTERNAL_MEM_BINARY_PROTOCOL, true);
  snprintf(name, size, "%s.%d", filename_or_prefix, index);
  return name;
}

void free_name(char* name) { sgen_free_internal_dynamic(name, strlen(filename_or_prefix) + 32, INTERNAL_MEM_BINARY_PROTOCOL); }

int open_locked(const char* name) {
  int fd;
  do {
    // O_TRUNC is left out because the file may be emptied only once the lock is held: a file that
    // another process has locked keeps its contents. F_SETLK fails at once instead of waiting.
    fd = open(name, O_WRONLY | O_CREAT, 0644);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) return -1;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &lock) == -1) {
    close(fd);
    return -1;
  }
  int rc;
  do {
    rc = ftruncate(fd, 0);
  } while (rc == -1 && errno == EINTR);
  if (rc == -1) {
    close(fd);
    return -1;
  }
  return fd;
}

void binary_protocol_open_file(bool assert_on_failure) {
  int fd;
  if (file_size_limit > 0) {
    char* name = numbered_name(current_file_index);
    fd = open_locked(name);
    free_name(name);
  } else {
    fd = open_locked(filename_or_prefix);
  }
  binary_protocol_file.store(fd);
  if (fd == -1 && assert_on_failure) SGEN_FATAL("sgen binary protocol: failed to open file");
}

void rotate_file() {
  close_file();
  // Keeps the file just closed and the one about to open. At index 3, prefix.2 is deleted and
  // prefix.4 opened, which leaves prefix.3 and prefix.4.
  if (current_file_index > 0) {
    char* name = numbered_name(current_file_index - 1);
    unlink(name);
    free_name(name);
  }
  ++current_file_index;
  current_file_size = 0;
  binary_protocol_open_file(true);
}

// Loops until the used bytes are out, advancing after a partial write. An error other than EINTR,
// or a zero-byte write, closes the file and drops the rest of the buffer.
void write_buffer(SgenProtocolBuffer* buffer, int32_t used) {
  size_t written = 0;
  auto size = (size_t)used;
  while (written < size) {
    int fd = binary_protocol_file.load();
    if (fd < 0) return;
    ssize_t n = write(fd, buffer->data + written, size - written);
    if (n == -1 && errno == EINTR) continue;
    if (n <= 0) {
      close_file();
      return;
    }
    written += (size_t)n;
  }
}

// Writes the detached list oldest first; frees each buffer unless `keep`.
void write_list(SgenProtocolBuffer* head, bool keep) {
  int count = 0;
  for (SgenProtocolBuffer* b = head; b; b = b->next) ++count;
  if (!count) return;
  size_t array_size = sizeof(SgenProtocolBuffer*) * (size_t)count;
  auto** buffers = (SgenProtocolBuffer**)sgen_alloc_internal_dynamic(array_size, INTERNAL_MEM_BINARY_PROTOCOL, true);
  int copied = 0;
  for (SgenProtocolBuffer* b = head; b && copied < count; b = b->next) buffers[copied++] = b;
  if (copied != count) SGEN_FATAL("Binary protocol buffer count error");
  for (int i = count - 1; i >= 0; --i) {
    SgenProtocolBuffer* buffer = buffers[i];
    int32_t used = std::atomic_ref<int32_t>(buffer->index).load();
    SGEN_ASSERT_TEXT(used > 0, "buffer->index > 0");
    write_buffer(buffer, used);
    current_file_size += used;
    if (!keep) sgen_free_os_memory(buffer, sizeof(SgenProtocolBuffer), 0, VEXA_MEM_ACCOUNT_SGEN_BINARY_PROTOCOL);
    // Checked only after a whole buffer, so an entry is not split between files and a file can
    // pass the limit. With a limit of 100000, two buffers of 65000 bytes each go to one file of
    // 130000 before it rotates.
    if (file_size_limit > 0 && current_file_size >= file_size_limit) rotate_file();
  }
  sgen_free_internal_dynamic(buffers, array_size, INTERNAL_MEM_BINARY_PROTOCOL);
}

// Does not wait: a writer or another flush makes it return false. The loop retries only when the
// count changed between the load and the exchange.
bool try_lock_exclusive() {
  for (;;) {
    int n = binary_protocol_use_count.load();
    if (n != 0) return false;
    if (binary_protocol_use_count.compare_exchange_strong(n, -1)) return true;
  }
}

void unlock_exclusive() {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  int n = binary_protocol_use_count.load();
  // While the count is -1, writers wait and other flushes fail to lock, so a different value here
  // means the bookkeeping is broken.
  if (n != -1) SGEN_FATAL("Exclusively locked count must be -1");
  if (!binary_protocol_use_count.compare_exchange_strong(n, 0)) SGEN_FATAL("Somebody messed with the exclusive lock");
}

// Call this only while holding the list exclusively: the writer count had then dropped to zero, so
// no writer is still copying into a retained buffer. The link is read before its buffer is freed.
void free_retained_buffers() {
  SgenProtocolBuffer* b = retained_buffers.exchange(nullptr);
  while (b) {
    SgenProtocolBuffer* next = b->next;
    sgen_free_os_memory(b, sizeof(SgenProtocolBuffer), 0, VEXA_MEM_ACCOUNT_SGEN_BINARY_PROTOCOL);
    b = next;
  }
}

// Writers share the list: with two inside, a third raises the count from 2 to 3. A thread that
// owns the list exclusively must not get here, since it would wait for its own release.
void lock_recursive() {
  for (;;) {
    int n = binary_protocol_use_count.load();
    if (n < 0 || forced_flush_waiting.load()) {
      std::this_thread::yield();
      continue;
    }
    if (binary_protocol_use_count.compare_exchange_weak(n, n + 1)) break;
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
}

void unlock_recursive() {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  int n = binary_protocol_use_count.load();
  do {
    if (n <= 0) SGEN_FATAL("Locked use count must be at least 1");
  } while (!binary_protocol_use_count.compare_exchange_weak(n, n - 1));
}

SgenProtocolBuffer* new_buffer() {
  return (SgenProtocolBuffer*)sgen_alloc_os_memory(sizeof(SgenProtocolBuffer), SGEN_ALLOC_ACTIVATE,
                                                   "debugging memory", VEXA_MEM_ACCOUNT_SGEN_BINARY_PROTOCOL);
}

// Reserves `size` bytes in the head buffer, starting one when needed.
uint8_t* reserve(int size) {
  // size must fit an empty buffer, or this would add buffers without end. The caller must already
  // be counted by lock_recursive, which keeps the head from being freed while its index is in use.
  for (;;) {
    SgenProtocolBuffer* head = binary_protocol_buffers.load();
    if (!head || std::atomic_ref<int32_t>(head->index).load() + size > BINARY_PROTOCOL_BUFFER_SIZE) {
      SgenProtocolBuffer* fresh = new_buffer();
      fresh->next = head;
      fresh->index = 0;
      if (!binary_protocol_buffers.compare_exchange_strong(head, fresh)) {
        sgen_free_os_memory(fresh, sizeof(SgenProtocolBuffer), 0, VEXA_MEM_ACCOUNT_SGEN_BINARY_PROTOCOL);
        continue;
      }
      head = fresh;
    }
    std::atomic_ref<int32_t> index(head->index);
    int32_t pos = index.load();
    for (;;) {
      // With 20 bytes left, a 29-byte entry gives up here and the outer loop starts a new buffer.
      // index is not moved for it, so a flush does not write the gap.
      if (pos + size > BINARY_PROTOCOL_BUFFER_SIZE) break;
      if (index.compare_exchange_weak(pos, pos + size)) return head->data + pos;
    }
  }
}

void protocol_entry(unsigned char type, const void* payload, int payload_size) {
  if (binary_protocol_file.load(std::memory_order_relaxed) == -1) return;
  lock_recursive();
  // The header is the one record without the second byte, which tells whether a pool thread wrote
  // the entry. A collection-begin record, with two 4-byte fields, takes 1 + 1 + 8 = 10 bytes.
  bool header = type == SGEN_PROTOCOL_HEADER;
  int size = 1 + (header ? 0 : 1) + payload_size;
  uint8_t* at = reserve(size);
  *at++ = type;
  if (!header) *at++ = (uint8_t)sgen_thread_pool_is_thread_pool_thread(pthread_self());
  if (payload_size) memcpy(at, payload, (size_t)payload_size);
  // The copy must be complete before leaving, because an exclusive flush takes a zero count as
  // proof that the reserved bytes are filled in.
  unlock_recursive();
}

// Packs the fields back to back, without padding, in argument order.
template <typename... Fields>
void entry(unsigned char type, Fields... fields) {
  if (binary_protocol_file.load(std::memory_order_relaxed) == -1) return;
  // The argument types fix the record's layout, which is why callers cast to fixed widths. The
  // world-stopped record has one 4-byte and five 8-byte fields, so 44 bytes, where a struct could
  // be padded to 48.
  constexpr size_t size = (sizeof(Fields) + ... + 0);
  // An array cannot have zero length in standard C++, so a record without fields gets one byte
  // here. It is not copied, since size stays 0.
  uint8_t payload[size ? size : 1] = {};
  size_t at = 0;
  ((memcpy(payload + at, &fields, sizeof(Fields)), at += sizeof(Fields)), ...);
  protocol_entry(type, payload, (int)size);
}

}  // namespace

extern "C" bool sgen_binary_protocol_is_enabled(void) { return binary_protocol_file.load() != -1; }

extern "C" void sgen_binary_protocol_init(const char* filename, long long limit) {
  // Given again, the protocol moves to the new file: what the old one still
  // buffers is written to it first.
  if (binary_protocol_file.load() != -1) {
    sgen_binary_protocol_flush_buffers(false);
    close_file();
  }
  vexaeg_g_free(filename_or_prefix);
  file_size_limit = limit;
  current_file_index = 0;
  current_file_size = 0;
  filename_or_prefix = vexaeg_g_strdup(filename);
  binary_protocol_open_file(false);
  // The first failure is tolerated, for instance when another process holds the lock. The second
  // name adds the process id in hexadecimal, so for process 4660 "log" becomes "log.1234"; failing
  // again is fatal.
  if (binary_protocol_file.load() == -1) {
    vexaeg_g_free(filename_or_prefix);
    filename_or_prefix = vexaeg_g_strdup_printf("%s.%x", filename, (unsigned)getpid());
    binary_protocol_open_file(true);
  }
  if (file_size_limit == 0) {
    vexaeg_g_free(filename_or_prefix);
    filename_or_prefix = nullptr;
  }
  // Writes 8 + 4 + 4 + 4 = 20 payload bytes behind the type byte. This happens once per init;
  // rotate_file does not write a header into the files it opens.
  entry(SGEN_PROTOCOL_HEADER, (uint64_t)SGEN_PROTOCOL_MAGIC, (int32_t)SGEN_PROTOCOL_VERSION, (int32_t)sizeof(void*),
        (int32_t)1);
  sgen_binary_protocol_flush_buffers(false);
}

// Returns true when the list was detached and handed to write_list, and false when the protocol is
// off or, without force, when a writer or another flush is active. In that last case the entries
// stay buffered for a later flush.
extern "C" bool sgen_binary_protocol_flush_buffers(bool force) {
  if (binary_protocol_file.load() == -1) return false;
  bool exclusive = try_lock_exclusive();
  if (force && !exclusive) {
    // Without this flag, a steady stream of new writers could keep the count above zero for the
    // whole wait.
    forced_flush_waiting.store(true);
    auto deadline = std::chrono::steady_clock::now() + kForcedFlushWait;
    while (!exclusive && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
      exclusive = try_lock_exclusive();
    }
    // Cleared after success and timeout alike, or writers would hold back forever. After success
    // the count of -1 keeps them out instead.
    forced_flush_waiting.store(false);
  }
  if (!exclusive && !force) return false;
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // Detaches the list in one step, so a writer that loads the head afterwards starts a new buffer
  // instead of adding to one being written.
  SgenProtocolBuffer* head = binary_protocol_buffers.exchange(nullptr);
  write_list(head, !exclusive);
  if (!exclusive) {
    // Writers may still be copying into these: keep them until a flush
    // holds the list with no writer inside.
    SgenProtocolBuffer* tail = head;
    while (tail && tail->next) tail = tail->next;
    // Puts the written buffers in front of those already retained. A failed exchange reloads old,
    // so the tail is linked again before the next try.
    if (tail) {
      SgenProtocolBuffer* old = retained_buffers.load();
      do {
        tail->next = old;
      } while (!retained_buffers.compare_exchange_weak(old, head));
    }
    return true;
  }
  free_retained_buffers();
  unlock_exclusive();
  return true;
}

// The writers: one per record, payload fields in argument order.

extern "C" void sgen_binary_protocol_collection_requested(int generation, size_t requested_size, bool force) {
  // The bool goes out as 4 bytes, giving 4 + 8 + 4 = 16 payload bytes.
  entry(SGEN_PROTOCOL_COLLECTION_REQUESTED, (int32_t)generation, (uint64_t)requested_size, (int32_t)force);
}

extern "C" void sgen_binary_protocol_collection_begin(int minor_gc_count, int generation) {
  // The client hook runs even when the protocol is off; only entry and the flush test for an open
  // file.
  sgen_client_binary_protocol_collection_begin(minor_gc_count, generation);
  entry(SGEN_PROTOCOL_COLLECTION_BEGIN, (int32_t)minor_gc_count, (int32_t)generation);
  sgen_binary_protocol_flush_buffers(false);
}

extern "C" void sgen_binary_protocol_collection_end(int minor_gc_count, int generation, long long num_scanned_objects,
                                                    long long num_unique_scanned_objects) {
  sgen_client_binary_protocol_collection_end(minor_gc_count, generation);
  entry(SGEN_PROTOCOL_COLLECTION_END, (int32_t)minor_gc_count, (int32_t)generation, (uint64_t)num_scanned_objects,
        (uint64_t)num_unique_scanned_objects);
  sgen_binary_protocol_flush_buffers(false);
}

// Without fields, this entry and the two below are two bytes long: the type and the pool-thread
// flag.
extern "C" void sgen_binary_protocol_concurrent_start(void) { entry(SGEN_PROTOCOL_CONCURRENT_START); }
extern "C" void sgen_binary_protocol_concurrent_update(void) { entry(SGEN_PROTOCOL_CONCURRENT_UPDATE); }
extern "C" void sgen_binary_protocol_concurrent_finish(void) { entry(SGEN_PROTOCOL_CONCURRENT_FINISH); }

extern "C" void sgen_binary_protocol_sweep_begin(int generation, int full_sweep) {
  entry(SGEN_PROTOCOL_SWEEP_BEGIN, (int32_t)generation, (int32_t)full_sweep);
}

extern "C" void sgen_binary_protocol_sweep_end(int generation, int full_sweep) {
  entry(SGEN_PROTOCOL_SWEEP_END, (int32_t)generation, (int32_t)full_sweep);
}

extern "C" void sgen_binary_protocol_world_stopping(int generation, long long timestamp, uint64_t thread) {
  entry(SGEN_PROTOCOL_WORLD_STOPPING, (int32_t)generation, (uint64_t)timestamp, thread);
}

extern "C" void sgen_binary_protocol_world_stopped(int generation, long long timestamp, long long total_major_cards,
                                                   long long marked_major_cards, long long total_los_cards,
                                                   long long marked_los_cards) {
  entry(SGEN_PROTOCOL_WORLD_STOPPED, (int32_t)generation, (uint64_t)timestamp, (uint64_t)total_major_cards,
        (uint64_t)marked_major_cards, (uint64_t)total_los_cards, (uint64_t)marked_los_cards);
}

extern "C" void sgen_binary_protocol_world_restarting(int generation, long long timestamp,
                                                      long long total_major_cards, long long marked_major_cards,
                                                      long long total_los_cards, long long marked_los_cards) {
  entry(SGEN_PROTOCOL_WORLD_RESTARTING, (int32_t)generation, (uint64_t)timestamp, (uint64_t)total_major_cards,
        (uint64_t)marked_major_cards, (uint64_t)total_los_cards, (uint64_t)marked_los_cards);
}

extern "C" void sgen_binary_protocol_world_restarted(int generation, long long timestamp) {
  entry(SGEN_PROTOCOL_WORLD_RESTARTED, (int32_t)generation, (uint64_t)timestamp);
}

extern "C" void sgen_binary_protocol_thread_suspend(uint64_t thread, uint64_t stopped_ip) {
  entry(SGEN_PROTOCOL_THREAD_SUSPEND, thread, stopped_ip);
}
extern "C" void sgen_binary_protocol_thread_restart(uint64_t thread) { entry(SGEN_PROTOCOL_THREAD_RESTART, thread); }
extern "C" void sgen_binary_protocol_thread_register(uint64_t thread) { entry(SGEN_PROTOCOL_THREAD_REGISTER, thread); }
extern "C" void sgen_binary_protocol_thread_unregister(uint64_t thread) {
  entry(SGEN_PROTOCOL_THREAD_UNREGISTER, thread);
}

extern "C" void sgen_binary_protocol_missing_remset(void* obj, void* obj_vtable, int offset, void* value,
                                                    void* value_vtable, int value_pinned) {
  // Pointers are widened to 64 bits, so the record keeps its size of 8 + 8 + 4 + 8 + 8 + 4 = 40
  // payload bytes even with 4-byte pointers.
  entry(SGEN_PROTOCOL_MISSING_REMSET, (uint64_t)(uintptr_t)obj, (uint64_t)(uintptr_t)obj_vtable, (int32_t)offset,
        (uint64_t)(uintptr_t)value, (uint64_t)(uintptr_t)value_vtable, (int32_t)value_pinned);
}

extern "C" void sgen_binary_protocol_cement(void* addr, void* vtable, size_t size) {
  entry(SGEN_PROTOCOL_CEMENT, (uint64_t)(uintptr_t)addr, (uint64_t)(uintptr_t)vtable, (uint64_t)size);
}
extern "C" void sgen_binary_protocol_cement_reset(void) { entry(SGEN_PROTOCOL_CEMENT_RESET); }

extern "C" void sgen_binary_protocol_evacuating_blocks(size_t block_size) {
  entry(SGEN_PROTOCOL_EVACUATING_BLOCKS, (uint64_t)block_size);
}

extern "C" void sgen_binary_protocol_concurrent_sweep_end(long long timestamp) {
  entry(SGEN_PROTOCOL_CONCURRENT_SWEEP_END, (uint64_t)timestamp);
}

extern "C" void sgen_binary_protocol_pin_stats(int objects_pinned_in_nursery, size_t bytes_pinned_in_nursery,
                                               int objects_pinned_in_major, size_t bytes_pinned_in_major) {
  // The 8-byte counts follow 4-byte ones without a gap, so the payload is 4 + 8 + 4 + 8 = 24 bytes
  // and a reader cannot assume aligned fields.
  entry(SGEN_PROTOCOL_PIN_STATS, (int32_t)objects_pinned_in_nursery, (uint64_t)bytes_pinned_in_nursery,
        (int32_t)objects_pinned_in_major, (uint64_t)bytes_pinned_in_major);
}

extern "C" void sgen_binary_protocol_worker_finish_stats(int worker_index, int generation, bool forced,
                                                         long long major_scan, long long los_scan,
                                                         long long work_time) {
  entry(SGEN_PROTOCOL_WORKER_FINISH_STATS, (int32_t)worker_index, (int32_t)generation, (int32_t)forced,
        (uint64_t)major_scan, (uint64_t)los_scan, (uint64_t)work_time);
}

extern "C" void sgen_binary_protocol_collection_end_stats(long long major_scan, long long los_scan,
                                                          long long finish_stack) {
  // Three 8-byte fields behind the two leading bytes make a 26-byte entry.
  entry(SGEN_PROTOCOL_COLLECTION_END_STATS, (uint64_t)major_scan, (uint64_t)los_scan, (uint64_t)finish_stack);
}

