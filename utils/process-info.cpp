// Process and machine facts (see process-info.h).
#include "utils/process-info.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>

#include "eglib/glib.h"
#include "platform/mach-time.h"
#include "platform/sysctl.h"

namespace {
// Answers questions about the process and its machine from system calls, with fallbacks for most
// failures. Only the processor limit is cached, in this variable; the other values are queried on
// each call.
std::atomic<int> cpu_limit;  // 0 until computed
}

extern "C" int vexa_process_current_pid(void) { return (int)getpid(); }

extern "C" int vexa_cpu_count(void) {
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  if (count > 0) return (int)count;
  int mib[2] = {CTL_HW, HW_NCPU};
  int ncpus = 0;
  size_t len = sizeof ncpus;
  if (sysctl(mib, 2, &ncpus, &len, nullptr, 0) == 0 && ncpus > 0) return ncpus;
  return 1;
}

extern "C" int vexa_cpu_limit(void) {
  int limit = cpu_limit.load(std::memory_order_relaxed);
  if (limit > 0) return limit;
  limit = 0;
  if (char* text = vexaeg_g_getenv("KAPLET_PROCESSOR_COUNT")) {
    char* end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 0);
    // Text without leading digits, out-of-range values and values below 1 leave limit at 0, which
    // selects the online count below. Trailing text is ignored, so "4x" gives 4.
    if (errno == 0 && end != text && value > 0 && value <= INT32_MAX) limit = (int)value;
    vexaeg_g_free(text);
  }
  if (limit <= 0) limit = vexa_cpu_count();
  // Threads that race here each compute the limit and store it; relaxed order is enough because no
  // other data depends on it.
  cpu_limit.store(limit, std::memory_order_relaxed);
  return limit;
}

extern "C" uint64_t vexa_determine_physical_ram_size(void) {
  int mib[2] = {CTL_HW, HW_MEMSIZE};
  uint64_t memsize = 0;
  size_t len = sizeof memsize;
  if (sysctl(mib, 2, &memsize, &len, nullptr, 0) != 0) memsize = 0;
  return memsize != 0 ? memsize : 134217728;  // 128 MiB when the system cannot tell
}

extern "C" uint64_t vexa_determine_physical_ram_available_size(void) {
  host_t host = mach_host_self();
  uintptr_t page_size;
  vm_statistics_data_t vmstat;
  unsigned count = HOST_VM_INFO_COUNT;
  kern_return_t ret;
  do {
    ret = host_statistics(host, HOST_VM_INFO, (host_info_t)&vmstat, &count);
  } while (ret == KERN_ABORTED);
  if (ret != KERN_SUCCESS || host_page_size(host, &page_size) != KERN_SUCCESS) {
    vexaeg_g_warning("Vexa was unable to retrieve memory usage!");
    return 0;
  }
  // Counts only the pages reported as free; the cast makes the multiplication 64 bits wide.
  return (uint64_t)vmstat.free_count * page_size;
}
