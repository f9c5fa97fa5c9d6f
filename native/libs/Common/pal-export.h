// Marks the entry points a platform library exports: C linkage and default
// visibility (the libraries are built with hidden visibility otherwise), so
// that platform invokes find them by name with dlsym.
#pragma once

#ifdef __cplusplus
#define PALEXPORT extern "C" __attribute__((visibility("default")))
#else
#define PALEXPORT __attribute__((visibility("default")))
#endif
