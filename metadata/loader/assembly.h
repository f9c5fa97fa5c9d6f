// Assemblies: the record made for an opened image, the process-wide list of
// assemblies, the hook lists and the probing order that finds an assembly by
// name.
//
// An image becomes an assembly in vexa_assembly_request_load_from, which
// fills the name from Assembly row 1, lets the search hooks offer an existing
// assembly of that name, refuses reference assemblies and predicate misses,
// and publishes the record under assemblies_mutex. vexa_assembly_request_byname
// runs the fixed probing order (load contexts, hooks, managed resolution
// events). The runtime's own preload hook probes the application base and the
// assemblies path on disk; every name and culture is checked to be a single
// path component before it becomes part of a path.
//
// Steps that run managed code (resolving events, the application base,
// load-context callbacks) go through the managed-call table that runtime
// start-up installs; without it they find nothing.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

struct VexaAssembly {
  int32_t ref_count;  // changed atomically
  char* basedir;
  VexaAssemblyName aname;
  VexaImage* image;
  GSList* friend_assembly_names;
  GSList* ignores_checks_assembly_names;
  uint8_t friend_assembly_names_inited;  // read and written atomically
  uint8_t dynamic;
  uint8_t jit_optimizer_disabled;
  uint8_t jit_optimizer_disabled_inited;  // read and written atomically
  // Whether catch clauses see non-exception throws wrapped, and whether that
  // was read from the assembly's attributes (set last, atomically).
  uint8_t wrap_non_exception_throws;
  uint8_t wrap_non_exception_throws_inited;
};

// The marker stored in an image's references array for a reference that
// could not be loaded.
#define REFERENCE_MISSING ((VexaAssembly*)(intptr_t)-1)

typedef bool (*VexaAssemblyCandidatePredicate)(VexaAssembly* candidate, void* user_data);

typedef struct {
  VexaAssemblyLoadContext* alc;
  VexaAssemblyCandidatePredicate predicate;
  void* predicate_ud;
  int32_t force_new;
} VexaAssemblyLoadRequest;

typedef struct {
  VexaAssemblyLoadRequest request;
  VexaAssembly* requesting_assembly;
} VexaAssemblyOpenRequest;

typedef struct {
  VexaAssemblyLoadRequest request;
  VexaAssembly* requesting_assembly;
  int32_t no_postload_search;
} VexaAssemblyByNameRequest;

// Hook shapes.
typedef VexaAssembly* (*VexaAssemblyPreLoadFunc)(VexaAssemblyName* aname, char** assemblies_path, void* user_data);
typedef VexaAssembly* (*VexaAssemblyPreLoadFuncV2)(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname,
                                                   char** assemblies_path, void* user_data, VexaError* error);
typedef VexaAssembly* (*VexaAssemblySearchFuncV2)(VexaAssemblyLoadContext* alc, VexaAssembly* requesting,
                                                  VexaAssemblyName* aname, bool postload, void* user_data,
                                                  VexaError* error);
typedef void (*VexaAssemblyLoadFuncV2)(VexaAssemblyLoadContext* alc, VexaAssembly* assembly, void* user_data,
                                       VexaError* error);

// The managed side of loading, installed by runtime start-up. Every
// callback may be null; a null table (or no-exec mode) makes every managed
// step find nothing.
enum {
  VEXA_ALC_RESOLVE_USING_LOAD = 0,
  VEXA_ALC_RESOLVE_USING_RESOLVE_SATELLITE = 1,
  VEXA_ALC_RESOLVE_USING_RESOLVING_EVENT = 2,
};
typedef struct {
  // True in no-exec mode: no managed code runs.
  bool (*no_exec)(void);
  // AssemblyLoadContext.VexaResolveUsingLoad / ...ResolveSatelliteAssembly /
  // ...ResolvingEvent with (context handle or 0, formatted name).
  VexaAssembly* (*alc_resolve)(int which, intptr_t alc_gchandle, const char* name, VexaError* error);
  // AssemblyLoadContext.OnAssemblyResolve (requesting assembly or null, formatted name).
  VexaAssembly* (*assembly_resolve)(VexaAssembly* requesting, const char* name, VexaError* error);
  // AssemblyLoadContext.OnAssemblyLoad.
  void (*assembly_load)(VexaAssembly* assembly, VexaError* error);
  // AppContext.get_BaseDirectory as a heap UTF-8 text (null when none).
  char* (*get_base_directory)(VexaError* error);
} VexaAssemblyManagedCalls;

void vexa_install_assembly_managed_calls(const VexaAssemblyManagedCalls* calls);
const VexaAssemblyManagedCalls* vexa_assembly_get_managed_calls(void);

void vexa_assemblies_init(void);
void vexa_assembly_request_prepare_load(VexaAssemblyLoadRequest* req, VexaAssemblyLoadContext* alc);
void vexa_assembly_request_prepare_open(VexaAssemblyOpenRequest* req, VexaAssemblyLoadContext* alc);
void vexa_assembly_request_prepare_byname(VexaAssemblyByNameRequest* req, VexaAssemblyLoadContext* alc);
VexaAssembly* vexa_assembly_request_open(const char* filename, const VexaAssemblyOpenRequest* open_req,
                                         VexaImageOpenStatus* status);
VexaAssembly* vexa_assembly_request_load_from(VexaImage* image, const char* fname,
                                              const VexaAssemblyLoadRequest* req, VexaImageOpenStatus* status);
VexaAssembly* vexa_assembly_request_byname(VexaAssemblyName* aname, const VexaAssemblyByNameRequest* req,
                                           VexaImageOpenStatus* status);
VexaAssembly* vexa_assembly_open(const char* filename, VexaImageOpenStatus* status);
VexaAssembly* vexa_assembly_load_corlib(void);
VexaAssembly* vexa_assembly_get_corlib(void);
VexaAssembly* vexa_assembly_loaded_internal(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname);
int32_t vexa_assembly_addref(VexaAssembly* assembly);
VexaImage* vexa_assembly_get_image(VexaAssembly* assembly);
VexaImage* vexa_assembly_get_image_internal(VexaAssembly* assembly);
VexaAssemblyName* vexa_assembly_get_name(VexaAssembly* assembly);
VexaImage* vexa_assembly_load_module_checked(VexaAssembly* assembly, uint32_t idx, VexaError* error);
int vexa_assembly_get_count(void);
void vexa_assembly_set_main(VexaAssembly* assembly);
VexaAssembly* vexa_assembly_get_main(void);

void vexa_install_assembly_preload_hook(VexaAssemblyPreLoadFunc func, void* user_data);
void vexa_install_assembly_preload_hook_v2(VexaAssemblyPreLoadFuncV2 func, void* user_data, bool append);
void vexa_install_assembly_search_hook_v2(VexaAssemblySearchFuncV2 func, void* user_data, bool postload,
                                          bool append);
void vexa_install_assembly_load_hook_v2(VexaAssemblyLoadFuncV2 func, void* user_data, bool append);
void vexa_assembly_invoke_load_hook_internal(VexaAssemblyLoadContext* alc, VexaAssembly* ass);
VexaAssembly* vexa_assembly_invoke_search_hook_internal(VexaAssemblyLoadContext* alc, VexaAssembly* requesting,
                                                        VexaAssemblyName* aname, bool postload);
VexaAssembly* invoke_assembly_preload_hook(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname,
                                           char** assemblies_path);

// The runtime's own hooks (installed at start-up by the domain set-up).
VexaAssembly* vexa_domain_assembly_search(VexaAssemblyLoadContext* alc, VexaAssembly* requesting,
                                          VexaAssemblyName* aname, bool postload, void* user_data,
                                          VexaError* error);
VexaAssembly* vexa_domain_assembly_postload_search(VexaAssemblyLoadContext* alc, VexaAssembly* requesting,
                                                   VexaAssemblyName* aname, bool postload, void* user_data,
                                                   VexaError* error);
void vexa_domain_fire_assembly_load(VexaAssemblyLoadContext* alc, VexaAssembly* assembly, void* user_data,
                                    VexaError* error);
VexaAssembly* vexa_domain_assembly_preload(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname,
                                           char** assemblies_path, void* user_data, VexaError* error);

void vexa_set_assemblies_path(const char* path);
void vexa_set_assemblies_path_direct(char** path);
char** vexa_assembly_get_assemblies_path(void);

#ifdef __cplusplus
}
#endif
