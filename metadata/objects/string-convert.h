// Conversions between managed strings and the UTF-8 and UTF-16 texts that
// native code uses. Every text returned is new and freed with g_free (or
// belongs to the image's memory for vexa_string_to_utf8_image).
#pragma once

#include <stdint.h>

#include "metadata/objects/handles.h"
#include "metadata/image/image.h"
#include "utils/error.h"

extern "C" {

// UTF-8 of `count` units (null for null input, an empty text for 0). The
// units up to a zero unit are converted; when that text is shorter than
// `count` bytes, it is returned zero-padded to `count` bytes. `utf8_len`
// (may be null) receives the converted length.
char* vexa_utf16_to_utf8len(const uint16_t* units, long count, long* utf8_len, VexaError* error);
char* vexa_utf16_to_utf8(const uint16_t* units, long count, VexaError* error);

// A new UTF-8 text of the user string at `index` of the image's heap, by the
// same rule (count = byte count / 2).
char* vexa_ldstr_utf8(VexaImage* image, uint32_t index, VexaError* error);

// A managed string as UTF-8: null for null, an empty text for "".
char* vexa_string_to_utf8_checked_internal(VexaString* s, VexaError* error);
char* vexa_string_handle_to_utf8(VexaObjectHandle s, VexaError* error);
// The public form: errors give null.
char* vexa_string_to_utf8(VexaString* s);
// The same text in the image's memory when `image` is given, else on the heap.
char* vexa_string_to_utf8_image(VexaImage* image, VexaObjectHandle s, VexaError* error);
// A zero-terminated UTF-16 copy of the units, null for a null string (the
// error record of the JIT helper's convention is only cleared).
uint16_t* vexa_string_to_utf16_internal_impl(VexaObjectHandle s, VexaError* error);

}  // extern "C"
