// Darwin mapping stand-in (see mman.h).
#include "platform/mman.h"

#include <errno.h>

#include <atomic>

namespace {
std::atomic<bool> hardened_runtime{false};
thread_local int last_flags;
}  // namespace

extern "C" void* vexa_platform_mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
  // Recorded per thread before the check and with MAP_JIT still in it, so a refused call shows up
  // too.
  last_flags = flags;
  // Only write and execute together need MAP_JIT.
  if (hardened_runtime.load(std::memory_order_relaxed) && (prot & PROT_WRITE) && (prot & PROT_EXEC) &&
      !(flags & MAP_JIT)) {
    errno = EPERM;
    return MAP_FAILED;
  }
  // MAP_JIT is a Darwin flag, so it is removed before the host's mmap.
  return mmap(addr, length, prot, flags & ~MAP_JIT, fd, offset);
}

extern "C" void vexa_platform_set_hardened_runtime(bool on) { hardened_runtime.store(on); }

extern "C" int vexa_platform_last_mmap_flags(void) { return last_flags; }
