// Translation between the host's errno values and the PAL codes, and the
// error-text entry point.
//
// One table lists each PAL code with the host errno it stands for, written
// with the host's symbols; both directions are derived from it. The
// errno-to-code direction is an array indexed by errno, built at compile time
// and covering every errno up to the host's largest one in the table; errnos
// past it, negative ones and those without a row give PAL_ENONSTANDARD. Where
// two host symbols share a value (ENOTSUP and EOPNOTSUPP on this host) the
// code maps back to ENOTSUP.
#include <errno.h>
#include <netdb.h>
#include <stdio.h>
#include <string.h>

#include <array>

#include "native/libs/Common/pal-error.h"

namespace {

struct ErrnoRow {
  int32_t pal;
  int32_t host;
};

constexpr ErrnoRow kRows[] = {
    {PAL_E2BIG, E2BIG},
    {PAL_EACCES, EACCES},
    {PAL_EADDRINUSE, EADDRINUSE},
    {PAL_EADDRNOTAVAIL, EADDRNOTAVAIL},
    {PAL_EAFNOSUPPORT, EAFNOSUPPORT},
    {PAL_EAGAIN, EAGAIN},
    {PAL_EALREADY, EALREADY},
    {PAL_EBADF, EBADF},
    {PAL_EBADMSG, EBADMSG},
    {PAL_EBUSY, EBUSY},
    {PAL_ECANCELED, ECANCELED},
    {PAL_ECHILD, ECHILD},
    {PAL_ECONNABORTED, ECONNABORTED},
    {PAL_ECONNREFUSED, ECONNREFUSED},
    {PAL_ECONNRESET, ECONNRESET},
    {PAL_EDEADLK, EDEADLK},
    {PAL_EDESTADDRREQ, EDESTADDRREQ},
    {PAL_EDOM, EDOM},
    {PAL_EDQUOT, EDQUOT},
    {PAL_EEXIST, EEXIST},
    {PAL_EFAULT, EFAULT},
    {PAL_EFBIG, EFBIG},
    {PAL_EHOSTUNREACH, EHOSTUNREACH},
    {PAL_EIDRM, EIDRM},
    {PAL_EILSEQ, EILSEQ},
    {PAL_EINPROGRESS, EINPROGRESS},
    {PAL_EINTR, EINTR},
    {PAL_EINVAL, EINVAL},
    {PAL_EIO, EIO},
    {PAL_EISCONN, EISCONN},
    {PAL_EISDIR, EISDIR},
    {PAL_ELOOP, ELOOP},
    {PAL_EMFILE, EMFILE},
    {PAL_EMLINK, EMLINK},
    {PAL_EMSGSIZE, EMSGSIZE},
    {PAL_EMULTIHOP, EMULTIHOP},
    {PAL_ENAMETOOLONG, ENAMETOOLONG},
    {PAL_ENETDOWN, ENETDOWN},
    {PAL_ENETRESET, ENETRESET},
    {PAL_ENETUNREACH, ENETUNREACH},
    {PAL_ENFILE, ENFILE},
    {PAL_ENOBUFS, ENOBUFS},
    {PAL_ENODEV, ENODEV},
    {PAL_ENOENT, ENOENT},
    {PAL_ENOEXEC, ENOEXEC},
    {PAL_ENOLCK, ENOLCK},
    {PAL_ENOLINK, ENOLINK},
    {PAL_ENOMEM, ENOMEM},
    {PAL_ENOMSG, ENOMSG},
    {PAL_ENOPROTOOPT, ENOPROTOOPT},
    {PAL_ENOSPC, ENOSPC},
    {PAL_ENOSYS, ENOSYS},
    {PAL_ENOTCONN, ENOTCONN},
    {PAL_ENOTDIR, ENOTDIR},
    {PAL_ENOTEMPTY, ENOTEMPTY},
    {PAL_ENOTRECOVERABLE, ENOTRECOVERABLE},
    {PAL_ENOTSOCK, ENOTSOCK},
    {PAL_ENOTSUP, ENOTSUP},  // first, so that the code maps back to ENOTSUP
    {PAL_ENOTSUP, EOPNOTSUPP},
    {PAL_ENOTTY, ENOTTY},
    {PAL_ENXIO, ENXIO},
    {PAL_EOVERFLOW, EOVERFLOW},
    {PAL_EOWNERDEAD, EOWNERDEAD},
    {PAL_EPERM, EPERM},
    {PAL_EPIPE, EPIPE},
    {PAL_EPROTO, EPROTO},
    {PAL_EPROTONOSUPPORT, EPROTONOSUPPORT},
    {PAL_EPROTOTYPE, EPROTOTYPE},
    {PAL_ERANGE, ERANGE},
    {PAL_EROFS, EROFS},
    {PAL_ESPIPE, ESPIPE},
    {PAL_ESRCH, ESRCH},
    {PAL_ESTALE, ESTALE},
    {PAL_ETIMEDOUT, ETIMEDOUT},
    {PAL_ETXTBSY, ETXTBSY},
    {PAL_EXDEV, EXDEV},
    {PAL_ESOCKTNOSUPPORT, ESOCKTNOSUPPORT},
    {PAL_EPFNOSUPPORT, EPFNOSUPPORT},
    {PAL_ESHUTDOWN, ESHUTDOWN},
    {PAL_EHOSTDOWN, EHOSTDOWN},
    {PAL_ENODATA, ENODATA},
};

constexpr int32_t largest_host_errno() {
  int32_t largest = 0;
  for (const ErrnoRow& row : kRows)
    largest = row.host > largest ? row.host : largest;
  return largest;
}

using PlatformToPalTable = std::array<int32_t, largest_host_errno() + 1>;

constexpr PlatformToPalTable build_platform_to_pal() {
  PlatformToPalTable table{};
  for (int32_t& entry : table)
    entry = PAL_ENONSTANDARD;
  table[0] = PAL_SUCCESS;
  for (const ErrnoRow& row : kRows)
    table[row.host] = row.pal;
  return table;
}

constexpr PlatformToPalTable kPlatformToPal = build_platform_to_pal();

// The longest system error text is well under this; a longer one is cut and
// then reported as not fitting any caller buffer smaller than it.
constexpr size_t kLongestErrorText = 1024;

}  // namespace

PALEXPORT int32_t SystemNative_ConvertErrorPlatformToPal(int32_t platformErrno) {
  if (static_cast<uint32_t>(platformErrno) >= kPlatformToPal.size())
    return PAL_ENONSTANDARD;
  return kPlatformToPal[static_cast<uint32_t>(platformErrno)];
}

PALEXPORT int32_t SystemNative_ConvertErrorPalToPlatform(int32_t palError) {
  if (palError == PAL_SUCCESS)
    return 0;
  if (palError == PAL_EHOSTNOTFOUND || palError == PAL_ESOCKETERROR)
    return -palError;
  for (const ErrnoRow& row : kRows)
    if (row.pal == palError)
      return row.host;
  return -1;
}

PALEXPORT char* SystemNative_StrErrorR(int32_t platformErrno, char* buffer, int32_t bufferSize) {
  if (bufferSize < 0 || (buffer == nullptr && bufferSize > 0))
    return nullptr;
  size_t size = static_cast<size_t>(bufferSize);
  if (platformErrno == -PAL_ESOCKETERROR) {
    snprintf(buffer, size, "%s", "Unknown socket error");
    return buffer;
  }
  if (platformErrno == -PAL_EHOSTNOTFOUND) {
    snprintf(buffer, size, "%s", gai_strerror(EAI_NONAME));
    return buffer;
  }
  // The host's strerror_r is the GNU form, which cuts the text silently; the
  // text is made whole in a local buffer so that a text that does not fit is
  // reported rather than cut.
  char local[kLongestErrorText];
  const char* text = strerror_r(platformErrno, local, sizeof local);
  size_t length = strlen(text);
  if (length >= size)
    return nullptr;
  memcpy(buffer, text, length + 1);
  return buffer;
}

PALEXPORT int32_t SystemNative_GetErrNo(void) { return errno; }

PALEXPORT void SystemNative_SetErrNo(int32_t value) { errno = value; }
