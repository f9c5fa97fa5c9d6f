// Virtual memory and file mapping (see valloc.h).
//
// Accounting: one 64-bit counter per kind plus a total, changed atomically.
// The limit check reads the total without a lock, so concurrent reservations
// may pass the limit together by less than one reservation each.
//
// The calling thread is marked as inside a critical region around every
// mmap/munmap, so the suspend machinery does not stop it inside the system's
// allocator.
#include "utils/valloc.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "eglib/glib.h"
#include "platform/mman.h"
#include "platform/sysctl.h"
#include "utils/counters.h"
#include "utils/critical-region.h"

namespace {
std::atomic<uint64_t> allocation_count[VEXA_MEM_ACCOUNT_MAX];
std::atomic<uint64_t> total_allocation_count;
std::atomic<uint64_t> alloc_limit;
std::atomic<int> saved_pagesize;
std::atomic<int> darwin_version;
// 0 not probed, 1 hardened runtime (write+execute refused), 2 not hardened.
std::atomic<int> hardened_probe;

constexpr const char* account_names[VEXA_MEM_ACCOUNT_MAX] = {
    "code",         "hazard pointers",        "mem manager",    "SGen internal", "SGen nursery",
    "SGen LOS",     "SGen mark&sweep",        "SGen card table", "SGen shadow card table",
    "SGen debugging", "SGen binary protocol", "exceptions",     "profiler",      "interp stack",
    "other"};

// Marks the thread for the duration of a system call into the mapper.
struct CriticalRegion {
  CriticalRegion() { vexa_thread_info_set_inside_critical_region(true); }
  ~CriticalRegion() { vexa_thread_info_set_inside_critical_region(false); }
};

void account(VexaMemAccountType type, int64_t delta) {
  allocation_count[type].fetch_add((uint64_t)delta, std::memory_order_relaxed);
  total_allocation_count.fetch_add((uint64_t)delta, std::memory_order_relaxed);
}

int read_darwin_version() {
  int version = darwin_version.load(std::memory_order_relaxed);
  if (version != 0) return version;
  char buf[256];
  size_t size = sizeof buf;
  int err = sysctlbyname("kern.osrelease", buf, &size, nullptr, 0);
  vexa_assert(err == 0);
  buf[sizeof buf - 1] = 0;
  err = sscanf(buf, "%d", &version);
  vexa_assert(err == 1);
  vexa_assert(version > 0);
  darwin_version.store(version, std::memory_order_relaxed);
  return version;
}

int probe_hardened_runtime() {
  int result = hardened_probe.load(std::memory_order_relaxed);
  if (result != 0) return result;
  size_t page = (size_t)getpagesize();
  void* p = vexa_platform_mmap(nullptr, page, PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    result = 1;
  } else {
    result = 2;
    munmap(p, page);
  }
  hardened_probe.store(result, std::memory_order_relaxed);
  return result;
}

int mmap_flags_for(int flags) {
  int mflags = MAP_PRIVATE | MAP_ANONYMOUS;
  if (flags & VEXA_MMAP_FIXED) mflags |= MAP_FIXED;
  if (read_darwin_version() >= 18 && probe_hardened_runtime() == 1 && (flags & VEXA_MMAP_JIT)) mflags |= MAP_JIT;
  return mflags;
}

void* map_anonymous(void* addr, size_t length, int flags) {
  int prot = flags & (VEXA_MMAP_READ | VEXA_MMAP_WRITE | VEXA_MMAP_EXEC);
  int mflags = mmap_flags_for(flags);
  CriticalRegion region;
  void* ptr = vexa_platform_mmap(addr, length, prot, mflags, -1, 0);
  if (ptr == MAP_FAILED) {
    int fd = open("/dev/zero", O_RDONLY | O_CLOEXEC);
    if (fd != -1) {
      ptr = vexa_platform_mmap(addr, length, prot, mflags & ~MAP_ANONYMOUS, fd, 0);
      close(fd);
    }
  }
  return ptr == MAP_FAILED ? nullptr : ptr;
}

int unmap(void* addr, size_t length) {
  CriticalRegion region;
  return munmap(addr, length);
}

// File handles carry descriptor + 1 so that descriptor 0 is not mistaken for null.
VexaFileMap* handle_for_fd(int fd) { return reinterpret_cast<VexaFileMap*>((intptr_t)fd + 1); }
int fd_for_handle(VexaFileMap* fmap) { return (int)(reinterpret_cast<intptr_t>(fmap) - 1); }
}  // namespace

extern "C" int vexa_pagesize(void) {
  int size = saved_pagesize.load(std::memory_order_relaxed);
  if (size != 0) return size;
  long res = sysconf(_SC_PAGESIZE);
  size = res == -1 ? 65536 : (int)res;
  saved_pagesize.store(size, std::memory_order_relaxed);
  return size;
}

extern "C" int vexa_valloc_granule(void) { return vexa_pagesize(); }

extern "C" void vexa_valloc_set_limit(uint64_t size) { alloc_limit.store(size); }

extern "C" void* vexa_valloc(void* addr, size_t length, int flags, VexaMemAccountType type) {
  uint64_t limit = alloc_limit.load(std::memory_order_relaxed);
  if (limit != 0 && total_allocation_count.load(std::memory_order_relaxed) + length >= limit) return nullptr;
  void* ptr = map_anonymous(addr, length, flags);
  if (ptr != nullptr) account(type, (int64_t)length);
  return ptr;
}

extern "C" int vexa_vfree(void* addr, size_t length, VexaMemAccountType type) {
  int res = unmap(addr, length);
  account(type, -(int64_t)length);
  return res;
}

extern "C" void* vexa_valloc_aligned(size_t size, size_t alignment, int flags, VexaMemAccountType type) {
  char* mem = (char*)vexa_valloc(nullptr, size + alignment, flags, type);
  if (mem == nullptr) return nullptr;
  char* aligned = (char*)(((uintptr_t)mem + (alignment - 1)) & ~(uintptr_t)(alignment - 1));
  vexa_assert(aligned >= mem && aligned + size <= mem + size + alignment && !((size_t)aligned & (alignment - 1)));
  if (aligned > mem) {
    unmap(mem, (size_t)(aligned - mem));
    account(type, -(int64_t)(aligned - mem));
  }
  char* end = aligned + size;
  char* mem_end = mem + size + alignment;
  if (end < mem_end) {
    unmap(end, (size_t)(mem_end - end));
    account(type, -(int64_t)(mem_end - end));
  }
  return aligned;
}

// A discard makes the range read back as zeroes. Dropping the pages zero-fills
// private anonymous memory without writing to it, so a range that is not yet
// writable is never written; only when the system refuses the advice is the
// range made writable and cleared by hand.
extern "C" int vexa_mprotect(void* addr, size_t length, int flags) {
  if (flags & VEXA_MMAP_DISCARD) {
    if (madvise(addr, length, MADV_DONTNEED) != 0) {
      if (mprotect(addr, length, PROT_READ | PROT_WRITE) != 0) return -1;
      memset(addr, 0, length);
    }
    madvise(addr, length, MADV_FREE);
  }
  return mprotect(addr, length, flags & (VEXA_MMAP_READ | VEXA_MMAP_WRITE | VEXA_MMAP_EXEC));
}

extern "C" const char* vexa_mem_account_type_name(VexaMemAccountType type) {
  return (unsigned)type < VEXA_MEM_ACCOUNT_MAX ? account_names[type] : "unknown";
}

extern "C" void vexa_mem_account_register_counters(void) {
  for (int i = 0; i < VEXA_MEM_ACCOUNT_MAX; ++i) {
    char name[64];
    snprintf(name, sizeof name, "Valloc %s", account_names[i]);
    vexa_counters_register(name, VEXA_COUNTER_RUNTIME | VEXA_COUNTER_ULONG, &allocation_count[i]);
  }
}

extern "C" uint64_t vexa_valloc_get_allocation_count(VexaMemAccountType type) {
  return (unsigned)type < VEXA_MEM_ACCOUNT_MAX ? allocation_count[type].load() : 0;
}

extern "C" uint64_t vexa_valloc_get_total_allocation_count(void) { return total_allocation_count.load(); }

extern "C" VexaFileMap* vexa_file_map_open(const char* name) {
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return handle_for_fd(fd);
}

extern "C" uint64_t vexa_file_map_size(VexaFileMap* fmap) {
  struct stat st;
  if (fstat(fd_for_handle(fmap), &st) != 0) return 0;
  return (uint64_t)st.st_size;
}

extern "C" int vexa_file_map_fd(VexaFileMap* fmap) { return fd_for_handle(fmap); }

extern "C" int vexa_file_map_close(VexaFileMap* fmap) { return close(fd_for_handle(fmap)); }

extern "C" void* vexa_file_map(size_t length, int flags, int fd, uint64_t offset, void** ret_handle) {
  int mflags = 0;
  if (flags & VEXA_MMAP_PRIVATE) mflags |= MAP_PRIVATE;
  if (flags & VEXA_MMAP_SHARED) mflags |= MAP_SHARED;
  if (flags & VEXA_MMAP_FIXED) mflags |= MAP_FIXED;
  void* ptr;
  {
    CriticalRegion region;
    ptr = vexa_platform_mmap(nullptr, length, flags & (VEXA_MMAP_READ | VEXA_MMAP_WRITE | VEXA_MMAP_EXEC),
                             mflags, fd, (off_t)offset);
  }
  if (ptr == MAP_FAILED) return nullptr;
  *ret_handle = (void*)length;
  return ptr;
}

extern "C" int vexa_file_unmap(void* addr, void* handle) { return unmap(addr, (size_t)handle); }

// Reads length bytes at offset into a fresh buffer. The file position is the
// same afterwards as before, whether the read succeeds or not; short reads
// and interruptions are continued until the whole length is in.
extern "C" void* vexa_file_map_fileio(size_t length, int flags, int fd, uint64_t offset, void** ret_handle) {
  (void)flags;
  off_t saved = lseek(fd, 0, SEEK_CUR);
  if (saved == (off_t)-1) return nullptr;
  char* buffer = (char*)malloc(length ? length : 1);
  if (buffer == nullptr) return nullptr;
  bool ok = lseek(fd, (off_t)offset, SEEK_SET) == (off_t)offset;
  size_t done = 0;
  while (ok && done < length) {
    ssize_t n = read(fd, buffer + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += (size_t)n;
  }
  lseek(fd, saved, SEEK_SET);
  if (!ok) {
    free(buffer);
    return nullptr;
  }
  *ret_handle = nullptr;
  return buffer;
}

extern "C" int vexa_file_unmap_fileio(void* addr, void* handle) {
  (void)handle;
  free(addr);
  return 0;
}
