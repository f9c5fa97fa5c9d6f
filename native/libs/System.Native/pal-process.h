// The process and user entry points of "libSystem.Native": starting a child
// with redirected standard streams and optional credentials, signals and
// waits, the process's identity, working directory and executable path, the
// system log, and password-database and group-list lookups.
#pragma once

#include <stdint.h>

#include "native/libs/Common/pal-export.h"
#include "native/libs/Common/pal-records.h"

// Signals the managed side may send.
enum : int32_t {
  PAL_SIGNAL_NONE = 0,  // an existence probe
  PAL_SIGKILL = 9,
  PAL_SIGSTOP = 19,
};

PALEXPORT int32_t SystemNative_ForkAndExecProcess(const char* filename, char* const argv[], char* const envp[],
                                                  const char* cwd, int32_t redirectStdin, int32_t redirectStdout,
                                                  int32_t redirectStderr, int32_t setCredentials, uint32_t userId,
                                                  uint32_t groupId, uint32_t* groups, int32_t groupsLength,
                                                  int32_t* childPid, int32_t* stdinFd, int32_t* stdoutFd,
                                                  int32_t* stderrFd);
PALEXPORT int32_t SystemNative_Kill(int32_t pid, int32_t signal);
PALEXPORT int32_t SystemNative_GetPid(void);
PALEXPORT int32_t SystemNative_GetSid(int32_t pid);
PALEXPORT uint32_t SystemNative_GetEUid(void);
PALEXPORT uint32_t SystemNative_GetEGid(void);
PALEXPORT int32_t SystemNative_WaitIdAnyExitedNoHangNoWait(void);
PALEXPORT int32_t SystemNative_WaitPidExitedNoHang(int32_t pid, int32_t* exitCode);
PALEXPORT char* SystemNative_GetCwd(char* buffer, int32_t size);
PALEXPORT char* SystemNative_GetProcessPath(void);
PALEXPORT void SystemNative_SysLog(int32_t priority, const char* message, const char* arg1);

PALEXPORT int32_t SystemNative_GetPwUidR(uint32_t uid, PasswdRecord* pwd, char* buf, int32_t bufferSize);
PALEXPORT int32_t SystemNative_GetPwNamR(const char* name, PasswdRecord* pwd, char* buf, int32_t bufferSize);
PALEXPORT int32_t SystemNative_GetGroupList(const char* name, uint32_t group, uint32_t* groups, int32_t* ngroups);
PALEXPORT int32_t SystemNative_GetGroups(int32_t ngroups, uint32_t* groups);

// Internal, for the group-list rule's test: the size to ask the caller for
// next when the host reports a short buffer without the size it needs.
int32_t pal_group_list_retry_size(int32_t given);
// Internal, for the system log's test: whether a caller's text may be used as
// a format (no conversion but "%%" and at most one "%s").
bool pal_syslog_format_is_safe(const char* format);
