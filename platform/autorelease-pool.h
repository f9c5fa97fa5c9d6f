// Stand-in for Foundation's autorelease pools and its multi-threaded switch.
//
// Each thread has a stack of pools. An object handed to the innermost pool is
// released (its release function called) when that pool is drained; draining
// a pool also drains the pools pushed after it on the same thread, and a
// thread's remaining pools are drained when it ends.
#pragma once

extern "C" {
typedef struct VexaAutoreleasePool VexaAutoreleasePool;

VexaAutoreleasePool* vexa_autorelease_pool_push(void);
// Releases the pool's objects and those of every pool above it, and ends
// them. A pool that is not on the calling thread's stack is left alone.
void vexa_autorelease_pool_drain(VexaAutoreleasePool* pool);
// Hands an object to the calling thread's innermost pool; with no pool, the
// object is released at once (it would otherwise leak).
void vexa_autorelease(void* object, void (*release)(void* object));
// How many pools the calling thread has.
int vexa_autorelease_pool_depth(void);

// Whether Foundation runs in multi-threaded mode, and the switch into it
// (once on, it stays on).
int vexa_foundation_is_multithreaded(void);
void vexa_foundation_become_multithreaded(void);
}
