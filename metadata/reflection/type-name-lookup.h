// Parsed type names resolved into types.
//
// The search runs in one image: the class by namespace and name, then down
// its nested classes, then bound to its generic arguments (each resolved the
// same way, with the root image as its image), then made into pointer, array
// and by-reference types as the modifiers say. Around it: an assembly named
// in the text is taken from the load context (or loaded there) and searched
// instead of the given image; a name that names no assembly falls back to the
// core library; and once managed code runs, the managed type-resolve event is
// asked at most once per lookup for a name nothing else found.
#pragma once

#include "metadata/loader/assembly-load-context.h"
#include "metadata/reflection/type-name-parse.h"
#include "metadata/types/class-record.h"

extern "C" {

// The search in `image` (null: the core library) alone, with no fallback.
VexaType* vexa_reflection_get_type_internal(VexaAssemblyLoadContext* alc, VexaImage* rootimage, VexaImage* image,
                                            VexaTypeNameParse* info, bool ignorecase, bool search_mscorlib,
                                            VexaError* error);
// The search in `image`, then the type-resolve event. `type_resolve` (may be
// null) is set once the event was asked; a lookup that finds it set does not
// ask again.
VexaType* vexa_reflection_get_type_with_rootimage(VexaAssemblyLoadContext* alc, VexaImage* rootimage,
                                                  VexaImage* image, VexaTypeNameParse* info, bool ignorecase,
                                                  bool search_mscorlib, bool* type_resolve, VexaError* error);
VexaType* vexa_reflection_get_type_checked(VexaAssemblyLoadContext* alc, VexaImage* rootimage, VexaImage* image,
                                           VexaTypeNameParse* info, bool ignorecase, bool search_mscorlib,
                                           bool* type_resolve, VexaError* error);
// Honours the record's assembly name; without one searches `image` (the core
// library when null and `search_mscorlib`), then the core library. An
// assembly that cannot be loaded gives null without an error.
VexaType* _vexa_reflection_get_type_from_info(VexaAssemblyLoadContext* alc, VexaTypeNameParse* info, VexaImage* image,
                                              bool ignorecase, bool search_mscorlib, VexaError* error);
// Parses a private copy of `name` and resolves it case-sensitively with the
// core-library fallback; a text that does not parse gives null and no error.
VexaType* vexa_reflection_type_from_name_checked(const char* name, VexaAssemblyLoadContext* alc, VexaImage* image,
                                                 VexaError* error);

}  // extern "C"
