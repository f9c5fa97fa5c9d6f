// Tokens that emit hands out for what emitted IL references: user strings,
// types, methods, fields, array methods and stand-alone signatures. Each
// token is an index taken from the dynamic image's counters; the object
// behind it goes into the image's token registry, where token resolution
// finds it. No metadata row is written except ModuleRef and AssemblyRef rows.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"
#include "metadata/reflection/dynamic-image.h"
#include "utils/error.h"

extern "C" {

typedef struct VexaMethod VexaMethod;

// The token of `obj` in the image (0 with the error on failure); registered
// unless `register_token` is false, which still allocates the token.
uint32_t vexa_image_create_token(VexaDynamicImage* image, VexaObjectHandle obj, bool create_open_instance,
                                 bool register_token, VexaError* error);
// The MemberRef (or, for a generic method of another image when asked,
// MethodSpec) token of a method, made once per method.
uint32_t vexa_image_get_methodref_token(VexaDynamicImage* image, VexaMethod* method, bool create_methodspec);
// The TypeDefOrRef coded index of a type: TypeSpec when `try_typespec`,
// else TypeDef for a class of this image and TypeRef otherwise.
uint32_t vexa_dynimage_encode_typedef_or_ref_full(VexaDynamicImage* image, VexaType* type, bool try_typespec);
// The ResolutionScope coded index of a referenced image: a ModuleRef row for a
// module of the same dynamic assembly, else an AssemblyRef row; made once.
uint32_t vexa_reflection_resolution_scope_from_image(VexaDynamicImage* image, VexaImage* ref_image);
// The user-string token of `str` in the module's image (0 with the error).
uint32_t vexa_image_insert_string(VexaObjectHandle module, VexaObjectHandle str, VexaError* error);

// Internal calls of RuntimeModuleBuilder and RuntimeEnumBuilder.
int32_t ves_icall_ModuleBuilder_getToken(VexaObjectHandle module, VexaObjectHandle obj, bool create_open_instance,
                                         VexaError* error);
int32_t ves_icall_ModuleBuilder_getMethodToken(VexaObjectHandle module, VexaObjectHandle method,
                                               VexaObjectHandle opt_param_types, VexaError* error);
int32_t ves_icall_ModuleBuilder_getUSIndex(VexaObjectHandle module, VexaObjectHandle str, VexaError* error);
void ves_icall_ModuleBuilder_RegisterToken(VexaObjectHandle module, VexaObjectHandle obj, int32_t token,
                                           VexaError* error);
VexaObjectHandle ves_icall_ModuleBuilder_GetRegisteredToken(VexaObjectHandle module, int32_t token,
                                                            VexaError* error);
void ves_icall_ModuleBuilder_set_wrappers_type(VexaObjectHandle module, VexaObjectHandle type, VexaError* error);
void ves_icall_EnumBuilder_setup_enum_type(VexaObjectHandle enumtype, VexaObjectHandle t, VexaError* error);

}  // extern "C"
