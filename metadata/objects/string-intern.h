// The process-wide pool of interned strings (literal strings of CIL code and
// String.Intern), and the managed strings of user-string tokens.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/objects/handles.h"
#include "metadata/image/image.h"
#include "utils/error.h"

extern "C" {

// h = h × 31 + unit over the UTF-16 units, in 32-bit arithmetic.
uint32_t vexa_string_hash_internal(const VexaString* s);
// The same object, or equal lengths and equal units.
bool vexa_string_equal_internal(const VexaString* a, const VexaString* b);

// A new handle holding the pooled string equal to the one in `str`; with
// `insert` a string not yet pooled is pooled (as a pinned copy when the
// collector moves objects). Null when it is not pooled and `insert` is clear,
// or on failure (error set).
VexaObjectHandle vexa_string_is_interned_lookup(VexaObjectHandle str, bool insert, VexaError* error);

// The interned string of the user string at `index` of the image's heap.
VexaString* vexa_ldstr_checked(VexaImage* image, uint32_t index, VexaError* error);
VexaObjectHandle vexa_ldstr_handle(VexaImage* image, uint32_t index, VexaError* error);
// The interned string of a user-string entry (compressed byte count, UTF-16LE
// units, flag byte), also stored in `dest`.
VexaString* vexa_ldstr_metadata_sig(const char* entry, VexaObjectHandle dest, VexaError* error);
// The units of the user-string entry at `index` and its byte count (the
// flag byte included), or null with a bad-image error when it leaves the heap.
const char* vexa_user_string_checked(VexaImage* image, uint32_t index, uint32_t* bytes, VexaError* error);

}  // extern "C"
