// The memory governor: when the old generation must be collected (the
// minor-collection allowance and the maximum heap size), the ledger of heap
// reservations, all operating-system memory of the collector, the figures
// the runtime reads (`sgen_gc_info`) and the GC log lines.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-public.h"
#include "utils/valloc.h"

enum { SPACE_NURSERY = 0, SPACE_MAJOR = 1, SPACE_LOS = 2 };
enum { SGEN_ALLOC_HEAP = 1, SGEN_ALLOC_ACTIVATE = 2 };

// GC log entry kinds.
enum {
  SGEN_LOG_NURSERY = 0,
  SGEN_LOG_MAJOR_SERIAL = 1,
  SGEN_LOG_MAJOR_CONC_START = 2,
  SGEN_LOG_MAJOR_CONC_FINISH = 3,
  SGEN_LOG_MAJOR_SWEEP_FINISH = 4,
};

struct SgenLogEntry {
  int32_t type;
  const char* reason;
  int32_t is_overflow;
  int64_t time;
  size_t promoted_size;
  size_t major_size;
  size_t major_size_in_use;
  size_t major_empty_reserve;
  size_t los_size;
  size_t los_size_in_use;
};
static_assert(sizeof(SgenLogEntry) == 80);

extern "C" {
void sgen_memgov_init(size_t max_heap, size_t soft_limit, bool debug_allowance, double allowance_ratio,
                      double save_target);
bool sgen_need_major_collection(size_t space_needed, bool* forced);
void sgen_memgov_calculate_minor_collection_allowance(void);
void sgen_memgov_minor_collection_start(void);
void sgen_memgov_minor_collection_end(const char* reason, bool is_overflow);
void sgen_memgov_major_collection_start(bool concurrent, const char* reason);
void sgen_memgov_major_collection_end(bool forced, bool concurrent, const char* reason, bool is_overflow);
void sgen_memgov_major_pre_sweep(void);
void sgen_memgov_major_post_sweep(size_t used_slots_size);
void sgen_memgov_collection_end(int generation, int64_t stw_time);

bool sgen_memgov_try_alloc_space(size_t size, int space);
void sgen_memgov_release_space(size_t size, int space);

void* sgen_alloc_os_memory(size_t size, int flags, const char* assert_description, VexaMemAccountType type);
void* sgen_alloc_os_memory_aligned(size_t size, size_t alignment, int flags, const char* assert_description,
                                   VexaMemAccountType type);
void sgen_free_os_memory(void* addr, size_t size, int flags, VexaMemAccountType type);
// Asks the system to back the range with huge pages where it can (one fault
// then maps and zeroes a whole huge page instead of one 4 KB page per fault).
void sgen_advise_huge_pages(void* addr, size_t size);
void sgen_assert_memory_alloc(void* ptr, size_t requested_size, const char* assert_description);
size_t sgen_gc_get_total_heap_allocation(void);

// Governor state for tests and the heap checks.
size_t sgen_memgov_max_heap_size(void);
size_t sgen_memgov_allocated_heap(void);
size_t sgen_memgov_major_collection_trigger_size(void);
size_t sgen_memgov_total_alloc_max(void);
}
