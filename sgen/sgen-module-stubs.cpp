// Start-up hooks and counters of the collector modules that later work
// builds (finalisation, workers, the bridge, the binary protocol, the heap
// dump and pinning statistics), and the collection entry points. Until a
// module exists, its entry here behaves as the module does with its feature
// off: no collection running, no worker threads, no bridge. An allocation
// that needs a collection stops the process with a message naming why.
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-memory-governor.h"

size_t sgen_total_promoted_size;
size_t sgen_total_allocated_major;

extern "C" bool sgen_concurrent_collection_in_progress(void) { return false; }
extern "C" bool sgen_world_is_stopped(void) { return false; }
extern "C" bool sgen_workers_is_worker_thread(void) { return false; }
extern "C" void sgen_init_fin_weak_hash(void) {}
extern "C" void sgen_init_bridge(void) {}
extern "C" void sgen_binary_protocol_init(const char* /*filename*/, long long /*limit*/) {}
extern "C" void sgen_heap_dump_init(const char* /*filename*/) {}
extern "C" void sgen_pin_stats_enable(void) {}

int sgen_current_collection_generation = -1;

namespace {
[[noreturn]] void no_collections(const char* what) {
  SGEN_FATAL("%s: the collector cannot collect yet (collections are not built).", what);
}
}  // namespace

extern "C" void sgen_ensure_free_space(size_t size, int generation) {
  if (generation == GENERATION_NURSERY) no_collections("Nursery full");
  bool forced = false;
  if (sgen_need_major_collection(size, &forced)) no_collections("LOS overflow");
}
extern "C" void sgen_perform_collection(size_t, int, const char* reason, bool, bool) { no_collections(reason); }
extern "C" void sgen_gc_collect(int /*generation*/) { no_collections("sgen_gc_collect"); }
extern "C" void sgen_stop_world(int, bool) { no_collections("sgen_stop_world"); }
extern "C" void sgen_restart_world(int, bool) { no_collections("sgen_restart_world"); }
extern "C" void sgen_check_whole_heap_stw(void) { no_collections("sgen_check_whole_heap_stw"); }
