// The memory-warning observer: a TavrineGCSupport object that observes
// UIApplicationDidReceiveMemoryWarningNotification in the default
// NSNotificationCenter and answers each warning with a managed collection.
#pragma once

#include "platform/objc/objc-runtime.h"

extern "C" {

// Creates the observer and autoreleases it into the calling thread's
// innermost pool (the launcher's is drained only when the application ends);
// answers it. It stops observing when it goes away.
id tavrine_create_gc_support(void);
}
