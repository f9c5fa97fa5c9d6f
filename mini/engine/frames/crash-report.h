// The native crash report: what the fault-signal handlers print when a
// signal arrives in native code, written to standard output by a small
// async-signal-safe formatter of our own.
#pragma once

#include <signal.h>
#include <stdarg.h>
#include <stddef.h>

#include "mini/engine/frames/stack-walk.h"

extern "C" {

// Formats into buf (always terminated, cut at size - 1); supports %s %c %d
// %u %x %p %% with an optional 0 flag and width, and the l length modifier.
// Returns the length written.
size_t vexa_crash_vformat(char* buf, size_t size, const char* format, va_list args);
// Formats one line into a 1024-byte stack buffer and writes it to file
// descriptor 1 with a single write.
void vexa_crash_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

void vexa_handle_native_crash(const char* signal, void* sigctx, siginfo_t* info);
void vexa_dump_native_crash_info(const char* signal, void* sigctx, siginfo_t* info);
// Aborts unless crash chaining is on (the caller then chains).
void vexa_post_native_crash_handler(const char* signal, void* sigctx, siginfo_t* info, bool crash_chaining);
// Start-up: records the debugger paths and primes backtrace() so that its
// lazy library load never happens inside a crash handler.
void vexa_init_native_crash_info(void);
void vexa_gdb_render_native_backtraces(pid_t crashed_pid);
bool print_stack_frame_signal_safe(VexaStackFrameInfo* frame, VexaContext* ctx, void* data);

// The settings the host makes before start-up (signals.cpp).
extern int32_t vexa_do_signal_chaining;
extern int32_t vexa_do_crash_chaining;
}
