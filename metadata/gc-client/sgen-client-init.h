// The collector's start-up on the runtime side, and the runtime side's
// collector options ("VEXA_GC_PARAMS" and "VEXA_GC_DEBUG" entries that the
// collector core does not take itself).
#pragma once

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

// The finaliser options: no finaliser runs (for the listed classes only when
// a list is given, a null-terminated vector of names); each run is logged.
extern bool vexa_do_not_finalize;
extern char** vexa_do_not_finalize_class_names;
extern bool vexa_log_finalizers;

#ifdef __cplusplus
}
#endif
