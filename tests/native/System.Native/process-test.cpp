// Child processes through ForkAndExecProcess: redirected streams, exit codes,
// failures before and in exec, credentials; every scenario leaves no
// descriptor open and no child unreaped. Then signals, waits, identity and
// the user and group lookups.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sched.h>
#include <stdio.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native/libs/System.Native/pal-process.h"
#include "native/System.Native/child-process.h"
#include "support/temp-dir.h"

namespace {

// Returns the names under /proc/self/fd as a set, so two calls can be compared directly. The
// listing's own descriptor is left out because it is closed before the function returns; left in,
// it would look like an open descriptor.
std::set<std::string> open_descriptors() {
  std::set<std::string> fds;
  DIR* d = opendir("/proc/self/fd");
  std::string own = std::to_string(dirfd(d));  // the listing's own descriptor
  while (struct dirent* e = readdir(d))
    if (e->d_name[0] != '.' && own != e->d_name)
      fds.insert(e->d_name);
  closedir(d);
  return fds;
}

// With WNOHANG, waitpid gives 0 while children are still running and a pid when it has just reaped
// one, so only -1 with ECHILD proves that none exist. A child that had exited is reaped by this
// very check, yet the answer is still false.
bool no_children_left() {
  errno = 0;
  return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Blocks until every copy of the write end is closed, so a caller must first close any write end
// it holds itself. A read error ends the loop just as end of file does.
std::string read_all(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

// Polls until the child has exited, then returns its exit code.
int32_t wait_exit_code(int32_t pid) {
  int32_t code = -12345;
  // 2000 rounds of 5 ms give the child at least ten seconds. Any result other than the pid must be
  // 0, meaning still running; something else is recorded as a failure, but polling goes on.
  for (int i = 0; i < 2000; i++) {
    int32_t result = SystemNative_WaitPidExitedNoHang(pid, &code);
    if (result == pid)
      return code;
    EXPECT_EQ(result, 0);
    usleep(5000);
  }
  ADD_FAILURE() << "child " << pid << " did not exit";
  return -1;
}

// The -2 defaults differ from the -1 that the call stores for a failed start or a stream that is
// not redirected, so a field the call never wrote shows up in the checks.
struct Child {
  int32_t result = -2, pid = -2, in = -2, out = -2, err = -2, error = 0;
};

// Runs one ForkAndExecProcess call with a fixed two-entry environment. The single redirect flag
// covers all three streams. On success the caller owns the child and any pipe ends: it must close
// the descriptors and reap the pid.
Child start(const char* program, std::vector<const char*> args, const char* cwd = nullptr, bool redirect = true,
            bool credentials = false, uint32_t uid = 0, uint32_t gid = 0, std::vector<uint32_t> groups = {}) {
  // exec finds the end of the arguments by a null pointer. The vector is taken by value, so adding
  // it here does not change the caller's list.
  args.push_back(nullptr);
  const char* env[] = {"PATH=/usr/bin:/bin", "GREETING=hello", nullptr};
  Child c;
  errno = 0;
  c.result = SystemNative_ForkAndExecProcess(program, const_cast<char* const*>(args.data()),
                                             const_cast<char* const*>(env), cwd, redirect, redirect, redirect,
                                             credentials, uid, gid, groups.data(),
                                             static_cast<int32_t>(groups.size()), &c.pid, &c.in, &c.out, &c.err);
  // Saved at once, because later library calls, including those made while reporting a failed
  // check, may overwrite errno.
  c.error = errno;
  return c;
}

// Compares the process before and after each test: SetUp records the open descriptors and TearDown
// expects the same set and no children. A test that returns early from a failed ASSERT may
// therefore also report leftovers here.
class PalProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(no_children_left()) << "a child of an earlier test is still there";
    before = open_descriptors();
  }
  void TearDown() override {
    EXPECT_EQ(open_descriptors(), before) << "a descriptor was left open";
    EXPECT_TRUE(no_children_left()) << "a child was left unreaped";
  }
  // A failed start must store -1 in the pid and in all three descriptors, so a caller cannot
  // mistake old values for something to close or wait for.
  void expect_failed(const Child& c, int expected_errno) {
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.error, expected_errno) << strerror(c.error);
    EXPECT_EQ(c.pid, -1);
    EXPECT_EQ(c.in, -1);
    EXPECT_EQ(c.out, -1);
    EXPECT_EQ(c.err, -1);
  }
  std::set<std::string> before;
  TempDir dir;
};

TEST_F(PalProcess, RedirectedStreamsEnvironmentAndExitCode) {
  Child c = start("/bin/sh", {"sh", "-c", "read line; echo \"$GREETING $line\"; echo oops >&2; exit 3"});
  ASSERT_EQ(c.result, 0) << strerror(c.error);
  EXPECT_GT(c.pid, 0);
  // The parent's ends must close on exec; otherwise a child started later would inherit them and
  // could hold this child's streams open.
  for (int fd : {c.in, c.out, c.err})
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ASSERT_EQ(write(c.in, "world\n", 6), 6);
  close(c.in);
  // Standard output is read to its end before standard error is touched. That cannot deadlock
  // here, since the five bytes of "oops\n" fit in the pipe while nobody reads it.
  EXPECT_EQ(read_all(c.out), "hello world\n");
  EXPECT_EQ(read_all(c.err), "oops\n");
  close(c.out);
  close(c.err);
  EXPECT_EQ(wait_exit_code(c.pid), 3);
}

TEST_F(PalProcess, WorkingDirectoryAndNoRedirection) {
  std::string marker = dir / "marker";
  // The marker's name is relative, so the file appears in the temporary directory only if the
  // child really changed to it before running the shell.
  Child c = start("/bin/sh", {"sh", "-c", "pwd > marker"}, dir.path().c_str(), false);
  ASSERT_EQ(c.result, 0);
  EXPECT_EQ(c.in, -1);
  EXPECT_EQ(c.out, -1);
  EXPECT_EQ(c.err, -1);
  // Waiting comes before opening the marker: only after the shell has exited is the file sure to
  // exist and be complete.
  EXPECT_EQ(wait_exit_code(c.pid), 0);
  int fd = open(marker.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(read_all(fd), dir.path() + "\n");
  close(fd);
}

TEST_F(PalProcess, FailuresBeforeAndInExec) {
  std::string plain = dir / "plain";
  // Mode 0644 gives nobody the execute bit, so the start is refused with EACCES even when the
  // tests run as root.
  int fd = open(plain.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_EQ(write(fd, "no program here\n", 16), 16);
  close(fd);
  // Not executable: refused before any pipe or fork.
  expect_failed(start(plain.c_str(), {"plain"}), EACCES);
  expect_failed(start((dir / "missing").c_str(), {"missing"}), ENOENT);

  // Executable but of no known format: exec fails in the child, which is reaped.
  chmod(plain.c_str(), 0755);
  expect_failed(start(plain.c_str(), {"plain"}), ENOEXEC);
  // Here the program exists and the working directory does not, so ENOENT has to come from the
  // directory. The fixture's TearDown then checks that no child and no pipe end remain.
  expect_failed(start("/bin/sh", {"sh", "-c", "exit 0"}, (dir / "no-such-dir").c_str()), ENOENT);
}

TEST_F(PalProcess, KillAcceptsOnlyProbeKillAndStop) {
  Child c = start("/bin/sleep", {"sleep", "30"}, nullptr, false);
  ASSERT_EQ(c.result, 0);
  EXPECT_EQ(SystemNative_Kill(c.pid, 0), 0);
  errno = 0;
  // Signal 15 is an ordinary signal to the system's kill, but this wrapper refuses it with EINVAL
  // and the child sleeps on.
  EXPECT_EQ(SystemNative_Kill(c.pid, 15), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(SystemNative_Kill(c.pid, PAL_SIGSTOP), 0);
  int status = 0;
  // WUNTRACED makes waitpid report the stop as well as an exit. The child is not reaped by this,
  // so it can still be killed and waited for below.
  ASSERT_EQ(waitpid(c.pid, &status, WUNTRACED), c.pid);
  EXPECT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(SystemNative_Kill(c.pid, PAL_SIGKILL), 0);
  // Death by a signal is reported in the shell's way, as 128 plus the signal number: 128 + 9 = 137
  // for SIGKILL.
  EXPECT_EQ(wait_exit_code(c.pid), 128 + SIGKILL);
}

TEST_F(PalProcess, WaitIdReportsAnExitedChildWithoutReapingIt) {
  EXPECT_EQ(SystemNative_WaitIdAnyExitedNoHangNoWait(), 0);  // no children
  Child c = start("/bin/sh", {"sh", "-c", "exit 7"}, nullptr, false);
  ASSERT_EQ(c.result, 0);
  int32_t seen = 0;
  // The pause sits in the loop's step, so it runs after each poll, including the one that finds
  // the child. Having no children and having none that exited both give 0, which is why 0 means
  // "try again".
  for (int i = 0; i < 2000 && seen == 0; i++, usleep(5000))
    seen = SystemNative_WaitIdAnyExitedNoHangNoWait();
  EXPECT_EQ(seen, c.pid);
  EXPECT_EQ(SystemNative_WaitIdAnyExitedNoHangNoWait(), c.pid);  // still there
  EXPECT_EQ(wait_exit_code(c.pid), 7);
}

TEST_F(PalProcess, CredentialsAndGroupsOfTheChild) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to change credentials";
  // `id -G` prints the group id first and then the other supplementary groups, so the list {65534,
  // 100} must come back as "65534 100".
  Child c = start("/bin/sh", {"sh", "-c", "id -u; id -g; id -G"}, nullptr, true, true, 65534, 65534,
                  {65534, 100});
  ASSERT_EQ(c.result, 0) << strerror(c.error);
  close(c.in);
  EXPECT_EQ(read_all(c.out), "65534\n65534\n65534 100\n");
  close(c.out);
  close(c.err);
  EXPECT_EQ(wait_exit_code(c.pid), 0);
}

// An unprivileged caller cannot set groups: the refusal is forgiven only
// when the groups it already has are all among those asked for.
TEST(PalProcessCredentials, RefusedGroupsAreForgivenWhenAlreadyHeld) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to become another user first";
  in_child([] {
    gid_t own[] = {65534};
    // Groups and gid are changed before the uid, because once setuid has given up root the other
    // two calls would be refused. Afterwards the process holds exactly one supplementary group,
    // 65534.
    if (setgroups(1, own) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
      return 10;
    struct Case {
      std::vector<uint32_t> groups;
      // The held set is {65534}. Asking for {100, 65534} includes it and starts; {100} leaves it
      // out and fails with EPERM, as does the empty list, since the child would keep a group
      // nobody asked for.
      int expected_errno;  // 0: the child starts
    } cases[] = {{{100, 65534}, 0}, {{65534}, 0}, {{100}, EPERM}, {{}, EPERM}};
    int failures = 0;
    for (const Case& c : cases) {
      // No stream is redirected, so a successful start leaves only the pid to clean up.
      Child child = start("/bin/true", {"true"}, nullptr, false, true, 65534, 65534, c.groups);
      if (c.expected_errno == 0) {
        failures += child.result != 0;
        if (child.result == 0)
          waitpid(child.pid, nullptr, 0);
      } else {
        failures += child.result != -1 || child.error != c.expected_errno;
      }
    }
    return failures;
  });
}

// The next size is double the current one, but at least 16 and at most INT32_MAX: 8 gives 16, 20
// gives 40, and the largest value stays put instead of overflowing.
TEST(PalGroups, TheRetrySizeGrowsFromNothing) {
  EXPECT_EQ(pal_group_list_retry_size(0), 16);
  EXPECT_EQ(pal_group_list_retry_size(4), 16);
  EXPECT_EQ(pal_group_list_retry_size(8), 16);
  EXPECT_EQ(pal_group_list_retry_size(20), 40);
  EXPECT_EQ(pal_group_list_retry_size(INT32_MAX), INT32_MAX);
}

TEST(PalGroups, GroupListReportsTheSizeItNeeds) {
  struct passwd* me = getpwuid(geteuid());
  ASSERT_NE(me, nullptr);
  int32_t n = 0;
  // With no room at all the call returns -1 and writes the needed count into n, which then sizes
  // the real buffer exactly.
  EXPECT_EQ(SystemNative_GetGroupList(me->pw_name, me->pw_gid, nullptr, &n), -1);
  ASSERT_GE(n, 1);
  std::vector<uint32_t> groups(static_cast<size_t>(n));
  int32_t size = n;
  EXPECT_EQ(SystemNative_GetGroupList(me->pw_name, me->pw_gid, groups.data(), &size), n);
  EXPECT_EQ(size, n);
  EXPECT_NE(std::find(groups.begin(), groups.end(), me->pw_gid), groups.end());

  int32_t count = SystemNative_GetGroups(0, nullptr);
  ASSERT_GE(count, 0);
  // The extra element keeps the array from being empty when the process has no supplementary
  // groups.
  std::vector<uint32_t> mine(static_cast<size_t>(count) + 1);
  EXPECT_EQ(SystemNative_GetGroups(count, mine.data()), count);
}

// A user in ten groups, from a group file that a private mount namespace
// puts in place of the system's; the machine's own files are not touched.
TEST(PalGroups, AShortBufferReportsTheCountOfAUserInTenGroups) {
  TempDir dir;
  std::string fixture = dir / "group";
  FILE* file = fopen(fixture.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fprintf(file, "root:x:0:\n");
  for (int i = 0; i < 10; i++)
    fprintf(file, "pal-group%d:x:%d:pal-tester\n", i, 5000 + i);
  fclose(file);
  // An exit code of its own lets the parent tell "could not set up the namespace", which skips the
  // test, from codes 1 to 3, which fail it.
  constexpr int kNoNamespace = 77;
  int status = run_in_child([&] {
    // Order matters: first a separate mount namespace, then private propagation for the whole
    // tree, and only then the bind mount. Without the middle step the replaced group file could
    // spread to the system's own mounts.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(fixture.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
      return kNoNamespace;
    uint32_t groups[16] = {};
    // Ten groups from the file plus the primary group 4000 passed in make 11. Room for 4 must give
    // -1 and set n to 11; the second call reuses that n, which the array of 16 can hold.
    int32_t n = 4;
    if (SystemNative_GetGroupList("pal-tester", 4000, groups, &n) != -1 || n != 11)
      return 1;
    if (SystemNative_GetGroupList("pal-tester", 4000, groups, &n) != 11 || n != 11)
      return 2;
    std::set<uint32_t> got(groups, groups + 11);
    return got.count(4000) && got.count(5000) && got.count(5009) ? 0 : 3;
  });
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace)
    GTEST_SKIP() << "no private mount namespace here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(PalUsers, PasswordDatabaseLookups) {
  char buffer[4096];
  PasswdRecord record;
  ASSERT_EQ(SystemNative_GetPwUidR(0, &record, buffer, sizeof buffer), 0);
  EXPECT_STREQ(record.Name, "root");
  EXPECT_EQ(record.UserId, 0u);
  // The record's strings lie inside the caller's buffer, so they are valid only as long as that
  // buffer is.
  EXPECT_GE(record.Name, buffer);
  EXPECT_LT(record.Name, buffer + sizeof buffer);
  ASSERT_EQ(SystemNative_GetPwNamR("root", &record, buffer, sizeof buffer), 0);
  EXPECT_EQ(record.GroupId, 0u);
  EXPECT_NE(record.HomeDirectory, nullptr);

  // Filling the record with a non-zero pattern shows that the failing call itself clears the
  // fields, rather than leaving them as they were.
  memset(&record, 0x7F, sizeof record);
  EXPECT_EQ(SystemNative_GetPwNamR("no-such-user-pellaro", &record, buffer, sizeof buffer), -1);
  EXPECT_EQ(record.Name, nullptr);
  EXPECT_EQ(record.UserId, 0u);
  EXPECT_EQ(SystemNative_GetPwUidR(0, &record, buffer, -1), EINVAL);
  memset(&record, 0x7F, sizeof record);
  // Four bytes cannot hold even "root" with its terminator. Bad lengths and short buffers return
  // an errno value, while an unknown user gives -1.
  EXPECT_EQ(SystemNative_GetPwUidR(0, &record, buffer, 4), ERANGE);
  EXPECT_EQ(record.Shell, nullptr);
}

TEST(PalIdentity, PidCwdAndExecutablePath) {
  EXPECT_EQ(SystemNative_GetPid(), getpid());
  EXPECT_EQ(SystemNative_GetSid(0), getsid(0));
  EXPECT_EQ(SystemNative_GetEUid(), geteuid());
  EXPECT_EQ(SystemNative_GetEGid(), getegid());
  char cwd[PATH_MAX];
  EXPECT_EQ(SystemNative_GetCwd(cwd, sizeof cwd), cwd);
  errno = 0;
  EXPECT_EQ(SystemNative_GetCwd(cwd, -1), nullptr);
  EXPECT_EQ(errno, EINVAL);
  // The path is heap memory that the caller must free. It is compared with the resolved target of
  // /proc/self/exe.
  char* path = SystemNative_GetProcessPath();
  ASSERT_NE(path, nullptr);
  char* expected = realpath("/proc/self/exe", nullptr);
  EXPECT_STREQ(path, expected);
  free(path);
  free(expected);
}

// A format passes with at most one plain %s, because only one argument goes with it. "%%" is a
// literal percent sign and uses none, so "%%s is text" passes, while "%.*s" would need an extra
// integer.
TEST(PalSysLog, OnlyHarmlessTextsAreFormats) {
  const std::pair<const char*, bool> cases[] = {
      {"plain", true},      {"one %s here", true}, {"100%% sure %s", true}, {"%s and %s", false},
      {"%d", false},        {"%n", false},         {"%x%s", false},        {"trailing %", false},
      {"%%s is text", true}, {"%.*s", false}};
  for (const auto& [format, safe] : cases)
    EXPECT_EQ(pal_syslog_format_is_safe(format), safe) << format;
}

// The log's copy on standard error shows what was logged; in a child, which
// may change its log settings and standard error freely.
TEST(PalSysLog, ACallersConversionsAreLoggedAsText) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDERR_FILENO);
    openlog("pal-test", LOG_PERROR, LOG_USER);
    SystemNative_SysLog(LOG_INFO, "hello %s!", "world");
    SystemNative_SysLog(LOG_INFO, "%s %s %n %p", "x");
    // _exit skips the exit handlers and stdio buffers copied from the test process, which must run
    // only in the parent.
    _exit(0);
  }
  // The parent's copy of the write end has to go first, or read_all would never see end of file
  // after the child exits.
  close(fds[1]);
  std::string text = read_all(fds[0]);
  close(fds[0]);
  waitpid(child, nullptr, 0);
  EXPECT_NE(text.find("hello world!"), std::string::npos) << text;
  // This format wants more than one argument, so it must appear literally in the log instead of
  // being expanded.
  EXPECT_NE(text.find("%s %s %n %p"), std::string::npos) << text;
}

}  // namespace
