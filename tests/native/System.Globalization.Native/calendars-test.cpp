// Calendars: the calendars cultures use, calendar names and patterns, the
// symbol lists and the narrow era names with their fallbacks, the Japanese
// eras, and the hybrid calendar data.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unicode/ucal.h>

#include "native/libs/System.Globalization.Native/globalization-native.h"

namespace {

// Each test passes a culture and numeric ids to the library and compares the answer with literal
// values. Answers arrive in three ways: in an array the caller owns, through a callback run once
// per value, and as a heap string the caller frees. Small helpers turn these into vectors and
// strings, so the tests work with plain values and leave nothing to release. No state is shared
// between tests, so they may run in any order.
std::vector<uint16_t> calendars_of(const char16_t* culture, int32_t capacity = 16) {
  std::vector<uint16_t> ids(static_cast<size_t>(capacity));
  // The return value becomes the vector's size, so the zeros beyond the written ids are dropped. A
  // rejected culture has to return 0 for the ja/JP case to see an empty list.
  ids.resize(static_cast<size_t>(GlobalizationNative_GetCalendars(culture, ids.data(), capacity)));
  return ids;
}

bool contains(const std::vector<uint16_t>& ids, uint16_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The context is the address of the vector in enumerate, passed through the library as a const
// pointer, hence the cast. The text is copied at once, so the library's pointer is not used after
// the callback returns.
void collect(const UChar* text, const void* context) {
  static_cast<std::vector<std::u16string>*>(const_cast<void*>(context))->emplace_back(text);
}

// Values come back in the order the callback received them, whether or not the call succeeded. A
// test that cares about success must pass ok.
std::vector<std::u16string> enumerate(const char16_t* culture, uint16_t calendar, int32_t type, bool* ok = nullptr) {
  std::vector<std::u16string> values;
  bool result = GlobalizationNative_EnumCalendarInfo(collect, culture, calendar, type, &values);
  if (ok) *ok = result;
  return values;
}

TEST(Calendars, CulturesListTheCalendarsTheyUse) {
  std::vector<uint16_t> japanese = calendars_of(u"ja-JP");
  EXPECT_EQ(japanese.front(), 1) << "Gregorian first, in ICU's order";
  EXPECT_TRUE(contains(japanese, 3));
  EXPECT_TRUE(contains(calendars_of(u"th-TH"), 7));
  EXPECT_TRUE(contains(calendars_of(u"he-IL"), 8));
  // The list for ja-JP holds at least calendars 1 and 3, as checked above, so a capacity of 1
  // shows that a short array cuts the list and is not an error.
  EXPECT_EQ(calendars_of(u"ja-JP", 1).size(), 1u) << "no more than the capacity";
  EXPECT_TRUE(calendars_of(u"ja/JP").empty());
}

TEST(Calendars, NamesAndMonthDayPatterns) {
  UChar buffer[100];
  ASSERT_EQ(GlobalizationNative_GetCalendarInfo(u"en-US", 3, 1, buffer, 100), Success);
  EXPECT_EQ(std::u16string(buffer), u"Japanese Calendar");
  ASSERT_EQ(GlobalizationNative_GetCalendarInfo(u"en-US", 1, 2, buffer, 100), Success);
  EXPECT_EQ(std::u16string(buffer), u"MMMM d");
  // The pattern "MMMM d" takes six units and a terminator, so three cannot hold it.
  EXPECT_EQ(GlobalizationNative_GetCalendarInfo(u"en-US", 1, 2, buffer, 3), InsufficientBuffer);
  // Type 5 is served by the enumeration, which yields one value for it below, and not by this
  // single-value call.
  EXPECT_EQ(GlobalizationNative_GetCalendarInfo(u"en-US", 1, 5, buffer, 100), UnknownError);
  EXPECT_EQ(GlobalizationNative_GetCalendarInfo(u"en\u00E9", 1, 1, buffer, 100), UnknownError);
}

TEST(Calendars, EnumerationsDeliverEveryValueInOrder) {
  std::vector<std::u16string> days = enumerate(u"en-US", 1, 6);
  ASSERT_EQ(days.size(), 7u);
  EXPECT_EQ(days[0], u"Sunday");
  EXPECT_EQ(enumerate(u"en-US", 1, 7)[1], u"Mon");
  std::vector<std::u16string> months = enumerate(u"en-US", 1, 8);
  ASSERT_GE(months.size(), 12u);
  EXPECT_EQ(months[0], u"January");
  EXPECT_EQ(enumerate(u"en-US", 1, 3).size(), 3u);
  EXPECT_EQ(enumerate(u"en-US", 1, 4).size(), 2u);
  EXPECT_EQ(enumerate(u"en-US", 1, 5).size(), 1u);
  std::vector<std::u16string> eras = enumerate(u"ja-JP", 3, 13);
  EXPECT_GE(eras.size(), 236u) << "every Japanese era through Reiwa";
  // The flag starts at the opposite of what is expected, so the false checked below must come from
  // the call.
  bool ok = true;
  EXPECT_TRUE(enumerate(u"en-US", 1, 99, &ok).empty());
  EXPECT_FALSE(ok);
}

TEST(Calendars, NarrowEraNamesFallBackToParentCultures) {
  bool ok = false;
  std::vector<std::u16string> narrow = enumerate(u"en-US", 1, 14, &ok);
  EXPECT_TRUE(ok);
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[0], u"B") << "en-US has none of its own: en's";
  std::vector<std::u16string> japanese = enumerate(u"ja-JP", 3, 14, &ok);
  EXPECT_TRUE(ok);
  EXPECT_GE(japanese.size(), 236u);
  EXPECT_EQ(japanese[236], u"R");
}

TEST(Calendars, JapaneseErasStartWhereTheyBegan) {
  int32_t latest = GlobalizationNative_GetLatestJapaneseEra();
  ASSERT_GT(latest, 0);
  // Eras are counted back from the latest one, which avoids fixed era numbers but ties the dates
  // to Reiwa being the newest era in ICU's data. Months count from 1, so May is 5.
  struct Case {
    int32_t era, year, month, day;
  } cases[] = {{latest, 2019, 5, 1}, {latest - 1, 1989, 1, 8}, {latest - 2, 1926, 12, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    // Fresh zeros on each pass keep the previous era's date from satisfying the checks.
    int32_t year = 0, month = 0, day = 0;
    ASSERT_TRUE(GlobalizationNative_GetJapaneseEraStartDate(c.era, &year, &month, &day));
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
  }
  int32_t year = 0, month = 0, day = 0;
  EXPECT_FALSE(GlobalizationNative_GetJapaneseEraStartDate(latest + 1, &year, &month, &day));
}

// A null result becomes a marker, since a std::string may not be built from null. The text is
// copied before it is freed, and freeing null does nothing.
std::string native_info(const char* culture, uint16_t calendar, int32_t type) {
  const char* value = GlobalizationNative_GetCalendarInfoNative(culture, calendar, type);
  std::string result = value ? value : "<null>";
  free(const_cast<char*>(value));
  return result;
}

TEST(CalendarsNative, ListsAreJoinedAndKoreanDataIsGregorian) {
  EXPECT_EQ(native_info("en-US", 1, 6), "Sunday||Monday||Tuesday||Wednesday||Thursday||Friday||Saturday");
  EXPECT_EQ(native_info("en-US", 5, 8), native_info("en-US", 1, 8));
  EXPECT_EQ(native_info("en-US", 5, 1), "gregorian");
  EXPECT_EQ(native_info("en-US", 3, 1), "japanese");
  std::string short_patterns = native_info("en-US", 1, 3);
  // Three patterns joined by "||" have two separators, which makes four bars.
  EXPECT_EQ(std::count(short_patterns.begin(), short_patterns.end(), '|'), 4);
  EXPECT_EQ(native_info("en-US", 1, 99), "<null>");
}

}  // namespace
