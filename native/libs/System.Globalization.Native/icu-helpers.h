/*
 * Helpers shared by the ICU entry points: culture names from managed code
 * become ICU locale IDs, results become result codes, and locale names handed
 * back use '-' where ICU uses '_'.
 */
#pragma once

#include <stdint.h>

#include <unicode/utypes.h>

#include "native/libs/System.Globalization.Native/globalization-native.h"

// A culture name holds at most this many bytes with its terminator (ICU's
// full-name capacity); its language part at most kLanguageCapacity.
constexpr int32_t kLocaleNameCapacity = 157;
constexpr int32_t kLanguageCapacity = 12;

// Converts a UTF-16 culture name into an ICU locale ID in `locale` (of
// kLocaleNameCapacity bytes); does nothing when `status` already holds a
// failure. Non-ASCII units and '/' are rejected with U_ILLEGAL_ARGUMENT_ERROR,
// as is a name whose language part does not fit. Returns the ID's length.
int32_t GetLocale(const UChar* localeName, char* locale, int32_t localeLength, bool canonicalize, UErrorCode* status);

// Copies a NUL-terminated C string with its terminator when it is shorter than
// the capacity; otherwise sets U_BUFFER_OVERFLOW_ERROR.
void u_charsToUChars_safe(const char* text, UChar* buffer, int32_t capacity, UErrorCode* status);

// Replaces every '_' by '-' up to the terminator or the capacity.
void FixupLocaleName(UChar* value, int32_t valueLength);

inline bool UErrorCodeToBool(UErrorCode status) { return status <= U_ZERO_ERROR; }

ResultCode GetResultCode(UErrorCode status);

// Copies `length` units and a terminator when they fit in `capacity`;
// otherwise sets U_BUFFER_OVERFLOW_ERROR and writes nothing.
void CopyTerminated(const UChar* text, int32_t length, UChar* buffer, int32_t capacity, UErrorCode* status);
