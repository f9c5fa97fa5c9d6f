// Start-up hooks and counters of the collector modules that later work
// builds (nursery fragments, allocation, finalisation, pinning and
// cementing, the card table, workers, the bridge, the binary protocol, the
// heap dump and pinning statistics). Until a module exists, its entry here
// behaves as the module does with its feature off: nothing allocated yet,
// no collection running, no worker threads, no bridge.
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"

size_t sgen_los_memory_usage;
size_t sgen_los_memory_usage_total;
size_t sgen_total_promoted_size;
size_t sgen_total_allocated_major;

extern "C" bool sgen_concurrent_collection_in_progress(void) { return false; }
extern "C" bool sgen_world_is_stopped(void) { return false; }
extern "C" bool sgen_workers_is_worker_thread(void) { return false; }
extern "C" void sgen_init_fin_weak_hash(void) {}
extern "C" void sgen_init_allocator(void) {}
extern "C" void sgen_pinning_init(void) {}
extern "C" void sgen_cement_init(bool /*enabled*/) {}
extern "C" void sgen_card_table_init(SgenRememberedSet* /*remset*/) {}
extern "C" void sgen_init_bridge(void) {}
extern "C" void sgen_binary_protocol_init(const char* /*filename*/, long long /*limit*/) {}
extern "C" void sgen_heap_dump_init(const char* /*filename*/) {}
extern "C" void sgen_pin_stats_enable(void) {}
