/*
 * Time-zone IDs and display names from ICU. The generic name of a zone
 * ("Pacific Time") is ICU's "vvvv" form; when ICU has no generic name for
 * the zone and falls back to its standard name, a shorter generic name is
 * looked for among the zones that share the zone's raw offset and standard
 * name, so that, for instance, an alias zone gets its region's name.
 */
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/uenum.h>
#include <unicode/ustring.h>

#include "native/libs/System.Globalization.Native/icu-helpers.h"

namespace {

enum TimeZoneDisplayNameType { Generic = 0, Standard = 1, DaylightSavings = 2, GenericLocation = 3, ExemplarCity = 4 };

constexpr int32_t kNameCapacity = 256;
constexpr int32_t kZoneIdCapacity = 64;

struct CalendarCloser {
  void operator()(UCalendar* calendar) const { ucal_close(calendar); }
};

// The zone's name formatted with a pattern ("vvvv", "VVVV", "VVV") at the
// current moment.
std::u16string format_zone(const char* locale, const UChar* zone, const UChar* pattern, UErrorCode* status) {
  if (U_FAILURE(*status)) return {};
  UDateFormat* format = udat_open(UDAT_PATTERN, UDAT_PATTERN, locale, zone, -1, pattern, -1, status);
  UChar text[kNameCapacity];
  int32_t length = 0;
  if (U_SUCCESS(*status)) length = udat_format(format, ucal_getNow(), text, kNameCapacity, nullptr, status);
  udat_close(format);
  if (U_FAILURE(*status)) return {};
  return std::u16string(text, static_cast<size_t>(std::min(length, kNameCapacity)));
}

std::u16string display_name(const char* locale, const UChar* zone, UCalendarDisplayNameType type,
                            UErrorCode* status) {
  if (U_FAILURE(*status)) return {};
  std::unique_ptr<UCalendar, CalendarCloser> calendar(ucal_open(zone, -1, locale, UCAL_DEFAULT, status));
  UChar text[kNameCapacity];
  int32_t length = 0;
  if (U_SUCCESS(*status)) length = ucal_getTimeZoneDisplayName(calendar.get(), type, locale, text, kNameCapacity, status);
  if (U_FAILURE(*status)) return {};
  return std::u16string(text, static_cast<size_t>(std::min(length, kNameCapacity)));
}

// The generic name, improved from the zones sharing its raw offset when ICU
// answers with the standard name.
std::u16string generic_name(const char* locale, const UChar* zone, UErrorCode* status) {
  std::u16string generic = format_zone(locale, zone, u"vvvv", status);
  std::u16string standard = display_name(locale, zone, UCAL_STANDARD, status);
  if (U_FAILURE(*status) || generic != standard) return generic;
  std::unique_ptr<UCalendar, CalendarCloser> calendar(ucal_open(zone, -1, locale, UCAL_DEFAULT, status));
  int32_t raw_offset = U_SUCCESS(*status) ? ucal_get(calendar.get(), UCAL_ZONE_OFFSET, status) : 0;
  std::u16string location = format_zone(locale, zone, u"VVVV", status);
  UEnumeration* zones = U_SUCCESS(*status)
                            ? ucal_openTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, &raw_offset, status)
                            : nullptr;
  while (U_SUCCESS(*status)) {
    int32_t length = 0;
    const UChar* id = uenum_unext(zones, &length, status);
    if (!id || U_FAILURE(*status)) break;
    UChar candidate[kZoneIdCapacity + 1];
    int32_t kept = std::min(length, kZoneIdCapacity);
    u_memcpy(candidate, id, kept);
    candidate[kept] = 0;
    if (display_name(locale, candidate, UCAL_STANDARD, status) != standard) continue;
    std::u16string other = format_zone(locale, candidate, u"vvvv", status);
    if (U_SUCCESS(*status) && other.size() < generic.size() && other != location) {
      generic = other;
      break;
    }
  }
  uenum_close(zones);
  return generic;
}

}  // namespace

PALEXPORT int32_t GlobalizationNative_WindowsIdToIanaId(const UChar* windowsId, const char* region, UChar* ianaId,
                                                        int32_t ianaIdLength) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucal_getTimeZoneIDForWindowsID(windowsId, -1, region, ianaId, ianaIdLength, &status);
  return U_SUCCESS(status) ? length : 0;
}

PALEXPORT int32_t GlobalizationNative_IanaIdToWindowsId(const UChar* ianaId, UChar* windowsId,
                                                        int32_t windowsIdLength) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucal_getWindowsTimeZoneID(ianaId, -1, windowsId, windowsIdLength, &status);
  return U_SUCCESS(status) ? length : 0;
}

PALEXPORT ResultCode GlobalizationNative_GetTimeZoneDisplayName(const UChar* localeName, const UChar* timeZoneId,
                                                                int32_t type, UChar* result, int32_t resultLength) {
  char locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status)) return GetResultCode(status);
  std::u16string name;
  switch (type) {
    case Generic: name = generic_name(locale, timeZoneId, &status); break;
    case Standard: name = display_name(locale, timeZoneId, UCAL_STANDARD, &status); break;
    case DaylightSavings: name = display_name(locale, timeZoneId, UCAL_DST, &status); break;
    case GenericLocation: name = format_zone(locale, timeZoneId, u"VVVV", &status); break;
    case ExemplarCity: name = format_zone(locale, timeZoneId, u"VVV", &status); break;
    default: return UnknownError;
  }
  CopyTerminated(name.data(), static_cast<int32_t>(name.size()), result, resultLength, &status);
  return GetResultCode(status);
}
