// A call through a null function pointer from compiled code (calli, or any
// indirect call whose target is null): the processor faults fetching the
// instruction at address 0, so the faulting IP lies in no method. The frame
// that made the call is the one the exception belongs to; the fault becomes
// its NullReferenceException at the call site.
#pragma once

#include <stdint.h>

extern "C" {

// Whether a fault is a call into the first page: the fault is the fetch of
// the instruction itself (the fault address is the IP) and that address is
// a null pointer's.
bool vexa_is_null_call_fault(uintptr_t ip, uintptr_t fault_addr);

// For a SIGSEGV or SIGBUS whose IP is in no compiled code: when it is a
// call into the first page and the return address on top of the stack is in
// compiled code, pops that return address (the callee never ran, so every
// other register is the caller's as at the call), redirects the signal
// context to raise the NullReferenceException in the caller at the call
// instruction and answers true. False leaves the context untouched.
bool vexa_raise_null_call(void* sigctx, void* fault_addr);
}
