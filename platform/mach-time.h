// Stand-in for the Mach time services: the absolute tick counter with its
// timebase, the host's clock service, and the host's memory statistics.
//
// Ticks are CLOCK_MONOTONIC nanoseconds (timebase 1/1). The system clock
// service reads the same clock, which like Darwin's counts from boot. The
// virtual-memory statistics report the host's free pages.
#pragma once

#include <stdint.h>

#include "platform/mach-kern.h"

typedef mach_port_t host_t;
typedef mach_port_t clock_serv_t;
typedef int clock_id_t;
typedef int host_flavor_t;
typedef int* host_info_t;
typedef unsigned int natural_t;

#define SYSTEM_CLOCK 0
#define CALENDAR_CLOCK 1

// Sleep kinds of clock_sleep: until a time of the clock, or for a duration.
typedef int sleep_type_t;
#define TIME_ABSOLUTE 0
#define TIME_RELATIVE 1

#define HOST_VM_INFO 2

struct mach_timebase_info {
  uint32_t numer;
  uint32_t denom;
};
typedef struct mach_timebase_info mach_timebase_info_data_t;
typedef struct mach_timebase_info* mach_timebase_info_t;

// The fields of the host's virtual-memory statistics the runtime reads
// (counts in pages of host_page_size bytes).
typedef struct {
  natural_t free_count;
  natural_t active_count;
  natural_t inactive_count;
  natural_t wire_count;
} vm_statistics_data_t;
#define HOST_VM_INFO_COUNT ((unsigned)(sizeof(vm_statistics_data_t) / sizeof(int)))

extern "C" {
uint64_t mach_absolute_time(void);
kern_return_t mach_timebase_info(mach_timebase_info_t info);
host_t mach_host_self(void);
kern_return_t host_get_clock_service(host_t host, clock_id_t clock_id, clock_serv_t* clock_serv);
kern_return_t clock_get_time(clock_serv_t clock_serv, mach_timespec_t* cur_time);
// Sleeps on the clock until sleep_time (TIME_ABSOLUTE) or for it
// (TIME_RELATIVE); a signal handled meanwhile ends the sleep early with
// KERN_ABORTED. wake_time, when given, gets the clock's time on return.
kern_return_t clock_sleep(clock_serv_t clock_serv, sleep_type_t sleep_type, mach_timespec_t sleep_time,
                          mach_timespec_t* wake_time);
kern_return_t host_page_size(host_t host, uintptr_t* page_size);
kern_return_t host_statistics(host_t host, host_flavor_t flavor, host_info_t info, unsigned* count);
}
