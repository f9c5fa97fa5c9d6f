// Set-up of assembly and module builders: each gets its dynamic assembly or
// dynamic image once; asking the runtime for the reflection object of that
// assembly or image afterwards answers the builder itself.
#pragma once

#include "metadata/objects/handles.h"
#include "metadata/reflection/builder-objects.h"
#include "utils/error.h"

extern "C" {

// The module builder's dynamic image in its assembly builder's assembly;
// true when it has one (made now or before).
bool vexa_image_module_basic_init(VexaObjectHandle module, VexaError* error);
// The assembly builder's dynamic assembly, named, versioned and added to the
// default load context, with its manifest image.
void vexa_reflection_dynimage_basic_init(VexaReflectionAssemblyBuilder* ab, VexaError* error);

void ves_icall_AssemblyBuilder_basic_init(VexaObjectHandle assembly_builder, VexaError* error);
void ves_icall_ModuleBuilder_basic_init(VexaObjectHandle module, VexaError* error);

}  // extern "C"
