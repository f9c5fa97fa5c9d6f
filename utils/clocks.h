// Clocks: steady ticks in milliseconds and 100-nanosecond units, time since
// boot, the wall clock in 100-nanosecond units since 1601-01-01, and the
// clock service used by the sampling profiler.
#pragma once

#include <stdint.h>

#include "platform/mach-time.h"

extern "C" {
int64_t vexa_100ns_ticks(void);
int64_t vexa_msec_ticks(void);
int64_t vexa_msec_boottime(void);
int64_t vexa_100ns_datetime(void);

void vexa_clock_init(clock_serv_t* clock);
void vexa_clock_cleanup(clock_serv_t clock);
uint64_t vexa_clock_get_time_ns(clock_serv_t clock);
}
