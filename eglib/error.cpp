/*
 * The container library's error record `GError` and the mapping from errno
 * values (the host's own numbers) to the file error codes 0–24.
 */
#include "eglib/glib.h"

#include <errno.h>

namespace {

// Shared by both public constructors. The domain pointer is stored as is, so its string must
// outlive the record; the message is a separate heap block owned by the record.
GError* error_new_valist(const char* domain, int32_t code, const char* format, va_list args) {
  GError* error = vexaeg_new(GError, 1);
  error->domain = domain;
  error->code = code;
  // The block from vexaeg_new is not zeroed, so a failed format must still set message. The bad
  // format is passed as a %s argument, which keeps its own conversions from being interpreted
  // again.
  if (vexaeg_g_vasprintf(&error->message, format, args) < 0)
    error->message = vexaeg_g_strdup_printf("internal: invalid format string %s", format);
  return error;
}

}  // namespace

extern "C" GError* vexaeg_g_error_new(const char* domain, int32_t code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  GError* error = error_new_valist(domain, code, format, args);
  // The result waits in a local because va_end has to run before the return.
  va_end(args);
  return error;
}

// A null slot means the caller wants no details, and nothing is formatted. Otherwise the slot's
// old value is overwritten unread, so release any record held there first.
extern "C" void vexaeg_g_set_error(GError** error, const char* domain, int32_t code, const char* format, ...) {
  if (!error)
    return;
  va_list args;
  va_start(args, format);
  *error = error_new_valist(domain, code, format, args);
  va_end(args);
}

extern "C" void vexaeg_g_error_free(GError* error) {
  if (!error)
    return;
  // The message goes first, since it is reachable only through the record; domain is borrowed and
  // stays.
  free(error->message);
  free(error);
}

extern "C" GFileError vexaeg_g_file_error_from_errno(int err_no) {
  switch (err_no) {
    case EEXIST: return G_FILE_ERROR_EXIST;
    case EISDIR: return G_FILE_ERROR_ISDIR;
    case EACCES: return G_FILE_ERROR_ACCES;
    case ENAMETOOLONG: return G_FILE_ERROR_NAMETOOLONG;
    case ENOENT: return G_FILE_ERROR_NOENT;
    case ENOTDIR: return G_FILE_ERROR_NOTDIR;
    case ENXIO: return G_FILE_ERROR_NXIO;
    case ENODEV: return G_FILE_ERROR_NODEV;
    case EROFS: return G_FILE_ERROR_ROFS;
    case ETXTBSY: return G_FILE_ERROR_TXTBSY;
    case EFAULT: return G_FILE_ERROR_FAULT;
    case ELOOP: return G_FILE_ERROR_LOOP;
    case ENOSPC: return G_FILE_ERROR_NOSPC;
    case ENOMEM: return G_FILE_ERROR_NOMEM;
    case EMFILE: return G_FILE_ERROR_MFILE;
    case ENFILE: return G_FILE_ERROR_NFILE;
    case EBADF: return G_FILE_ERROR_BADF;
    case EINVAL: return G_FILE_ERROR_INVAL;
    case EPIPE: return G_FILE_ERROR_PIPE;
    case EAGAIN: return G_FILE_ERROR_AGAIN;
    case EINTR: return G_FILE_ERROR_INTR;
    case EIO: return G_FILE_ERROR_IO;
    case EPERM: return G_FILE_ERROR_PERM;
    case ENOSYS: return G_FILE_ERROR_NOSYS;
    // Any unlisted value lands here, including 0, so success also maps to 24.
    default: return G_FILE_ERROR_FAILED;
  }
}
