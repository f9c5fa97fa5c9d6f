// File status, opening, names, pipes, descriptor flags, reads and writes and
// time stamps: each entry point is one system call (repeated on EINTR where
// the managed side expects it) with its arguments translated.
//
// Status comes from statx, which also gives the birth time where the file
// system keeps one; the record says whether it does. This host has no
// per-file user flags, so the hidden flag is never reported nor settable.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include "native/libs/Common/pal-error.h"
#include "native/libs/Common/pal-retry.h"
#include "native/libs/System.Native/pal-io.h"

namespace {

// The managed side passes these host values through unchanged.
static_assert(LOCK_SH == 1 && LOCK_EX == 2 && LOCK_NB == 4 && LOCK_UN == 8);
static_assert(F_OK == 0 && X_OK == 1 && W_OK == 2 && R_OK == 4);
static_assert(SEEK_SET == 0 && SEEK_CUR == 1 && SEEK_END == 2);

void fill_status(const struct statx& st, FileStatusRecord* out) {
  *out = FileStatusRecord{};
  out->Mode = st.stx_mode;
  out->Uid = st.stx_uid;
  out->Gid = st.stx_gid;
  out->Size = static_cast<int64_t>(st.stx_size);
  out->ATime = st.stx_atime.tv_sec;
  out->ATimeNsec = st.stx_atime.tv_nsec;
  out->MTime = st.stx_mtime.tv_sec;
  out->MTimeNsec = st.stx_mtime.tv_nsec;
  out->CTime = st.stx_ctime.tv_sec;
  out->CTimeNsec = st.stx_ctime.tv_nsec;
  if (st.stx_mask & STATX_BTIME) {
    out->Flags |= FILESTATUS_FLAGS_HAS_BIRTHTIME;
    out->BirthTime = st.stx_btime.tv_sec;
    out->BirthTimeNsec = st.stx_btime.tv_nsec;
  }
  out->Dev = static_cast<int64_t>(makedev(st.stx_dev_major, st.stx_dev_minor));
  out->RDev = static_cast<int64_t>(makedev(st.stx_rdev_major, st.stx_rdev_minor));
  out->Ino = static_cast<int64_t>(st.stx_ino);
  out->UserFlags = 0;
}

int32_t status_of(int dirfd, const char* path, int flags, FileStatusRecord* out, bool retry) {
  struct statx st;
  auto call = [&] { return statx(dirfd, path, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &st); };
  int result = retry ? pal_retry_on_eintr(call) : call();
  if (result == 0)
    fill_status(st, out);
  return result;
}

// The PAL open flags to the host's, or -1 for a combination the managed side
// never sends.
int translate_open_flags(int32_t flags) {
  if (flags & ~0x3FF)
    return -1;
  int host;
  switch (flags & PAL_O_ACCESS_MODE_MASK) {
    case PAL_O_RDONLY: host = O_RDONLY; break;
    case PAL_O_WRONLY: host = O_WRONLY; break;
    case PAL_O_RDWR: host = O_RDWR; break;
    default: return -1;
  }
  if (flags & PAL_O_CLOEXEC) host |= O_CLOEXEC;
  if (flags & PAL_O_CREAT) host |= O_CREAT;
  if (flags & PAL_O_EXCL) host |= O_EXCL;
  if (flags & PAL_O_TRUNC) host |= O_TRUNC;
  if (flags & PAL_O_SYNC) host |= O_SYNC;
  if (flags & PAL_O_NOFOLLOW) host |= O_NOFOLLOW;
  return host;
}

int32_t fail_with(int error) {
  errno = error;
  return -1;
}

struct TimesPair {
  struct timespec times[2];
};

TimesPair to_timespecs(const FileTimesRecord& record) {
  TimesPair pair;
  pair.times[0].tv_sec = record.AccessSeconds;
  pair.times[0].tv_nsec = record.AccessNanoseconds;
  pair.times[1].tv_sec = record.ModificationSeconds;
  pair.times[1].tv_nsec = record.ModificationNanoseconds;
  return pair;
}

}  // namespace

PALEXPORT int32_t SystemNative_Stat(const char* path, FileStatusRecord* output) {
  return status_of(AT_FDCWD, path, 0, output, true);
}

PALEXPORT int32_t SystemNative_FStat(int32_t fd, FileStatusRecord* output) {
  return status_of(fd, "", AT_EMPTY_PATH, output, true);
}

PALEXPORT int32_t SystemNative_LStat(const char* path, FileStatusRecord* output) {
  return status_of(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, output, false);
}

PALEXPORT int64_t SystemNative_Open(const char* path, int32_t flags, int32_t mode) {
  int host_flags = translate_open_flags(flags);
  if (host_flags == -1)
    return fail_with(EINVAL);
  return pal_retry_on_eintr([&] { return open(path, host_flags, static_cast<mode_t>(static_cast<uint16_t>(mode))); });
}

PALEXPORT int32_t SystemNative_Close(int32_t fd) { return close(fd); }

PALEXPORT int32_t SystemNative_Unlink(const char* path) {
  return pal_retry_on_eintr([&] { return unlink(path); });
}

PALEXPORT int32_t SystemNative_RmDir(const char* path) {
  return pal_retry_on_eintr([&] { return rmdir(path); });
}

PALEXPORT int32_t SystemNative_MkDir(const char* path, int32_t mode) {
  return pal_retry_on_eintr([&] { return mkdir(path, static_cast<mode_t>(mode)); });
}

PALEXPORT int32_t SystemNative_ChMod(const char* path, int32_t mode) {
  return pal_retry_on_eintr([&] { return chmod(path, static_cast<mode_t>(mode)); });
}

PALEXPORT int32_t SystemNative_FChMod(int32_t fd, int32_t mode) {
  return pal_retry_on_eintr([&] { return fchmod(fd, static_cast<mode_t>(mode)); });
}

PALEXPORT int32_t SystemNative_Link(const char* source, const char* target) {
  return pal_retry_on_eintr([&] { return link(source, target); });
}

PALEXPORT int32_t SystemNative_Rename(const char* source, const char* target) {
  return pal_retry_on_eintr([&] { return rename(source, target); });
}

PALEXPORT int32_t SystemNative_FTruncate(int32_t fd, int64_t length) {
  return pal_retry_on_eintr([&] { return ftruncate(fd, length); });
}

PALEXPORT int32_t SystemNative_FLock(int32_t fd, int32_t operation) {
  return pal_retry_on_eintr([&] { return flock(fd, operation); });
}

PALEXPORT int32_t SystemNative_Access(const char* path, int32_t mode) { return access(path, mode); }

PALEXPORT int64_t SystemNative_LSeek(int32_t fd, int64_t offset, int32_t whence) {
  return pal_retry_on_eintr([&] { return lseek(fd, offset, whence); });
}

PALEXPORT char* SystemNative_MkdTemp(char* pathTemplate) {
  return pal_retry_on_eintr([&] { return mkdtemp(pathTemplate); });
}

PALEXPORT int32_t SystemNative_MksTemps(char* pathTemplate, int32_t suffixLength) {
  return pal_retry_on_eintr([&] { return mkstemps(pathTemplate, suffixLength); });
}

PALEXPORT int32_t SystemNative_ReadLink(const char* path, char* buffer, int32_t bufferSize) {
  if (bufferSize <= 0)
    return fail_with(EINVAL);
  return static_cast<int32_t>(readlink(path, buffer, static_cast<size_t>(bufferSize)));
}

// Fails with -1 like the rest of its family (errno set).
PALEXPORT int32_t SystemNative_FSync(int32_t fd) {
  return pal_retry_on_eintr([&] { return fsync(fd); });
}

// Both ends get close-on-exec atomically with their creation, so a fork on
// another thread never inherits them.
PALEXPORT int32_t SystemNative_Pipe(int32_t pipeFds[2], int32_t flags) {
  if (flags != 0 && flags != PAL_PIPE_CLOEXEC)
    return fail_with(EINVAL);
  int host_flags = flags == PAL_PIPE_CLOEXEC ? O_CLOEXEC : 0;
  return pal_retry_on_eintr([&] { return pipe2(pipeFds, host_flags); });
}

PALEXPORT int32_t SystemNative_FcntlGetFD(int32_t fd) { return fcntl(fd, F_GETFD); }

PALEXPORT int32_t SystemNative_FcntlSetIsNonBlocking(int32_t fd, int32_t isNonBlocking) {
  int flags = fcntl(fd, F_GETFL);
  if (flags == -1)
    return -1;
  flags = isNonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(fd, F_SETFL, flags);
}

PALEXPORT int32_t SystemNative_FcntlGetIsNonBlocking(int32_t fd, int32_t* isNonBlocking) {
  if (isNonBlocking == nullptr)
    return PAL_EFAULT;
  int flags = fcntl(fd, F_GETFL);
  if (flags == -1) {
    *isNonBlocking = 0;
    return -1;
  }
  *isNonBlocking = (flags & O_NONBLOCK) ? 1 : 0;
  return 0;
}

PALEXPORT int32_t SystemNative_Read(int32_t fd, void* buffer, int32_t bufferSize) {
  if (bufferSize < 0)
    return fail_with(EINVAL);
  return static_cast<int32_t>(pal_retry_on_eintr([&] { return read(fd, buffer, static_cast<size_t>(bufferSize)); }));
}

PALEXPORT int32_t SystemNative_Write(int32_t fd, const void* buffer, int32_t bufferSize) {
  if (bufferSize < 0)
    return fail_with(ERANGE);
  return static_cast<int32_t>(pal_retry_on_eintr([&] { return write(fd, buffer, static_cast<size_t>(bufferSize)); }));
}

// A negative size would become a length of several gigabytes; it is refused
// like Read's.
PALEXPORT int32_t SystemNative_PRead(int32_t fd, void* buffer, int32_t bufferSize, int64_t fileOffset) {
  if (bufferSize < 0)
    return fail_with(EINVAL);
  return static_cast<int32_t>(
      pal_retry_on_eintr([&] { return pread(fd, buffer, static_cast<size_t>(bufferSize), fileOffset); }));
}

PALEXPORT int32_t SystemNative_PWrite(int32_t fd, void* buffer, int32_t bufferSize, int64_t fileOffset) {
  if (bufferSize < 0)
    return fail_with(EINVAL);
  return static_cast<int32_t>(
      pal_retry_on_eintr([&] { return pwrite(fd, buffer, static_cast<size_t>(bufferSize), fileOffset); }));
}

namespace {

// One positional transfer per vector, in order, so that a short count ends
// the run: the total so far is the result, or -1 when the first call fails.
template <typename Transfer>
int64_t transfer_vectors(IoVectorRecord* vectors, int32_t vectorCount, int64_t fileOffset, Transfer transfer) {
  if (vectorCount < 0 || (vectors == nullptr && vectorCount > 0))
    return fail_with(EINVAL);
  int64_t total = 0;
  for (int32_t i = 0; i < vectorCount; i++) {
    size_t count = static_cast<size_t>(vectors[i].Count);
    ssize_t done = pal_retry_on_eintr([&] { return transfer(vectors[i].Base, count, fileOffset + total); });
    if (done < 0)
      return total > 0 ? total : -1;
    total += done;
    if (static_cast<size_t>(done) < count)
      break;
  }
  return total;
}

}  // namespace

PALEXPORT int64_t SystemNative_PReadV(int32_t fd, IoVectorRecord* vectors, int32_t vectorCount, int64_t fileOffset) {
  return transfer_vectors(vectors, vectorCount, fileOffset,
                          [fd](void* base, size_t count, off_t at) { return pread(fd, base, count, at); });
}

PALEXPORT int64_t SystemNative_PWriteV(int32_t fd, IoVectorRecord* vectors, int32_t vectorCount, int64_t fileOffset) {
  return transfer_vectors(vectors, vectorCount, fileOffset,
                          [fd](void* base, size_t count, off_t at) { return pwrite(fd, base, count, at); });
}

// Reserves the blocks of the range without changing the file's size, the
// host's counterpart of a preallocation request.
PALEXPORT int32_t SystemNative_FAllocate(int32_t fd, int64_t offset, int64_t length) {
  return pal_retry_on_eintr([&] { return fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length); });
}

// Advice is not given: the managed side reads the result as an error number
// and treats "not supported" as nothing done. errno is left alone.
PALEXPORT int32_t SystemNative_PosixFAdvise(int32_t, int64_t, int64_t, int32_t) { return ENOTSUP; }

PALEXPORT int32_t SystemNative_UTimensat(const char* path, FileTimesRecord* times) {
  if (times == nullptr)
    return pal_retry_on_eintr([&] { return utimensat(AT_FDCWD, path, nullptr, AT_SYMLINK_NOFOLLOW); });
  TimesPair pair = to_timespecs(*times);
  return pal_retry_on_eintr([&] { return utimensat(AT_FDCWD, path, pair.times, AT_SYMLINK_NOFOLLOW); });
}

PALEXPORT int32_t SystemNative_FUTimens(int32_t fd, FileTimesRecord* times) {
  if (times == nullptr)
    return pal_retry_on_eintr([&] { return futimens(fd, nullptr); });
  TimesPair pair = to_timespecs(*times);
  return pal_retry_on_eintr([&] { return futimens(fd, pair.times); });
}

// This host has no per-file user flags.
PALEXPORT int32_t SystemNative_LChflags(const char*, uint32_t) { return fail_with(ENOTSUP); }
PALEXPORT int32_t SystemNative_FChflags(int32_t, uint32_t) { return fail_with(ENOTSUP); }
PALEXPORT int32_t SystemNative_LChflagsCanSetHiddenFlag(void) { return 0; }
PALEXPORT int32_t SystemNative_CanGetHiddenFlag(void) { return 0; }
