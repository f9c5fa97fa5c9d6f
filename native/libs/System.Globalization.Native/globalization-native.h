/*
 * The exported entry points of the globalization library, imported by the
 * managed core library as "libSystem.Globalization.Native". The ICU entry
 * points answer from ICU; those ending in "Native" answer the same questions
 * from the Foundation layer (platform/foundation-*.h). UTF-16 text is UChar
 * (16-bit units); a managed bool is an int32 of 0 or 1.
 */
#pragma once

#include <stdint.h>

#include <unicode/utypes.h>

#include "native/libs/Common/pal-export.h"

// Result codes of the entry points that report one.
enum ResultCode : int32_t {
  // Zero is success here, while in the functions returning a managed bool zero means false, so the
  // two kinds of result must not be tested the same way.
  Success = 0,
  UnknownError = 1,
  InsufficientBuffer = 2,
  // GetSortHandle returns this when the handle itself cannot be allocated.
  OutOfMemory = 3,
};

// Opaque to users of this header, who only pass the pointer along. It comes from GetSortHandle,
// owns the collators and searches made through it, and ends with CloseSortHandle.
struct SortHandle;
typedef void (*EnumCalendarInfoCallback)(const UChar* text, const void* context);

// Returns the address of the entry point with exactly this name, or null when the name is null or
// not in the table.
PALEXPORT void* GlobalizationResolveDllImport(const char* name);

// Entry table and ICU data loading.
PALEXPORT int32_t GlobalizationNative_LoadICUData(const char* path);
PALEXPORT int32_t GlobalizationNative_LoadICU(void);
PALEXPORT void GlobalizationNative_InitICUFunctions(void* icuuc, void* icuin, const char* version, const char* suffix);
PALEXPORT int32_t GlobalizationNative_GetICUVersion(void);

// Collation.
PALEXPORT ResultCode GlobalizationNative_GetSortHandle(const char* localeName, SortHandle** sortHandle);
// Frees the handle with all its collators and cached searches. It must be the last use of the
// handle, with no other call on it still running. Null does nothing.
PALEXPORT void GlobalizationNative_CloseSortHandle(SortHandle* sortHandle);
// The version of the culture's own collator, packed into one integer. Sort keys kept from an
// earlier run are comparable with new ones only while this value stays the same.
PALEXPORT int32_t GlobalizationNative_GetSortVersion(SortHandle* sortHandle);
// Negative, zero or positive for string1 sorting before, equal to or after string2. Lengths are in
// UTF-16 units, and a null string counts as empty.
PALEXPORT int32_t GlobalizationNative_CompareString(SortHandle* sortHandle, const UChar* string1, int32_t length1,
                                                    const UChar* string2, int32_t length2, int32_t options);
// Returns the index of the first match in UTF-16 units, or -1. matchLength may be null and is
// written only when there is a match. It can differ from targetLength, because text matches by
// collation weight: a single precomposed letter can match a letter followed by its combining
// accent.
PALEXPORT int32_t GlobalizationNative_IndexOf(SortHandle* sortHandle, const UChar* target, int32_t targetLength,
                                              const UChar* source, int32_t sourceLength, int32_t options,
                                              int32_t* matchLength);
// The same contract as IndexOf, for the last match. An empty match at the very end of the source
// is given as sourceLength, one past the last unit.
PALEXPORT int32_t GlobalizationNative_LastIndexOf(SortHandle* sortHandle, const UChar* target, int32_t targetLength,
                                                  const UChar* source, int32_t sourceLength, int32_t options,
                                                  int32_t* matchLength);
// Returns 1 or 0. On a match, matchLength, if not null, receives the units from the start of the
// source to the end of the match, including ignorable characters in front of it.
PALEXPORT int32_t GlobalizationNative_StartsWith(SortHandle* sortHandle, const UChar* prefix, int32_t prefixLength,
                                                 const UChar* source, int32_t sourceLength, int32_t options,
                                                 int32_t* matchLength);
// Returns 1 or 0. Here matchLength counts from the start of the match to the end of the source, so
// ignorable characters behind the match are included.
PALEXPORT int32_t GlobalizationNative_EndsWith(SortHandle* sortHandle, const UChar* suffix, int32_t suffixLength,
                                               const UChar* source, int32_t sourceLength, int32_t options,
                                               int32_t* matchLength);
// Returns the size the whole key needs, or 0 on failure. A result larger than sortKeyLength means
// the buffer does not hold the complete key.
PALEXPORT int32_t GlobalizationNative_GetSortKey(SortHandle* sortHandle, const UChar* source, int32_t sourceLength,
                                                 uint8_t* sortKey, int32_t sortKeyLength, int32_t options);
// The Foundation collation functions take a culture name with its length on each call instead of a
// sort handle, so the caller has nothing to open or close.
PALEXPORT int32_t GlobalizationNative_CompareStringNative(const UChar* localeName, int32_t localeLength,
                                                          const UChar* string1, int32_t length1,
                                                          const UChar* string2, int32_t length2, int32_t options);
// One function serves both directions through fromBeginning, where the ICU side has two. There is
// no matchLength pointer, so the 64-bit return value is the only channel for what the caller
// learns about a match.
PALEXPORT int64_t GlobalizationNative_IndexOfNative(const UChar* localeName, int32_t localeLength,
                                                    const UChar* target, int32_t targetLength, const UChar* source,
                                                    int32_t sourceLength, int32_t options, int32_t fromBeginning);
// Unlike the ICU form, this and EndsWithNative have no way to report the length of the match.
PALEXPORT int32_t GlobalizationNative_StartsWithNative(const UChar* localeName, int32_t localeLength,
                                                       const UChar* prefix, int32_t prefixLength,
                                                       const UChar* source, int32_t sourceLength, int32_t options);
PALEXPORT int32_t GlobalizationNative_EndsWithNative(const UChar* localeName, int32_t localeLength,
                                                     const UChar* suffix, int32_t suffixLength, const UChar* source,
                                                     int32_t sourceLength, int32_t options);

// Locale data.
PALEXPORT int32_t GlobalizationNative_GetLocales(UChar* value, int32_t valueLength);
PALEXPORT int32_t GlobalizationNative_GetLocaleName(const UChar* localeName, UChar* value, int32_t valueLength);
PALEXPORT int32_t GlobalizationNative_GetDefaultLocaleName(UChar* value, int32_t valueLength);
PALEXPORT int32_t GlobalizationNative_IsPredefinedLocale(const UChar* localeName);
PALEXPORT int32_t GlobalizationNative_GetLocaleTimeFormat(const UChar* localeName, int32_t shortFormat, UChar* value,
                                                          int32_t valueLength);
PALEXPORT int32_t GlobalizationNative_GetLocaleInfoInt(const UChar* localeName, int32_t type, int32_t* value);
// Both group sizes come back through pointers in one call. The Foundation side returns a single
// integer per call and so has two functions for the same pair.
PALEXPORT int32_t GlobalizationNative_GetLocaleInfoGroupingSizes(const UChar* localeName, int32_t type,
                                                                 int32_t* primaryGroupSize,
                                                                 int32_t* secondaryGroupSize);
PALEXPORT int32_t GlobalizationNative_GetLocaleInfoString(const UChar* localeName, int32_t type, UChar* value,
                                                          int32_t valueLength, const UChar* uiLocaleName);
// Culture names are narrow strings here and in the other Foundation locale functions, while the
// ICU functions above take UTF-16.
PALEXPORT const char* GlobalizationNative_GetLocaleNameNative(const char* localeName);
PALEXPORT int32_t GlobalizationNative_GetLocalesNative(UChar* value, int32_t valueLength);
PALEXPORT const char* GlobalizationNative_GetLocaleTimeFormatNative(const char* localeName, int32_t shortFormat);
PALEXPORT int32_t GlobalizationNative_GetLocaleInfoPrimaryGroupingSizeNative(const char* localeName, int32_t type);
PALEXPORT int32_t GlobalizationNative_GetLocaleInfoSecondaryGroupingSizeNative(const char* localeName, int32_t type);
PALEXPORT int32_t GlobalizationNative_GetLocaleInfoIntNative(const char* localeName, int32_t type);
PALEXPORT const char* GlobalizationNative_GetLocaleInfoStringNative(const char* localeName, int32_t type);

// Calendars.
PALEXPORT int32_t GlobalizationNative_GetCalendars(const UChar* localeName, uint16_t* calendars, int32_t capacity);
// Reports a ResultCode, unlike the neighbouring calendar functions that return a plain int32.
PALEXPORT ResultCode GlobalizationNative_GetCalendarInfo(const UChar* localeName, uint16_t calendarId,
                                                         int32_t dataType, UChar* result, int32_t resultCapacity);
// There is no result buffer: text goes to the callback, whose second parameter has the type of
// context, so a caller can carry its own state there.
PALEXPORT int32_t GlobalizationNative_EnumCalendarInfo(EnumCalendarInfoCallback callback, const UChar* localeName,
                                                       uint16_t calendarId, int32_t dataType, const void* context);
PALEXPORT int32_t GlobalizationNative_GetLatestJapaneseEra(void);
PALEXPORT int32_t GlobalizationNative_GetJapaneseEraStartDate(int32_t era, int32_t* startYear, int32_t* startMonth,
                                                              int32_t* startDay);
PALEXPORT const char* GlobalizationNative_GetCalendarInfoNative(const char* localeName, uint16_t calendarId,
                                                                int32_t dataType);

// Casing. Each returns Success, or InsufficientBuffer when a result does
// not fit the destination (nothing is written past it).
PALEXPORT int32_t GlobalizationNative_ChangeCase(const UChar* source, int32_t sourceLength, UChar* destination,
                                              int32_t destinationLength, int32_t toUpper);
PALEXPORT int32_t GlobalizationNative_ChangeCaseInvariant(const UChar* source, int32_t sourceLength, UChar* destination,
                                                       int32_t destinationLength, int32_t toUpper);
PALEXPORT int32_t GlobalizationNative_ChangeCaseTurkish(const UChar* source, int32_t sourceLength, UChar* destination,
                                                     int32_t destinationLength, int32_t toUpper);
// target comes without a capacity, so the callee cannot check it; the caller must supply room for
// the entire page.
PALEXPORT void GlobalizationNative_InitOrdinalCasingPage(int32_t pageNumber, UChar* target);
PALEXPORT int32_t GlobalizationNative_ChangeCaseNative(const UChar* localeName, int32_t localeLength,
                                                       const UChar* source, int32_t sourceLength, UChar* destination,
                                                       int32_t destinationLength, int32_t toUpper);
PALEXPORT int32_t GlobalizationNative_ChangeCaseInvariantNative(const UChar* source, int32_t sourceLength,
                                                                UChar* destination, int32_t destinationLength,
                                                                int32_t toUpper);

// Normalisation and IDNA.
PALEXPORT int32_t GlobalizationNative_IsNormalized(int32_t normalizationForm, const UChar* source, int32_t length);
PALEXPORT int32_t GlobalizationNative_NormalizeString(int32_t normalizationForm, const UChar* source,
                                                      int32_t sourceLength, UChar* destination,
                                                      int32_t destinationLength);
PALEXPORT int32_t GlobalizationNative_ToAscii(uint32_t flags, const UChar* source, int32_t sourceLength,
                                              UChar* destination, int32_t destinationLength);
PALEXPORT int32_t GlobalizationNative_ToUnicode(uint32_t flags, const UChar* source, int32_t sourceLength,
                                                UChar* destination, int32_t destinationLength);

// Time zones.
PALEXPORT int32_t GlobalizationNative_WindowsIdToIanaId(const UChar* windowsId, const char* region, UChar* ianaId,
                                                        int32_t ianaIdLength);
// The reverse direction takes no region, which only the mapping from Windows to IANA names asks
// for.
PALEXPORT int32_t GlobalizationNative_IanaIdToWindowsId(const UChar* ianaId, UChar* windowsId,
                                                        int32_t windowsIdLength);
PALEXPORT ResultCode GlobalizationNative_GetTimeZoneDisplayName(const UChar* localeName, const UChar* timeZoneId,
                                                                int32_t type, UChar* result, int32_t resultLength);
