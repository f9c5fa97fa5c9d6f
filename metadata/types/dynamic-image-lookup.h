// What the type system asks of emitted (dynamic) images: the item behind a
// token and the signature of a call site, answered from the image's token registry by the reflection room,
// which installs its lookup before it makes its first dynamic image.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "utils/error.h"

extern "C" {

typedef struct VexaClassField VexaClassField;

// The class, method, field, string or signature behind `token`, with the
// class of the handle an `ldtoken` of it yields in `*handle_class` (may be null).
typedef void* (*VexaDynamicTokenLookup)(VexaImage* image, uint32_t token, bool valid_token, VexaClass** handle_class,
                                        VexaGenericContext* context, VexaError* error);

void vexa_install_dynamic_token_lookup(VexaDynamicTokenLookup lookup);

// The installed lookup's answer; a not-supported error while none is installed.
void* vexa_lookup_dynamic_token_class(VexaImage* image, uint32_t token, bool valid_token, VexaClass** handle_class,
                                      VexaGenericContext* context, VexaError* error);
// The same for a token that must exist, when the handle class is not wanted.
void* vexa_lookup_dynamic_token(VexaImage* image, uint32_t token, VexaGenericContext* context, VexaError* error);

// The signature of a call through the MemberRef `token` of a dynamic image:
// a vararg call site's own signature, else the method's.
typedef VexaMethodSignature* (*VexaDynamicSignatureLookup)(VexaImage* image, VexaMethod* method, uint32_t token,
                                                           VexaError* error);

// The method or field a token of a dynamic image names. Emitted IL may carry
// any token, so a token registered for another kind of item is a bad-image
// error like one with nothing behind it.
VexaMethod* vexa_dynamic_image_method_from_token(VexaImage* image, uint32_t token, VexaGenericContext* context,
                                                 VexaError* error);
VexaClassField* vexa_dynamic_image_field_from_token(VexaImage* image, uint32_t token, VexaClass** retklass,
                                                    VexaGenericContext* context, VexaError* error);

void vexa_install_dynamic_signature_lookup(VexaDynamicSignatureLookup lookup);
VexaMethodSignature* vexa_lookup_dynamic_signature(VexaImage* image, VexaMethod* method, uint32_t token,
                                                   VexaError* error);

}  // extern "C"
