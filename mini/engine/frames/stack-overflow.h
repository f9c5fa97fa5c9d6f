// A fault on the guard below a thread's stack while compiled code runs: deep
// or unbounded managed recursion. It becomes the domain's preallocated
// StackOverflowException, which no clause catches.
#pragma once

#include <stdint.h>

extern "C" {

// Whether a fault at fault_addr with the stack pointer sp is an overflow of
// the thread stack [low, high): the fault lies at the stack pointer, and the
// stack pointer on that stack or in the guard below it.
bool vexa_is_stack_overflow_fault(uintptr_t fault_addr, uintptr_t sp, uintptr_t low, uintptr_t high);

// For a SIGSEGV in compiled code on the faulting thread's alternate signal
// stack: when the fault is an overflow of the thread's stack, drops enough
// of the innermost compiled frames for the dispatcher to run, redirects the
// signal context to raise the StackOverflowException from there and answers
// true. False leaves the context untouched (not an overflow, or frames that
// are not compiled code stand in the way).
bool vexa_raise_stack_overflow(void* sigctx, void* fault_addr);
}
