// When collections run and of which kind: the allocator's request for free
// space, the single driver of every collection (a minor collection, a major
// one, and the overflow cases that chain one into the other), the user
// request, the core's side of stopping and restarting the world, the
// statistics and timings, and the memory-pressure trigger.
#include "sgen/sgen-alloc.h"
#include "sgen/sgen-debug.h"
#include "sgen/sgen-bridge.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-pinning.h"
#include "sgen/sgen-protocol.h"
#include "utils/error.h"
#include "sgen/sgen-workers.h"
#include "utils/clocks.h"

#include <pthread.h>

// The two collection counts are read through atomic_ref here, because the pressure code and
// sgen_gc_collection_count read them without the GC lock. The time totals are plain fields.
VexaGCStats vexa_gc_stats;
// Holds -1 between pauses. It is also -1 while a concurrent mark runs beside the program, since
// that mark is not a pause in progress.
int sgen_current_collection_generation = -1;

namespace {
std::atomic<bool> world_is_stopped;
// time_last and time_max are differences of sgen_timestamp, while time_since_last comes from the
// wall clock, so the two kinds must not be mixed in arithmetic.
int64_t time_last;
int64_t time_max;
int64_t time_since_last;
int64_t timestamp_last_start;
int64_t last_world_restart;

// The bounds of the pressure budget, 4 MiB and 40 MiB.
constexpr uint64_t kPressureMin = 4194304;
constexpr uint64_t kPressureMax = 41943040;
// Rings of four periods, indexed by the period number modulo 4: the current period and the three
// before it.
std::atomic<uint64_t> memory_pressure_adds[4];
std::atomic<uint64_t> memory_pressure_removes[4];
std::atomic<uint64_t> memory_pressure_iteration;
std::atomic<int32_t> memory_pressure_gc_count;

int64_t wall_clock() { return vexa_100ns_datetime(); }

// Starts a new pressure period when a major collection ran since the last.
void open_pressure_period() {
  int32_t majors = std::atomic_ref<int32_t>(vexa_gc_stats.major_gc_count).load();
  int32_t seen = memory_pressure_gc_count.load();
  // Several threads may see the same new major count. The exchange lets just one of them open the
  // period, so one major collection advances the ring by one slot.
  if (seen == majors || !memory_pressure_gc_count.compare_exchange_strong(seen, majors)) return;
  // The new period takes over the slot of the one four periods back: period 5 reuses slot 1, which
  // held period 1.
  uint64_t iteration = memory_pressure_iteration.fetch_add(1) + 1;
  memory_pressure_adds[iteration & 3].store(0);
  memory_pressure_removes[iteration & 3].store(0);
}
}  // namespace

extern "C" void sgen_add_collection_time(int generation, int64_t ticks) {
  if (generation == GENERATION_NURSERY)
    vexa_gc_stats.minor_gc_time += (uint64_t)ticks;
  else
    vexa_gc_stats.major_gc_time += (uint64_t)ticks;
}

// Picks the collection, if one is due, that should make room for size bytes. A request for the old
// generation, or one in degraded mode, collects only when the major collector asks for it. A
// normal nursery request always collects, at least the nursery.
extern "C" void sgen_ensure_free_space(size_t size, int generation) {
  bool forced = false;
  const char* reason = nullptr;
  int generation_to_collect = -1;
  if (generation == GENERATION_OLD) {
    if (sgen_need_major_collection(size, &forced)) {
      reason = "LOS overflow";
      generation_to_collect = GENERATION_OLD;
    }
  } else if (!sgen_degraded_mode.load()) {
    if (sgen_need_major_collection(size, &forced)) {
      reason = sgen_concurrent_collection_in_progress() ? "Forced finish concurrent collection" : "Minor allowance";
      generation_to_collect = GENERATION_OLD;
    } else {
      reason = "Nursery full";
      generation_to_collect = GENERATION_NURSERY;
    }
  } else if (sgen_need_major_collection(size, &forced)) {
    reason = "Degraded mode overflow";
    generation_to_collect = GENERATION_OLD;
  }
  // No space is needed, but a concurrent mark whose workers have run dry is finished now rather
  // than left waiting for the next request.
  if (generation_to_collect == -1) {
    if (sgen_concurrent_collection_in_progress() && sgen_workers_all_done()) {
      reason = "Finish concurrent collection";
      generation_to_collect = GENERATION_OLD;
    } else {
      return;
    }
  }
  sgen_perform_collection(size, generation_to_collect, reason, forced, true);
}

namespace {
// Each collection, an overflow collection inside the same pause included, is
// announced to the client before it starts and after it ends.
bool collect_nursery(const char* reason, bool is_overflow) {
  // Read once before the collection, so that the begin and end events carry the same index even if
  // the count moves in between.
  int index = std::atomic_ref<int32_t>(vexa_gc_stats.minor_gc_count).load();
  sgen_binary_protocol_collection_begin(index, GENERATION_NURSERY);
  bool need_major = sgen_collect_nursery(reason, is_overflow);
  sgen_binary_protocol_collection_end(index, GENERATION_NURSERY, 0, 0);
  return need_major;
}

// Folds the cards dirtied since the last fold into the mod-union tables,
// before a minor collection clears them or the finishing pause reads them.
void update_mod_union_tables() {
  int64_t start = sgen_timestamp();
  sgen_major_collector.update_cardtable_mod_union();
  sgen_los_update_cardtable_mod_union();
  sgen_binary_protocol_concurrent_update();
  // Charged to the old generation even when a minor collection follows, because the fold serves
  // only the concurrent mark.
  sgen_add_collection_time(GENERATION_OLD, sgen_timestamp() - start);
}

int64_t time_major_conc_collection_start;

void start_concurrent_collection(const char* reason) {
  int64_t start = sgen_timestamp();
  time_major_conc_collection_start = start;
  if (sgen_major_collector.get_and_reset_num_major_objects_marked)
    SGEN_ASSERT_TEXT(sgen_major_collector.get_and_reset_num_major_objects_marked() == 0, "num_objects_marked == 0");
  sgen_binary_protocol_concurrent_start();
  int index = std::atomic_ref<int32_t>(vexa_gc_stats.major_gc_count).load();
  // The matching end event is sent by finish_concurrent_collection, so minor collections may be
  // announced between the two.
  sgen_binary_protocol_collection_begin(index, GENERATION_OLD);
  sgen_major_start_concurrent_collection(reason);
  // Called only for its reset; the returned count is dropped.
  if (sgen_major_collector.get_and_reset_num_major_objects_marked)
    sgen_major_collector.get_and_reset_num_major_objects_marked();
  sgen_add_collection_time(GENERATION_OLD, sgen_timestamp() - start);
  sgen_current_collection_generation = -1;
}

// The finishing pause: the marking worker stops, the tables take the last
// cards, and marking is completed and the heap swept with the world stopped.
void finish_concurrent_collection(bool forced) {
  int64_t start = sgen_timestamp();
  sgen_binary_protocol_concurrent_finish();
  sgen_workers_stop_all_workers(GENERATION_OLD);
  // Runs from the beginning of the starting pause to the beginning of this one. The starting pause
  // is therefore in this total as well as in major_gc_time.
  vexa_gc_stats.major_gc_time_concurrent += (uint64_t)(start - time_major_conc_collection_start);
  update_mod_union_tables();
  // Objects a stopped worker left gray are marked but not yet scanned: their
  // references need no card, so the check only runs when marking ran out.
  if (sgen_mod_union_consistency_check && !sgen_workers_have_idle_work(GENERATION_OLD))
    sgen_check_mod_union_consistency();
  sgen_current_collection_generation = GENERATION_OLD;
  sgen_cement_reset();
  sgen_major_finish_concurrent_collection(forced);
  // The count is read after the collection here, hence the minus one: with 4 read at the start and
  // 5 now, both events carry index 4.
  int index = std::atomic_ref<int32_t>(vexa_gc_stats.major_gc_count).load() - 1;
  sgen_binary_protocol_collection_end(index, GENERATION_OLD, 0, 0);
  sgen_add_collection_time(GENERATION_OLD, sgen_timestamp() - start);
  sgen_current_collection_generation = -1;
}

// A true result asks the caller to follow up with a minor collection in the same pause.
bool collect_major(const char* reason, bool is_overflow, bool forced) {
  int index = std::atomic_ref<int32_t>(vexa_gc_stats.major_gc_count).load();
  sgen_binary_protocol_collection_begin(index, GENERATION_OLD);
  bool need_minor = sgen_major_do_collection(reason, is_overflow, forced);
  sgen_binary_protocol_collection_end(index, GENERATION_OLD, 0, 0);
  return need_minor;
}
}  // namespace

// Runs one request to its end inside a single pause. With stw false the caller must already have
// stopped the world and must restart it. The generation passed to the restart is the one really
// completed, which may differ from the one requested.
extern "C" void sgen_perform_collection(size_t requested_size, int generation_to_collect, const char* reason,
                                        bool forced, bool stw) {
  // A nursery request also finishes the concurrent mark once its workers are done; an
  // old-generation request finishes it even while they still run.
  bool finish = sgen_concurrent_collection_in_progress() &&
                (sgen_workers_all_done() || generation_to_collect == GENERATION_OLD);
  sgen_binary_protocol_collection_requested(generation_to_collect, requested_size, forced);
  if (generation_to_collect >= 2) SGEN_FATAL("What generation is this?");
  // Computed once, so that stopping and restarting the world get the same value.
  bool serial = forced || !sgen_major_collector.is_concurrent;
  if (stw)
    sgen_stop_world(generation_to_collect, serial);
  else if (!sgen_world_is_stopped())
    SGEN_FATAL("We can only collect if the world is stopped");
  int64_t start = sgen_timestamp();
  int restart_generation;
  if (generation_to_collect == GENERATION_NURSERY && !finish) {
    if (sgen_concurrent_collection_in_progress()) update_mod_union_tables();
    restart_generation = GENERATION_NURSERY;
    // While a concurrent mark is running its major collection is already under way, so the
    // overflow result does not chain another one.
    if (collect_nursery(reason, false) && !sgen_concurrent_collection_in_progress()) {
      collect_major("Minor overflow", true, forced);
      restart_generation = GENERATION_OLD;
    }
  } else if (finish) {
    finish_concurrent_collection(forced);
    // The mark just finished may have kept objects that died while it ran. A forced request
    // therefore collects again from scratch.
    if (forced && generation_to_collect == GENERATION_OLD) collect_major(reason, false, true);
    restart_generation = GENERATION_OLD;
  } else if (sgen_major_collector.is_concurrent && !forced) {
    // A concurrent major begins with a minor collection in the same pause. Its overflow result is
    // ignored, as a major is about to start anyway, and the restart reports the nursery because
    // the major has only begun.
    collect_nursery("Concurrent start", false);
    if (!sgen_disable_major_collections) start_concurrent_collection(reason);
    restart_generation = GENERATION_NURSERY;
  } else {
    if (collect_major(reason, false, forced)) {
      if (sgen_concurrent_collection_in_progress())
        SGEN_FATAL("%s", vexa_not_built_message("An overflow collection during a concurrent collection"));
      collect_nursery("Excessive pinning", true);
    }
    restart_generation = GENERATION_OLD;
  }
  SGEN_LOG(2, "%s Heap size: %lu, LOS size: %lu\n", (unsigned long)sgen_gc_get_total_heap_allocation(),
           (unsigned long)sgen_los_memory_usage);
  // Degraded mode changes the next sgen_ensure_free_space for the nursery: it then stops asking
  // for minor collections and collects only when a major one is needed.
  if (generation_to_collect == GENERATION_NURSERY && !sgen_can_alloc_size(requested_size)) {
    SGEN_LOG(1, "%s nursery collection didn't find enough room for %zud alloc (%zud pinned)\n", requested_size,
             sgen_get_pinned_count());
    sgen_dump_pin_queue();
    sgen_degraded_mode.store(1);
  }
  int64_t now = sgen_timestamp();
  // Covers the collection work alone: stopping and restarting the world lie outside the interval.
  time_last = now - start;
  int64_t wall = wall_clock();
  // The wall clock is read after the work, so this is the time from the end of one collection to
  // the end of the next.
  time_since_last = wall - timestamp_last_start;
  timestamp_last_start = wall;
  if (time_last > time_max) time_max = time_last;
  if (stw) {
    sgen_restart_world(restart_generation, serial);
    // Optional for a collector, and run after the restart so that it does not lengthen the pause.
    if (sgen_major_collector.prepare_blocks) sgen_major_collector.prepare_blocks();
  }
}

extern "C" void sgen_gc_collect(int generation) {
  sgen_gc_lock();
  // Higher numbers mean the oldest generation; without the clamp, 2 would be fatal in
  // sgen_perform_collection.
  if (generation > 1) generation = 1;
  sgen_perform_collection(0, generation, "user request", true, true);
  bool forced;
  // The forced minor collection may have pushed the old generation past its allowance, which is
  // settled at once in a second pause.
  if (generation == GENERATION_NURSERY && sgen_need_major_collection(0, &forced))
    sgen_perform_collection(0, GENERATION_OLD, "Minor allowance", forced, true);
  sgen_gc_unlock();
}

extern "C" void sgen_stop_world(int generation, bool serial_collection) {
  if (world_is_stopped.load()) SGEN_FATAL("Why are we stopping a stopped world?");
  sgen_binary_protocol_world_stopping(generation, sgen_timestamp(), (uint64_t)pthread_self());
  sgen_client_stop_world(generation, serial_collection);
  // Done while no thread runs and before any collection work, so that this pause starts with empty
  // bridge data.
  if (sgen_need_bridge_processing()) sgen_bridge_reset_data();
  world_is_stopped.store(true);
  sgen_binary_protocol_world_stopped(generation, sgen_timestamp(), -1, -1, -1, -1);
}

extern "C" void sgen_restart_world(int generation, bool serial_collection) {
  if (!world_is_stopped.load()) SGEN_FATAL("Why are we restarting a running world?");
  // Cleared before the client lets threads go, so that no resumed thread still sees a stopped
  // world.
  world_is_stopped.store(false);
  int64_t stw_time = 0;
  sgen_binary_protocol_world_restarting(generation, sgen_timestamp(), -1, -1, -1, -1);
  sgen_client_restart_world(generation, serial_collection, &stw_time);
  sgen_binary_protocol_world_restarted(generation, sgen_timestamp());
  last_world_restart = sgen_timestamp();
  // Bridge processing is completed with the program running again, outside the pause.
  if (sgen_need_bridge_processing()) sgen_bridge_processing_finish(generation);
  sgen_memgov_collection_end(generation, stw_time);
}

extern "C" bool sgen_world_is_stopped(void) { return world_is_stopped.load(); }
extern "C" bool sgen_is_world_stopped(void) { return world_is_stopped.load(); }

// Borrows the stop and restart of a minor collection without collecting, so the restart's bridge
// and memory-governor steps run here too.
extern "C" void sgen_check_whole_heap_stw(void) {
  sgen_stop_world(GENERATION_NURSERY, false);
  sgen_clear_nursery_fragments();
  sgen_check_whole_heap(true);
  sgen_restart_world(GENERATION_NURSERY, false);
}

extern "C" int sgen_gc_collection_count(int generation) {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  return generation == GENERATION_NURSERY ? std::atomic_ref<int32_t>(vexa_gc_stats.minor_gc_count).load()
                                          : std::atomic_ref<int32_t>(vexa_gc_stats.major_gc_count).load();
}

extern "C" size_t sgen_gc_get_used_size(void) {
  sgen_gc_lock();
  // The nursery counts with its full extent, however little of it is filled. The lock keeps a
  // collection from shifting bytes between the three terms while they are added.
  size_t used = sgen_los_memory_usage + (size_t)(sgen_nursery_section->data_end - sgen_nursery_section->data_start) +
                (size_t)sgen_major_collector.get_used_size();
  sgen_gc_unlock();
  return used;
}

extern "C" void sgen_gc_get_gctimeinfo(uint64_t* last, uint64_t* since_last, uint64_t* max) {
  *last = (uint64_t)time_last;
  *since_last = (uint64_t)time_since_last;
  *max = (uint64_t)time_max;
}

extern "C" int sgen_get_current_collection_generation(void) { return sgen_current_collection_generation; }
extern "C" bool sgen_get_concurrent_collection_in_progress(void) { return sgen_concurrent_collection_in_progress(); }

extern "C" void sgen_remove_memory_pressure(uint64_t bytes) {
  open_pressure_period();
  // Removals never lower the current period's total; they matter only later, when this period is
  // one of the three that set the budget.
  memory_pressure_removes[memory_pressure_iteration.load() & 3].fetch_add(bytes);
}

// Counts the bytes and forces a full collection when four tests pass: the minimum, the budget
// drawn from earlier periods, a share of the heap size, and the time since the last restart.
extern "C" void sgen_add_memory_pressure(uint64_t bytes) {
  open_pressure_period();
  uint64_t iteration = memory_pressure_iteration.load();
  // The total before this call is what gets tested, so a first add of 5 MiB returns here and the
  // next add, however small, goes on.
  uint64_t before = memory_pressure_adds[iteration & 3].fetch_add(bytes);
  if (before < kPressureMin) return;
  uint64_t budget = kPressureMin;
  if (iteration >= 4) {
    uint64_t add = 0, rem = 0;
    // Sums the three earlier periods and leaves out the current one: in period 6 the slots are 3,
    // 0 and 1, holding periods 3, 4 and 5.
    for (uint64_t i = 1; i < 4; ++i) {
      add += memory_pressure_adds[(iteration + i) & 3].load();
      rem += memory_pressure_removes[(iteration + i) & 3].load();
    }
    // Also taken when nothing was removed, even if nothing was added either, so rem is nonzero in
    // the next branch. When removals match or exceed additions the budget stays at the minimum.
    if (add >= 10 * rem) {
      budget = kPressureMax;
    } else if (add > rem) {
      SGEN_ASSERT(rem != 0);
      // This is 4 MiB times add / rem, with the ratio kept in steps of 1/1024. Adding 30 MiB and
      // removing 10 MiB gives 4096 * 3072, or 12 MiB. A ratio between 1 and 10 keeps the result
      // within the two bounds.
      budget = 4096 * (1024 * add / rem);
    }
  }
  if (before < budget) return;
  size_t last_heap = (sgen_major_collector.get_num_major_sections() * sgen_major_collector.section_size +
                      sgen_los_memory_usage);
  // Pressure must reach a third of the heap: with 90 MiB in major sections and large objects, less
  // than 30 MiB does not collect.
  if (before < last_heap / 3) return;
  int64_t since_restart = last_world_restart ? sgen_timestamp() - last_world_restart : 0;
  // Requires more than four times the last collection's duration since the restart: after 10 ms of
  // work, over 40 ms. Before the first restart both sides are zero and the function returns.
  if (since_restart + time_last <= 5 * time_last) return;
  sgen_gc_lock();
  sgen_perform_collection(0, GENERATION_OLD, "user request", true, true);
  sgen_gc_unlock();
  // The forced major collection changed the count, so this opens a fresh period and the bytes that
  // triggered it do not trigger another.
  open_pressure_period();
}
