// Installation of the mark-sweep major collector and its options. The table
// is filled as far as the heap exists: the nursery's memory, the options, and
// the sweep thread's pool context; the block heap and its operations come
// with the heap work. The concurrent variants are not built yet: choosing
// them stops start-up (sgen-gc.cpp).
#include <stdlib.h>
#include <string.h>

#include "sgen/sgen-gc.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-thread-pool.h"
#include "utils/process-info.h"
#include "utils/valloc.h"

SgenMajorCollector sgen_major_collector;

namespace {

constexpr size_t kMsBlockSize = 16384;

// Mark-sweep options.
float evacuation_threshold = 0.666f;
bool lazy_sweep = true;
bool concurrent_sweep = true;
int sweep_pool_context = -1;
size_t num_major_sections;
size_t num_empty_blocks;

void* major_alloc_heap(size_t nursery_size, size_t nursery_align) {
  int flags = SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE;
  if (nursery_align)
    return sgen_alloc_os_memory_aligned(nursery_size, nursery_align, flags, "nursery", VEXA_MEM_ACCOUNT_SGEN_NURSERY);
  return sgen_alloc_os_memory(nursery_size, flags, "nursery", VEXA_MEM_ACCOUNT_SGEN_NURSERY);
}

}  // namespace

extern "C" bool sgen_marksweep_handle_gc_param(const char* opt) {
  const char* prefix = "evacuation-threshold=";
  if (!strncmp(opt, prefix, strlen(prefix))) {
    int percentage = atoi(opt + strlen(prefix));
    if (percentage < 0 || percentage > 100) {
      fprintf(stderr, "evacuation-threshold must be an integer in the range 0-100.\n");
      exit(1);
    }
    evacuation_threshold = (float)percentage / 100.0f;
  } else if (!strcmp(opt, "lazy-sweep")) {
    lazy_sweep = true;
  } else if (!strcmp(opt, "no-lazy-sweep")) {
    lazy_sweep = false;
  } else if (!strcmp(opt, "concurrent-sweep")) {
    concurrent_sweep = true;
  } else if (!strcmp(opt, "no-concurrent-sweep")) {
    concurrent_sweep = false;
  } else {
    return false;
  }
  return true;
}

extern "C" void sgen_marksweep_print_gc_param_usage(void) {
  fprintf(stderr,
          "  evacuation-threshold=P (where P is a percentage, an integer in 0-100)\n"
          "  (no-)lazy-sweep\n"
          "  (no-)concurrent-sweep\n");
}

namespace {

void post_param_init(SgenMajorCollector* collector) { collector->sweeps_lazily = lazy_sweep; }

size_t get_num_major_sections(void) { return num_major_sections; }
size_t get_num_empty_blocks(void) { return num_empty_blocks; }
bool major_have_swept(void) { return true; }

void sgen_marksweep_init_internal(SgenMajorCollector* collector, bool is_concurrent, bool is_parallel) {
  if (is_parallel && vexa_cpu_limit() < 2) is_parallel = false;
  *collector = SgenMajorCollector{};
  collector->section_size = kMsBlockSize > (size_t)vexa_pagesize() ? kMsBlockSize : (size_t)vexa_pagesize();
  collector->is_concurrent = is_concurrent;
  collector->is_parallel = is_parallel;
  collector->supports_cardtable = 1;
  collector->alloc_heap = major_alloc_heap;
  collector->have_swept = major_have_swept;
  collector->get_num_major_sections = get_num_major_sections;
  collector->get_num_empty_blocks = get_num_empty_blocks;
  collector->handle_gc_param = sgen_marksweep_handle_gc_param;
  collector->print_gc_param_usage = sgen_marksweep_print_gc_param_usage;
  collector->post_param_init = post_param_init;
  // The sweep thread's context exists with the default setting, even if
  // "no-concurrent-sweep" follows; it then receives no work.
  if (concurrent_sweep) sweep_pool_context = sgen_thread_pool_create_context(1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" void sgen_marksweep_init(SgenMajorCollector* collector) {
  sgen_marksweep_init_internal(collector, false, false);
}
