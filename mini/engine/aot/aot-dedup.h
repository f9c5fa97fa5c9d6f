// Deduplicated methods: generic instances and wrappers whose code is the
// same whichever assembly uses them may be compiled once, into a container
// image of their own, and found there by hash instead of in the image of the
// assembly that asks.
#pragma once

#include "metadata/loader/types.h"
#include "mini/engine/aot/aot-module.h"

extern "C" {

// Whether the method's code may come from the container image.
int vexa_aot_can_dedup(VexaMethod* method);

// Names the container image: the path its image lies beside (the image is
// the path followed by ".dylib"), loaded on first need. Null forgets the name
// and the module loaded for it.
void vexa_aot_set_container_name(const char* path);

// The container module, loaded into the load context of `asking`'s image on
// first need; null when none is named or its image was refused (it is not
// tried again while the name stays).
VexaAotModule* vexa_aot_container_module(VexaAotModule* asking);

// Whether `assembly` is the stand-alone assembly made for the container. It
// has no metadata of its own, so there is no GUID for its image to match.
bool vexa_aot_is_container_assembly(const VexaAssembly* assembly);
}
