// Signal handling and low-level monitors of "libSystem.Native".
//
// Managed code learns of signals (above all SIGCHLD, for its child processes)
// without running inside a signal handler: the handler writes the signal's
// number into a pipe and a dedicated thread reads it and dispatches. The
// monitor is a mutex and condition pair for the managed threading code.
#pragma once

#include <stdint.h>
#include <time.h>

#include "native/libs/Common/pal-export.h"

// The managed SIGCHLD callback: returns nonzero to ask for the console to be
// configured later.
typedef int32_t (*SigChldCallback)(int32_t reapAll, int32_t configureConsole);

PALEXPORT int32_t SystemNative_InitializeTerminalAndSignalHandling(void);
PALEXPORT void SystemNative_RegisterForSigChld(SigChldCallback callback);
PALEXPORT void SystemNative_HandleNonCanceledPosixSignal(int32_t signalCode);

typedef struct LowLevelMonitorRecord LowLevelMonitorRecord;
PALEXPORT LowLevelMonitorRecord* SystemNative_LowLevelMonitor_Create(void);
PALEXPORT void SystemNative_LowLevelMonitor_Destroy(LowLevelMonitorRecord* monitor);
PALEXPORT int32_t SystemNative_LowLevelMonitor_Acquire(LowLevelMonitorRecord* monitor);
PALEXPORT int32_t SystemNative_LowLevelMonitor_Release(LowLevelMonitorRecord* monitor);
PALEXPORT void SystemNative_LowLevelMonitor_Wait(LowLevelMonitorRecord* monitor);
PALEXPORT int32_t SystemNative_LowLevelMonitor_TimedWait(LowLevelMonitorRecord* monitor, int32_t timeoutMs);
PALEXPORT void SystemNative_LowLevelMonitor_Signal_Release(LowLevelMonitorRecord* monitor);
PALEXPORT int32_t SystemNative_SchedGetCpu(void);

// Internal, for tests: the relative interval a timed wait of `timeoutMs`
// hands to the host.
struct timespec pal_monitor_interval(int32_t timeoutMs);
// Internal, for tests: the name the signal thread runs under.
extern const char kSignalThreadName[];
