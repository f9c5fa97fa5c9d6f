// Signature blob parsers: types, method signatures, stand-alone signatures,
// TypeSpec rows and parameter attributes.
//
// Every parser reads a blob between a start and an end pointer and never past
// the end. Counts read from a blob are checked against the bytes that remain
// (each element takes at least one byte) and against the width of the field
// they are stored in before anything is allocated, and type nesting is
// limited, so a crafted blob gives a bad-image error instead of a crash. The
// forms without an end pointer bound the read by the image's blob heap when
// the blob lies in it, else by the image data.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

// Deepest nesting of types inside one type (pointers, arrays, generic
// arguments, function-pointer signatures).
enum { VEXA_MAX_TYPE_NESTING = 128 };

VexaType* vexa_metadata_parse_type_checked(VexaImage* image, VexaGenericContainer* container, short opt_attrs,
                                           int transient, const char* ptr, const char** rptr, VexaError* error);
VexaType* vexa_metadata_parse_type_bounded(VexaImage* image, VexaGenericContainer* container, short opt_attrs,
                                           int transient, const char* ptr, const char* end, const char** rptr,
                                           VexaError* error);
VexaMethodSignature* vexa_metadata_parse_method_signature_full(VexaImage* image, VexaGenericContainer* container,
                                                               int def, const char* ptr, const char** rptr,
                                                               VexaError* error);
VexaMethodSignature* vexa_metadata_parse_method_signature_bounded(VexaImage* image, VexaGenericContainer* container,
                                                                  int def, const char* ptr, const char* end,
                                                                  const char** rptr, VexaError* error);
VexaMethodSignature* vexa_metadata_parse_signature_checked(VexaImage* image, uint32_t token, VexaError* error);
VexaType* vexa_type_create_from_typespec_checked(VexaImage* image, uint32_t type_spec, VexaError* error);

int* vexa_metadata_get_param_attrs(VexaImage* m, int def, uint32_t param_count);
int vexa_metadata_method_has_param_attrs(VexaImage* m, int def);
uint32_t vexa_metadata_get_method_params(VexaImage* m, uint32_t index, uint32_t* end_idx);

// The end of the readable bytes for a blob that starts at ptr (see above).
const char* vexa_metadata_blob_end_for(VexaImage* image, const char* ptr);

#ifdef __cplusplus
}
#endif
