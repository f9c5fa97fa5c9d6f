// Attribute lists of emitted owners (assemblies, modules, types, methods,
// fields, properties, events): built from attribute builders and stored as
// image property 4096 of the owner's record.
#pragma once

#include "metadata/objects/handles.h"
#include "metadata/reflection/custom-attr-lists.h"
#include "utils/error.h"

extern "C" {

enum { VEXA_CUSTOM_ATTRS_PROPERTY = 4096 };

// A list of the CustomAttributeBuilder array `cattrs` (null: none), in
// `alloc_img`'s memory (cached) or on the heap without one; with
// `respect_visibility` an attribute class of another assembly that is not
// public is left out.
VexaCustomAttrInfo* vexa_custom_attrs_from_builders(VexaImage* alloc_img, VexaImage* image, VexaArray* cattrs,
                                                    bool respect_visibility);
// A heap copy of the list stored for `owner` in the image, or null.
VexaCustomAttrInfo* vexa_custom_attrs_stored_copy(VexaImage* image, void* owner);
// Replaces the list stored for `owner` (under the loader lock).
void vexa_custom_attrs_store(VexaImage* image, void* owner, VexaCustomAttrInfo* ainfo);

void ves_icall_AssemblyBuilder_UpdateNativeCustomAttributes(VexaObjectHandle assembly_builder, VexaError* error);

}  // extern "C"
