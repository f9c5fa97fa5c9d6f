// Starting child processes, signals and waits, and the process's identity.
//
// A child is started with fork and execve. Its redirected standard streams
// and an exec-error pipe are made with close-on-exec; the child reports a
// failure before or in exec by writing its errno into the exec-error pipe,
// so the parent learns that exec failed (4 bytes) or succeeded (end of file,
// the write end closed by exec). One child is created at a time under
// ProcessCreateLock, with every signal blocked around fork so that no handler
// runs in the child before its handlers are reset. On every failure path the
// parent closes what it opened and reaps the child it made.
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "native/libs/System.Native/minipal.h"
#include "native/libs/Common/pal-retry.h"
#include "native/libs/System.Native/pal-io.h"
#include "native/libs/System.Native/pal-process.h"

namespace {

pthread_mutex_t ProcessCreateLock = PTHREAD_MUTEX_INITIALIZER;

// Above this many groups the host may refuse the whole list; the child then
// settles for the first ones.
constexpr int32_t kGroupsWhenTooMany = 16;

void close_if_open(int& fd) {
  if (fd != -1) {
    close(fd);
    fd = -1;
  }
}

// Moves the errno value through the exec-error pipe with `transfer` (read or
// write), continuing after EINTR and partial transfers; true when all four
// bytes moved.
template <typename Transfer>
bool transfer_errno(int fd, int* error, Transfer transfer) {
  char* bytes = reinterpret_cast<char*>(error);
  size_t done = 0;
  while (done < sizeof *error) {
    ssize_t n = transfer(fd, bytes + done, sizeof *error - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<size_t>(n);
  }
  return done == sizeof *error;
}

// --- In the child: only async-signal-safe calls from here to exec. ---

[[noreturn]] void exit_child(int error_pipe) {
  int error = errno;
  if (error_pipe != -1)
    transfer_errno(error_pipe, &error, [](int fd, char* bytes, size_t n) { return write(fd, bytes, n); });
  _exit(error != 0 ? error : 1);
}

// Handlers the parent installed would run the parent's code in the child;
// ignored signals stay ignored, as the new program expects.
void reset_signal_handlers() {
  for (int sig = 1; sig < 32; sig++) {
    if (sig == SIGKILL || sig == SIGSTOP)
      continue;
    struct sigaction current;
    if (sigaction(sig, nullptr, &current) != 0)
      continue;
    bool is_function = (current.sa_flags & SA_SIGINFO) ? current.sa_sigaction != nullptr
                                                       : current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
    if (!is_function)
      continue;
    struct sigaction default_action = {};
    default_action.sa_handler = SIG_DFL;
    sigaction(sig, &default_action, nullptr);
  }
}

// Makes `fd` the standard descriptor `target`, open across exec.
bool dup_onto(int fd, int target) {
  if (fd == target) {
    int flags = fcntl(fd, F_GETFD);
    return flags != -1 && fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) == 0;
  }
  return pal_retry_on_eintr([&] { return dup2(fd, target); }) != -1;
}

// The supplementary groups for the new program. When the host refuses the
// list (not permitted, or too long), the child's current groups are kept if
// they are already among those asked for; a list that was only too long is
// cut to its first entries.
bool set_groups(const uint32_t* groups, int32_t count, const uint32_t* sorted, gid_t* current_buffer,
                int32_t current_capacity) {
  if (setgroups(static_cast<size_t>(count), reinterpret_cast<const gid_t*>(groups)) == 0)
    return true;
  int failure = errno;
  bool too_many = failure == EINVAL && count > kGroupsWhenTooMany;
  if (failure != EPERM && !too_many)
    return false;
  // With no list given there is no buffer: only the count is read.
  int current = getgroups(current_capacity, current_buffer);
  if (current == 0 && count == 0)
    return true;
  if (current > 0 && count > 0) {
    bool all_asked = true;
    for (int i = 0; i < current && all_asked; i++)
      all_asked = std::binary_search(sorted, sorted + count, static_cast<uint32_t>(current_buffer[i]));
    if (all_asked)
      return true;
  }
  if (too_many)
    return setgroups(kGroupsWhenTooMany, reinterpret_cast<const gid_t*>(sorted)) == 0;
  errno = failure;
  return false;
}

struct ChildPlan {
  const char* filename;
  char* const* argv;
  char* const* envp;
  const char* cwd;
  int stdin_read, stdout_write, stderr_write, error_write;
  bool set_credentials;
  uid_t user;
  gid_t group;
  const uint32_t* groups;
  int32_t groups_length;
  const uint32_t* sorted_groups;
  gid_t* current_groups;
  int32_t current_capacity;
  const sigset_t* old_mask;
};

[[noreturn]] void run_child(const ChildPlan& plan) {
  reset_signal_handlers();
  if (pthread_sigmask(SIG_SETMASK, plan.old_mask, nullptr) != 0)
    exit_child(plan.error_write);
  if ((plan.stdin_read != -1 && !dup_onto(plan.stdin_read, STDIN_FILENO)) ||
      (plan.stdout_write != -1 && !dup_onto(plan.stdout_write, STDOUT_FILENO)) ||
      (plan.stderr_write != -1 && !dup_onto(plan.stderr_write, STDERR_FILENO)))
    exit_child(plan.error_write);
  if (plan.set_credentials) {
    if (!set_groups(plan.groups, plan.groups_length, plan.sorted_groups, plan.current_groups,
                    plan.current_capacity) ||
        setgid(plan.group) != 0 || setuid(plan.user) != 0)
      exit_child(plan.error_write);
  }
  if (plan.cwd != nullptr && pal_retry_on_eintr([&] { return chdir(plan.cwd); }) != 0)
    exit_child(plan.error_write);
  execve(plan.filename, plan.argv, plan.envp);
  exit_child(plan.error_write);
}

// --- In the parent. ---

// The errno the child reported through the exec-error pipe, or 0 when exec
// succeeded (end of file) or nothing whole could be read.
int read_child_error(int error_read) {
  int error = 0;
  bool whole = transfer_errno(error_read, &error, [](int fd, char* bytes, size_t n) { return read(fd, bytes, n); });
  return whole ? error : 0;
}

bool make_pipe(bool wanted, int ends[2]) {
  if (!wanted)
    return true;
  int32_t fds[2];
  if (SystemNative_Pipe(fds, PAL_PIPE_CLOEXEC) != 0)
    return false;
  ends[0] = fds[0];
  ends[1] = fds[1];
  return true;
}

}  // namespace

PALEXPORT int32_t SystemNative_ForkAndExecProcess(const char* filename, char* const argv[], char* const envp[],
                                                  const char* cwd, int32_t redirectStdin, int32_t redirectStdout,
                                                  int32_t redirectStderr, int32_t setCredentials, uint32_t userId,
                                                  uint32_t groupId, uint32_t* groups, int32_t groupsLength,
                                                  int32_t* childPid, int32_t* stdinFd, int32_t* stdoutFd,
                                                  int32_t* stderrFd) {
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, exec_error[2] = {-1, -1};
  pid_t pid = -1;
  bool success = false;
  bool locked = false;
  uint32_t* sorted_groups = nullptr;
  gid_t* current_groups = nullptr;
  int32_t current_capacity = 0;

  int cancel_state;
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancel_state);

  if (groupsLength < 0 || (groupsLength > 0 && groups == nullptr)) {
    errno = EINVAL;
    goto done;
  }
  if (setCredentials && groupsLength > 0) {
    // For the child: the asked-for list sorted for searching, and room for
    // its current groups (the caller's list is left as it is).
    current_capacity = groupsLength;
    sorted_groups = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * static_cast<size_t>(groupsLength)));
    current_groups = static_cast<gid_t*>(malloc(sizeof(gid_t) * static_cast<size_t>(current_capacity)));
    if (sorted_groups == nullptr || current_groups == nullptr) {
      errno = ENOMEM;
      goto done;
    }
    std::copy(groups, groups + groupsLength, sorted_groups);
    std::sort(sorted_groups, sorted_groups + groupsLength);
  }
  if (access(filename, X_OK) != 0)
    goto done;
  if (int error = pthread_mutex_lock(&ProcessCreateLock); error != 0) {
    errno = error;
    goto done;
  }
  locked = true;
  if (!make_pipe(redirectStdin, in) || !make_pipe(redirectStdout, out) || !make_pipe(redirectStderr, err))
    goto done;
  make_pipe(true, exec_error);  // without it a failed exec goes unnoticed, but the child still starts

  {
    sigset_t all, old_mask;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old_mask);
    ChildPlan plan = {filename,     argv,          envp,          cwd,        in[0],          out[1],
                      err[1],       exec_error[1], setCredentials != 0,        userId,         groupId,
                      groups,       groupsLength,  sorted_groups, current_groups, current_capacity, &old_mask};
    pid = fork();
    if (pid == 0)
      run_child(plan);
    int fork_error = errno;
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    errno = fork_error;
  }
  if (pid > 0) {
    *childPid = pid;
    *stdinFd = in[1];
    *stdoutFd = out[0];
    *stderrFd = err[0];
    success = true;
  }

done:
  if (locked)
    pthread_mutex_unlock(&ProcessCreateLock);
  {
    int saved_errno = errno;
    close_if_open(in[0]);
    close_if_open(out[1]);
    close_if_open(err[1]);
    close_if_open(exec_error[1]);
    if (exec_error[0] != -1) {
      if (pid > 0) {
        if (int child_error = read_child_error(exec_error[0]); child_error != 0) {
          success = false;
          saved_errno = child_error;
        }
      }
      close_if_open(exec_error[0]);
    }
    if (!success) {
      close_if_open(in[1]);
      close_if_open(out[0]);
      close_if_open(err[0]);
      if (pid > 0)
        pal_retry_on_eintr([&] { return waitpid(pid, nullptr, 0); });
      if (childPid) *childPid = -1;
      if (stdinFd) *stdinFd = -1;
      if (stdoutFd) *stdoutFd = -1;
      if (stderrFd) *stderrFd = -1;
    }
    free(sorted_groups);
    free(current_groups);
    pthread_setcancelstate(cancel_state, nullptr);
    errno = saved_errno;
  }
  return success ? 0 : -1;
}

PALEXPORT int32_t SystemNative_Kill(int32_t pid, int32_t signal) {
  int host_signal;
  switch (signal) {
    case PAL_SIGNAL_NONE: host_signal = 0; break;
    case PAL_SIGKILL: host_signal = SIGKILL; break;
    case PAL_SIGSTOP: host_signal = SIGSTOP; break;
    default: errno = EINVAL; return -1;
  }
  return kill(pid, host_signal);
}

PALEXPORT int32_t SystemNative_GetPid(void) { return getpid(); }

PALEXPORT int32_t SystemNative_GetSid(int32_t pid) { return getsid(pid); }

PALEXPORT uint32_t SystemNative_GetEUid(void) { return geteuid(); }

PALEXPORT uint32_t SystemNative_GetEGid(void) { return getegid(); }

// The child stays waitable: this only asks whether one has exited.
PALEXPORT int32_t SystemNative_WaitIdAnyExitedNoHangNoWait(void) {
  siginfo_t info = {};
  int result = pal_retry_on_eintr([&] { return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT); });
  if (result == -1)
    return errno == ECHILD ? 0 : -1;
  return info.si_pid;
}

PALEXPORT int32_t SystemNative_WaitPidExitedNoHang(int32_t pid, int32_t* exitCode) {
  int status = 0;
  int result = pal_retry_on_eintr([&] { return waitpid(pid, &status, WNOHANG); });
  if (result > 0) {
    if (WIFEXITED(status))
      *exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      *exitCode = 128 + WTERMSIG(status);
  }
  return result;
}

PALEXPORT char* SystemNative_GetCwd(char* buffer, int32_t size) {
  if (size < 0) {
    errno = EINVAL;
    return nullptr;
  }
  return getcwd(buffer, static_cast<size_t>(size));
}

extern "C" char* minipal_getexepath(void) {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    errno = EINVAL;
    return nullptr;
  }
  path[length] = '\0';
  return realpath(path, nullptr);
}

PALEXPORT char* SystemNative_GetProcessPath(void) { return minipal_getexepath(); }
