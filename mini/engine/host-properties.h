// The host's start-up properties: the runtime-configuration file hand-over,
// the key/value properties turned into loader settings, and the preload hook
// that serves the trusted platform assemblies to the assembly loader.
#pragma once

#include <stdint.h>

#include "metadata/loader/runtime-config.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaAssembly VexaAssembly;
typedef struct VexaAssemblyName VexaAssemblyName;
typedef struct VexaAssemblyLoadContext VexaAssemblyLoadContext;

// One property value split on ":": `count` items before the first empty one,
// `items` every piece (NULL-terminated).
typedef struct HostPathList {
  int32_t count;
  char** items;
} HostPathList;

// The trusted platform assemblies: the basename of each of the first `count`
// paths with its byte length, NULL and 0 terminated, and every path.
typedef struct TrustedPlatformAssemblyList {
  int32_t count;
  char** basenames;
  int32_t* basename_lengths;
  char** paths;
} TrustedPlatformAssemblyList;

int vexavm_initialize(int propertyCount, const char** propertyKeys, const char** propertyValues);
int vexavm_runtimeconfig_initialize(VexavmRuntimeConfigArguments* arg, VexavmRuntimeConfigCleanupFn cleanup_fn,
                                    void* user_data);
VexaAssembly* vexa_core_preload_hook(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname, char** assemblies_path,
                                     void* user_data, VexaError* error);

// The splitting and the override parsing the properties go through.
HostPathList* vexa_host_path_list_parse(const char* value);
TrustedPlatformAssemblyList* vexa_trusted_platform_assemblies_parse(const char* value);
uintptr_t vexa_host_pinvoke_override_parse(const char* value);

// What the last vexavm_initialize stored (null when its key was absent).
const TrustedPlatformAssemblyList* vexa_host_trusted_platform_assemblies(void);
const HostPathList* vexa_host_app_paths(void);
const HostPathList* vexa_host_native_lib_paths(void);
const HostPathList* vexa_host_platform_resource_roots(void);
// The override address installed from "PINVOKE_OVERRIDE" (0 when none).
uintptr_t vexa_host_pinvoke_override(void);

#ifdef __cplusplus
}
#endif
