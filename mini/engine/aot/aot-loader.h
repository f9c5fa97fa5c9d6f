// The AOT image loader: probes every loaded assembly for an image beside it
// (the assembly's file name followed by ".dylib"), checks the image against
// the running runtime and registers it as the assembly's AOT module.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/engine/aot/aot-module.h"
#include "mini/base/jit-info.h"

typedef struct VexaAssembly VexaAssembly;
typedef struct VexaAssemblyLoadContext VexaAssemblyLoadContext;

extern "C" {

typedef unsigned char* (*VexaLoadAotDataFunc)(VexaAssembly* assembly, int size, void* user_data, void** out_handle);
typedef void (*VexaFreeAotDataFunc)(VexaAssembly* assembly, int size, void* user_data, void* handle);

void vexa_aot_init(void);
void vexa_install_load_aot_data_hook(VexaLoadAotDataFunc load_func, VexaFreeAotDataFunc free_func, void* user_data);
// The assembly-load hook: registers the assembly's image when there is a usable one.
void load_aot_module(VexaAssemblyLoadContext* alc, VexaAssembly* assembly);
// The image's symbol (the dynamic linker's, or a statically linked image's table), or null.
void* find_symbol(VexaDl* module, const uint8_t* globals, const char* name);

// Process-wide state other parts of the loader read.
extern int vexa_aot_mode;
extern int vexa_last_aot_method;
// Whether any module is registered: the lookups' first test.
bool vexa_aot_have_modules(void);
// The modules registered so far (for lookups across modules); a heap array
// of `*count` entries the caller frees.
VexaAotModule** vexa_aot_modules_snapshot(int* count);
// The recursive mutex guarding the module list and the global code range.
void vexa_aot_lock(void);
void vexa_aot_unlock(void);
// Directories probed for an image after the assembly's own (nothing in the
// runtime adds one; a test does, to give the core library an image).
extern GList* vexa_aot_paths;
extern uint8_t* aot_code_low_addr;
extern uint8_t* aot_code_high_addr;
}
