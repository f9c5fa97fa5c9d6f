// Walks of the CustomAttribute table by owner that need no class records: the
// attribute class is named from the metadata of its constructor (TypeDef,
// TypeRef, or a TypeSpec resolved through the type system). Every row, index
// and coded index read from the image is checked; a bad one skips the row.
#pragma once

#include <stdint.h>

#include "metadata/image/image.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaAssembly VexaAssembly;

// (image, assembly token (a TypeRef's resolution scope, else 0), namespace,
// name, constructor token, the three decoded CustomAttribute columns, user
// data) -> non-zero to stop the walk.
typedef int (*VexaAssemblyMetadataCustomAttrIterFunc)(VexaImage* image, uint32_t assembly_token,
                                                      const char* nspace, const char* name, uint32_t method_token,
                                                      uint32_t* cols, void* user_data);

void vexa_assembly_metadata_foreach_custom_attr(VexaAssembly* assembly, VexaAssemblyMetadataCustomAttrIterFunc func,
                                                void* user_data);
void metadata_foreach_custom_attr_from_index(VexaImage* image, uint32_t idx,
                                             VexaAssemblyMetadataCustomAttrIterFunc func, void* user_data);
bool custom_attr_class_name_from_methoddef(VexaImage* image, uint32_t method_token, const char** nspace,
                                           const char** name);
// Whether the MethodDef row `method_token` of `image` carries an attribute
// of the class `nspace.name` (matched by name: any assembly may declare it).
bool custom_attr_methoddef_has_named(VexaImage* image, uint32_t method_token, const char* nspace, const char* name);

// HasCustomAttribute coded index of the Assembly row.
enum { VEXA_CUSTOM_ATTR_ASSEMBLY_INDEX = (1 << 5) | 14 };

#ifdef __cplusplus
}
#endif
