// Mach time and host statistics stand-in (see mach-time.h).
#include "platform/mach-time.h"

#include <errno.h>
#include <time.h>
#include <unistd.h>

namespace {
// Names the calls below compare by value; the two clock names must differ, since they alone select
// the clock.
constexpr host_t kHostPort = 0x103;
constexpr clock_serv_t kSystemClockPort = 0x201;
constexpr clock_serv_t kCalendarClockPort = 0x202;
}  // namespace

extern "C" uint64_t mach_absolute_time(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // 2 s and 5 ns give 2000000005 ticks.
  return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

extern "C" kern_return_t mach_timebase_info(mach_timebase_info_t info) {
  if (info == nullptr) return KERN_INVALID_ARGUMENT;
  // Ticks times numer / denom are nanoseconds; 1/1 holds only while mach_absolute_time returns
  // nanoseconds itself.
  info->numer = 1;
  info->denom = 1;
  return KERN_SUCCESS;
}

extern "C" host_t mach_host_self(void) { return kHostPort; }

extern "C" kern_return_t host_get_clock_service(host_t host, clock_id_t clock_id, clock_serv_t* clock_serv) {
  if (host != kHostPort || clock_serv == nullptr) return KERN_INVALID_ARGUMENT;
  if (clock_id == SYSTEM_CLOCK)
    *clock_serv = kSystemClockPort;
  else if (clock_id == CALENDAR_CLOCK)
    *clock_serv = kCalendarClockPort;
  else
    return KERN_INVALID_ARGUMENT;
  return KERN_SUCCESS;
}

extern "C" kern_return_t clock_get_time(clock_serv_t clock_serv, mach_timespec_t* cur_time) {
  if (cur_time == nullptr) return KERN_INVALID_ARGUMENT;
  struct timespec ts;
  if (clock_serv == kSystemClockPort)
    clock_gettime(CLOCK_MONOTONIC, &ts);
  else if (clock_serv == kCalendarClockPort)
    clock_gettime(CLOCK_REALTIME, &ts);
  else
    return KERN_INVALID_ARGUMENT;
  // Narrowed to 32 unsigned bits, which hold calendar seconds until the year 2106.
  cur_time->tv_sec = (unsigned int)ts.tv_sec;
  cur_time->tv_nsec = (int)ts.tv_nsec;
  return KERN_SUCCESS;
}

extern "C" kern_return_t clock_sleep(clock_serv_t clock_serv, sleep_type_t sleep_type, mach_timespec_t sleep_time,
                                     mach_timespec_t* wake_time) {
  clockid_t id;
  if (clock_serv == kSystemClockPort)
    id = CLOCK_MONOTONIC;
  else if (clock_serv == kCalendarClockPort)
    id = CLOCK_REALTIME;
  else
    return KERN_INVALID_ARGUMENT;
  // tv_sec is unsigned, so only tv_nsec needs a range check: 999999999 passes, 1000000000 is
  // refused.
  if ((sleep_type != TIME_ABSOLUTE && sleep_type != TIME_RELATIVE) || sleep_time.tv_nsec < 0 ||
      sleep_time.tv_nsec >= 1000000000)
    return KERN_INVALID_ARGUMENT;
  struct timespec ts = {(time_t)sleep_time.tv_sec, sleep_time.tv_nsec};
  // clock_nanosleep returns the error number instead of setting errno, so res is tested directly.
  // The null last argument drops the time left of an interrupted relative sleep; a caller that
  // wants to continue must work it out from wake_time.
  int res = clock_nanosleep(id, sleep_type == TIME_ABSOLUTE ? TIMER_ABSTIME : 0, &ts, nullptr);
  // Filled after an interrupted or failed sleep too; the port was checked above, so the result is
  // not tested.
  if (wake_time) clock_get_time(clock_serv, wake_time);
  if (res == EINTR) return KERN_ABORTED;
  return res == 0 ? KERN_SUCCESS : KERN_FAILURE;
}

extern "C" kern_return_t host_page_size(host_t host, uintptr_t* page_size) {
  if (host != kHostPort || page_size == nullptr) return KERN_INVALID_ARGUMENT;
  long size = sysconf(_SC_PAGESIZE);
  if (size <= 0) return KERN_FAILURE;
  *page_size = (uintptr_t)size;
  return KERN_SUCCESS;
}

extern "C" kern_return_t host_statistics(host_t host, host_flavor_t flavor, host_info_t info, unsigned* count) {
  // On input *count is the room in info, in ints: the four 4-byte fields need 4, and a smaller
  // buffer is refused before anything is written.
  if (host != kHostPort || flavor != HOST_VM_INFO || info == nullptr || count == nullptr ||
      *count < HOST_VM_INFO_COUNT)
    return KERN_INVALID_ARGUMENT;
  long avail = sysconf(_SC_AVPHYS_PAGES);
  long total = sysconf(_SC_PHYS_PAGES);
  if (avail < 0 || total < 0) return KERN_FAILURE;
  // Zeroed first, because inactive_count and wire_count are not set below and are reported as 0.
  vm_statistics_data_t stats = {};
  stats.free_count = (natural_t)avail;
  // Every page that is not available counts as active: 1000 in total with 300 available gives 700.
  stats.active_count = (natural_t)(total - avail);
  *reinterpret_cast<vm_statistics_data_t*>(info) = stats;
  *count = HOST_VM_INFO_COUNT;
  return KERN_SUCCESS;
}
