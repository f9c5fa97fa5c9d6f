// Native libraries for platform invoke: the resolution chain that finds a
// platform-invoke method's entry point, the file-system probing it shares with
// the managed NativeLibrary class, and NativeLibrary's reference-counted table
// of the libraries it opened.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/loader/assembly.h"
#include "metadata/image/image.h"
#include "utils/dl.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaMethod VexaMethod;

// DllImportSearchPath bit for the assembly's own directory, the default.
enum { VEXA_DLLIMPORTSEARCHPATH_ASSEMBLY_DIRECTORY = 0x2 };

// Outcome codes of lookup_pinvoke_call_impl.
enum {
  VEXA_LOOKUP_PINVOKE_OK = 0,
  VEXA_LOOKUP_PINVOKE_LIBRARY_NOT_FOUND = 1,
  VEXA_LOOKUP_PINVOKE_ENTRY_NOT_FOUND = 2,
};

typedef struct {
  int err_code;
  char* err_arg;  // owned: the library or entry that was missing
} VexaLookupPInvokeStatus;

// The embedder's resolver: (library name, entry name) -> address or null.
typedef void* (*VexaPInvokeOverride)(const char* library_name, const char* entry_name);

// The managed resolvers of the chain, installed by the execution layer. A null
// table or a null entry means the managed method could not be found: the step
// is skipped. Each returns a native handle (0 when not found) and reports a
// managed exception through the error.
typedef struct {
  // NativeLibrary.VexaLoadLibraryCallbackStub (name, requesting assembly, has flags, flags).
  void* (*load_library_callback)(const char* name, VexaAssembly* requesting, bool has_flags, uint32_t flags,
                                 VexaError* error);
  // AssemblyLoadContext.VexaResolveUnmanagedDll (name, the context's GC handle).
  void* (*resolve_unmanaged_dll)(const char* name, intptr_t alc_gchandle, VexaError* error);
  // AssemblyLoadContext.VexaResolveUnmanagedDllUsingEvent (name, requesting
  // assembly, the context's GC handle or 0 for the default context).
  void* (*resolve_unmanaged_dll_using_event)(const char* name, VexaAssembly* requesting, intptr_t alc_gchandle,
                                             VexaError* error);
} VexaNativeLibraryManagedCalls;

void vexa_install_native_library_managed_calls(const VexaNativeLibraryManagedCalls* calls);

void vexa_global_loader_cache_init(void);
void vexa_loader_install_pinvoke_override(VexaPInvokeOverride func);
// Takes ownership of the array and its texts; the previous array is freed.
void vexa_set_pinvoke_search_directories(int count, char** directories);

void* vexa_lookup_pinvoke_call_internal(VexaMethod* method, VexaError* error);
void* lookup_pinvoke_call_impl(VexaMethod* method, VexaLookupPInvokeStatus* status);
void* vexa_lookup_pinvoke_qcall_internal(const char* name);

VexaDl* kapletix_probe_for_module(VexaImage* image, const char* name, int flags, VexaError* error);
VexaDl* kapletix_probe_for_module_variations(const char* directory, const char* name, VexaError* error);
VexaDl* native_handle_lookup_wrapper(void* handle);
// The DllImportSearchPath flags of the DefaultDllImportSearchPathsAttribute on
// an owner (its HasCustomAttribute coded index): -1 the core library lacks the
// class, -2 the owner has no attributes, -3 none of that class, -4 the
// attribute's value cannot be decoded.
int get_dllimportsearchpath_flags(VexaImage* image, uint32_t owner_index);

// NativeLibrary's internal calls over UTF-8 texts. With `throw_on_error`
// clear, an error is cleaned up and 0 returned.
void* vexa_native_library_load_from_path(const char* path, bool throw_on_error, VexaError* error);
void* vexa_native_library_load_by_name(const char* name, VexaAssembly* assembly, bool has_search_flags,
                                       uint32_t search_flags, bool throw_on_error, VexaError* error);
void* vexa_native_library_get_symbol(void* handle, const char* symbol, bool throw_on_error, VexaError* error);
void vexa_native_library_free_lib(void* handle, VexaError* error);

#ifdef __cplusplus
}
#endif
