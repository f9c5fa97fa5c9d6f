// Culture data: the list of cultures and its sizes, canonical and default
// names, predefined cultures, the integer and string facts (expectations
// taken from ICU at test time or stable across CLDR versions), bounded
// writes, rejected culture names, and the hybrid entry points' own tables.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include <unicode/udat.h>
#include <unicode/uloc.h>

#include "native/libs/System.Globalization.Native/globalization-native.h"

namespace {

// The tests pass a culture name and a numeric fact id to the library and compare the answer with a
// literal or with what ICU says when asked directly. The UTF-16 functions write into a buffer of a
// given capacity, while the string functions ending in Native return heap strings that the caller
// frees. Helpers wrap both kinds and turn a failure into a marker value, so a failure is asserted
// like any other result. Tests that change ICU's default locale do it in a child process, because
// that setting belongs to the whole process.
std::u16string text(const UChar* buffer) { return std::u16string(buffer); }

// The buffer has one unit more than the capacity passed on, so a terminator written one place too
// far still lands inside the vector. The filler makes a unit left unwritten in the middle visible
// in the result. The interface culture is fixed to en-US, so display names are expected in
// English.
std::u16string info_string(const char16_t* culture, int32_t type, int32_t capacity = 100) {
  std::vector<UChar> buffer(static_cast<size_t>(capacity) + 1, u'#');
  if (!GlobalizationNative_GetLocaleInfoString(culture, type, buffer.data(), capacity, u"en-US")) return u"<false>";
  return text(buffer.data());
}

// The marker -100 is returned when the call fails, and also if it succeeds without storing a
// value. No real fact in the tests has that value.
int32_t info_int(const char16_t* culture, int32_t type) {
  int32_t value = -100;
  return GlobalizationNative_GetLocaleInfoInt(culture, type, &value) ? value : -100;
}

// The text is copied before the heap string is freed, and null becomes a marker that differs from
// an empty string.
std::string native_string(const char* culture, int32_t type) {
  const char* value = GlobalizationNative_GetLocaleInfoStringNative(culture, type);
  std::string result = value ? value : "<null>";
  free(const_cast<char*>(value));
  return result;
}

TEST(LocaleData, TheCultureListReportsTheSizeItNeeds) {
  int32_t size = GlobalizationNative_GetLocales(nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<UChar> list(static_cast<size_t>(size));
  EXPECT_EQ(GlobalizationNative_GetLocales(list.data(), size), size);
  // A buffer one unit short gives the error -3 and not a shortened list.
  EXPECT_EQ(GlobalizationNative_GetLocales(list.data(), size - 1), -3);
  int32_t cultures = 0;
  // Each entry is a unit holding the length, followed by that many units with no terminator. The
  // name en-US takes six units, so an entry at 0 is followed by one at 6, and the loop ends
  // exactly at size when the lengths are right.
  for (int32_t at = 0; at < size; at += list[static_cast<size_t>(at)] + 1) {
    std::u16string name(&list[static_cast<size_t>(at) + 1], list[static_cast<size_t>(at)]);
    EXPECT_EQ(name.find(u'_'), std::u16string::npos);
    cultures++;
  }
  EXPECT_EQ(cultures, uloc_countAvailable());
  // Both calls must return the same number, so the size reported without a buffer is also the size
  // reported on filling one.
  EXPECT_EQ(GlobalizationNative_GetLocalesNative(nullptr, 0), GlobalizationNative_GetLocalesNative(list.data(), size));
}

TEST(LocaleData, NamesAreCanonicalisedAndHyphenated) {
  constexpr int32_t kCapacity = 64;
  UChar buffer[kCapacity];
  // The accepted rows show underscores becoming hyphens, letter case being corrected and an empty
  // name staying empty. The rejected rows have a non-ASCII letter, a slash and a language part of
  // sixteen letters.
  struct Case {
    const char16_t* name;
    const char16_t* expected;  // null: rejected
  } cases[] = {{u"en_US", u"en-US"},
               {u"EN-us", u"en-US"},
               {u"zh-Hant-TW", u"zh-Hant-TW"},
               {u"", u""},
               {u"caf\u00E9", nullptr},
               {u"en/US", nullptr},
               {u"abcdefghijklmnop-US", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.name).size()));
    int32_t ok = GlobalizationNative_GetLocaleName(c.name, buffer, kCapacity);
    // The integer result is compared with a bool, so success has to be exactly 1 and not just any
    // non-zero value.
    EXPECT_EQ(ok, c.expected != nullptr);
    if (ok && c.expected) {
      EXPECT_EQ(text(buffer), c.expected);
    }
  }
  EXPECT_FALSE(GlobalizationNative_GetLocaleName(u"en-US", buffer, 5)) << "five units leave no room for the terminator";
  EXPECT_TRUE(GlobalizationNative_GetLocaleName(u"en-US", buffer, 6));
}

TEST(LocaleData, CultureNamesWithNonAsciiOrSlashAreRejectedEverywhere) {
  UChar buffer[100];
  int32_t value = 0, secondary = 0;
  // The same two names go to every function, so a new function that takes a culture should get a
  // line in this loop.
  for (const char16_t* name : {u"en-\u00DCS", u"../en"}) {
    EXPECT_FALSE(GlobalizationNative_IsPredefinedLocale(name));
    EXPECT_FALSE(GlobalizationNative_GetLocaleTimeFormat(name, 1, buffer, 100));
    EXPECT_FALSE(GlobalizationNative_GetLocaleInfoInt(name, 4108, &value));
    EXPECT_FALSE(GlobalizationNative_GetLocaleInfoGroupingSizes(name, 16, &value, &secondary));
    EXPECT_FALSE(GlobalizationNative_GetLocaleInfoString(name, 89, buffer, 100, u"en"));
    EXPECT_FALSE(GlobalizationNative_GetLocaleInfoString(u"en", 2, buffer, 100, name)) << "the interface culture too";
  }
}

TEST(LocaleData, OnlyCulturesWithTheirOwnDataArePredefined) {
  EXPECT_TRUE(GlobalizationNative_IsPredefinedLocale(u"en-US"));
  EXPECT_TRUE(GlobalizationNative_IsPredefinedLocale(u"de"));
  EXPECT_FALSE(GlobalizationNative_IsPredefinedLocale(u"en-ZZ")) << "served only through en";
  EXPECT_FALSE(GlobalizationNative_IsPredefinedLocale(u"qq"));
}

TEST(LocaleData, TheDefaultCultureCarriesItsCollation) {
  // The block runs in a child process and reports through its exit code, which is 0 only when both
  // checks hold. The name de-DE_phonebook has fifteen units, so the second call, with room for
  // ten, must fail.
  EXPECT_EXIT(
      {
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault("de_DE@collation=phonebook", &status);
        UChar buffer[64];
        bool ok = GlobalizationNative_GetDefaultLocaleName(buffer, 64) && text(buffer) == u"de-DE_phonebook";
        bool too_small = !GlobalizationNative_GetDefaultLocaleName(buffer, 10);
        exit(ok && too_small ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(LocaleData, APosixDefaultGivesWayToThePreferredLanguage) {
  // The variable lists languages in order of preference. The expected name comes from the first
  // one, with its character set dropped and the underscore turned into a hyphen. The child process
  // keeps the changed environment away from other tests.
  EXPECT_EXIT(
      {
        setenv("LANGUAGE", "fr_CA.UTF-8:en", 1);
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault("en_US_POSIX", &status);
        UChar buffer[64];
        exit(GlobalizationNative_GetDefaultLocaleName(buffer, 64) && text(buffer) == u"fr-CA" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(LocaleData, TimeFormatsAreIcusPatterns) {
  for (bool short_format : {true, false}) {
    UErrorCode status = U_ZERO_ERROR;
    // The expected pattern is read from ICU, so it follows changes in the locale data. ICU is
    // given its own underscore form of the name while the library gets the hyphenated one, and the
    // date style is none so that only the time part is in the pattern.
    UDateFormat* format =
        udat_open(short_format ? UDAT_SHORT : UDAT_MEDIUM, UDAT_NONE, "fr_FR", nullptr, 0, nullptr, 0, &status);
    UChar expected[100];
    udat_toPattern(format, false, expected, 100, &status);
    udat_close(format);
    UChar buffer[100];
    ASSERT_TRUE(GlobalizationNative_GetLocaleTimeFormat(u"fr-FR", short_format, buffer, 100));
    EXPECT_EQ(text(buffer), text(expected));
    EXPECT_FALSE(GlobalizationNative_GetLocaleTimeFormat(u"fr-FR", short_format, buffer, 3));
  }
}

TEST(LocaleData, IntegerFacts) {
  // Most facts are codes, so 0 is a valid answer and can't stand for failure. The unknown type
  // 9999 in the last row expects -100, the failure marker of info_int.
  struct Case {
    const char16_t* culture;
    int32_t type, expected;
  } cases[] = {
      {u"en-US", 4108, 0}, {u"de-DE", 4108, 1}, {u"fr-FR", 4108, 1},  // first day of the week
      {u"en-US", 4109, 0}, {u"de-DE", 4109, 2},                       // minimal days in the first week
      {u"en-US", 13, 1},   {u"de-DE", 13, 0},                         // measurement system
      {u"ar-SA", 112, 1},  {u"en-US", 112, 0},                        // right to left
      {u"en-US", 27, 0},   {u"de-DE", 27, 3},                         // "Cn", "n C"
      {u"en-US", 28, 1},   {u"de-DE", 28, 8},                         // implicit negatives: "-Cn", "-n C"
      {u"en-US", 117, 1},  {u"de-DE", 117, 0},                        // "n%", "n %"
      {u"en-US", 4112, 1}, {u"en-US", 17, 3},   {u"en-US", 25, 2},   {u"en-US", 1, 0x409},
      {u"en-US", 9999, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type);
    EXPECT_EQ(info_int(c.culture, c.type), c.expected);
  }
  int32_t primary = 0, secondary = 0;
  // Hindi groups the last three digits and then pairs, as in 12,34,567, so the two sizes differ
  // and swapping them would be noticed.
  ASSERT_TRUE(GlobalizationNative_GetLocaleInfoGroupingSizes(u"hi-IN", 16, &primary, &secondary));
  EXPECT_EQ(primary, 3);
  EXPECT_EQ(secondary, 2);
  // Type 17 is a valid integer fact, as the table above shows, but it has no grouping sizes.
  EXPECT_FALSE(GlobalizationNative_GetLocaleInfoGroupingSizes(u"hi-IN", 17, &primary, &secondary));
}

TEST(LocaleData, StringFacts) {
  EXPECT_EQ(info_string(u"en-US", 89), u"en");
  EXPECT_EQ(info_string(u"en-US", 90), u"US");
  EXPECT_EQ(info_string(u"en-US", 103), u"eng");
  EXPECT_EQ(info_string(u"en-US", 104), u"USA");
  EXPECT_EQ(info_string(u"de-DE", 14), u",");
  EXPECT_EQ(info_string(u"de-DE", 15), u".");
  EXPECT_EQ(info_string(u"en-US", 21), u"USD");
  EXPECT_EQ(info_string(u"en-US", 109), u"en");
  // The parent is the name without its last part, so the script stays when the region goes.
  EXPECT_EQ(info_string(u"zh-Hant-TW", 109), u"zh-Hant");
  // The name is in the interface language here, while type 4 below gives the language's name for
  // itself.
  EXPECT_EQ(info_string(u"de-DE", 4097), u"German");
  EXPECT_EQ(info_string(u"de-DE", 4098), u"Germany");
  EXPECT_EQ(info_string(u"de-DE", 4), u"Deutsch");
  EXPECT_EQ(info_string(u"en-US", 4103), u"US Dollar");
  EXPECT_EQ(info_string(u"en-US", 107), u"<false>");
  EXPECT_EQ(info_string(u"en", 104), u"<false>") << "no country: no three-letter code";
  // "US Dollar" has nine units and needs a tenth for the terminator. In the same way "en" below
  // does not fit in two.
  EXPECT_EQ(info_string(u"en-US", 4103, 9), u"<false>") << "a name longer than the buffer";
  EXPECT_EQ(info_string(u"en-US", 89, 2), u"<false>");
}

TEST(LocaleData, DigitsAreSeparatedAndStopAtTheBuffersEnd) {
  std::u16string all;
  // Every digit is followed by the separator, the last one too, which makes 20 units. The inner
  // parentheses append the digit first and return the string for the second append.
  for (char16_t d = u'0'; d <= u'9'; d++) (all += d) += u'\uFFFF';
  EXPECT_EQ(info_string(u"en-US", 19), all);
  std::u16string cut = info_string(u"en-US", 19, 10);
  // Four digits with their separators fill 8 of the 10 units. The two left can't hold a digit, a
  // separator and the terminator, so the call still succeeds with a shorter text.
  EXPECT_EQ(cut, all.substr(0, 8)) << "a digit starts only while three units remain";
  std::u16string arabic = info_string(u"ar-EG", 19);
  EXPECT_EQ(arabic.size(), 20u);
  EXPECT_EQ(arabic[0], u'\u0660');
}

// These functions return the value itself, with no separate success flag, so -1 has to mean
// unknown. Type 1 is unknown here although the ICU-backed function has a value for it.
TEST(LocaleDataNative, IntegerFactsWithUnknownsAsMinusOne) {
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoIntNative("en-US", 1), -1);
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoIntNative("en-US", 9999), -1);
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoIntNative("en-US", 4108), 0);
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoIntNative("de-DE", 4109), 2);
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoIntNative("de-DE", 27), 3);
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoIntNative("en-US", 28), 1);
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoIntNative("en-US", 13), 1);
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoIntNative("ar-SA", 112), 1);
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoPrimaryGroupingSizeNative("hi-IN", 16), 3);
  EXPECT_EQ(GlobalizationNative_GetLocaleInfoSecondaryGroupingSizeNative("hi-IN", 16), 2);
}

// A name with no parent gives an empty string, not null. Names whose language is und in either
// case also give an empty string, even when there are more parts to cut off, while undine only
// starts with the same letters and is treated normally.
TEST(LocaleDataNative, ParentCulturesOfUndeterminedIdentifiersAreEmpty) {
  EXPECT_EQ(native_string("en-US", 109), "en");
  EXPECT_EQ(native_string("zh-Hant-TW", 109), "zh-Hant");
  EXPECT_EQ(native_string("en", 109), "");
  EXPECT_EQ(native_string("und-Latn-US", 109), "");
  EXPECT_EQ(native_string("UND-Latn", 109), "");
  EXPECT_EQ(native_string("und", 109), "");
  EXPECT_EQ(native_string("undine-XX", 109), "undine") << "only the language und itself";
}

TEST(LocaleDataNative, StringFacts) {
  EXPECT_EQ(native_string("de-DE", 14), ",");
  EXPECT_EQ(native_string("en-US", 89), "en");
  EXPECT_EQ(native_string("en-US", 90), "US");
  EXPECT_EQ(native_string("en-US", 104), "USA");
  EXPECT_EQ(native_string("de-DE", 4097), "German");
  EXPECT_EQ(native_string("en-US", 21), "USD");
  // An unknown string fact gives an empty string and not null, unlike the -1 of the integer facts.
  EXPECT_EQ(native_string("en-US", 9999), "");
  const char* name = GlobalizationNative_GetLocaleNameNative("fr-CA");
  EXPECT_STREQ(name, "fr-CA");
  free(const_cast<char*>(name));
  const char* format = GlobalizationNative_GetLocaleTimeFormatNative("fr-FR", 1);
  UChar buffer[100];
  ASSERT_TRUE(GlobalizationNative_GetLocaleTimeFormat(u"fr-FR", 1, buffer, 100));
  std::u16string expected = text(buffer);
  // Each UTF-16 unit is narrowed to one char, which is correct only because the French time
  // pattern is plain ASCII. A pattern with other characters would need a real conversion to UTF-8.
  EXPECT_EQ(std::string(format), std::string(expected.begin(), expected.end()));
  free(const_cast<char*>(format));
}

}  // namespace
