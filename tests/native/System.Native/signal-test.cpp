// Signal handling, each scenario in a process of its own (dispositions and
// the signal thread are process-wide), and the low-level monitor.
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "native/libs/System.Native/pal-signal.h"
#include "native/System.Native/child-process.h"

namespace {

// The number of threads of this process that run under `name`.
int threads_named(const char* name) {
  DIR* d = opendir("/proc/self/task");
  int found = 0;
  while (struct dirent* e = readdir(d)) {
    if (e->d_name[0] == '.')
      continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string line;
    std::getline(comm, line);
    found += line == name;
  }
  closedir(d);
  return found;
}

// Polls `done` for up to ten seconds.
template <typename Done>
bool eventually(Done done) {
  for (int i = 0; i < 2000; i++) {
    if (done())
      return true;
    usleep(5000);
  }
  return done();
}

std::atomic<int> g_calls{0};
std::atomic<int> g_reap_all{-1};
std::atomic<int> g_configure{-1};
std::atomic<bool> g_release{false};

int32_t recording_callback(int32_t reapAll, int32_t configureConsole) {
  g_reap_all = reapAll;
  g_configure = configureConsole;
  g_calls++;
  return 1;  // asks for delayed console configuration; the default handling clears it
}

int32_t blocking_callback(int32_t, int32_t) {
  g_calls++;
  while (!g_release)
    usleep(1000);
  return 0;
}

TEST(PalSignals, InitialisationRunsOnceAndNamesItsThread) {
  in_child([] {
    if (strlen(kSignalThreadName) > 15)
      return 1;
    if (SystemNative_InitializeTerminalAndSignalHandling() != 1)
      return 2;
    if (SystemNative_InitializeTerminalAndSignalHandling() != 1)
      return 2;
    if (!eventually([] { return threads_named(kSignalThreadName) > 0; }))
      return 3;
    usleep(20000);  // time for a second thread, were one made
    return threads_named(kSignalThreadName) == 1 ? 0 : 4;
  });
}

TEST(PalSignals, SigChldReachesTheRegisteredCallback) {
#if defined(__SANITIZE_THREAD__)
  // The thread sanitizer's signal wrapper loses an occasional signal (about
  // one run in 150 on two cores): the grandchild is a zombie, yet no handler
  // ran. The other builds run this test.
  GTEST_SKIP() << "a single signal can be lost under the thread sanitizer";
#endif
  in_child([] {
    if (SystemNative_InitializeTerminalAndSignalHandling() != 1)
      return 1;
    SystemNative_RegisterForSigChld(recording_callback);
    struct sigaction installed;
    sigaction(SIGCHLD, nullptr, &installed);
    if (!(installed.sa_flags & SA_SIGINFO) || !(installed.sa_flags & SA_RESTART))
      return 2;
    pid_t grandchild = fork();
    if (grandchild == 0)
      _exit(0);
    if (!eventually([] { return g_calls > 0; }))
      return 3;
    if (g_reap_all != 0 || g_configure != 1)
      return 4;
    return waitpid(grandchild, nullptr, 0) == grandchild ? 0 : 5;  // left for the caller to reap
  });
}

TEST(PalSignals, IgnoredSigChldGetsNoHandler) {
  in_child([] {
    signal(SIGCHLD, SIG_IGN);
    if (SystemNative_InitializeTerminalAndSignalHandling() != 1)
      return 1;
    SystemNative_RegisterForSigChld(recording_callback);
    struct sigaction installed;
    sigaction(SIGCHLD, nullptr, &installed);
    if (installed.sa_handler != SIG_IGN)
      return 2;
    SystemNative_RegisterForSigChld(recording_callback);  // still nothing installed
    sigaction(SIGCHLD, nullptr, &installed);
    return installed.sa_handler == SIG_IGN ? 0 : 3;
  });
}

TEST(PalSignals, UncanceledTerminationSignalsTakeTheirDefaultAction) {
  int status = run_in_child([] {
    SystemNative_InitializeTerminalAndSignalHandling();
    SystemNative_HandleNonCanceledPosixSignal(SIGTERM);
    sleep(5);
    return 0;
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;

  status = run_in_child([] {
    SystemNative_HandleNonCanceledPosixSignal(SIGUSR1);  // default disposition: re-sent
    sleep(5);
    return 0;
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1) << status;

  in_child([] {
    for (int sig : {SIGURG, SIGTSTP, SIGCONT, SIGTTIN, SIGTTOU, SIGWINCH, SIGCHLD})
      SystemNative_HandleNonCanceledPosixSignal(sig);  // nothing to do for these
    return 0;
  });
}

// While the signal thread is held in the managed callback, far more signals
// arrive than the pipe holds: the handler drops what does not fit rather
// than block the thread it interrupted.
TEST(PalSignals, AFloodOfSignalsNeverBlocksTheHandler) {
  in_child([] {
    if (SystemNative_InitializeTerminalAndSignalHandling() != 1)
      return 1;
    SystemNative_RegisterForSigChld(blocking_callback);
    // Sent until one arrives: a sanitizer may lose a single signal.
    if (!eventually([] { return g_calls > 0 || (kill(getpid(), SIGCHLD), false); }))
      return 2;
    for (int i = 0; i < 200000; i++)
      kill(getpid(), SIGCHLD);  // the pipe holds 65536 bytes
    g_release = true;
    return eventually([] { return g_calls > 1; }) ? 0 : 3;
  });
}

// The callback is replaced while the signal thread is dispatching with it.
TEST(PalSignals, TheCallbackIsReplacedWhileSignalsArrive) {
  in_child([] {
    if (SystemNative_InitializeTerminalAndSignalHandling() != 1)
      return 1;
    g_release = true;
    SystemNative_RegisterForSigChld(recording_callback);
    std::atomic<bool> stop{false};
    std::thread replacer([&] {
      while (!stop)
        SystemNative_RegisterForSigChld(g_calls % 2 ? recording_callback : blocking_callback);
    });
    for (int i = 0; i < 2000; i++)
      kill(getpid(), SIGCHLD);
    bool seen = eventually([] { return g_calls > 0; });
    stop = true;
    replacer.join();
    return seen ? 0 : 2;
  });
}

TEST(PalMonitor, TimedWaitIntervalAndWakes) {
  struct timespec interval = pal_monitor_interval(1500);
  EXPECT_EQ(interval.tv_sec, 1);
  EXPECT_EQ(interval.tv_nsec, 500000000);
  interval = pal_monitor_interval(999);
  EXPECT_EQ(interval.tv_sec, 0);
  EXPECT_EQ(interval.tv_nsec, 999000000);

  LowLevelMonitorRecord* monitor = SystemNative_LowLevelMonitor_Create();
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(SystemNative_LowLevelMonitor_Acquire(monitor), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SystemNative_LowLevelMonitor_TimedWait(monitor, 50), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
  EXPECT_EQ(SystemNative_LowLevelMonitor_TimedWait(monitor, -1), 0);  // no time at all
  EXPECT_EQ(SystemNative_LowLevelMonitor_Release(monitor), 0);

  // A wake by Signal_Release; the flag guards against a spurious wake.
  bool ready = false;
  std::thread waker([&] {
    SystemNative_LowLevelMonitor_Acquire(monitor);
    ready = true;
    SystemNative_LowLevelMonitor_Signal_Release(monitor);
  });
  SystemNative_LowLevelMonitor_Acquire(monitor);
  int32_t woken = 1;
  while (!ready && woken == 1)
    woken = SystemNative_LowLevelMonitor_TimedWait(monitor, 10000);
  EXPECT_TRUE(ready);
  EXPECT_EQ(woken, 1);
  SystemNative_LowLevelMonitor_Release(monitor);
  waker.join();
  SystemNative_LowLevelMonitor_Destroy(monitor);
}

TEST(PalMonitor, WaitersAndSignallersHandOverCounts) {
  LowLevelMonitorRecord* monitor = SystemNative_LowLevelMonitor_Create();
  int produced = 0, consumed = 0;
  std::thread consumer([&] {
    for (int i = 0; i < 1000; i++) {
      SystemNative_LowLevelMonitor_Acquire(monitor);
      while (produced == consumed)
        SystemNative_LowLevelMonitor_Wait(monitor);
      consumed++;
      SystemNative_LowLevelMonitor_Signal_Release(monitor);
    }
  });
  for (int i = 0; i < 1000; i++) {
    SystemNative_LowLevelMonitor_Acquire(monitor);
    while (produced != consumed)
      SystemNative_LowLevelMonitor_Wait(monitor);
    produced++;
    SystemNative_LowLevelMonitor_Signal_Release(monitor);
  }
  consumer.join();
  EXPECT_EQ(consumed, 1000);
  SystemNative_LowLevelMonitor_Destroy(monitor);
  EXPECT_EQ(SystemNative_SchedGetCpu(), -1);
}

}  // namespace
