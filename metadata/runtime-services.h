// The runtime services' entry points that the metadata layer calls: the
// process-wide shut-down flag and the entry assembly's AOT id.
//
// This header is the one declaration of that seam; the runtime services define
// them. Until they exist, tests link tests/support/fake-runtime-services.cpp
// and the tools link tools/stand-ins/runtime-services.cpp.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// True once runtime shut-down has begun.
int vexa_runtime_is_shutting_down(void);
// The entry assembly's AOT id as new text (the caller frees it), or null.
char* vexa_runtime_get_aotid(void);

#ifdef __cplusplus
}
#endif
