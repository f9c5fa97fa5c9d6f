// Clocks and processor use.
//
// The timestamp clock is the host's raw monotonic clock: like the uptime
// clock the managed side expects, it is not adjusted by time synchronisation
// and does not advance while the system is suspended.
#include <sys/resource.h>
#include <sys/time.h>
#include <time.h>

#include "native/libs/System.Native/pal-services.h"

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000;

uint64_t uptime_nanoseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC_RAW, &now);
  return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t nanoseconds_of(const struct timeval& tv) {
  return static_cast<uint64_t>(tv.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(tv.tv_usec) * 1000;
}

}  // namespace

PALEXPORT uint64_t SystemNative_GetTimestamp(void) { return uptime_nanoseconds(); }

PALEXPORT int64_t SystemNative_GetSystemTimeAsTicks(void) {
  struct timeval tv;
  if (gettimeofday(&tv, nullptr) != 0)
    return 0;
  return static_cast<int64_t>(tv.tv_sec) * 10000000 + static_cast<int64_t>(tv.tv_usec) * 10;
}

// The process's processor use since the previous sample, as a percentage of
// one processor; the record is updated to this sample.
PALEXPORT double SystemNative_GetCpuUtilization(CpuSampleRecord* previous) {
  struct rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) != 0)
    return 0.0;
  uint64_t kernel = nanoseconds_of(usage.ru_stime);
  uint64_t user = nanoseconds_of(usage.ru_utime);
  uint64_t now = uptime_nanoseconds();

  uint64_t busy = 0;
  if (kernel >= previous->LastRecordedKernelTime && user >= previous->LastRecordedUserTime)
    busy = (kernel - previous->LastRecordedKernelTime) + (user - previous->LastRecordedUserTime);
  double result = 0.0;
  if (now > previous->LastRecordedCurrentTime && busy != 0)
    result = static_cast<double>(busy) * 100.0 / static_cast<double>(now - previous->LastRecordedCurrentTime);

  previous->LastRecordedCurrentTime = now;
  previous->LastRecordedKernelTime = kernel;
  previous->LastRecordedUserTime = user;
  return result;
}
