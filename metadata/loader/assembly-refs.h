// Assembly references, friend assemblies, the optimiser switch and closing.
//
// An image's AssemblyRef rows are resolved on demand and each answer is kept
// in the image's references array (row count + 1 entries): empty, an
// assembly, or REFERENCE_MISSING. An entry changes once, under the image's
// lock; the probing itself runs outside the lock, so two threads may resolve
// the same reference: the first to store wins.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/loader/assembly.h"

#ifdef __cplusplus
extern "C" {
#endif

void vexa_assembly_load_reference(VexaImage* image, int index);
bool vexa_assembly_get_assemblyref_checked(VexaImage* image, int index, VexaAssemblyName* aname, VexaError* error);
void vexa_assembly_get_assemblyref(VexaImage* image, int index, VexaAssemblyName* aname);
void vexa_assembly_load_friends(VexaAssembly* ass);
bool vexa_assembly_is_jit_optimizer_disabled(VexaAssembly* ass);
int vexa_assembly_close_except_image_pools(VexaAssembly* assembly);
void vexa_assembly_close_finish(VexaAssembly* assembly);

// The resolved entry of an AssemblyRef (0-based index): the assembly, or null
// when it is missing, not resolved yet, or the index is outside the table.
VexaAssembly* vexa_image_get_reference(VexaImage* image, int index);

// Interpretation of a DebuggableAttribute value blob: 1 disables the
// optimiser, 0 does not, -1 means the blob gives no answer (wrong prolog, too
// short). `kind` is 1 for the (DebuggingModes) constructor, 2 for (bool, bool).
int vexa_debuggable_attribute_blob_answer(const uint8_t* blob, uint32_t len, int kind);

// Reads the string argument of a friend attribute blob (prolog, compressed
// length, UTF-8 text), keeping every read inside the blob. Returns a heap copy
// or null (too short, wrong prolog, null string, length past the end).
char* vexa_friend_attribute_blob_string(const uint8_t* blob, uint32_t len);

// Process-wide assembly list maintenance used by closing (assembly.cpp).
void vexa_assembly_remove_from_loaded(VexaAssembly* assembly);
void vexa_assemblies_lock(void);
void vexa_assemblies_unlock(void);

#ifdef __cplusplus
}
#endif
