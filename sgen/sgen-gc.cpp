// Collector start-up.
//
// sgen_gc_init runs once per process (later and concurrent callers wait for
// the first): it reads "VEXA_GC_PARAMS" in two passes (first the collector
// choice, then the remaining options, offered to the installed collectors
// and the runtime side), initialises the modules in a fixed order, reserves
// the nursery (a power of two, aligned to its size, so that the nursery test
// is one shift), reads "VEXA_GC_DEBUG", and starts the thread pool, the
// memory governor and the GC-handle root. A collector variant this build does
// not have stops start-up with a message naming the option that chose it.
#include "sgen/sgen-bridge.h"
#include "sgen/sgen-gc.h"

#include <stdarg.h>
#include <string.h>
#include <unistd.h>

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-gchandles.h"
#include "sgen/sgen-gray.h"
#include "sgen/sgen-hash-table.h"
#include "sgen/sgen-heap-dump.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-options.h"
#include "sgen/sgen-pinning.h"
#include "sgen/sgen-pinning-stats.h"
#include "sgen/sgen-protocol.h"
#include "sgen/sgen-roots.h"
#include "sgen/sgen-thread-pool.h"
#include "utils/clocks.h"
#include "utils/counters.h"
#include "utils/suspend-policy.h"
#include "utils/valloc.h"

// Taking this mutex directly leaves gc_lock_held_here unset, so an assertion on
// sgen_gc_lock_held_by_current_thread would give the wrong answer. Lock and unlock through
// sgen_gc_lock and sgen_gc_unlock.
VexaOSMutex sgen_gc_mutex = PTHREAD_MUTEX_INITIALIZER;
VexaOSMutex sgen_interruption_mutex = PTHREAD_MUTEX_INITIALIZER;
int64_t sgen_init_timestamp;

// The initialisers from here to sgen_coop_no_stack_scan last only until start-up: sgen_gc_init and
// apply_debug overwrite each of them with the parsed value. They are plain variables, written
// before gc_initialized becomes 1.
bool sgen_dynamic_nursery;
int sgen_max_pause_time = 30;
float sgen_max_pause_margin = 0.66f;
bool sgen_precleaning_enabled = true;
bool sgen_remset_copy_clear_par;
int sgen_nursery_clear_policy = CLEAR_AT_TLAB_CREATION;
bool sgen_has_per_allocation_action;
int sgen_verify_before_allocs;
int sgen_collect_before_allocs;
bool sgen_enable_nursery_canaries;
bool sgen_disable_minor_collections;
bool sgen_disable_major_collections;
bool sgen_whole_heap_check_before_collection;
bool sgen_remset_consistency_checks;
bool sgen_mod_union_consistency_check;
bool sgen_check_mark_bits_after_major_collection;
bool sgen_check_nursery_objects_untag;
bool sgen_do_scan_starts_check;
bool sgen_do_verify_nursery;
bool sgen_do_concurrent_checks;
bool sgen_do_dump_nursery_content;
bool sgen_coop_no_stack_scan;
// The two bounds start as an empty range, lowest at all ones and highest at 0, so the first call
// of sgen_update_heap_boundaries replaces both and later calls can only widen the range.
std::atomic<uintptr_t> sgen_lowest_heap_address{~(uintptr_t)0};
std::atomic<uintptr_t> sgen_highest_heap_address{0};

namespace {

// Start-up state: 0 is not started, -1 is running on some thread, 1 is done. It moves from 0 to -1
// by compare-and-swap and from -1 to 1 by a store, and never goes back.
std::atomic<int32_t> gc_initialized{0};
SgenRememberedSet remset;  // filled by the card table
bool counters_registered;

// Used for a bound the options leave at 0. They are 4 MiB, 512 KiB and 32 MiB, each a power of
// two, which the nursery's size and alignment depend on.
constexpr size_t kDefaultNurserySize = 4194304;
constexpr size_t kDynamicMinNurserySize = 524288;
constexpr size_t kDynamicMaxNurserySize = 33554432;

// 100 ns tick totals of the collection phases, accumulated by the collections.
uint64_t time_counters[SGEN_TIME_COUNTER_COUNT];
uint64_t pinned_objects_counter;
// Indexed by SgenTimeCounter, so the strings must stand in the enum's order. A string left out
// would shift the later names onto the wrong counters and leave a null name at the end, without a
// compile error.
const char* const kTimeCounterNames[SGEN_TIME_COUNTER_COUNT] = {
    "Collection max time",        "Minor fragment clear",        "Minor pinning",
    "Minor scan remembered set",  "Minor scan major blocks",     "Minor scan los",
    "Minor scan pinned",          "Minor scan roots",            "Minor fragment creation",
    "Major fragment clear",       "Major pinning",               "Major scan pinned",
    "Major scan roots",           "Major scan mod union blocks", "Major scan mod union los",
    "Major finish gray stack",    "Major free big objects",      "Major LOS sweep",
    "Major sweep",                "Major fragment creation"};

void register_counters() {
  // The flag needs no atomic access because the only caller is the one thread that won
  // claim_initialization.
  if (counters_registered) return;
  counters_registered = true;
  for (int i = 0; i < SGEN_TIME_COUNTER_COUNT; ++i)
    vexa_counters_register(kTimeCounterNames[i], VEXA_COUNTER_GC | VEXA_COUNTER_ULONG | VEXA_COUNTER_TIME_INTERVAL,
                           &time_counters[i]);
  vexa_counters_register("Number of pinned objects", VEXA_COUNTER_GC | VEXA_COUNTER_ULONG, &pinned_objects_counter);
}

// Waits for a start-up running on another thread; true when this caller
// must run start-up itself.
bool claim_initialization() {
  for (;;) {
    int32_t expected = 0;
    // On failure the exchange writes the state it saw into `expected`, which is why that variable
    // is reset to 0 on every turn. It has to be the strong form: a spurious failure of the weak
    // one would leave 0 there and run into the unreachable case below.
    if (gc_initialized.compare_exchange_strong(expected, -1)) return true;
    if (expected == 1) return false;
    if (expected != -1) SGEN_UNREACHABLE();
    // Another thread is in the middle of start-up, so look again after a millisecond until it
    // stores 1.
    usleep(1000);
  }
}

// Splits an environment variable at its commas: "a,b" gives "a", "b" and a closing null. Returns
// null when the variable is unset. The strings are copies, so the value is freed here, and the
// caller releases the vector with vexaeg_g_strfreev.
char** split_env(const char* name) {
  char* value = vexaeg_g_getenv(name);
  char** opts = value ? vexaeg_g_strsplit(value, ",", -1) : nullptr;
  vexaeg_g_free(value);
  return opts;
}

void init_modules() {
  // The internal allocator comes first because the steps after it may allocate from it or register
  // types with it.
  sgen_init_internal_allocator();
  sgen_init_nursery_allocator();
  sgen_init_fin_weak_hash();
  sgen_init_hash_table();
  sgen_init_descriptors();
  sgen_init_gray_queues();
  sgen_init_allocator();
  sgen_init_gchandles();
  // The section size has to be known before alloc_nursery runs, since that asks for
  // INTERNAL_MEM_SECTION by type alone and passes no size.
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_SECTION, sizeof(SgenNurserySection));
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_GRAY_QUEUE, sizeof(SgenGrayQueueSection));
  sgen_client_init();
}

// Installs the selected collectors (a mode has already become its collectors).
void install_collectors(const SgenCollectorSelection& s) {
  // Fills the collector tables that installed_handlers and alloc_nursery read, so it must run
  // before both. The simple and the simple parallel nursery share one initialiser and differ only
  // in its last argument.
  switch (s.minor) {
    case SGEN_MINOR_SIMPLE:
      sgen_simple_nursery_init(&sgen_minor_collector, false);
      break;
    case SGEN_MINOR_SIMPLE_PARALLEL:
      sgen_simple_nursery_init(&sgen_minor_collector, true);
      break;
    case SGEN_MINOR_SPLIT:
      sgen_split_nursery_init(&sgen_minor_collector);
      break;
    default:
      SGEN_UNREACHABLE();
  }
  switch (s.major) {
    case SGEN_MAJOR_SERIAL:
      sgen_marksweep_init(&sgen_major_collector);
      break;
    case SGEN_MAJOR_CONCURRENT:
      sgen_marksweep_conc_init(&sgen_major_collector);
      break;
    case SGEN_MAJOR_CONCURRENT_PARALLEL:
      sgen_marksweep_conc_par_init(&sgen_major_collector);
      break;
    default:
      SGEN_UNREACHABLE();
  }
}

// Turns the parsed bounds into final ones, 0 meaning not given. In a dynamic nursery each bound
// has its own default: a maximum of 16777216 with no minimum gives 524288 to 16777216. A static
// nursery has one size, so both results are equal, 4194304 if nothing was given.
void size_nursery(const SgenParamsConfig& p, size_t* min_size, size_t* max_size) {
  if (p.dynamic_nursery) {
    *min_size = p.min_nursery_size ? p.min_nursery_size : kDynamicMinNurserySize;
    *max_size = p.max_nursery_size ? p.max_nursery_size : kDynamicMaxNurserySize;
  } else {
    // Two zeros are equal too, so a static configuration without any size passes and takes the
    // default.
    if (p.min_nursery_size != p.max_nursery_size)
      SGEN_FATAL("We can't have nursery ranges for static configuration.");
    *max_size = p.max_nursery_size ? p.max_nursery_size : kDefaultNurserySize;
    *min_size = *max_size;
  }
}

// Reserves memory for the maximum size at once but opens only the first min_size bytes. With the
// dynamic defaults 32 MiB are reserved and data_end lies 512 KiB after data_start, so a later
// growth can stay in the same block at the same address.
void alloc_nursery(size_t min_size, size_t max_size, bool cementing) {
  if (sgen_nursery_section) SGEN_FATAL("Why are we allocating the nursery twice?");
  auto* section = (SgenNurserySection*)sgen_alloc_internal(INTERNAL_MEM_SECTION);
  // The governor is charged with the full maximum before the memory is requested, and a refusal
  // ends start-up.
  SGEN_ASSERT_TEXT(sgen_memgov_try_alloc_space(max_size, SPACE_NURSERY),
                   "sgen_memgov_try_alloc_space (max_size, SPACE_NURSERY)");
  auto* data = (char*)sgen_major_collector.alloc_heap(max_size, max_size);
  // The boundaries cover the whole reservation, not only the open part, so a nursery that grows
  // within it needs no new update.
  sgen_update_heap_boundaries((uintptr_t)data, (uintptr_t)(data + max_size));
  section->data_start = data;
  section->data_end = data + min_size;
  // Rounds up, so a last stretch shorter than SGEN_SCAN_START_SIZE still gets an entry. The table
  // is sized for max_size and therefore fits every later nursery size.
  section->num_scan_starts = (max_size + SGEN_SCAN_START_SIZE - 1) / SGEN_SCAN_START_SIZE;
  section->scan_starts = (std::atomic<char*>*)sgen_alloc_internal_dynamic(sizeof(char*) * section->num_scan_starts,
                                                             INTERNAL_MEM_SCAN_STARTS, true);
  sgen_nursery_section = section;
  sgen_nursery_allocator_set_nursery_bounds(data, min_size, max_size);
  sgen_pinning_init();
  sgen_cement_init(cementing);
}

void apply_debug(const SgenDebugConfig& d) {
  sgen_gc_debug_level = d.debug_level;
  if (d.debug_file) {
    // The process id keeps processes that share one environment apart: "gc.log" becomes
    // "gc.log.1234" in process 1234. If the file can't be opened, the log stays on the stream set
    // before, stderr.
    char* name = vexaeg_g_strdup_printf("%s.%d", d.debug_file, (int)getpid());
    if (FILE* f = fopen(name, "wb")) sgen_gc_debug_file = f;
    vexaeg_g_free(name);
  }
  if (d.print_pinning) sgen_pin_stats_enable();
  if (d.print_gchandles) sgen_gchandle_stats_enable();
  sgen_verify_before_allocs = d.verify_before_allocs;
  sgen_collect_before_allocs = d.collect_before_allocs;
  sgen_has_per_allocation_action = d.has_per_allocation_action;
  // 0 means no limit was given, and then the allocator's own setting is left alone.
  if (d.max_valloc_size) vexa_valloc_set_limit((uint64_t)d.max_valloc_size);
  sgen_whole_heap_check_before_collection = d.whole_heap_check;
  sgen_remset_consistency_checks = d.remset_consistency;
  sgen_mod_union_consistency_check = d.mod_union_check;
  sgen_check_mark_bits_after_major_collection = d.check_mark_bits;
  sgen_check_nursery_objects_untag = d.check_nursery_untag;
  // Checking the mark bits forces clearing at collection time, whatever clear policy was asked
  // for.
  sgen_nursery_clear_policy = d.check_mark_bits ? CLEAR_AT_GC : d.clear_policy;
  sgen_do_scan_starts_check = d.scan_starts_check;
  sgen_do_verify_nursery = d.verify_nursery;
  sgen_do_concurrent_checks = d.concurrent_checks;
  sgen_do_dump_nursery_content = d.dump_nursery;
  sgen_disable_minor_collections = d.disable_minor;
  sgen_disable_major_collections = d.disable_major;
  sgen_enable_nursery_canaries = d.nursery_canaries;
  sgen_coop_no_stack_scan = d.coop_no_stack_scan;
  if (d.heap_dump_file) sgen_debug_enable_heap_dump(d.heap_dump_file);
  if (d.binary_protocol_file) sgen_binary_protocol_init(d.binary_protocol_file, d.binary_protocol_limit);
}

// Copies the function pointers as they are at the moment of the call, so it is only of use after
// install_collectors has filled both tables.
SgenOptionHandlers installed_handlers() {
  return SgenOptionHandlers{sgen_major_collector.handle_gc_param, sgen_major_collector.print_gc_param_usage,
                            sgen_minor_collector.handle_gc_param, sgen_minor_collector.print_gc_param_usage,
                            sgen_client_handle_gc_param,          sgen_client_print_gc_params_usage,
                            sgen_client_handle_gc_debug,          sgen_client_print_gc_debug_usage};
}

}  // namespace

extern "C" void sgen_gc_init(void) {
  if (!claim_initialization()) return;

  sgen_init_timestamp = vexa_100ns_ticks();
  vexa_os_mutex_init(&sgen_gc_mutex);
  // Set before any option is read, so that early messages have a stream; apply_debug may replace
  // it later.
  sgen_gc_debug_file = stderr;
  vexa_os_mutex_init(&sgen_interruption_mutex);

  char** params = split_env("VEXA_GC_PARAMS");
  // First pass over the options. The vector is kept, because the second pass reads it again once
  // the chosen collectors can handle their own options.
  SgenCollectorChoice choice = sgen_parse_collector_choice(params);
  register_counters();
  init_modules();

  SgenCollectorSelection selection = sgen_select_collectors(choice);
  install_collectors(selection);
  // A first value taken from the collector choice, in place while the options are parsed; the
  // parsed configuration then replaces it.
  sgen_dynamic_nursery = selection.dynamic_nursery;

  SgenParamsConfig config;
  sgen_parse_gc_params(params, selection, installed_handlers(), &config);
  sgen_dynamic_nursery = config.dynamic_nursery;
  sgen_max_pause_time = config.max_pause_time;
  sgen_max_pause_margin = config.max_pause_margin;
  sgen_precleaning_enabled = config.precleaning;
  sgen_remset_copy_clear_par = config.remset_copy_clear_par;

  size_t min_size, max_size;
  size_nursery(config, &min_size, &max_size);
  alloc_nursery(min_size, max_size, config.cementing);

  char** debug = split_env("VEXA_GC_DEBUG");
  SgenDebugConfig debug_config;
  sgen_parse_gc_debug(debug, sgen_major_collector.is_concurrent, installed_handlers(), &debug_config);
  apply_debug(debug_config);
  // Written once the debug options are known, so that a debug level and log
  // file given in "VEXA_GC_DEBUG" apply to it.
  SGEN_LOG(2, "%s Allocating nursery size: %zuu, initial %zuu\n", max_size, min_size);
  sgen_debug_config_free(&debug_config);
  vexaeg_g_strfreev(debug);
  vexaeg_g_strfreev(params);

  // The hook is optional. It runs after the options and the nursery are settled and before the
  // thread pool starts.
  if (sgen_major_collector.post_param_init) sgen_major_collector.post_param_init(&sgen_major_collector);
  sgen_thread_pool_start();
  sgen_memgov_init(config.max_heap, config.soft_limit, debug_config.print_allowance, config.allowance_ratio,
                   config.save_target);
  // Only the contents are filled here. The address that sgen_get_remset hands out stays the same
  // for the life of the process.
  remset = SgenRememberedSet{};
  sgen_card_table_init(&remset);
  // This root has no memory of its own, hence the null address and size 0. Its descriptor carries
  // sgen_mark_normal_gc_handles, which walks the handle table itself. Without it, an object held
  // only by a normal handle would not be marked.
  sgen_register_root(nullptr, 0, sgen_make_user_root_descriptor(sgen_mark_normal_gc_handles), ROOT_TYPE_NORMAL,
                     SGEN_ROOT_SOURCE_GC_HANDLE, nullptr, "GC Handles (SGen, Normal)");
  // The release store pairs with the acquire load in sgen_gc_initialized: a thread that reads 1
  // also sees everything written above.
  gc_initialized.store(1, std::memory_order_release);
  // Runs after the flag is set, so sgen_gc_initialized already answers true in here.
  sgen_init_bridge();
}

// Answers false while start-up is still running, also to the thread that runs it.
extern "C" bool sgen_gc_initialized(void) { return gc_initialized.load(std::memory_order_acquire) == 1; }

// A thread that has to wait for the GC lock waits in a GC-safe region, so that
// the holder can stop the world meanwhile.
// Whether the calling thread holds the GC lock: entry points that take it
// themselves assert that the caller does not (the lock is not recursive).
static thread_local bool gc_lock_held_here;

// Blocks until the GC lock is held. ThreadSanitizer holds a signal back
// while its thread blocks in pthread_mutex_lock, so the suspend signal of a
// stop the lock's holder makes would wait for the lock itself: under it the
// wait is a loop of short sleeps, during which it delivers signals.
static void wait_for_gc_lock(void) {
#if defined(__SANITIZE_THREAD__)
  while (vexa_os_mutex_trylock(&sgen_gc_mutex) != 0) usleep(100);
#else
  vexa_os_mutex_lock(&sgen_gc_mutex);
#endif
}

extern "C" void sgen_gc_lock(void) {
  // Trying first keeps the uncontended case cheap: only a thread that really has to wait enters
  // and leaves the GC-safe region.
  if (vexa_os_mutex_trylock(&sgen_gc_mutex) != 0) {
    VEXA_ENTER_GC_SAFE;
    wait_for_gc_lock();
    VEXA_EXIT_GC_SAFE;
  }
  // Set after the lock is taken and cleared before it is released, so the flag is true only while
  // this thread holds the lock. Being thread-local, it needs no synchronisation.
  gc_lock_held_here = true;
}
extern "C" void sgen_gc_unlock(void) {
  gc_lock_held_here = false;
  vexa_os_mutex_unlock(&sgen_gc_mutex);
}
extern "C" bool sgen_gc_lock_held_by_current_thread(void) { return gc_lock_held_here; }

// Prints one warning line to stderr. With the name "X", the fallback "Using default." and the
// format "n must be %d" with 3, it reads: Warning: In environment variable `X': n must be 3 -
// Using default. A null fallback drops the dash and what follows.
extern "C" void sgen_env_var_error(const char* env_var, const char* fallback, const char* description_format, ...) {
  fprintf(stderr, "Warning: In environment variable `%s': ", env_var);
  va_list args;
  va_start(args, description_format);
  vfprintf(stderr, description_format, args);
  va_end(args);
  if (fallback) fprintf(stderr, " - %s", fallback);
  fprintf(stderr, "\n");
}

// 100 ns ticks since start-up, so 10000000 is one second.
extern "C" int64_t sgen_timestamp(void) { return vexa_100ns_ticks() - sgen_init_timestamp; }

extern "C" void sgen_time_counter_add(int counter, int64_t ticks) {
  // The counters are plain words because the counter registry is given their addresses, so
  // atomicity is added at the access. Relaxed order is enough for independent sums. The index is
  // not checked and must be below SGEN_TIME_COUNTER_COUNT.
  std::atomic_ref<uint64_t>(time_counters[counter]).fetch_add((uint64_t)ticks, std::memory_order_relaxed);
}

extern "C" uint64_t sgen_time_counter_get(int counter) {
  return std::atomic_ref<uint64_t>(time_counters[counter]).load(std::memory_order_relaxed);
}

// Widens the known heap range without a lock. A failed exchange reloads `old`, so the loop stops
// once another thread has stored a bound at least as wide: if 0x3000 gets in first, a thread
// bringing 0x4000 as its low bound sees it and leaves. The two bounds are updated separately, so a
// reader may see one before the other.
extern "C" void sgen_update_heap_boundaries(uintptr_t low, uintptr_t high) {
  uintptr_t old = sgen_lowest_heap_address.load();
  while (low < old && !sgen_lowest_heap_address.compare_exchange_weak(old, low)) {
  }
  old = sgen_highest_heap_address.load();
  while (high > old && !sgen_highest_heap_address.compare_exchange_weak(old, high)) {
  }
}

extern "C" int sgen_get_nursery_clear_policy(void) { return sgen_nursery_clear_policy; }
extern "C" bool sgen_nursery_canaries_enabled(void) { return sgen_enable_nursery_canaries; }
extern "C" SgenMajorCollector* sgen_get_major_collector(void) { return &sgen_major_collector; }
extern "C" SgenMinorCollector* sgen_get_minor_collector(void) { return &sgen_minor_collector; }
extern "C" SgenRememberedSet* sgen_get_remset(void) { return &remset; }

extern "C" bool sgen_major_collector_is_concurrent(void) { return sgen_major_collector.is_concurrent; }

extern "C" void sgen_major_collector_iterate_block_ranges(SgenBlockRangeCallback callback, void* data) {
  // A collector may leave this hook null; then the callback is never called.
  if (sgen_major_collector.iterate_block_ranges) sgen_major_collector.iterate_block_ranges(callback, data);
}
