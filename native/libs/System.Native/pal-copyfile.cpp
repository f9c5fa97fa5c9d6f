// Copies a whole file between two open descriptors: the data, the extended
// attributes (which also carry the access-control lists on this host), then
// the owner, the mode and the access and modification times.
//
// The set-user-id and set-group-id bits are copied only when the owner and
// group are copied too: a privileged program's copy owned by the caller must
// not run with the caller's identity under the original's bits.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <memory>

#include "native/libs/Common/pal-retry.h"
#include "native/libs/System.Native/pal-io.h"

namespace {

constexpr size_t kCopyChunk = 1 << 20;

// Data through the kernel where it can, else through a buffer.
bool copy_data(int source, int destination) {
  for (;;) {
    ssize_t copied = pal_retry_on_eintr(
        [&] { return copy_file_range(source, nullptr, destination, nullptr, kCopyChunk, 0); });
    if (copied == 0)
      return true;
    if (copied > 0)
      continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
      return false;
    break;  // this pair of files cannot be copied in the kernel
  }
  std::unique_ptr<char[]> buffer(new char[kCopyChunk]);
  for (;;) {
    ssize_t got = pal_retry_on_eintr([&] { return read(source, buffer.get(), kCopyChunk); });
    if (got < 0)
      return false;
    if (got == 0)
      return true;
    for (ssize_t written = 0; written < got;) {
      ssize_t put = pal_retry_on_eintr([&] { return write(destination, buffer.get() + written, got - written); });
      if (put < 0)
        return false;
      written += put;
    }
  }
}

// Attributes the destination's file system or our privileges do not allow
// (trusted.*, security labels) are skipped, as the copy is still whole.
bool copy_attributes(int source, int destination) {
  ssize_t list_size = flistxattr(source, nullptr, 0);
  if (list_size < 0)
    return errno == ENOTSUP;
  if (list_size == 0)
    return true;
  std::unique_ptr<char[]> names(new char[list_size]);
  list_size = flistxattr(source, names.get(), list_size);
  if (list_size < 0)
    return false;
  for (const char* name = names.get(); name < names.get() + list_size; name += strlen(name) + 1) {
    ssize_t value_size = fgetxattr(source, name, nullptr, 0);
    if (value_size < 0)
      return false;
    std::unique_ptr<char[]> value(new char[value_size > 0 ? value_size : 1]);
    value_size = fgetxattr(source, name, value.get(), value_size);
    if (value_size < 0)
      return false;
    if (fsetxattr(destination, name, value.get(), value_size, 0) != 0 && errno != ENOTSUP && errno != EPERM)
      return false;
  }
  return true;
}

bool copy_status(int destination, const struct stat& st) {
  // A change of owner clears the set-id bits, so the mode follows it.
  bool owner_copied = fchown(destination, st.st_uid, st.st_gid) == 0;
  mode_t mode = st.st_mode & 07777;
  if (!owner_copied)
    mode &= ~(S_ISUID | S_ISGID);
  if (pal_retry_on_eintr([&] { return fchmod(destination, mode); }) != 0)
    return false;
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  return pal_retry_on_eintr([&] { return futimens(destination, times); }) == 0;
}

}  // namespace

PALEXPORT int32_t SystemNative_CopyFile(int32_t sourceFd, int32_t destinationFd) {
  struct stat st;
  if (fstat(sourceFd, &st) != 0)
    return -1;
  if (!copy_data(sourceFd, destinationFd) || !copy_attributes(sourceFd, destinationFd) ||
      !copy_status(destinationFd, st))
    return -1;
  return 0;
}
