// Application-context properties handed to managed code at start-up: the
// embedder's start-up properties followed by the properties of the binary
// runtime configuration file "runtimeconfig.bin".
//
// Blob format (no header, no alignment; every integer an ECMA-335 compressed
// unsigned integer): property count N, then N times key length K, K bytes of
// UTF-8 key, value length V, V bytes of UTF-8 value.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  VEXAVM_RUNTIMECONFIG_FILE = 0,    // the configuration is a file, given by path
  VEXAVM_RUNTIMECONFIG_MEMORY = 1,  // the configuration is a blob in memory
};

// Owned by the embedder; the cleanup function it registers releases it.
typedef struct VexavmRuntimeConfigArguments {
  uint32_t kind;
  union {
    const char* path;  // kind 0
    const char* data;  // kind 1
  } runtimeconfig;
  uint32_t data_len;  // kind 1: the blob's length
} VexavmRuntimeConfigArguments;

typedef void (*VexavmRuntimeConfigCleanupFn)(VexavmRuntimeConfigArguments* args, void* user_data);

void vexa_runtime_register_appctx_properties(int nprops, const char** keys, const char** values);
void vexa_runtime_register_runtimeconfig_json_properties(VexavmRuntimeConfigArguments* arg,
                                                         VexavmRuntimeConfigCleanupFn cleanup_fn, void* user_data);
// Converts every property to UTF-16 and passes them all to the core library's
// AppContext.Setup in one call, then forgets the registrations.
void vexa_runtime_install_appctx_properties(void);

#ifdef __cplusplus
}
#endif
