// The error codes the managed side sees (PAL codes) and the entry points that
// translate between them and the host's errno values.
//
// A PAL code is 0 for success, 0x10000 + n for one errno, 0x1FFFF for an errno
// that has no code of its own, and two codes of the name-resolution layer. The
// numbers are a contract with managed code and never change; the errno values
// they stand for are the host's own.
#pragma once

#include <stdint.h>

#include "native/libs/Common/pal-export.h"

enum PalError : int32_t {
  PAL_SUCCESS = 0,
  PAL_E2BIG = 0x10001,
  PAL_EACCES = 0x10002,
  PAL_EADDRINUSE = 0x10003,
  PAL_EADDRNOTAVAIL = 0x10004,
  PAL_EAFNOSUPPORT = 0x10005,
  PAL_EAGAIN = 0x10006,
  PAL_EALREADY = 0x10007,
  PAL_EBADF = 0x10008,
  PAL_EBADMSG = 0x10009,
  PAL_EBUSY = 0x1000A,
  PAL_ECANCELED = 0x1000B,
  PAL_ECHILD = 0x1000C,
  PAL_ECONNABORTED = 0x1000D,
  PAL_ECONNREFUSED = 0x1000E,
  PAL_ECONNRESET = 0x1000F,
  PAL_EDEADLK = 0x10010,
  PAL_EDESTADDRREQ = 0x10011,
  PAL_EDOM = 0x10012,
  PAL_EDQUOT = 0x10013,
  PAL_EEXIST = 0x10014,
  PAL_EFAULT = 0x10015,
  PAL_EFBIG = 0x10016,
  PAL_EHOSTUNREACH = 0x10017,
  PAL_EIDRM = 0x10018,
  PAL_EILSEQ = 0x10019,
  PAL_EINPROGRESS = 0x1001A,
  PAL_EINTR = 0x1001B,
  PAL_EINVAL = 0x1001C,
  PAL_EIO = 0x1001D,
  PAL_EISCONN = 0x1001E,
  PAL_EISDIR = 0x1001F,
  PAL_ELOOP = 0x10020,
  PAL_EMFILE = 0x10021,
  PAL_EMLINK = 0x10022,
  PAL_EMSGSIZE = 0x10023,
  PAL_EMULTIHOP = 0x10024,
  PAL_ENAMETOOLONG = 0x10025,
  PAL_ENETDOWN = 0x10026,
  PAL_ENETRESET = 0x10027,
  PAL_ENETUNREACH = 0x10028,
  PAL_ENFILE = 0x10029,
  PAL_ENOBUFS = 0x1002A,
  PAL_ENODEV = 0x1002C,
  PAL_ENOENT = 0x1002D,
  PAL_ENOEXEC = 0x1002E,
  PAL_ENOLCK = 0x1002F,
  PAL_ENOLINK = 0x10030,
  PAL_ENOMEM = 0x10031,
  PAL_ENOMSG = 0x10032,
  PAL_ENOPROTOOPT = 0x10033,
  PAL_ENOSPC = 0x10034,
  PAL_ENOSYS = 0x10037,
  PAL_ENOTCONN = 0x10038,
  PAL_ENOTDIR = 0x10039,
  PAL_ENOTEMPTY = 0x1003A,
  PAL_ENOTRECOVERABLE = 0x1003B,
  PAL_ENOTSOCK = 0x1003C,
  PAL_ENOTSUP = 0x1003D,  // also EOPNOTSUPP
  PAL_ENOTTY = 0x1003E,
  PAL_ENXIO = 0x1003F,
  PAL_EOVERFLOW = 0x10040,
  PAL_EOWNERDEAD = 0x10041,
  PAL_EPERM = 0x10042,
  PAL_EPIPE = 0x10043,
  PAL_EPROTO = 0x10044,
  PAL_EPROTONOSUPPORT = 0x10045,
  PAL_EPROTOTYPE = 0x10046,
  PAL_ERANGE = 0x10047,
  PAL_EROFS = 0x10048,
  PAL_ESPIPE = 0x10049,
  PAL_ESRCH = 0x1004A,
  PAL_ESTALE = 0x1004B,
  PAL_ETIMEDOUT = 0x1004D,
  PAL_ETXTBSY = 0x1004E,
  PAL_EXDEV = 0x1004F,
  PAL_ESOCKTNOSUPPORT = 0x1005E,
  PAL_EPFNOSUPPORT = 0x10060,
  PAL_ESHUTDOWN = 0x1006C,
  PAL_EHOSTDOWN = 0x10070,
  PAL_ENODATA = 0x10071,
  PAL_ENONSTANDARD = 0x1FFFF,      // an errno without a code of its own
  PAL_EHOSTNOTFOUND = 0x20001,     // name resolution: host not found
  PAL_ESOCKETERROR = 0x20002,      // name resolution: unknown socket error
};

// An errno value to its PAL code; 0 stays 0, anything without a code
// (negative, unknown, beyond the host's range) is PAL_ENONSTANDARD.
PALEXPORT int32_t SystemNative_ConvertErrorPlatformToPal(int32_t platformErrno);

// A PAL code back to its errno. 0 stays 0; the two name-resolution codes
// become their own negatives (which SystemNative_StrErrorR recognises);
// anything else without an errno is -1.
PALEXPORT int32_t SystemNative_ConvertErrorPalToPlatform(int32_t palError);

// The text of an errno (or of the two negative name-resolution values) in the
// caller's buffer. Returns the buffer, or null when the size is negative or
// the system's text does not fit.
PALEXPORT char* SystemNative_StrErrorR(int32_t platformErrno, char* buffer, int32_t bufferSize);

PALEXPORT int32_t SystemNative_GetErrNo(void);
PALEXPORT void SystemNative_SetErrNo(int32_t value);
