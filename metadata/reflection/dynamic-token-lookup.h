// Tokens of dynamic images resolved through the token registry.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"
#include "metadata/reflection/dynamic-image.h"
#include "utils/error.h"

extern "C" {

// The runtime item behind a registered object: the interned string, the
// class of a type, a method or field (inflated with `context` when given), an
// array method, or a stand-alone signature; `*handle_class` (may be null)
// gets the class of the handle an `ldtoken` of it yields. Objects of other
// kinds are a not-supported error.
void* vexa_reflection_resolve_object(VexaImage* image, VexaObject* obj, VexaClass** handle_class,
                                     VexaGenericContext* context, VexaError* error);
// The item behind a token of a dynamic image. A token nothing is registered
// under is a bad-image error when the token is expected to be valid, else an
// execution-engine error.
void* vexa_reflection_lookup_dynamic_token(VexaImage* image, uint32_t token, bool valid_token,
                                           VexaClass** handle_class, VexaGenericContext* context, VexaError* error);

// The call-site signature getMethodToken stored for a vararg MemberRef
// token of the dynamic image, else the method's own signature.
VexaMethodSignature* vexa_reflection_lookup_signature(VexaImage* image, VexaMethod* method, uint32_t token,
                                                      VexaError* error);

}  // extern "C"
