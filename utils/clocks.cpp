// Clocks (see clocks.h). The tick clocks scale the platform's absolute time by
// its timebase, read once and cached (racing first reads store the same value).
#include "utils/clocks.h"

#include <sys/time.h>

#include <atomic>

#include "eglib/glib.h"

namespace {
// Numerator and denominator × 100 of the tick timebase; 0 until read.
std::atomic<uint64_t> ticks_numer;
std::atomic<uint64_t> ticks_denom100;
std::atomic<uint64_t> boot_numer;
std::atomic<uint64_t> boot_denom;

// The 100-ns intervals from 1601-01-01 to 1970-01-01.
constexpr int64_t kFileTimeEpochOffset = 116444736000000000LL;

// a * b / c without overflowing the intermediate product.
uint64_t mul_div(uint64_t a, uint64_t b, uint64_t c) { return (uint64_t)((unsigned __int128)a * b / c); }
}  // namespace

// The timebase fraction turns ticks into nanoseconds, and the extra factor of 100 in the
// denominator turns those into 100-ns units. With a timebase of 125/3, 24,000,000 ticks give
// 24,000,000 * 125 / 300 = 10,000,000 units, which is one second.
extern "C" int64_t vexa_100ns_ticks(void) {
  uint64_t denom = ticks_denom100.load(std::memory_order_relaxed);
  uint64_t numer;
  if (denom == 0) {
    mach_timebase_info_data_t info;
    mach_timebase_info(&info);
    numer = info.numer;
    denom = (uint64_t)info.denom * 100;
    ticks_numer.store(numer, std::memory_order_relaxed);
    // The numerator is stored first and the denominator is published with release, so a thread
    // that sees a non-zero denominator also sees its numerator. Swapping the stores could pair it
    // with a numerator of 0.
    ticks_denom100.store(denom, std::memory_order_release);
  } else {
    // Gives the relaxed load of the denominator acquire ordering, and only on the path that goes
    // on to read the cached numerator.
    std::atomic_thread_fence(std::memory_order_acquire);
    numer = ticks_numer.load(std::memory_order_relaxed);
  }
  return (int64_t)mul_div(mach_absolute_time(), numer, denom);
}

extern "C" int64_t vexa_msec_ticks(void) { return vexa_100ns_ticks() / 10000; }

// Keeps a cache of its own with the plain denominator, so the quotient is in nanoseconds before
// the division by 1,000,000. A partial millisecond is dropped.
extern "C" int64_t vexa_msec_boottime(void) {
  uint64_t denom = boot_denom.load(std::memory_order_acquire);
  uint64_t numer;
  if (denom == 0) {
    mach_timebase_info_data_t info;
    kern_return_t machRet = mach_timebase_info(&info);
    vexa_assert(machRet == KERN_SUCCESS);
    numer = info.numer;
    denom = info.denom;
    boot_numer.store(numer, std::memory_order_relaxed);
    boot_denom.store(denom, std::memory_order_release);
  } else {
    numer = boot_numer.load(std::memory_order_relaxed);
  }
  return (int64_t)(mul_div(mach_absolute_time(), numer, denom) / 1000000);
}

// Returns 0 when the time can't be read. Otherwise 1 s and 5 us after the 1970 epoch become
// 1,000,005 * 10 = 10,000,050 units plus the offset.
extern "C" int64_t vexa_100ns_datetime(void) {
  struct timeval tv;
  if (gettimeofday(&tv, nullptr) != 0) return 0;
  return ((int64_t)tv.tv_sec * 1000000 + tv.tv_usec) * 10 + kFileTimeEpochOffset;
}

// The port stored in *clock is held until vexa_clock_cleanup deallocates it. An aborted kernel
// call is simply repeated; other failures are reported as errors.
extern "C" void vexa_clock_init(clock_serv_t* clock) {
  kern_return_t ret;
  do {
    ret = host_get_clock_service(mach_host_self(), SYSTEM_CLOCK, clock);
  } while (ret == KERN_ABORTED);
  if (ret != KERN_SUCCESS) vexaeg_g_error("%s: host_get_clock_service () returned %d", __func__, ret);
}

extern "C" void vexa_clock_cleanup(clock_serv_t clock) {
  kern_return_t ret;
  do {
    ret = mach_port_deallocate(mach_task_self(), clock);
  } while (ret == KERN_ABORTED);
  if (ret != KERN_SUCCESS) vexaeg_g_error("%s: mach_port_deallocate () returned %d", __func__, ret);
}

extern "C" uint64_t vexa_clock_get_time_ns(clock_serv_t clock) {
  mach_timespec_t mach_ts;
  kern_return_t ret;
  do {
    ret = clock_get_time(clock, &mach_ts);
  } while (ret == KERN_ABORTED);
  if (ret != KERN_SUCCESS) vexaeg_g_error("%s: clock_get_time () returned %d", __func__, ret);
  // The seconds are widened before the multiplication, since 5 s is already 5,000,000,000 ns and
  // exceeds 32 bits.
  return (uint64_t)mach_ts.tv_sec * 1000000000 + (uint64_t)mach_ts.tv_nsec;
}
