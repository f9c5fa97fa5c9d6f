// The registry's instruction-pointer test (metadata/threads/thread-callbacks.h)
// for a tool that runs the collector without the engine: a tool compiles no
// code, so no address lies in one of the collector's critical methods.
#include "metadata/threads/thread-callbacks.h"

extern "C" bool vexa_thread_ip_in_critical_region(void*) { return false; }
