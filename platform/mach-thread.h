// Stand-in for Mach thread control: suspension, register state and system-call
// abort, built on a reserved real-time signal.
//
// A thread's port name is its kernel thread id. mach_thread_self() registers the
// calling thread with this layer (once) and hands out a counted reference that
// mach_port_deallocate() releases.
//
// Suspension. thread_suspend() sends the suspend signal to the target and waits
// until the target's handler acknowledges; when it returns KERN_SUCCESS the
// target is parked inside the handler and its interrupted register state is
// readable. Suspends nest: only the first one signals, and only the resume that
// brings the count back to zero lets the target continue. A suspend fails only
// for a thread that no longer exists (KERN_TERMINATED).
//
// The parked handler keeps a pointer to its ucontext_t. thread_get_state reads
// the registers from it and thread_set_state writes them into it; when the
// handler returns, the kernel restores the rewritten state, so the thread
// continues wherever the initiator pointed it.
//
// The suspend signal is installed with SA_RESTART: most blocking calls the
// target was in are restarted when it continues; those that are never
// restarted (sleeps, poll, timed waits) return EINTR, so every wait in the
// runtime retries with the remaining time.
//
// thread_abort() on a suspended thread makes the interrupted system call fail
// with EINTR when the thread continues, instead of being restarted. On a
// thread that is not suspended it sends a second signal, installed without
// SA_RESTART, which makes a blocking call return EINTR.
#pragma once

#include <stdint.h>

#include "platform/mach-kern.h"

typedef mach_port_t thread_act_t;
typedef mach_port_t thread_t;
typedef int thread_state_flavor_t;
typedef unsigned int natural_t;
typedef natural_t* thread_state_t;
typedef natural_t mach_msg_type_number_t;

// Flavors and sizes (in 32-bit words) of the x86-64 register records.
#define x86_THREAD_STATE64 4
#define x86_FLOAT_STATE64 5
#define x86_THREAD_STATE64_COUNT 42
#define x86_FLOAT_STATE64_COUNT 131

// General-purpose registers (168 bytes).
typedef struct {
  uint64_t rax, rbx, rcx, rdx, rdi, rsi, rbp, rsp;
  uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
  uint64_t rip, rflags, cs, fs, gs;
} x86_thread_state64_t;

// Floating-point state (524 bytes): control words, the eight x87 registers and
// the sixteen XMM registers, which start at byte 168.
typedef struct {
  int32_t fpu_reserved[2];
  uint16_t fpu_fcw;
  uint16_t fpu_fsw;
  uint8_t fpu_ftw;
  uint8_t fpu_rsrv1;
  uint16_t fpu_fop;
  uint32_t fpu_ip;
  uint16_t fpu_cs;
  uint16_t fpu_rsrv2;
  uint32_t fpu_dp;
  uint16_t fpu_ds;
  uint16_t fpu_rsrv3;
  uint32_t fpu_mxcsr;
  uint32_t fpu_mxcsrmask;
  uint8_t fpu_stmm[8][16];
  uint8_t fpu_xmm[16][16];
  uint8_t fpu_rsrv4[96];
  int32_t fpu_reserved1;
} x86_float_state64_t;

// Exception state (16 bytes) that opens a signal frame's machine context.
typedef struct {
  uint16_t trapno;
  uint16_t cpu;
  uint32_t err;
  uint64_t faultvaddr;
} x86_exception_state64_t;

// Machine context of a signal frame (712 bytes).
typedef struct {
  x86_exception_state64_t es;
  x86_thread_state64_t ss;
  x86_float_state64_t fs;
} vexa_mach_mcontext64_t;

static_assert(sizeof(x86_thread_state64_t) == 168, "thread state is 168 bytes");
static_assert(sizeof(x86_float_state64_t) == 524, "float state is 524 bytes");
static_assert(__builtin_offsetof(x86_float_state64_t, fpu_xmm) == 168, "XMM registers start at byte 168");
static_assert(sizeof(vexa_mach_mcontext64_t) == 712, "machine context is 712 bytes");

extern "C" {
// The calling thread's port (its kernel thread id), with one more reference.
thread_act_t mach_thread_self(void);

kern_return_t thread_suspend(thread_act_t thread);
kern_return_t thread_resume(thread_act_t thread);
kern_return_t thread_abort(thread_act_t thread);
kern_return_t thread_abort_safely(thread_act_t thread);
// Only for a suspended thread (KERN_FAILURE otherwise). *count is in 32-bit words.
kern_return_t thread_get_state(thread_act_t thread, thread_state_flavor_t flavor, thread_state_t state,
                               mach_msg_type_number_t* count);
kern_return_t thread_set_state(thread_act_t thread, thread_state_flavor_t flavor, thread_state_t state,
                               mach_msg_type_number_t count);

// Suspension in two steps, so that an initiator can stop many threads at once:
// _start sends the suspend signal without waiting; the next thread_suspend of
// that thread only waits for it to park. _cancel withdraws a started suspend
// that will not be completed (waiting for the thread to park, then releasing
// it). Both do nothing when no suspend is started.
kern_return_t vexa_mach_thread_suspend_start(thread_act_t thread);
kern_return_t vexa_mach_thread_suspend_cancel(thread_act_t thread);

// Host signal numbers this layer reserves: suspension and system-call abort.
int vexa_mach_thread_suspend_signal(void);
int vexa_mach_thread_abort_signal(void);
}
