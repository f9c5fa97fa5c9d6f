// Signal handling: a handler that only writes the signal's number into a
// pipe, and the thread that reads the pipe and dispatches.
//
// The pipe's write end is non-blocking. When the pipe is full (a flood of
// signals while the thread is busy in a managed callback) the handler drops
// the byte: signals coalesce anyway, and the thread still has earlier bytes
// of the same signals to read. A blocking write could stop the handler for
// good, and with it the thread it interrupted, which may be the reader.
//
// Only SIGCHLD gets a handler here (RegisterForSigChld). The dispositions a
// handler replaced are kept so that the default action of a signal the
// managed side did not cancel can be taken by restoring them and sending the
// signal again. `lock` orders initialisation, installation, reaping without a
// callback and restoring; the SIGCHLD callback is stored atomically, since
// the signal thread reads it without the lock.
#include "native/libs/System.Native/pal-signal.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "native/libs/Common/pal-retry.h"
#include "native/libs/System.Native/pal-io.h"

// The host allows thread names of 15 characters; the signal thread's full
// name, "Kaplet SigHandler", is cut to fit.
const char kSignalThreadName[] = "Kaplet SigHandl";

namespace {

constexpr int kSignalSlots = 32;  // signals 1 to 32, indexed by number - 1

pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
int g_signalPipe[2] = {-1, -1};
struct sigaction g_origSigHandler[kSignalSlots];
bool g_handlerIsInstalled[kSignalSlots];
std::atomic<SigChldCallback> g_sigChldCallback{nullptr};
std::atomic<bool> g_sigChldConsoleConfigurationDelayed{false};
pid_t g_pid;
int32_t initialized = 0;
bool initialization_tried = false;

struct sigaction* saved_disposition(int sig) {
  return sig >= 1 && sig <= kSignalSlots ? &g_origSigHandler[sig - 1] : nullptr;
}

bool is_function(const struct sigaction& action) {
  if (action.sa_flags & SA_SIGINFO)
    return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

bool is_ignored(const struct sigaction& action) {
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

bool is_default(const struct sigaction& action) {
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

void SignalHandler(int sig, siginfo_t* info, void* context) {
  int saved_errno = errno;
  if (sig != SIGINT && sig != SIGQUIT && sig != SIGTERM) {
    const struct sigaction* original = saved_disposition(sig);
    if (original != nullptr && is_function(*original)) {
      if (original->sa_flags & SA_SIGINFO)
        original->sa_sigaction(sig, info, context);
      else
        original->sa_handler(sig);
    }
  }
  unsigned char byte = static_cast<unsigned char>(sig);
  ssize_t written;
  do {
    written = write(g_signalPipe[1], &byte, 1);
  } while (written < 0 && errno == EINTR);
  if (written != 1 && !(written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)))
    abort();
  errno = saved_errno;
}

// Reaps every exited child; used when no one else will (process 1, or
// SIGCHLD ignored by the process) and no managed callback is registered.
void reap_all_children() {
  pthread_mutex_lock(&lock);
  if (g_sigChldCallback.load(std::memory_order_acquire) == nullptr) {
    for (;;) {
      pid_t pid = waitpid(-1, nullptr, WNOHANG);
      if (pid > 0)
        continue;
      if (pid < 0 && errno == EINTR)
        continue;
      break;
    }
  }
  pthread_mutex_unlock(&lock);
}

void dispatch_sigchld() {
  bool reap_all = g_pid == 1 || is_ignored(*saved_disposition(SIGCHLD));
  SigChldCallback callback = g_sigChldCallback.load(std::memory_order_acquire);
  if (callback == nullptr) {
    if (reap_all)
      reap_all_children();
    return;
  }
  // No signal carries a managed registration, so the console is always
  // configured at once.
  if (callback(reap_all ? 1 : 0, 1) != 0)
    g_sigChldConsoleConfigurationDelayed.store(true);
}

void* SignalHandlerLoop(void* cell) {
  int read_end = *static_cast<int*>(cell);
  free(cell);
  for (;;) {
    unsigned char byte;
    ssize_t got = read(read_end, &byte, 1);
    if (got < 0 && errno == EINTR)
      continue;
    if (got != 1)
      break;
    int sig = byte;
    if (sig == SIGCHLD)
      dispatch_sigchld();
    SystemNative_HandleNonCanceledPosixSignal(sig);
  }
  close(read_end);
  return nullptr;
}

bool start_signal_thread() {
  int* cell = static_cast<int*>(malloc(sizeof(int)));
  if (cell == nullptr) {
    errno = ENOMEM;
    return false;
  }
  *cell = g_signalPipe[0];
  pthread_t thread;
  int error = pthread_create(&thread, nullptr, SignalHandlerLoop, cell);
  if (error != 0) {
    free(cell);
    errno = error;
    return false;
  }
  pthread_setname_np(thread, kSignalThreadName);
  pthread_detach(thread);
  return true;
}

int32_t InitializeSignalHandlingCore() {
  g_pid = getpid();
  int32_t fds[2];
  if (SystemNative_Pipe(fds, PAL_PIPE_CLOEXEC) != 0)
    return 0;
  g_signalPipe[0] = fds[0];
  g_signalPipe[1] = fds[1];
  if (SystemNative_FcntlSetIsNonBlocking(g_signalPipe[1], 1) != 0 || !start_signal_thread()) {
    int error = errno;
    close(g_signalPipe[0]);
    close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
    errno = error;
    return 0;
  }
  return 1;
}

// Under `lock`: puts back the disposition this library replaced, then sends
// the signal again so that it takes effect.
void restore_and_resend(int sig) {
  struct sigaction* original = saved_disposition(sig);
  if (original == nullptr)
    return;
  pthread_mutex_lock(&lock);
  g_handlerIsInstalled[sig - 1] = false;
  sigaction(sig, original, nullptr);
  pthread_mutex_unlock(&lock);
  kill(g_pid != 0 ? g_pid : getpid(), sig);
}

}  // namespace

PALEXPORT int32_t SystemNative_InitializeTerminalAndSignalHandling(void) {
  if (pthread_mutex_lock(&lock) != 0)
    return initialized;
  if (!initialization_tried) {
    initialization_tried = true;
    initialized = InitializeSignalHandlingCore();
  }
  int32_t result = initialized;
  pthread_mutex_unlock(&lock);
  return result;
}

PALEXPORT void SystemNative_RegisterForSigChld(SigChldCallback callback) {
  pthread_mutex_lock(&lock);
  g_sigChldCallback.store(callback, std::memory_order_release);
  if (!g_handlerIsInstalled[SIGCHLD - 1]) {
    struct sigaction* original = saved_disposition(SIGCHLD);
    sigaction(SIGCHLD, nullptr, original);
    if (is_ignored(*original)) {
      g_handlerIsInstalled[SIGCHLD - 1] = true;
    } else {
      struct sigaction handler = {};
      if (is_function(*original)) {
        handler.sa_mask = original->sa_mask;
        handler.sa_flags = original->sa_flags & ~SA_RESETHAND;
      } else {
        sigemptyset(&handler.sa_mask);
      }
      handler.sa_flags |= SA_RESTART | SA_SIGINFO;
      handler.sa_sigaction = SignalHandler;
      if (sigaction(SIGCHLD, &handler, original) == 0)
        g_handlerIsInstalled[SIGCHLD - 1] = true;
    }
  }
  pthread_mutex_unlock(&lock);
}

PALEXPORT void SystemNative_HandleNonCanceledPosixSignal(int32_t signalCode) {
  const struct sigaction* original = saved_disposition(signalCode);
  switch (signalCode) {
    case SIGURG:
    case SIGTSTP:
    case SIGCONT:
    case SIGTTIN:
    case SIGTTOU:
    case SIGWINCH:
      return;
    case SIGCHLD:
      // No console callback is set on this host: clearing the request is all.
      g_sigChldConsoleConfigurationDelayed.store(false);
      return;
    case SIGINT:
    case SIGQUIT:
    case SIGTERM:
      if (original != nullptr && !is_ignored(*original))
        restore_and_resend(signalCode);
      return;
    default:
      if (original != nullptr && is_default(*original))
        restore_and_resend(signalCode);
      return;
  }
}
