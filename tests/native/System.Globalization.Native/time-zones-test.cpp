// Time zones: Windows and IANA IDs both ways, and the display names of each
// type (expectations from ICU's data at test time or stable facts).
#include <gtest/gtest.h>

#include <string>

#include <unicode/ucal.h>

#include "native/libs/System.Globalization.Native/globalization-native.h"

namespace {

// Returns the display name, or an empty string on any code but Success; a caller that needs the
// reason passes `code`. The buffer holds 128 units, so `capacity` may be lowered to provoke an
// error but not raised above that.
std::u16string zone_name(const char16_t* culture, const char16_t* zone, int32_t type, ResultCode* code = nullptr,
                         int32_t capacity = 128) {
  UChar buffer[128] = {};
  ResultCode result = GlobalizationNative_GetTimeZoneDisplayName(culture, zone, type, buffer, capacity);
  if (code) *code = result;
  return result == Success ? std::u16string(buffer) : u"";
}

TEST(TimeZones, WindowsAndIanaIdsMapBothWays) {
  UChar buffer[64];
  // Without a region the default zone of the Windows ID is chosen; the "CA" call below shows a
  // region selecting another zone for the same ID.
  int32_t length = GlobalizationNative_WindowsIdToIanaId(u"Pacific Standard Time", nullptr, buffer, 64);
  EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(length)), u"America/Los_Angeles");
  length = GlobalizationNative_WindowsIdToIanaId(u"Pacific Standard Time", "CA", buffer, 64);
  EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(length)), u"America/Vancouver");
  length = GlobalizationNative_IanaIdToWindowsId(u"America/Los_Angeles", buffer, 64);
  EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(length)), u"Pacific Standard Time");
  // An unknown ID and a destination that is too small both give 0, so the caller gets no needed
  // length to retry with.
  EXPECT_EQ(GlobalizationNative_IanaIdToWindowsId(u"Nowhere/Land", buffer, 64), 0);
  EXPECT_EQ(GlobalizationNative_WindowsIdToIanaId(u"Pacific Standard Time", nullptr, buffer, 5), 0);
}

TEST(TimeZones, DisplayNamesOfEachType) {
  const char16_t* zone = u"America/Los_Angeles";
  EXPECT_EQ(zone_name(u"en-US", zone, 0), u"Pacific Time");
  EXPECT_EQ(zone_name(u"en-US", zone, 1), u"Pacific Standard Time");
  EXPECT_EQ(zone_name(u"en-US", zone, 2), u"Pacific Daylight Time");
  // Type 3 builds a name from the city, while type 4 gives the city alone.
  EXPECT_EQ(zone_name(u"en-US", zone, 3), u"Los Angeles Time");
  EXPECT_EQ(zone_name(u"en-US", zone, 4), u"Los Angeles");
  ResultCode code = Success;
  // One past the last type checked above.
  zone_name(u"en-US", zone, 5, &code);
  EXPECT_EQ(code, UnknownError);
  // "Pacific Standard Time" has 21 units, so 5 cannot hold it.
  zone_name(u"en-US", zone, 1, &code, 5);
  EXPECT_EQ(code, InsufficientBuffer);
  // The slash makes the culture name invalid; the zone and type are the ones that worked above.
  zone_name(u"en/US", zone, 1, &code);
  EXPECT_EQ(code, UnknownError);
}

TEST(TimeZones, AGenericNameIsFoundAmongZonesOfTheSameOffset) {
  // Zones that ICU names only by their standard name get a generic name that
  // is no longer than it.
  std::u16string standard = zone_name(u"en-US", u"Etc/GMT+8", 1);
  // Etc zones carry the POSIX sign, so Etc/GMT+8 is eight hours behind UTC, the standard offset of
  // America/Los_Angeles.
  std::u16string generic = zone_name(u"en-US", u"Etc/GMT+8", 0);
  EXPECT_FALSE(generic.empty());
  // Also catches a failed standard-name lookup: that name would be empty, and no non-empty generic
  // name is as short.
  EXPECT_LE(generic.size(), standard.size());
}

}  // namespace
