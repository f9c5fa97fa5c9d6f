// Interruption requests of managed threads: bits in each thread's
// `interruption_word` plus one global counter that compiled code polls.
//
// Word bits: 0 the thread asked for its own interruption (synchronous), 1
// another thread asked (asynchronous), 2–9 the depth of abort-protected
// blocks. A request is deliverable when bit 0 is set, or bit 1 with depth 0;
// the counter counts deliverable requests, so every change that makes a
// request deliverable or takes one away moves it by one. The word changes only
// by compare-and-swap; requests may come from any thread, consumption happens
// on the owning thread.
#pragma once

#include <stdint.h>

#include "metadata/threads/internal-thread.h"

enum : uintptr_t {
  VEXA_INTERRUPTION_SYNC = 1,
  VEXA_INTERRUPTION_ASYNC = 2,
  VEXA_ABORT_PROT_BLOCK_SHIFT = 2,
  VEXA_ABORT_PROT_BLOCK_BITS = 8,
  VEXA_ABORT_PROT_BLOCK_MASK = ((1u << VEXA_ABORT_PROT_BLOCK_BITS) - 1) << VEXA_ABORT_PROT_BLOCK_SHIFT,
};

extern "C" {
// The global count of deliverable requests (its address is patched into compiled code).
extern int32_t vexa_thread_interruption_request_flag;

// Sets the synchronous bit (`self`) or the asynchronous one; true when the
// request became deliverable and the counter rose.
bool vexa_thread_set_interruption_requested(VexaInternalThread* thread, bool self);
// Takes one deliverable request off the word (synchronous first) and lowers
// the counter; false when none is deliverable.
bool vexa_thread_clear_interruption_requested(VexaInternalThread* thread);
// Withdraws every pending request of a detaching thread, lowering the counter
// once for each that was counted.
void vexa_thread_withdraw_interruptions(VexaInternalThread* thread);
// True when a request is deliverable.
bool vexa_thread_interruption_deliverable(const VexaInternalThread* thread);

// Abort-protected blocks of one thread: begin hides a pending asynchronous
// request; end returns true when a request is deliverable again.
void vexa_thread_begin_protected_block(VexaInternalThread* thread);
bool vexa_thread_end_protected_block(VexaInternalThread* thread);
int vexa_thread_protected_depth(const VexaInternalThread* thread);

// The thread suspends itself on its `suspended` event (entered with its
// `synch_cs` held, which it releases); afterwards it is no longer marked as
// suspended.
void vexa_thread_self_suspend_internal(VexaInternalThread* thread);
}
