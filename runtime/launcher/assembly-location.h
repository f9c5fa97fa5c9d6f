// Where the launcher finds what the application bundle holds: the bundle's
// two paths, the probing of one root and of the roots of an assembly, the
// trusted-platform-assembly list and native search directories handed to the
// runtime, the assembly preload hook, and the hooks that map ".aotdata" files.
//
// Names and cultures come from assembly references and managed requests, so
// a name or culture that is not a single path component (empty, ".", "..",
// or holding '/' or '\\') is never probed: it is simply not found.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly.h"

extern "C" {

// The assembly-locations table the bridge's managed half may hand over:
// entries sorted by name (strcmp), each directory relative to the bundle path.
typedef struct TavrineAssemblyLocation {
  const char* assembly;  // the name without extension
  const char* location;  // the directory holding it
} TavrineAssemblyLocation;

typedef struct TavrineAssemblyLocations {
  uint64_t count;
  const TavrineAssemblyLocation* locations;
} TavrineAssemblyLocations;

// The table consulted by tavrine_locate_assembly_resource (null: none).
void tavrine_set_assembly_locations(const TavrineAssemblyLocations* locations);

// The application bundle, standardised, computed once; and the bundle path
// (the assembly directory, Contents/VexaBundle inside it). Both stop the
// process when there is no main bundle.
const char* tavrine_get_app_bundle_path(void);
const char* tavrine_get_bundle_path(void);

bool tavrine_locate_assembly_resource_for_root(const char* root, const char* culture, const char* resource,
                                               char* path, size_t size);
bool tavrine_locate_assembly_resource(const char* assembly_name, const char* culture, const char* resource,
                                      char* path, size_t size);
bool tavrine_locate_assembly_resource_for_name(VexaAssemblyName* assembly_name, const char* resource, char* path,
                                               size_t size);
bool tavrine_locate_app_resource(const char* resource, char* path, size_t size);
void tavrine_get_assembly_name_without_extension(const char* name, char* output, size_t size);

// Locates and opens an assembly of the bundle; stops the process when it is
// missing or cannot be opened.
VexaAssembly* tavrine_open_assembly(const char* name);

// Heap strings the caller frees (free()).
char* tavrine_compute_trusted_platform_assemblies(void);
char* tavrine_compute_native_dll_search_directories(void);

VexaAssembly* tavrine_assembly_preload_hook(VexaAssemblyName* assembly_name, char** assemblies_path,
                                            void* user_data);

// Maps `size` bytes of the assembly's ".aotdata" file read-only (null when
// there is none, or it is shorter than `size`); the mapping is the handle.
void* tavrine_load_aot_data(VexaAssembly* assembly, int32_t size, void* user_data, void** out_handle);
void tavrine_free_aot_data(VexaAssembly* assembly, int32_t size, void* user_data, void* data);
}

namespace launcher {

// The file names the preload hook tries for a requested assembly, in order
// (none for a name of 1024 bytes or more).
std::vector<std::string> preload_file_names(const char* name, const char* culture);

// Maps `size` bytes of the named assembly's ".aotdata" file (found as its
// other files are); null when it is missing, unreadable or shorter than `size`.
void* map_aot_data(const char* assembly_name, const char* culture, int32_t size);

}  // namespace launcher
