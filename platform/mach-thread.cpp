// Mach thread control over signals (see mach-thread.h for the contract).
//
// Each registered thread has a ThreadRecord, found by port name in a table and
// by the thread itself through a thread-local pointer. The initiator side of
// every call (suspend, resume, state access, abort) runs under the record's
// control mutex, so two initiators never interleave on one target. The target
// side is the suspend handler, which touches only async-signal-safe things: the
// record's atomics, sem_post and the futex it parks on.
//
// Suspend handshake:
//   initiator: count 0 -> 1: tgkill(suspend signal); wait for `ack`.
//   handler:   seq = resume_seq; ctx = its ucontext; sem_post(ack);
//              park on the futex until resume_seq != seq.
//   initiator: resume, count 1 -> 0: resume_seq++; futex wake.
// The handler snapshots resume_seq before it acknowledges, so a resume that
// follows at once is never missed; a new suspend signal sent while the old
// handler is still returning stays pending (the handler blocks it) and is
// taken right after, so acknowledgements pair up one to one.
#include "platform/mach-thread.h"

#include <errno.h>
#include <linux/futex.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

struct ThreadRecord {
  pid_t tid = 0;
  // One reference for the living thread, one per mach_thread_self() and one
  // per call in progress; changed under table_mutex.
  int refs = 1;
  std::atomic<bool> dead{false};

  // Initiator side, under `control`.
  pthread_mutex_t control = PTHREAD_MUTEX_INITIALIZER;
  int suspend_count = 0;
  bool suspend_started = false;  // a suspend signal is on its way (vexa_mach_thread_suspend_start)

  // Handshake with the handler.
  sem_t ack;
  std::atomic<uint32_t> resume_seq{0};
  std::atomic<ucontext_t*> ctx{nullptr};
  std::atomic<bool> abort_on_resume{false};
};

std::mutex table_mutex;
std::unordered_map<mach_port_t, ThreadRecord*>* live_table;  // created under table_mutex
std::vector<ThreadRecord*>* exited_records;                  // exited, still referenced

__attribute__((tls_model("initial-exec"))) thread_local ThreadRecord* current_record;

pthread_once_t init_once = PTHREAD_ONCE_INIT;
pthread_key_t exit_key;
int suspend_signal_number;
int abort_signal_number;

// References change under table_mutex, so a record leaves the exited list
// exactly when its last reference goes.
void release_record(ThreadRecord* r) {
  {
    std::lock_guard<std::mutex> lock(table_mutex);
    if (--r->refs > 0) return;
    for (auto it = exited_records->begin(); it != exited_records->end(); ++it) {
      if (*it == r) {
        exited_records->erase(it);
        break;
      }
    }
  }
  sem_destroy(&r->ack);
  pthread_mutex_destroy(&r->control);
  delete r;
}

void futex_wait(std::atomic<uint32_t>* word, uint32_t expected) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void futex_wake(std::atomic<uint32_t>* word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

int send_signal(pid_t tid, int sig) {
  return syscall(SYS_tgkill, getpid(), tid, sig) == 0 ? 0 : errno;
}

// An interrupted system call that the kernel set up to be restarted leaves the
// context on the 2-byte `syscall` instruction with the call number in rax.
// Turning it into a completed call that returned -EINTR aborts it.
void abort_restarted_syscall(ucontext_t* uc) {
  greg_t* g = uc->uc_mcontext.gregs;
  const auto* ip = reinterpret_cast<const uint8_t*>(g[REG_RIP]);
  if (ip != nullptr && ip[0] == 0x0f && ip[1] == 0x05 && static_cast<uint64_t>(g[REG_RAX]) < 1024) {
    g[REG_RAX] = -EINTR;
    g[REG_RIP] += 2;
  }
}

void suspend_handler(int, siginfo_t*, void* context) {
  int saved_errno = errno;
  ThreadRecord* r = current_record;
  if (r != nullptr) {
    uint32_t seq = r->resume_seq.load(std::memory_order_acquire);
    auto* uc = static_cast<ucontext_t*>(context);
    r->ctx.store(uc, std::memory_order_release);
    sem_post(&r->ack);
    while (r->resume_seq.load(std::memory_order_acquire) == seq) futex_wait(&r->resume_seq, seq);
    if (r->abort_on_resume.exchange(false, std::memory_order_acq_rel)) abort_restarted_syscall(uc);
    r->ctx.store(nullptr, std::memory_order_release);
  }
  errno = saved_errno;
}

// Installed without SA_RESTART: its only effect is that a blocking call the
// thread is in returns EINTR.
void abort_handler(int, siginfo_t*, void*) {}

void thread_exited(void* value) {
  auto* r = static_cast<ThreadRecord*>(value);
  {
    std::lock_guard<std::mutex> lock(table_mutex);
    auto it = live_table->find(static_cast<mach_port_t>(r->tid));
    if (it != live_table->end() && it->second == r) live_table->erase(it);
    r->dead.store(true, std::memory_order_release);
    if (r->refs > 1) exited_records->push_back(r);
  }
  current_record = nullptr;
  release_record(r);  // the living thread's reference
}

void install_handler(int sig, void (*handler)(int, siginfo_t*, void*), int flags) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = handler;
  sa.sa_flags = SA_SIGINFO | flags;
  sigfillset(&sa.sa_mask);
  // Faults raised inside the handler must still reach their handlers.
  for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) sigdelset(&sa.sa_mask, s);
  sigaction(sig, &sa, nullptr);
}

void init_layer() {
  live_table = new std::unordered_map<mach_port_t, ThreadRecord*>();
  exited_records = new std::vector<ThreadRecord*>();
  pthread_key_create(&exit_key, thread_exited);
  // glibc keeps the first real-time signals for itself; these two are ours.
  suspend_signal_number = SIGRTMIN + 4;
  abort_signal_number = SIGRTMIN + 5;
  install_handler(suspend_signal_number, suspend_handler, SA_RESTART);
  install_handler(abort_signal_number, abort_handler, 0);
}

// Finds a live thread's record and takes a reference, or null.
ThreadRecord* acquire_record(thread_act_t port) {
  pthread_once(&init_once, init_layer);
  std::lock_guard<std::mutex> lock(table_mutex);
  auto it = live_table->find(port);
  if (it == live_table->end()) return nullptr;
  it->second->refs++;
  return it->second;
}

struct RecordRef {
  explicit RecordRef(thread_act_t port) : r(acquire_record(port)) {
    if (r != nullptr) pthread_mutex_lock(&r->control);
  }
  ~RecordRef() {
    if (r != nullptr) {
      pthread_mutex_unlock(&r->control);
      release_record(r);
    }
  }
  RecordRef(const RecordRef&) = delete;
  RecordRef& operator=(const RecordRef&) = delete;
  ThreadRecord* r;
};

bool thread_exists(pid_t tid) { return send_signal(tid, 0) != ESRCH; }

// Waits for the handler's acknowledgement; false when the thread vanished.
bool wait_for_ack(ThreadRecord* r) {
  for (;;) {
    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_nsec += 10 * 1000 * 1000;
    if (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000L;
    }
    if (sem_clockwait(&r->ack, CLOCK_MONOTONIC, &deadline) == 0) return true;
    if (errno == EINTR) continue;
    if (!thread_exists(r->tid)) return false;
  }
}

void resume_parked(ThreadRecord* r) {
  r->resume_seq.fetch_add(1, std::memory_order_acq_rel);
  futex_wake(&r->resume_seq);
}

uint64_t u(greg_t v) { return static_cast<uint64_t>(v); }

void context_to_thread_state(const ucontext_t* uc, x86_thread_state64_t* s) {
  const greg_t* g = uc->uc_mcontext.gregs;
  s->rax = u(g[REG_RAX]);
  s->rbx = u(g[REG_RBX]);
  s->rcx = u(g[REG_RCX]);
  s->rdx = u(g[REG_RDX]);
  s->rdi = u(g[REG_RDI]);
  s->rsi = u(g[REG_RSI]);
  s->rbp = u(g[REG_RBP]);
  s->rsp = u(g[REG_RSP]);
  s->r8 = u(g[REG_R8]);
  s->r9 = u(g[REG_R9]);
  s->r10 = u(g[REG_R10]);
  s->r11 = u(g[REG_R11]);
  s->r12 = u(g[REG_R12]);
  s->r13 = u(g[REG_R13]);
  s->r14 = u(g[REG_R14]);
  s->r15 = u(g[REG_R15]);
  s->rip = u(g[REG_RIP]);
  s->rflags = u(g[REG_EFL]);
  uint64_t csgsfs = u(g[REG_CSGSFS]);
  s->cs = csgsfs & 0xffff;
  s->gs = (csgsfs >> 16) & 0xffff;
  s->fs = (csgsfs >> 32) & 0xffff;
}

greg_t gr(uint64_t v) { return static_cast<greg_t>(v); }

// Segment registers and flags other than the arithmetic ones are kept.
void thread_state_to_context(const x86_thread_state64_t* s, ucontext_t* uc) {
  greg_t* g = uc->uc_mcontext.gregs;
  g[REG_RAX] = gr(s->rax);
  g[REG_RBX] = gr(s->rbx);
  g[REG_RCX] = gr(s->rcx);
  g[REG_RDX] = gr(s->rdx);
  g[REG_RDI] = gr(s->rdi);
  g[REG_RSI] = gr(s->rsi);
  g[REG_RBP] = gr(s->rbp);
  g[REG_RSP] = gr(s->rsp);
  g[REG_R8] = gr(s->r8);
  g[REG_R9] = gr(s->r9);
  g[REG_R10] = gr(s->r10);
  g[REG_R11] = gr(s->r11);
  g[REG_R12] = gr(s->r12);
  g[REG_R13] = gr(s->r13);
  g[REG_R14] = gr(s->r14);
  g[REG_R15] = gr(s->r15);
  g[REG_RIP] = gr(s->rip);
  constexpr uint64_t kArithmeticFlags = 0x8d5;  // CF PF AF ZF SF OF
  g[REG_EFL] = gr((u(g[REG_EFL]) & ~kArithmeticFlags) | (s->rflags & kArithmeticFlags));
}

void context_to_float_state(const ucontext_t* uc, x86_float_state64_t* f) {
  memset(f, 0, sizeof *f);
  const struct _libc_fpstate* fp = uc->uc_mcontext.fpregs;
  if (fp == nullptr) return;
  f->fpu_fcw = fp->cwd;
  f->fpu_fsw = fp->swd;
  f->fpu_ftw = static_cast<uint8_t>(fp->ftw);
  f->fpu_fop = fp->fop;
  f->fpu_ip = static_cast<uint32_t>(fp->rip);
  f->fpu_cs = static_cast<uint16_t>(fp->rip >> 32);
  f->fpu_dp = static_cast<uint32_t>(fp->rdp);
  f->fpu_ds = static_cast<uint16_t>(fp->rdp >> 32);
  f->fpu_mxcsr = fp->mxcsr;
  f->fpu_mxcsrmask = fp->mxcr_mask;
  static_assert(sizeof fp->_st == sizeof f->fpu_stmm && sizeof fp->_xmm == sizeof f->fpu_xmm);
  memcpy(f->fpu_stmm, fp->_st, sizeof f->fpu_stmm);
  memcpy(f->fpu_xmm, fp->_xmm, sizeof f->fpu_xmm);
}

// The x87 and SSE control state is kept; the data registers are written.
void float_state_to_context(const x86_float_state64_t* f, ucontext_t* uc) {
  struct _libc_fpstate* fp = uc->uc_mcontext.fpregs;
  if (fp == nullptr) return;
  memcpy(fp->_st, f->fpu_stmm, sizeof f->fpu_stmm);
  memcpy(fp->_xmm, f->fpu_xmm, sizeof f->fpu_xmm);
}

}  // namespace

extern "C" task_t mach_task_self(void) { return 1; }

extern "C" thread_act_t mach_thread_self(void) {
  pthread_once(&init_once, init_layer);
  ThreadRecord* r = current_record;
  if (r == nullptr) {
    r = new ThreadRecord();
    r->tid = static_cast<pid_t>(syscall(SYS_gettid));
    sem_init(&r->ack, 0, 0);
    {
      std::lock_guard<std::mutex> lock(table_mutex);
      (*live_table)[static_cast<mach_port_t>(r->tid)] = r;
    }
    current_record = r;
    pthread_setspecific(exit_key, r);
  }
  {
    std::lock_guard<std::mutex> lock(table_mutex);
    r->refs++;
  }
  return static_cast<thread_act_t>(r->tid);
}

extern "C" kern_return_t mach_port_deallocate(ipc_space_t, mach_port_name_t name) {
  pthread_once(&init_once, init_layer);
  ThreadRecord* found = nullptr;
  {
    std::lock_guard<std::mutex> lock(table_mutex);
    // An exited thread's record is preferred: a live thread may have been
    // given the same kernel id since.
    for (ThreadRecord* r : *exited_records) {
      if (static_cast<mach_port_t>(r->tid) == name) {
        found = r;
        break;
      }
    }
    if (found == nullptr) {
      auto it = live_table->find(name);
      if (it != live_table->end()) found = it->second;
    }
  }
  if (found != nullptr) release_record(found);
  return KERN_SUCCESS;
}

extern "C" kern_return_t thread_suspend(thread_act_t thread) {
  RecordRef ref(thread);
  ThreadRecord* r = ref.r;
  if (r == nullptr) return KERN_TERMINATED;
  if (r == current_record) return KERN_INVALID_ARGUMENT;
  if (r->suspend_count > 0) {
    r->suspend_count++;
    return KERN_SUCCESS;
  }
  if (r->suspend_started) {
    r->suspend_started = false;
  } else if (send_signal(r->tid, suspend_signal_number) != 0) {
    return KERN_TERMINATED;
  }
  if (!wait_for_ack(r)) return KERN_TERMINATED;
  r->suspend_count = 1;
  return KERN_SUCCESS;
}

extern "C" kern_return_t vexa_mach_thread_suspend_start(thread_act_t thread) {
  RecordRef ref(thread);
  ThreadRecord* r = ref.r;
  if (r == nullptr) return KERN_TERMINATED;
  if (r == current_record) return KERN_INVALID_ARGUMENT;
  if (r->suspend_count > 0 || r->suspend_started) return KERN_SUCCESS;
  if (send_signal(r->tid, suspend_signal_number) != 0) return KERN_TERMINATED;
  r->suspend_started = true;
  return KERN_SUCCESS;
}

extern "C" kern_return_t vexa_mach_thread_suspend_cancel(thread_act_t thread) {
  RecordRef ref(thread);
  ThreadRecord* r = ref.r;
  if (r == nullptr) return KERN_TERMINATED;
  if (!r->suspend_started) return KERN_SUCCESS;
  r->suspend_started = false;
  // The signal may already have parked the thread: wait for that, then let it go.
  if (!wait_for_ack(r)) return KERN_TERMINATED;
  if (r->suspend_count == 0) resume_parked(r);
  return KERN_SUCCESS;
}

extern "C" kern_return_t thread_resume(thread_act_t thread) {
  RecordRef ref(thread);
  ThreadRecord* r = ref.r;
  if (r == nullptr) return KERN_TERMINATED;
  if (r->suspend_count <= 0) return KERN_FAILURE;
  if (--r->suspend_count == 0) resume_parked(r);
  return KERN_SUCCESS;
}

static kern_return_t abort_thread(thread_act_t thread) {
  RecordRef ref(thread);
  ThreadRecord* r = ref.r;
  if (r == nullptr) return KERN_TERMINATED;
  if (r->suspend_count > 0) {
    r->abort_on_resume.store(true, std::memory_order_release);
    return KERN_SUCCESS;
  }
  if (r == current_record) return KERN_INVALID_ARGUMENT;
  return send_signal(r->tid, abort_signal_number) == 0 ? KERN_SUCCESS : KERN_TERMINATED;
}

extern "C" kern_return_t thread_abort(thread_act_t thread) { return abort_thread(thread); }

extern "C" kern_return_t thread_abort_safely(thread_act_t thread) { return abort_thread(thread); }

extern "C" kern_return_t thread_get_state(thread_act_t thread, thread_state_flavor_t flavor, thread_state_t state,
                                          mach_msg_type_number_t* count) {
  if (state == nullptr || count == nullptr) return KERN_INVALID_ARGUMENT;
  RecordRef ref(thread);
  ThreadRecord* r = ref.r;
  if (r == nullptr) return KERN_TERMINATED;
  ucontext_t* uc = r->ctx.load(std::memory_order_acquire);
  if (r->suspend_count <= 0 || uc == nullptr) return KERN_FAILURE;
  if (flavor == x86_THREAD_STATE64 && *count >= x86_THREAD_STATE64_COUNT) {
    context_to_thread_state(uc, reinterpret_cast<x86_thread_state64_t*>(state));
    *count = x86_THREAD_STATE64_COUNT;
    return KERN_SUCCESS;
  }
  if (flavor == x86_FLOAT_STATE64 && *count >= x86_FLOAT_STATE64_COUNT) {
    context_to_float_state(uc, reinterpret_cast<x86_float_state64_t*>(state));
    *count = x86_FLOAT_STATE64_COUNT;
    return KERN_SUCCESS;
  }
  return KERN_INVALID_ARGUMENT;
}

extern "C" kern_return_t thread_set_state(thread_act_t thread, thread_state_flavor_t flavor, thread_state_t state,
                                          mach_msg_type_number_t count) {
  if (state == nullptr) return KERN_INVALID_ARGUMENT;
  RecordRef ref(thread);
  ThreadRecord* r = ref.r;
  if (r == nullptr) return KERN_TERMINATED;
  ucontext_t* uc = r->ctx.load(std::memory_order_acquire);
  if (r->suspend_count <= 0 || uc == nullptr) return KERN_FAILURE;
  if (flavor == x86_THREAD_STATE64 && count >= x86_THREAD_STATE64_COUNT) {
    thread_state_to_context(reinterpret_cast<const x86_thread_state64_t*>(state), uc);
    return KERN_SUCCESS;
  }
  if (flavor == x86_FLOAT_STATE64 && count >= x86_FLOAT_STATE64_COUNT) {
    float_state_to_context(reinterpret_cast<const x86_float_state64_t*>(state), uc);
    return KERN_SUCCESS;
  }
  return KERN_INVALID_ARGUMENT;
}

extern "C" int vexa_mach_thread_suspend_signal(void) {
  pthread_once(&init_once, init_layer);
  return suspend_signal_number;
}

extern "C" int vexa_mach_thread_abort_signal(void) {
  pthread_once(&init_once, init_layer);
  return abort_signal_number;
}
