// Password-database and group-list lookups, and the system log.
//
// The host's group-list call is not safe to run on several threads at once,
// so calls are serialised under s_groupLock. It reports a short buffer with
// the size it needs; where a host does not, the caller is asked to retry
// with twice its size, and at least 16 entries, so that a caller that
// started from nothing still grows.
#include <errno.h>
#include <grp.h>
#include <pthread.h>
#include <pwd.h>
#include <string.h>
#include <syslog.h>
#include <unistd.h>

#include "native/libs/Common/pal-retry.h"
#include "native/libs/System.Native/pal-process.h"

namespace {

pthread_mutex_t s_groupLock = PTHREAD_MUTEX_INITIALIZER;
constexpr int32_t kSmallestGroupRetry = 16;

int32_t fill_passwd(int error, struct passwd* found, PasswdRecord* record) {
  *record = PasswdRecord{};
  if (error != 0)
    return error;
  if (found == nullptr)
    return -1;
  record->Name = found->pw_name;
  record->Password = found->pw_passwd;
  record->UserId = found->pw_uid;
  record->GroupId = found->pw_gid;
  record->UserInfo = found->pw_gecos;
  record->HomeDirectory = found->pw_dir;
  record->Shell = found->pw_shell;
  return 0;
}

template <typename Lookup>
int32_t lookup_passwd(PasswdRecord* record, int32_t bufferSize, Lookup lookup) {
  if (bufferSize < 0)
    return EINVAL;
  struct passwd entry;
  struct passwd* found = nullptr;
  int error;
  do {
    error = lookup(&entry, static_cast<size_t>(bufferSize), &found);
  } while (error == EINTR);
  return fill_passwd(error, found, record);
}

}  // namespace

int32_t pal_group_list_retry_size(int32_t given) {
  int32_t doubled = given > INT32_MAX / 2 ? INT32_MAX : given * 2;
  return doubled < kSmallestGroupRetry ? kSmallestGroupRetry : doubled;
}

PALEXPORT int32_t SystemNative_GetPwUidR(uint32_t uid, PasswdRecord* pwd, char* buf, int32_t bufferSize) {
  return lookup_passwd(pwd, bufferSize, [&](struct passwd* entry, size_t size, struct passwd** found) {
    return getpwuid_r(uid, entry, buf, size, found);
  });
}

PALEXPORT int32_t SystemNative_GetPwNamR(const char* name, PasswdRecord* pwd, char* buf, int32_t bufferSize) {
  return lookup_passwd(pwd, bufferSize, [&](struct passwd* entry, size_t size, struct passwd** found) {
    return getpwnam_r(name, entry, buf, size, found);
  });
}

PALEXPORT int32_t SystemNative_GetGroupList(const char* name, uint32_t group, uint32_t* groups, int32_t* ngroups) {
  for (;;) {
    errno = 0;
    int32_t given = *ngroups;
    int n = given;
    if (int error = pthread_mutex_lock(&s_groupLock); error != 0) {
      errno = error;
      *ngroups = -1;
      return -1;
    }
    int result = getgrouplist(name, group, reinterpret_cast<gid_t*>(groups), &n);
    int lookup_errno = errno;
    pthread_mutex_unlock(&s_groupLock);
    errno = lookup_errno;

    if (result != -1) {
      *ngroups = result < 0 ? -1 : n;
      return result;
    }
    if (n > given) {
      *ngroups = n;
      return -1;
    }
    if (n == given && lookup_errno == 0) {
      *ngroups = pal_group_list_retry_size(given);
      return -1;
    }
    if (lookup_errno != EINTR) {
      *ngroups = -1;
      return -1;
    }
  }
}

PALEXPORT int32_t SystemNative_GetGroups(int32_t ngroups, uint32_t* groups) {
  return getgroups(ngroups, reinterpret_cast<gid_t*>(groups));
}

// A caller's text is used as a format only when it is harmless as one: no
// conversion but "%%" and at most one "%s" for the one argument. Any other
// text is logged as it is, so it can never read or write through the
// conversions it holds.
bool pal_syslog_format_is_safe(const char* format) {
  int strings = 0;
  for (const char* p = format; *p; p++) {
    if (*p != '%')
      continue;
    if (p[1] == '%') {
      p++;
    } else if (p[1] == 's') {
      if (++strings > 1)
        return false;
      p++;
    } else {
      return false;
    }
  }
  return true;
}

PALEXPORT void SystemNative_SysLog(int32_t priority, const char* message, const char* arg1) {
  if (message == nullptr)
    return;
  if (pal_syslog_format_is_safe(message))
    syslog(priority | LOG_USER, message, arg1);  // a format with at most one "%s"
  else
    syslog(priority | LOG_USER, "%s", message);
}
