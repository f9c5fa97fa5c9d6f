// The main dispatch queue: work handed to it runs, in order, when the main
// thread's run loop (or a test) drains it. It is the only queue there is.
#pragma once

#include <stddef.h>

extern "C" {

typedef struct dispatch_queue_s* dispatch_queue_t;
typedef void (*dispatch_function_t)(void* context);

dispatch_queue_t dispatch_get_main_queue(void);
// Queues `work(context)` on the queue; a null queue or function is ignored.
void dispatch_async_f(dispatch_queue_t queue, void* context, dispatch_function_t work);
// Queues a copy of the block (void (^)(void)), released after it ran.
void dispatch_async(dispatch_queue_t queue, void* block);

// Runs the work queued on the main queue until it is empty, work queued
// meanwhile included; returns how many items ran. Items run outside the
// queue's lock.
size_t vexa_dispatch_main_queue_drain(void);
}
