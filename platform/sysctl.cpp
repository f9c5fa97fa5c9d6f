// Darwin sysctl stand-in (see sysctl.h).
#include "platform/sysctl.h"

#include <errno.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

namespace {
std::atomic<const char*> osrelease{VEXA_PLATFORM_DEFAULT_OSRELEASE};

// A null oldp is a size query; a short buffer fails with ENOMEM, writing nothing and leaving
// *oldlenp as it was. With a 4-byte value and *oldlenp at 8, 4 bytes are copied and *oldlenp
// becomes 4.
int copy_out(const void* value, size_t size, void* oldp, size_t* oldlenp) {
  if (oldlenp == nullptr) {
    errno = EINVAL;
    return -1;
  }
  if (oldp == nullptr) {
    *oldlenp = size;
    return 0;
  }
  if (*oldlenp < size) {
    errno = ENOMEM;
    return -1;
  }
  memcpy(oldp, value, size);
  *oldlenp = size;
  return 0;
}

int ncpu(void* oldp, size_t* oldlenp) {
  long n = sysconf(_SC_NPROCESSORS_CONF);
  if (n <= 0) {
    errno = ENOENT;
    return -1;
  }
  int32_t value = (int32_t)n;
  return copy_out(&value, sizeof value, oldp, oldlenp);
}

int memsize(void* oldp, size_t* oldlenp) {
  long pages = sysconf(_SC_PHYS_PAGES);
  long page = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) {
    errno = ENOENT;
    return -1;
  }
  // Widened before multiplying so the product cannot overflow a 32-bit long: 2097152 pages of 4096
  // bytes give 8589934592.
  uint64_t value = (uint64_t)pages * (uint64_t)page;
  return copy_out(&value, sizeof value, oldp, oldlenp);
}
}  // namespace

extern "C" int sysctlbyname(const char* name, void* oldp, size_t* oldlenp, void* newp, size_t newlen) {
  if (name == nullptr || newp != nullptr || newlen != 0) {
    errno = EPERM;
    return -1;
  }
  if (strcmp(name, "kern.osrelease") == 0) {
    // Loaded once, so the null check, the length and the copy all use the same pointer even if
    // another thread swaps it.
    const char* release = osrelease.load();
    if (release == nullptr) {
      errno = ENOENT;
      return -1;
    }
    // The size counts the terminating NUL, so "1.2.3" needs 6 bytes.
    return copy_out(release, strlen(release) + 1, oldp, oldlenp);
  }
  if (strcmp(name, "hw.ncpu") == 0) return ncpu(oldp, oldlenp);
  if (strcmp(name, "hw.memsize") == 0) return memsize(oldp, oldlenp);
  errno = ENOENT;
  return -1;
}

extern "C" int sysctl(int* name, unsigned namelen, void* oldp, size_t* oldlenp, void* newp, size_t newlen) {
  // namelen is tested before name[0] is read, which also keeps name[1] below in range.
  if (name == nullptr || namelen != 2 || newp != nullptr || newlen != 0 || name[0] != CTL_HW) {
    errno = ENOENT;
    return -1;
  }
  if (name[1] == HW_NCPU) return ncpu(oldp, oldlenp);
  if (name[1] == HW_MEMSIZE) return memsize(oldp, oldlenp);
  errno = ENOENT;
  return -1;
}

// Only the pointer is stored, so the string must stay alive and unchanged while lookups can read
// it; null makes "kern.osrelease" fail with ENOENT.
extern "C" void vexa_platform_set_osrelease(const char* release) { osrelease.store(release); }
