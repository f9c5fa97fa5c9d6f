// Performance counters and resource limits. This system collects no counters
// and enforces no resource limits: every entry point here does nothing, so the
// call sites that register counters cost one call at start-up.
#pragma once

#include <stdint.h>
#include <stdio.h>

// Counter type bits passed by the call sites (kept for their documentation value).
enum {
  VEXA_COUNTER_INT = 0,
  VEXA_COUNTER_UINT = 1,
  VEXA_COUNTER_WORD = 2,
  VEXA_COUNTER_LONG = 3,
  VEXA_COUNTER_ULONG = 4,
  VEXA_COUNTER_DOUBLE = 5,
  VEXA_COUNTER_STRING = 6,
  VEXA_COUNTER_TIME_INTERVAL = 7,
  VEXA_COUNTER_JIT = 1 << 8,
  VEXA_COUNTER_GC = 1 << 9,
  VEXA_COUNTER_METADATA = 1 << 10,
  VEXA_COUNTER_GENERICS = 1 << 11,
  VEXA_COUNTER_SECURITY = 1 << 12,
  VEXA_COUNTER_RUNTIME = 1 << 13,
  VEXA_COUNTER_SYSTEM = 1 << 14,
  VEXA_COUNTER_PROFILER = 1 << 15,
  VEXA_COUNTER_MONOTONIC = 1 << 28,
};

extern "C" {
void vexa_counters_init(void);
void vexa_counters_register(const char* name, int type, void* addr);
void vexa_counters_dump(int section_mask, FILE* outfile);
void vexa_runtime_resource_check_limit(int resource_type, uintptr_t value);
}
