// The native crash report.
//
// It runs inside a fault-signal handler, so it takes no lock, allocates
// nothing and never calls the C library's formatter: every line is formatted
// by vexa_crash_vformat into a 1024-byte stack buffer and written to file
// descriptor 1 with one write. The managed part is a crash walk, which reads
// only data stored with the JIT info. A crash-in-progress flag serialises
// reports: a second crash (in another thread, or inside the report) prints
// the double-fault text and leaves with _exit.
#include "mini/engine/frames/crash-report.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "utils/assert-text.h"
#include "utils/thread-info.h"

namespace {

// Turns a native fault into a text report, in this order: banner, native frames, a forked debugger
// section, the bytes around the faulting instruction, then the managed frames.
// vexa_handle_native_crash drives it: it first puts four signals back to their defaults and at the
// end either aborts or returns so that its caller can chain. Text goes out through
// vexa_crash_printf, which keeps its state on its own stack. The entry points share
// crash_in_progress, which vexa_dump_native_crash_info sets and nothing clears, so a later entry
// is cut to raw native addresses and an exit. vexa_init_native_crash_info belongs at start-up,
// before a report can be needed.
constexpr char kRule[] = "=================================================================\n";

std::atomic<int32_t> crash_in_progress{0};
char* gdb_path;
char* lldb_path;

// Digits are produced lowest first and copied out in reverse; the do-while makes 0 print as one
// digit. Padding and digits both stop at room, so the result is cut rather than overrun, and no
// terminator is written. For value 42, base 16, width 5 and pad '0', digits holds "a2" and the
// output is "0002a".
size_t put_number(char* out, size_t room, uint64_t value, unsigned base, bool negative, int width, char pad) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = "0123456789abcdef"[value % base];
    value /= base;
  } while (value);
  if (negative)
    digits[n++] = '-';
  size_t written = 0;
  for (int i = n; i < width && written < room; ++i)
    out[written++] = pad;
  while (n > 0 && written < room)
    out[written++] = digits[--n];
  return written;
}

// A short write is continued from where it stopped. An error or a zero result drops the rest,
// since a crash report has nowhere to report its own failure.
void write_all(const char* text, size_t len) {
  while (len > 0) {
    ssize_t n = write(1, text, len);
    if (n <= 0)
      return;
    text += n;
    len -= (size_t)n;
  }
}

// Copies memory that may not be mapped; false when it is not.
bool read_memory(const void* address, void* out, size_t len) {
  struct iovec local = {out, len};
  struct iovec remote = {const_cast<void*>(address), len};
  // The kernel does the copying, so an unmapped address comes back as an error or a short count
  // instead of raising a second fault here. A partial copy counts as failure.
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == (ssize_t)len;
}

void dump_memory(const uint8_t* start, size_t len) {
  uint8_t bytes[64];
  // The bytes are copied out before anything is formatted, and the range is refused as a whole
  // when one part of it cannot be read.
  if (len > sizeof bytes || !read_memory(start, bytes, len)) {
    vexa_crash_printf("(memory not readable)\n");
    return;
  }
  for (size_t row = 0; row < len; row += 16) {
    char line[128];
    size_t pos = 0;
    for (size_t i = row; i < row + 16 && i < len; ++i) {
      // A byte takes two hex digits and a space, so a full row of 16 fills 48 characters of line,
      // well inside its 128.
      pos += put_number(line + pos, 2, bytes[i], 16, false, 2, '0');
      line[pos++] = ' ';
    }
    line[pos] = '\0';
    vexa_crash_printf("%p  %s\n", static_cast<const void*>(start + row), line);
  }
}

void print_native_frames(bool symbols) {
  void* addresses[256];
  int count = backtrace(addresses, 256);
  vexa_crash_printf("\n%s", kRule);
  vexa_crash_printf("\tNative stacktrace:\n");
  vexa_crash_printf("%s", kRule);
  if (count <= 0) {
    vexa_crash_printf("\t (No frames) \n\n");
    return;
  }
  for (int i = 0; i < count; ++i) {
    Dl_info info;
    // dladdr consults the dynamic loader's data, so it is tried only when symbols is set. A module
    // without a matching symbol still prints its file name, followed by an empty symbol name.
    if (symbols && dladdr(addresses[i], &info) && info.dli_fname)
      vexa_crash_printf("\t%p - %s : %s\n", addresses[i], info.dli_fname, info.dli_sname ? info.dli_sname : "");
    else
      vexa_crash_printf("\t%p - Unknown\n", addresses[i]);
  }
}

// Enters the report without a signal context, so the memory dump is skipped. If a report is
// already running, this entry counts as nested and ends the process.
void assert_printer_callback(void) { vexa_dump_native_crash_info("SIGABRT", nullptr, nullptr); }

void reset_to_default(int signo, const char* text) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  vexa_assert_text(sigaction(signo, &sa, nullptr) != -1, text);
}

}  // namespace

extern "C" {

size_t vexa_crash_vformat(char* buf, size_t size, const char* format, va_list args) {
  if (size == 0)
    return 0;
  // One byte is kept back for the terminator. With size 8, at most 7 characters are stored, and
  // size 0 returns before buf is touched.
  size_t room = size - 1, pos = 0;
  for (const char* p = format; *p && pos < room; ++p) {
    if (*p != '%') {
      buf[pos++] = *p;
      continue;
    }
    ++p;
    char pad = ' ';
    if (*p == '0') {
      pad = '0';
      ++p;
    }
    int width = 0;
    while (*p >= '0' && *p <= '9')
      width = width * 10 + (*p++ - '0');
    bool is_long = false;
    while (*p == 'l') {
      is_long = true;
      ++p;
    }
    switch (*p) {
      case 's': {
        const char* s = va_arg(args, const char*);
        if (!s)
          s = "(null)";
        while (*s && pos < room)
          buf[pos++] = *s++;
        break;
      }
      case 'c':
        buf[pos++] = (char)va_arg(args, int);
        break;
      case 'd': {
        int64_t v = is_long ? va_arg(args, long) : va_arg(args, int);
        // The magnitude is formed in unsigned arithmetic, because negating the smallest 64-bit
        // value as a signed number would overflow; here it becomes 2^63.
        pos += put_number(buf + pos, room - pos, v < 0 ? 0 - (uint64_t)v : (uint64_t)v, 10, v < 0, width, pad);
        break;
      }
      case 'u':
      case 'x': {
        uint64_t v = is_long ? va_arg(args, unsigned long) : va_arg(args, unsigned int);
        pos += put_number(buf + pos, room - pos, v, *p == 'x' ? 16 : 10, false, width, pad);
        break;
      }
      case 'p': {
        uint64_t v = (uint64_t)(uintptr_t)va_arg(args, void*);
        if (pos + 2 <= room) {
          buf[pos++] = '0';
          buf[pos++] = 'x';
        }
        pos += put_number(buf + pos, room - pos, v, 16, false, 0, '0');
        break;
      }
      case '%':
        buf[pos++] = '%';
        break;
      default:
        // The format ended inside a conversion, as in "50%". Stepping back lets the loop's own
        // increment land on the terminator instead of running past it. An unknown conversion
        // letter is dropped without consuming an argument.
        if (!*p)
          --p;
        break;
    }
  }
  buf[pos] = '\0';
  return pos;
}

void vexa_crash_printf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  size_t len = vexa_crash_vformat(buffer, sizeof buffer, format, args);
  va_end(args);
  write_all(buffer, len);
}

void vexa_init_native_crash_info(void) {
  gdb_path = vexaeg_g_find_program_in_path("gdb");
  lldb_path = vexaeg_g_find_program_in_path("lldb");
  void* prime[1];
  backtrace(prime, 1);
}

// No debugger runs in this system, so no command file is written for one.
void vexa_gdb_render_native_backtraces(pid_t) {}

void vexa_dump_native_crash_info(const char* signal, void* sigctx, siginfo_t*) {
  (void)signal;
  int32_t expected = 0;
  // The exchange succeeds for one caller only, so two threads crashing together cannot both take
  // the full path. The loser is treated exactly like a crash inside the report.
  bool nested = !crash_in_progress.compare_exchange_strong(expected, 1);
  if (nested)
    vexa_crash_printf("\nAn error has occurred in the native fault reporting. Some diagnostic information will be "
                      "unavailable.\n");
  else
    vexaeg_assertion_disable_global(assert_printer_callback);
  // A nested crash may have interrupted the dynamic loader: raw addresses only.
  print_native_frames(!nested);
  if (!nested && !mini_get_debug_options()->no_gdb_backtrace) {
    pid_t crashed = getpid();
    pid_t child = fork();
    if (child == 0) {
      // The child's descriptor 1 becomes a copy of its standard error, so this section goes there
      // although vexa_crash_printf writes to descriptor 1. The parent's output is unaffected.
      dup2(2, 1);
      vexa_crash_printf("\n%s", kRule);
      vexa_crash_printf("\tExternal Debugger Dump:\n");
      vexa_crash_printf("%s", kRule);
      vexa_gdb_render_native_backtraces(crashed);
      // Leaves the child at once, without running the exit handlers or flushing the stdio buffers
      // inherited from the crashed process.
      _exit(1);
    }
    if (child > 0)
      waitpid(child, nullptr, 0);
  }
  if (nested) {
    vexa_crash_printf("\nExiting early due to double fault.\n");
    _exit(-1);
  }
  if (sigctx) {
    VexaContext ctx;
    vexa_sigctx_to_vexactx(sigctx, &ctx);
    auto* ip = reinterpret_cast<const uint8_t*>(ctx.gregs[VEXA_CTX_RIP]);
    vexa_crash_printf("\n%s", kRule);
    vexa_crash_printf("\tBasic Fault Address Reporting\n");
    vexa_crash_printf("%s", kRule);
    if (ip) {
      vexa_crash_printf("Memory around native instruction pointer (%p):", ip);
      vexa_crash_printf("\n");
      // Four rows of 16 bytes: the first lies before the instruction pointer and the second begins
      // at it. For ip 0x1010 the dump covers 0x1000 to 0x103f.
      dump_memory(ip - 16, 64);
    } else {
      vexa_crash_printf("instruction pointer is NULL, skip dumping");
    }
  }
}

void vexa_post_native_crash_handler(const char*, void*, siginfo_t*, bool crash_chaining) {
  if (!crash_chaining)
    abort();
}

bool print_stack_frame_signal_safe(VexaStackFrameInfo* frame, VexaContext*, void*) {
  // Trampolines and frames without JIT info have no method to name and print as unknown with their
  // offset. The false returned at the end lets the walk go on to the next frame.
  VexaMethod* method = frame->ji && !frame->ji->is_trampoline ? frame->method : nullptr;
  if (method) {
    const char* name_space = method->klass->name_space ? method->klass->name_space : "";
    vexa_crash_printf("\t  at %s%s%s:%s <0x%05x>\n", name_space, *name_space ? "." : "", method->klass->name,
                      method->name, (unsigned)frame->native_offset);
  } else {
    vexa_crash_printf("\t  at <unknown> <0x%05x>\n", (unsigned)frame->native_offset);
  }
  return false;
}

void vexa_handle_native_crash(const char* signal, void* sigctx, siginfo_t* info) {
  // With SIGABRT back at its default, the abort at the end terminates the process instead of
  // entering a handler again. The SIGCHLD reset keeps a host handler from reacting to the debugger
  // child that the dump forks and waits for.
  reset_to_default(SIGABRT, "sigaction (SIGABRT, &sa, NULL) != -1");
  reset_to_default(SIGILL, "sigaction (SIGILL, &sa, NULL) != -1");
  reset_to_default(SIGCHLD, "sigaction (SIGCHLD, &sa, NULL) != -1");
  reset_to_default(SIGQUIT, "sigaction (SIGQUIT, &sa, NULL) != -1");
  if (mini_get_debug_options()->suspend_on_native_crash) {
    vexa_crash_printf("Received %s, suspending...\n", signal);
    for (;;)
      sleep(1);
  }
  vexa_crash_printf("\n%s", kRule);
  vexa_crash_printf("\tNative Crash Reporting\n");
  vexa_crash_printf("%s", kRule);
  vexa_crash_printf("Got a %s while executing native code. This usually indicates\n", signal);
  vexa_crash_printf("a fatal error in the vexa runtime or one of the native libraries \n");
  vexa_crash_printf("used by your application.\n");
  vexa_crash_printf("%s", kRule);
  // The native part comes before the managed walk, so it is already printed if the walk itself
  // faults. Such a fault, if it leads back here, finds the crash flag set.
  vexa_dump_native_crash_info(signal, sigctx, info);

  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  VexaThreadInfo* thread = vexa_thread_info_current_unchecked();
  // The managed walk needs a thread attached to the runtime and the registers of the fault. A
  // foreign thread, or a report without a context, ends with the native part.
  if (jit_tls && thread && vexa_thread_info_tls_get(thread, TLS_KEY_THREAD) && sigctx) {
    VexaContext ctx;
    vexa_sigctx_to_vexactx(sigctx, &ctx);
    vexa_crash_printf("\n%s", kRule);
    vexa_crash_printf("\tManaged Stacktrace:\n");
    vexa_crash_printf("%s", kRule);
    // The previous async state is saved and put back, because the handler returns to its caller
    // when crashes are chained.
    bool was_async = vexa_thread_info_is_async_context();
    vexa_thread_info_set_is_async_context(true);
    vexa_walk_stack_full(print_stack_frame_signal_safe, &ctx, jit_tls, jit_tls->lmf, VEXA_UNWIND_FIND_IL_OFFSET,
                         nullptr, true);
    vexa_thread_info_set_is_async_context(was_async);
    vexa_crash_printf("%s", kRule);
  }
  vexa_post_native_crash_handler(signal, sigctx, info, vexa_do_crash_chaining != 0);
}

}  // extern "C"
