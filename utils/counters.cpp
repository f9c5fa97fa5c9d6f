// The counters and resource-limit hooks do nothing in this system (see counters.h).
#include "utils/counters.h"

extern "C" void vexa_counters_init(void) {}
extern "C" void vexa_counters_register(const char*, int, void*) {}
extern "C" void vexa_counters_dump(int, FILE*) {}
extern "C" void vexa_runtime_resource_check_limit(int, uintptr_t) {}
