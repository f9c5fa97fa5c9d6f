// Stand-in for the Darwin sysctl queries the runtime makes: the kernel release
// ("kern.osrelease"), the processor count (CTL_HW/HW_NCPU, "hw.ncpu") and the
// physical memory size (CTL_HW/HW_MEMSIZE, "hw.memsize"). Answers come from the
// host (sysconf); the kernel release is a fixed Darwin release of a system with
// the hardened runtime, overridable for tests.
#pragma once

#include <stddef.h>

#define CTL_HW 6
#define HW_NCPU 3
#define HW_MEMSIZE 24

extern "C" {
// Darwin's calling convention: 0 on success, -1 with errno on failure. A
// buffer too small for the answer gives ENOMEM.
int sysctlbyname(const char* name, void* oldp, size_t* oldlenp, void* newp, size_t newlen);
int sysctl(int* name, unsigned namelen, void* oldp, size_t* oldlenp, void* newp, size_t newlen);
// Replaces the "kern.osrelease" answer; null makes the query fail.
void vexa_platform_set_osrelease(const char* release);
}

// The release reported unless a test replaces it (macOS 10.15).
#define VEXA_PLATFORM_DEFAULT_OSRELEASE "19.6.0"
