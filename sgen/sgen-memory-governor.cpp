// Memory governor.
//
// Major collections: after a major collection the heap (major blocks plus
// large objects) may grow by an allowance before the next one is due:
// at least four nurseries (the minimum allowance), else a third of what
// survived, cut so that the heap stays under the soft limit; the trigger is
// what survived plus the allowance. A reservation that would pass the
// maximum heap size makes a collection due at once. The allowance is
// computed once the heap is swept.
//
// Accounting: every block, section and the nursery are reserved against
// `allocated_heap` (the maximum heap size bounds it); every byte the
// collector maps goes through sgen_alloc_os_memory* and is counted in
// `total_alloc`. Counters shared with the sweep thread change by
// compare-and-swap loops; `total_alloc_max` and `sgen_gc_info` are statistics
// kept in relaxed atomics.
//
// GC log: one summary line per collection, queued while the world is stopped
// and written through the runtime logger ("gc" category, debug level) after
// it restarts.
#include "sgen/sgen-memory-governor.h"

#include <sys/mman.h>

#include <algorithm>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-public.h"
#include "utils/clocks.h"
#include "utils/counters.h"
#include "utils/os-mutex.h"
#include "utils/process-info.h"

// Decides when the old generation is collected, bounds the heap and keeps the figures behind the
// statistics and the log. A major collection leaves readings in one shared record: its start
// stores the heap size and sets a flag, pre-sweep stores a second size, and its end stores
// large-object usage and the allocation total. The next trigger is worked out from them later, on
// a query made once the heap is swept, or at once for a forced collection. Log entries pass
// through a locked queue, filled during collections and after a sweep, and emptied once the world
// runs again.
SgenGCInfo sgen_gc_info;

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr double kMinAllowanceNurserySizeRatio = 4.0;
constexpr double kSgenDefaultAllowanceHeapSizeRatio = 0.33;
constexpr double kSgenMaxHeapSizeMinimum = 16777216;  // four default nurseries
constexpr double kSgenDefaultAllowanceGrowthRatio = 1.33;
constexpr double kSgenEmptyBlocksReserveRatio = 0.33;

struct Governor {
  size_t max_heap_size = SIZE_MAX;
  size_t soft_heap_limit = SIZE_MAX;
  double default_allowance_nursery_size_ratio = kMinAllowanceNurserySizeRatio;
  size_t major_collection_trigger_size = 0;
  size_t major_start_heap_size = 0;
  // Zero until the first pre-sweep call; the allowance calculation tests for that and so never
  // divides by it.
  size_t major_pre_sweep_heap_size = 0;
  // Set when a major collection starts and cleared by the calculation, so one collection leads to
  // one calculation at most.
  bool need_calculate_minor_collection_allowance = false;
  size_t last_collection_los_memory_usage = 0;
  // Written by the collecting thread, read by the sweep thread.
  size_t total_allocated_major_end = 0;
  size_t total_promoted_size_start = 0;
  int64_t last_minor_start = 0, last_major_start = 0;
  bool debug_print_allowance = false;
};
Governor gov;
// Written by the sweep thread, read by minor collections.
std::atomic<size_t> last_used_slots_size;

// Holds reservations, not mappings: only the try and release functions below change it, and it can
// differ from total_alloc.
std::atomic<size_t> allocated_heap;
std::atomic<size_t> total_alloc;
std::atomic<size_t> total_alloc_max;
SgenPointerQueue log_entries;
VexaOSMutex log_entries_mutex = PTHREAD_MUTEX_INITIALIZER;

// Bytes handed out by the major heap: the GC lock serialises the writers,
// the sweep thread reads it.
size_t total_allocated_major() {
  return std::atomic_ref<size_t>(sgen_total_allocated_major).load(kRelaxed);
}

// Blocks count in full however empty they are: 100 blocks of 16384 bytes add 1,638,400, to which
// large-object usage is added.
size_t heap_size() {
  return sgen_major_collector.get_num_major_sections() * sgen_major_collector.section_size + sgen_los_memory_usage;
}

size_t room_left() {
  size_t used = allocated_heap.load();
  return gov.max_heap_size > used ? gov.max_heap_size - used : 0;
}

// With a 4 MB nursery and ratio 4 the minimum is 16 MB; a soft limit of 30 MB lowers it to 9.9 MB.
// With no soft limit the nursery side wins.
size_t min_allowance() {
  return (size_t)std::min((double)(size_t)((double)sgen_nursery_size * gov.default_allowance_nursery_size_ratio),
                          (double)gov.soft_heap_limit * kSgenDefaultAllowanceHeapSizeRatio);
}

bool gc_log_enabled() { return vexa_trace_is_traced(G_LOG_LEVEL_INFO, VEXA_TRACE_GC); }

// The caller fills in the figures its entry type prints, then hands the entry to queue_log_entry;
// sgen_memgov_collection_end frees it.
SgenLogEntry* new_log_entry(int type, const char* reason, bool is_overflow) {
  auto* entry = (SgenLogEntry*)sgen_alloc_internal(INTERNAL_MEM_LOG_ENTRY);
  entry->type = type;
  entry->reason = reason;
  entry->is_overflow = is_overflow;
  return entry;
}

void queue_log_entry(SgenLogEntry* entry) {
  vexa::OSMutexGuard guard(&log_entries_mutex);
  sgen_pointer_queue_add(&log_entries, entry);
}

size_t empty_reserve() { return sgen_major_collector.get_num_empty_blocks() * sgen_major_collector.section_size; }

// Bytes promoted since the current or last minor collection started. The
// sweep thread reads it (after a sweep) while a minor collection may start:
// both counters are read and written as relaxed atomics.
size_t promoted_since_minor_start() {
  return std::atomic_ref<size_t>(sgen_total_promoted_size).load(kRelaxed) -
         std::atomic_ref<size_t>(gov.total_promoted_size_start).load(kRelaxed);
}

void update_gc_info(size_t in_use) {
  size_t major = sgen_major_collector.get_num_major_sections() * sgen_major_collector.section_size;
  size_t heap = major + sgen_los_memory_usage_total;
  size_t committed = in_use + sgen_los_memory_usage;
  sgen_gc_info.heap_size_bytes.store(heap, kRelaxed);
  sgen_gc_info.total_committed_bytes.store(committed, kRelaxed);
  // Memory held but not used: 100 blocks (1,638,400 bytes) with 1,200,000 in use and no large
  // objects give 438,400. The subtraction is unsigned and relies on usage staying within the
  // totals.
  sgen_gc_info.fragmented_bytes.store(heap - committed, kRelaxed);
  sgen_gc_info.total_promoted_bytes.store(promoted_since_minor_start(), kRelaxed);
  sgen_gc_info.total_major_size_bytes.store(major, kRelaxed);
  sgen_gc_info.total_major_size_in_use_bytes.store(in_use, kRelaxed);
  sgen_gc_info.total_los_size_bytes.store(sgen_los_memory_usage_total, kRelaxed);
  sgen_gc_info.total_los_size_in_use_bytes.store(sgen_los_memory_usage, kRelaxed);
}

void write_log_entry(const SgenLogEntry* e, int generation, int64_t stw_time) {
  char timing[64] = "";
  if (!e->is_overflow) snprintf(timing, sizeof timing, "stw %.2fms", (double)stw_time / 10000);
  const char* suffix = e->is_overflow ? "_OVERFLOW" : "";
  const char* reason = e->reason ? e->reason : "";
  // Times are in 100 ns ticks, so 25000 prints as 2.50 ms.
  double ms = (double)e->time / 10000;
  auto k = [](size_t bytes) { return (unsigned long)(bytes >> 10); };
  switch (e->type) {
    case SGEN_LOG_NURSERY:
      // The pause time is printed here only when the pause was for a nursery collection; for
      // generation 1 the line of the finished major collection carries it.
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC,
                 "GC_MINOR%s: (%s) time %.2fms, %s promoted %luK major size: %luK in use: %luK empty reserved: %luK "
                 "los size: %luK in use: %luK",
                 suffix, reason, ms, generation == 0 ? timing : "", k(e->promoted_size), k(e->major_size),
                 k(e->major_size_in_use), k(e->major_empty_reserve), k(e->los_size), k(e->los_size_in_use));
      break;
    case SGEN_LOG_MAJOR_SERIAL:
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC, "GC_MAJOR%s: (%s) time %.2fms, %s los size: %luK in use: %luK",
                 suffix, reason, ms, timing, k(e->los_size), k(e->los_size_in_use));
      break;
    case SGEN_LOG_MAJOR_CONC_START:
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC, "GC_MAJOR_CONCURRENT_START: (%s)", reason);
      break;
    case SGEN_LOG_MAJOR_CONC_FINISH:
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC,
                 "GC_MAJOR_CONCURRENT_FINISH: (%s) time %.2fms, %s los size: %luK in use: %luK", reason, ms, timing,
                 k(e->los_size), k(e->los_size_in_use));
      break;
    case SGEN_LOG_MAJOR_SWEEP_FINISH:
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC, "GC_MAJOR_SWEEP: major size: %luK in use: %luK empty reserved: %luK",
                 k(e->major_size), k(e->major_size_in_use), k(e->major_empty_reserve));
      break;
    default:
      SGEN_FATAL("Invalid log entry type");
  }
}

void add_total_alloc(size_t size) {
  size_t now = total_alloc.fetch_add(size) + size;
  if (now > total_alloc_max.load(kRelaxed)) total_alloc_max.store(now, kRelaxed);
}

[[noreturn]] void report_os_failure(size_t size, const char* description) {
  fprintf(stderr, "Error: Garbage collector could not allocate %zuu bytes of memory for %s.\n", size, description);
  exit(1);
}

// Without SGEN_ALLOC_ACTIVATE the pages are mapped with no access and cannot be touched yet.
int valloc_flags(int flags) { return flags & SGEN_ALLOC_ACTIVATE ? VEXA_MMAP_READ | VEXA_MMAP_WRITE : VEXA_MMAP_NONE; }
}  // namespace

extern "C" void sgen_memgov_init(size_t max_heap, size_t soft_limit, bool debug_allowance, double allowance_ratio,
                                 double /*save_target*/) {
  // Only the record is reset; allocated_heap and total_alloc keep counting memory taken before
  // this call. The nursery must exist already, since its size and bounds are read below.
  gov = Governor{};
  last_used_slots_size.store(0, kRelaxed);
  if (soft_limit) gov.soft_heap_limit = soft_limit;
  gov.debug_print_allowance = debug_allowance;
  // No survivor figure exists yet, so the first trigger is a minimum allowance alone: 16 MB for a
  // 4 MB nursery, or 33% of the soft limit if that is lower.
  gov.major_collection_trigger_size =
      (size_t)std::min((double)(size_t)((double)sgen_nursery_size * kMinAllowanceNurserySizeRatio),
                       (double)gov.soft_heap_limit * kSgenDefaultAllowanceHeapSizeRatio);
  vexa_counters_register("Memgov alloc", VEXA_COUNTER_GC | VEXA_COUNTER_WORD, &total_alloc);
  vexa_counters_register("Memgov max alloc", VEXA_COUNTER_GC | VEXA_COUNTER_WORD, &total_alloc_max);
  vexa_os_mutex_init(&log_entries_mutex);
  sgen_pointer_queue_init(&log_entries, INTERNAL_MEM_LOG_ENTRY);
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_LOG_ENTRY, sizeof(SgenLogEntry));
  sgen_gc_info.total_nursery_size_bytes.store((size_t)(sgen_nursery_end - sgen_nursery_start), kRelaxed);

  if (max_heap == 0) {
    uint64_t ram = vexa_determine_physical_ram_size();
    sgen_gc_info.total_available_memory_bytes.store(ram, kRelaxed);
    sgen_gc_info.high_memory_load_threshold_bytes.store((uint64_t)((double)ram * 0.9), kRelaxed);
    return;
  }
  // The maximum is compared with the soft limit that was given (0 = none),
  // so that a maximum given alone stays a limit.
  if (soft_limit && max_heap < soft_limit) {
    sgen_env_var_error("VEXA_GC_PARAMS", "Setting to minimum.",
                       "`max-heap-size` must be at least as large as `soft-heap-limit`.");
    max_heap = soft_limit;
  }
  // Checked after the soft limit, so the larger floor wins: a maximum of 4 MB with a soft limit of
  // 8 MB goes to 8 and then to 16 MB.
  if (max_heap < (size_t)kSgenMaxHeapSizeMinimum) {
    sgen_env_var_error("VEXA_GC_PARAMS", "Setting to minimum.",
                       "`max-heap-size` must be at least 4 times as large as `nursery size`.");
    max_heap = (size_t)kSgenMaxHeapSizeMinimum;
  }
  gov.max_heap_size = max_heap;
  sgen_gc_info.total_available_memory_bytes.store(max_heap, kRelaxed);
  sgen_gc_info.high_memory_load_threshold_bytes.store((uint64_t)((double)max_heap * 0.9), kRelaxed);
  // Affects later allowance calculations; the first trigger above was set with the fixed ratio of
  // 4.
  if (allowance_ratio != 0) gov.default_allowance_nursery_size_ratio = allowance_ratio;
}

extern "C" bool sgen_need_major_collection(size_t space_needed, bool* forced) {
  *forced = false;
  size_t heap = heap_size();
  // While a concurrent collection runs, the answer is yes only past the trigger and after growth
  // of more than 33%: one started at 100 MB needs over 133 MB.
  if (sgen_concurrent_collection_in_progress())
    return heap > gov.major_collection_trigger_size &&
           (double)(heap - gov.major_start_heap_size) > 0.33 * (double)gov.major_start_heap_size;
  // Must stay ahead of the calculation, which stops the process if the heap is not swept. Even a
  // lack of room gives false until then.
  if (!sgen_major_collector.have_swept()) return false;
  if (room_left() < space_needed) return true;
  sgen_memgov_calculate_minor_collection_allowance();
  // Read again because the calculation may have freed swept blocks since the first reading.
  heap = heap_size();
  *forced = heap > gov.soft_heap_limit;
  return heap > gov.major_collection_trigger_size;
}

extern "C" void sgen_memgov_calculate_minor_collection_allowance(void) {
  if (!gov.need_calculate_minor_collection_allowance) return;
  if (!sgen_major_collector.have_swept()) SGEN_FATAL("Can only calculate allowance if heap is swept");
  size_t new_major = sgen_major_collector.get_bytes_survived_last_sweep();
  size_t new_heap = new_major + gov.last_collection_los_memory_usage;
  size_t min = min_allowance();
  // Takes 33% of the survivors or the minimum, whichever is larger: 90 MB surviving gives 29.7 MB,
  // while 20 MB would give 6.6 MB and is raised to 16 MB with a 4 MB nursery.
  size_t allowance = std::max((size_t)((double)new_heap * kSgenDefaultAllowanceHeapSizeRatio), min);

  // Growth while a concurrent collection ran is taken off the allowance.
  size_t decrease = 0;
  if (gov.major_pre_sweep_heap_size) {
    // Estimates how much of the growth survived: a heap of 100 MB at the start, 120 MB before the
    // sweep and 60 MB after it gives 60 / 120 * 20 = 10 MB, and the allowance loses 13.3 MB.
    // Serial collections record no growth, so they lose nothing.
    float grown = (float)new_heap / (float)gov.major_pre_sweep_heap_size *
                  (float)(gov.major_pre_sweep_heap_size - gov.major_start_heap_size);
    decrease = (size_t)((double)grown * kSgenDefaultAllowanceGrowthRatio);
  }
  allowance = decrease > allowance ? 0 : allowance - decrease;

  // The minimum holds even past the soft limit: with 90 MB surviving, a limit of 100 MB and a
  // minimum of 16 MB, the allowance is 16 MB and the trigger 106 MB.
  if (new_heap + allowance > gov.soft_heap_limit)
    allowance = new_heap > gov.soft_heap_limit ? min : std::max(gov.soft_heap_limit - new_heap, min);

  sgen_major_collector.free_swept_blocks(
      (size_t)((double)sgen_major_collector.get_num_major_sections() * kSgenEmptyBlocksReserveRatio));
  gov.major_collection_trigger_size = new_heap + allowance;
  gov.need_calculate_minor_collection_allowance = false;

  if (gov.debug_print_allowance) {
    SGEN_LOG(0, "%s Surviving sweep: %ld bytes (%ld major, %ld LOS)\n", (long)new_heap, (long)new_major,
             (long)gov.last_collection_los_memory_usage);
    SGEN_LOG(0, "%s Allowance: %ld bytes\n", (long)allowance);
    SGEN_LOG(0, "%s Trigger size: %ld bytes\n", (long)gov.major_collection_trigger_size);
  }
}

extern "C" void sgen_memgov_minor_collection_start(void) {
  std::atomic_ref<size_t>(gov.total_promoted_size_start)
      .store(std::atomic_ref<size_t>(sgen_total_promoted_size).load(kRelaxed), kRelaxed);
  gov.last_minor_start = vexa_100ns_ticks();
}

extern "C" void sgen_memgov_minor_collection_end(const char* reason, bool is_overflow) {
  // Adds what was allocated since the last major collection ended to the slots in use after the
  // last sweep: 50 MB, with the total up from 120 to 130 MB, gives 60 MB.
  size_t in_use = last_used_slots_size.load(kRelaxed) + total_allocated_major() - std::atomic_ref<size_t>(gov.total_allocated_major_end).load(kRelaxed);
  update_gc_info(in_use);
  if (!gc_log_enabled()) return;
  SgenLogEntry* e = new_log_entry(SGEN_LOG_NURSERY, reason, is_overflow);
  e->time = vexa_100ns_ticks() - gov.last_minor_start;
  e->promoted_size = promoted_since_minor_start();
  e->major_size = sgen_major_collector.get_num_major_sections() * sgen_major_collector.section_size;
  e->major_size_in_use = in_use;
  e->major_empty_reserve = empty_reserve();
  e->los_size = sgen_los_memory_usage_total;
  e->los_size_in_use = sgen_los_memory_usage;
  queue_log_entry(e);
}

extern "C" void sgen_memgov_major_collection_start(bool concurrent, const char* reason) {
  gov.need_calculate_minor_collection_allowance = true;
  gov.major_start_heap_size = heap_size();
  if (gov.debug_print_allowance)
    SGEN_LOG(0, "%s Starting collection with heap size %ld bytes\n", (long)gov.major_start_heap_size);
  // A concurrent collection gets two lines, one now and one when it finishes; a serial one is
  // logged only at its end.
  if (concurrent && gc_log_enabled()) queue_log_entry(new_log_entry(SGEN_LOG_MAJOR_CONC_START, reason, false));
  gov.last_major_start = vexa_100ns_ticks();
}

extern "C" void sgen_memgov_major_pre_sweep(void) {
  // A serial collection reuses its start size, which makes the growth zero in the allowance
  // calculation.
  gov.major_pre_sweep_heap_size = sgen_concurrent_collection_in_progress() ? heap_size() : gov.major_start_heap_size;
}

extern "C" void sgen_memgov_major_post_sweep(size_t used_slots_size) {
  // Objects allocated in the major heap since the collection ended are added to the slots the
  // sweep counted.
  size_t in_use = total_allocated_major() + used_slots_size - std::atomic_ref<size_t>(gov.total_allocated_major_end).load(kRelaxed);
  update_gc_info(in_use);
  if (gc_log_enabled()) {
    SgenLogEntry* e = new_log_entry(SGEN_LOG_MAJOR_SWEEP_FINISH, nullptr, false);
    e->major_size = sgen_major_collector.get_num_major_sections() * sgen_major_collector.section_size;
    e->major_size_in_use = in_use;
    e->major_empty_reserve = empty_reserve();
    queue_log_entry(e);
  }
  last_used_slots_size.store(used_slots_size, kRelaxed);
}

extern "C" void sgen_memgov_major_collection_end(bool forced, bool concurrent, const char* reason,
                                                 bool is_overflow) {
  if (gc_log_enabled()) {
    SgenLogEntry* e = new_log_entry(concurrent ? SGEN_LOG_MAJOR_CONC_FINISH : SGEN_LOG_MAJOR_SERIAL, reason,
                                    is_overflow);
    e->time = vexa_100ns_ticks() - gov.last_major_start;
    e->los_size = sgen_los_memory_usage_total;
    e->los_size_in_use = sgen_los_memory_usage;
    queue_log_entry(e);
  }
  // Stored for the allowance calculation, which adds it to the swept blocks' survivors and may run
  // much later.
  gov.last_collection_los_memory_usage = sgen_los_memory_usage;
  std::atomic_ref<size_t>(gov.total_allocated_major_end).store(total_allocated_major(), kRelaxed);
  if (forced) {
    // Finishing the sweep checks comes first, because the calculation stops the process while
    // have_swept is false.
    sgen_major_collector.finish_sweep_checking();
    sgen_memgov_calculate_minor_collection_allowance();
  }
}

extern "C" void sgen_memgov_collection_start(int /*generation*/) {}

extern "C" void sgen_memgov_collection_end(int generation, int64_t stw_time) {
  if (sgen_world_is_stopped()) SGEN_FATAL("We can't log if the world is stopped");
  {
    // Held while writing, so the sweep cannot add an entry between the loop and the clear, which
    // would drop it unwritten.
    vexa::OSMutexGuard guard(&log_entries_mutex);
    size_t n = log_entries.next_slot.load(kRelaxed);
    for (size_t i = 0; i < n; ++i) {
      auto* e = (SgenLogEntry*)log_entries.data[i];
      write_log_entry(e, generation, stw_time);
      sgen_free_internal(e, INTERNAL_MEM_LOG_ENTRY);
    }
    sgen_pointer_queue_clear(&log_entries);
  }
  uint64_t ram = vexa_determine_physical_ram_size();
  uint64_t available = sgen_gc_info.total_available_memory_bytes.load(kRelaxed);
  uint64_t load = 0;
  // Scales system memory use to the amount available to the heap: with a quarter of physical
  // memory free and 8 GB available, the load is 6 GB. A physical size of 0 would mean dividing by
  // zero, so the load then stays 0.
  if (ram)
    load = available - (uint64_t)((double)available * (double)vexa_determine_physical_ram_available_size() / (double)ram);
  sgen_gc_info.memory_load_bytes.store(load, kRelaxed);
}

extern "C" bool sgen_memgov_try_alloc_space(size_t size, int /*space*/) {
  size_t used = allocated_heap.load();
  // A failed exchange reloads used, so the limit is tested again on the fresh value and two
  // threads cannot both take the last room.
  do {
    if ((gov.max_heap_size > used ? gov.max_heap_size - used : 0) < size) {
      if (sgen_workers_is_worker_thread()) SGEN_FATAL("Memory shouldn't run out in worker thread");
      return false;
    }
  } while (!allocated_heap.compare_exchange_weak(used, used + size));
  sgen_client_total_allocated_heap_changed(used + size);
  return true;
}

extern "C" void sgen_memgov_release_space(size_t size, int /*space*/) { allocated_heap.fetch_sub(size); }

// Mapping does not reserve: the size is added to total_alloc only, and the maximum heap size is
// checked in sgen_memgov_try_alloc_space.
extern "C" void* sgen_alloc_os_memory(size_t size, int flags, const char* assert_description,
                                      VexaMemAccountType type) {
  SGEN_ASSERT(!(flags & ~(SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE)));
  void* ptr = vexa_valloc(nullptr, size, valloc_flags(flags), type);
  // Ends the process on failure if a description was given; with a null description the caller
  // receives null and nothing is counted.
  sgen_assert_memory_alloc(ptr, size, assert_description);
  if (ptr) add_total_alloc(size);
  return ptr;
}

extern "C" void* sgen_alloc_os_memory_aligned(size_t size, size_t alignment, int flags,
                                              const char* assert_description, VexaMemAccountType type) {
  SGEN_ASSERT(!(flags & ~(SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE)));
  void* ptr = vexa_valloc_aligned(size, alignment, valloc_flags(flags), type);
  sgen_assert_memory_alloc(ptr, size, assert_description);
  if (ptr) add_total_alloc(size);
  return ptr;
}

extern "C" void sgen_free_os_memory(void* addr, size_t size, int flags, VexaMemAccountType type) {
  // Only the heap flag is accepted here. The size must be the one that was mapped, so that the
  // counter returns to its former value.
  SGEN_ASSERT(!(flags & ~SGEN_ALLOC_HEAP));
  vexa_vfree(addr, size, type);
  total_alloc.fetch_sub(size);
}

extern "C" void sgen_advise_huge_pages(void* addr, size_t size) {
#ifdef MADV_HUGEPAGE
  madvise(addr, size, MADV_HUGEPAGE);  // only advice: refusal leaves 4 KB pages
#else
  (void)addr;
  (void)size;
#endif
}

extern "C" void sgen_assert_memory_alloc(void* ptr, size_t requested_size, const char* assert_description) {
  if (!ptr && assert_description) report_os_failure(requested_size, assert_description);
}

extern "C" size_t sgen_gc_get_total_heap_allocation(void) { return total_alloc.load(kRelaxed); }
extern "C" size_t sgen_memgov_max_heap_size(void) { return gov.max_heap_size; }
extern "C" size_t sgen_memgov_allocated_heap(void) { return allocated_heap.load(kRelaxed); }
// Changes only at initialisation and in the allowance calculation, so it can lag behind a
// collection that has just ended.
extern "C" size_t sgen_memgov_major_collection_trigger_size(void) { return gov.major_collection_trigger_size; }
extern "C" size_t sgen_memgov_total_alloc_max(void) { return total_alloc_max.load(kRelaxed); }
