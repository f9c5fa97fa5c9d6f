// The bridge's Objective-C classes through which threads are started:
// TavrineNSThreadObject (the target managed code hands to NSThread, with the
// selector start:) and TavrineCocoaThreadInitializer (a detached thread that
// runs a function inside an autorelease pool).
#pragma once

#include "platform/objc/objc-runtime.h"

extern "C" {

// Defines both classes (once); every entry point below calls it.
void tavrine_define_thread_classes(void);

// Allocates and initialises a TavrineCocoaThreadInitializer with `func` (or
// null), which detaches a thread that opens an autorelease pool, calls the
// function when set and drains the pool; answers the initialiser,
// autoreleased.
void* tavrine_initialize_cocoa_threads(void (*func)(void));
}
