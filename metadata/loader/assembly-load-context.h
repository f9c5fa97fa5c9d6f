// The native record of an assembly load context. Image opening needs only its
// loaded-images registry; the rest of the record (assemblies, memory managers,
// the platform-invoke cache, the managed counterpart) is filled by the
// load-context code that owns it.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "eglib/hash-table.h"
#include "metadata/loader/loaded-images.h"
#include "utils/error.h"
#include "utils/os-mutex.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaMemoryManager VexaMemoryManager;

struct VexaAssemblyLoadContext {
  VexaLoadedImages* loaded_images;
  GSList* assemblies;
  VexaOSMutex assemblies_lock;
  VexaMemoryManager* memory_manager;
  GPtrArray* generic_memory_managers;
  VexaOSMutex memory_managers_lock;
  void* gchandle;
  int32_t collectible;
  int32_t unloading;
  VexaOSMutex pinvoke_lock;
  GHashTable* pinvoke_scopes;
  char* name;
};

typedef struct VexaAssembly VexaAssembly;
typedef struct VexaAssemblyName VexaAssemblyName;

// Creation, registry and lookup (assembly-load-context.cpp).
void vexa_alcs_init(void);
VexaAssemblyLoadContext* vexa_alc_create(void);
VexaAssemblyLoadContext* vexa_alc_get_default(void);
bool vexa_alc_is_default(VexaAssemblyLoadContext* alc);
GPtrArray* vexa_alc_get_all(void);
GPtrArray* vexa_alc_get_all_loaded_assemblies(void);
void vexa_alc_add_assembly(VexaAssemblyLoadContext* alc, VexaAssembly* ass);
VexaAssembly* vexa_alc_find_assembly(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname);
void vexa_alc_memory_managers_lock(VexaAssemblyLoadContext* alc);
void vexa_alc_memory_managers_unlock(VexaAssemblyLoadContext* alc);
// Binds a context to its managed object (the internal call's native side).
VexaAssemblyLoadContext* vexa_alc_initialize_native(void* this_gchandle, const char* name, bool is_default,
                                                    bool collectible);

// The core library's System.Runtime.Loader.AssemblyLoadContext, looked up
// once (a missing class stops the process).
typedef struct VexaClass VexaClass;
VexaClass* vexa_class_get_assembly_load_context_class(void);

// Internal calls of the managed AssemblyLoadContext and LoaderAllocatorScout
// (neither of the first two fails; the error record is the wrappers' shape).
VexaAssemblyLoadContext* ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalInitializeNativeALC(
    void* this_gchandle, const char* name, bool is_default, bool collectible, VexaError* error);
void ves_icall_System_Runtime_Loader_AssemblyLoadContext_PrepareForAssemblyLoadContextRelease(
    VexaAssemblyLoadContext* alc, void* strong_gchandle, VexaError* error);
bool ves_icall_System_Reflection_LoaderAllocatorScout_Destroy(void);

// The managed resolvers of the probing order; errors are logged and read as
// "not found".
VexaAssembly* vexa_alc_invoke_resolve_using_load_nofail(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname);
VexaAssembly* vexa_alc_invoke_resolve_using_resolving_event_nofail(VexaAssemblyLoadContext* alc,
                                                                   VexaAssemblyName* aname);
VexaAssembly* vexa_alc_invoke_resolve_using_resolve_satellite_nofail(VexaAssemblyLoadContext* alc,
                                                                     VexaAssemblyName* aname);

#ifdef __cplusplus
}
#endif
