// Collation over a sort handle: the tailorings the options ask for, searches
// and their edge cases, prefix and suffix tests on both paths, sort keys that
// agree with comparison, and the hybrid entry points' own logic.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <unicode/ubrk.h>
#include <unicode/ucol.h>

#include "native/libs/System.Globalization.Native/globalization-native.h"
#include "native/libs/System.Globalization.Native/grapheme-break-rules.h"

namespace {

// Most tests use a fixture that opens a sort handle for en-US and has wrappers which add the
// handle and the string lengths to each call. Options are bits that can be combined, as in 0x13
// for 0x10, 0x2 and 0x1. The CollationNative tests mostly need no handle, as those functions take
// the culture with each call. Besides literal results, some tests compare one part with another:
// sort keys with comparison, and the Native comparison with the handle's.
int32_t len(const std::u16string& s) { return static_cast<int32_t>(s.size()); }

// Every test gets its own handle, so whatever a handle keeps from one test's searches cannot
// affect the next test.
class Collation : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GlobalizationNative_GetSortHandle("en-US", &handle_), Success); }
  void TearDown() override { GlobalizationNative_CloseSortHandle(handle_); }

  int32_t compare(const std::u16string& a, const std::u16string& b, int32_t options) {
    return GlobalizationNative_CompareString(handle_, a.data(), len(a), b.data(), len(b), options);
  }
  // The match length is optional here and in the wrappers below: a test that needs only the
  // position lets a null pointer reach the library.
  int32_t index_of(const std::u16string& target, const std::u16string& source, int32_t options,
                   int32_t* match = nullptr) {
    return GlobalizationNative_IndexOf(handle_, target.data(), len(target), source.data(), len(source), options,
                                       match);
  }
  int32_t last_index_of(const std::u16string& target, const std::u16string& source, int32_t options,
                        int32_t* match = nullptr) {
    return GlobalizationNative_LastIndexOf(handle_, target.data(), len(target), source.data(), len(source), options,
                                           match);
  }
  bool starts_with(const std::u16string& prefix, const std::u16string& source, int32_t options,
                   int32_t* match = nullptr) {
    return GlobalizationNative_StartsWith(handle_, prefix.data(), len(prefix), source.data(), len(source), options,
                                          match);
  }
  bool ends_with(const std::u16string& suffix, const std::u16string& source, int32_t options,
                 int32_t* match = nullptr) {
    return GlobalizationNative_EndsWith(handle_, suffix.data(), len(suffix), source.data(), len(source), options,
                                        match);
  }
  // The first call has no buffer and only asks for the size; the second fills a buffer of exactly
  // that size and must report the same number. The check is an EXPECT because an ASSERT cannot be
  // used in a function that returns a value.
  std::vector<uint8_t> sort_key(const std::u16string& s, int32_t options) {
    int32_t needed = GlobalizationNative_GetSortKey(handle_, s.data(), len(s), nullptr, 0, options);
    std::vector<uint8_t> key(static_cast<size_t>(needed));
    EXPECT_EQ(GlobalizationNative_GetSortKey(handle_, s.data(), len(s), key.data(), needed, options), needed);
    return key;
  }

  SortHandle* handle_ = nullptr;
};

// Each option is checked by a pair that differs without it and is equal with it: 0x10 for width,
// 0x8 for kana, 0x1 for case, 0x2 for accents and 0x4 for the hyphen. The remaining lines show
// that one option does not bring in the effect of another, such as 0x1 keeping the accent.
TEST_F(Collation, OptionsTailorWidthAndKanaDifferences) {
  const std::u16string latin_a = u"A", fullwidth_a = u"\uFF21", hiragana = u"\u3042", katakana = u"\u30A2";
  EXPECT_NE(compare(latin_a, fullwidth_a, 0), 0);
  EXPECT_EQ(compare(latin_a, fullwidth_a, 0x10), 0);
  EXPECT_NE(compare(hiragana, katakana, 0), 0);
  EXPECT_NE(compare(hiragana, katakana, 0x2), 0) << "low strength keeps kana distinct unless asked";
  EXPECT_EQ(compare(hiragana, katakana, 0x8), 0);
  EXPECT_EQ(compare(u"a", u"A", 0x1), 0);
  EXPECT_NE(compare(u"a", u"A", 0), 0);
  EXPECT_NE(compare(u"e", u"\u00E9", 0x1), 0);
  EXPECT_EQ(compare(u"e", u"\u00E9", 0x2), 0);
  EXPECT_NE(compare(u"e", u"E", 0x2), 0) << "ignoring marks alone keeps case";
  EXPECT_EQ(compare(u"a-b", u"ab", 0x4), 0);
  EXPECT_EQ(compare(u"\uFF41", u"\uFF21", 0x1), 0) << "full-width capitals fold with ignore-case";
}

TEST_F(Collation, NullStringsCountAsEmpty) {
  EXPECT_EQ(GlobalizationNative_CompareString(handle_, nullptr, 0, u"", 0, 0), 0);
  EXPECT_EQ(GlobalizationNative_CompareString(handle_, nullptr, 0, u"a", 1, 0), -1);
}

TEST_F(Collation, IndexOfAndLastIndexOfReportPositionsAndMatchLengths) {
  int32_t match = -1;
  EXPECT_EQ(index_of(u"b", u"abcabc", 0, &match), 1);
  EXPECT_EQ(match, 1);
  EXPECT_EQ(last_index_of(u"b", u"abcabc", 0, &match), 4);
  // The target is one unit, but the source spells the same letter as e and U+0301 at indices 1 and
  // 2. The match length therefore can't be taken from the target's length.
  EXPECT_EQ(index_of(u"\u00E9", u"xe\u0301y", 0, &match), 1);
  EXPECT_EQ(match, 2) << "a canonically equivalent match spans both units";
  EXPECT_EQ(index_of(u"E", u"abe", 0x1), 2);
  EXPECT_EQ(index_of(u"z", u"abc", 0), -1);
  EXPECT_EQ(index_of(u"e", u"e\u0301", 0), -1) << "a match may not end inside a grapheme cluster";
}

TEST_F(Collation, AnEmptySourceMatchesOnlyTargetsThatWeighNothing) {
  int32_t match = -1;
  // The soft hyphen has no collation weight, so it matches the empty source at 0 with length 0.
  // The letter in the last check has weight and is not found.
  EXPECT_EQ(index_of(u"\u00AD", u"", 0, &match), 0);
  EXPECT_EQ(match, 0);
  EXPECT_EQ(last_index_of(u"\u200B", u"", 0), 0);
  EXPECT_EQ(index_of(u"a", u"", 0), -1);
}

TEST_F(Collation, AnEmptyMatchNearTheEndIsReportedAtTheEnd) {
  for (const std::u16string target : {u"\u00AD", u"\u200B"}) {
    // Starting at -1 proves that the library writes the zero length itself. Position 3 is the
    // length of the source, one past its last unit.
    int32_t match = -1;
    EXPECT_EQ(last_index_of(target, u"abc", 0, &match), 3);
    EXPECT_EQ(match, 0);
  }
}

TEST_F(Collation, SimpleAffixesStopAtCombiningMarksAndSkipIgnorables) {
  int32_t match = -1;
  // The combining accent belongs to the letter before it, so the source starts with an accented
  // letter and not with a plain a.
  EXPECT_FALSE(starts_with(u"a", u"a\u0301", 0));
  EXPECT_TRUE(starts_with(u"a", u"ab", 0, &match));
  EXPECT_EQ(match, 1);
  EXPECT_TRUE(starts_with(u"A", u"ab", 0x1));
  EXPECT_FALSE(starts_with(u"A", u"ab", 0));
  // The soft hyphen between a and b is skipped but still counted, so two target units match three
  // source units.
  EXPECT_TRUE(starts_with(u"ab", u"a\u00ADbc", 0, &match));
  EXPECT_EQ(match, 3);
  EXPECT_TRUE(ends_with(u"bc", u"abc", 0, &match));
  EXPECT_EQ(match, 2);
  // The composed letter matches e and its combining mark, so the suffix length is 2 although the
  // target has one unit.
  EXPECT_TRUE(ends_with(u"\u00E9", u"xe\u0301", 0, &match));
  EXPECT_EQ(match, 2);
  EXPECT_FALSE(ends_with(u"b", u"abc", 0));
  EXPECT_TRUE(starts_with(u"", u"abc", 0));
}

TEST_F(Collation, SearchedAffixesAcceptOnlyIgnorablesBeforeOrAfterTheMatch) {
  int32_t match = -1;
  // The match length runs from the start of the source and includes the skipped soft hyphen: one
  // unit for it and one for the accented letter give 2. In the next check an x comes first, which
  // has weight, so the prefix fails.
  EXPECT_TRUE(starts_with(u"e", u"\u00AD\u00E9x", 0x2, &match));
  EXPECT_EQ(match, 2);
  EXPECT_FALSE(starts_with(u"e", u"x\u00E9", 0x2));
  // For a suffix the length runs to the end of the source, so the soft hyphen after the letter is
  // counted and the result is again 2.
  EXPECT_TRUE(ends_with(u"e", u"x\u00E9\u00AD", 0x2, &match));
  EXPECT_EQ(match, 2);
  EXPECT_FALSE(ends_with(u"e", u"\u00E9x", 0x2));
  // Both bits are needed here: 0x10 removes the width difference and 0x1 the case difference.
  EXPECT_TRUE(starts_with(u"\uFF21", u"abc", 0x11));
}

TEST_F(Collation, SortKeysOrderStringsAsComparisonDoes) {
  // A fixed seed gives the same words on every run, so a failure can be repeated. Taking
  // remainders of the raw output, and not a standard distribution, keeps the words the same across
  // standard libraries too.
  std::mt19937 random(7);
  // The combining accent is a separate member, so words can hold decomposed letters or start with
  // a bare mark. The hyphen is there for option 0x4, and the kana and full-width letters for 0x8
  // and 0x10.
  const std::u16string alphabet = u"aAbB\u00E9\u00C9e\u0301-\u3042\u30A2\uFF21 ";
  std::vector<std::u16string> words;
  for (int i = 0; i < 60; i++) {
    std::u16string word;
    for (int n = static_cast<int>(random() % 4) + 1; n > 0; n--) word += alphabet[random() % alphabet.size()];
    words.push_back(word);
  }
  for (int32_t options : {0x0, 0x1, 0x2, 0x4, 0x8, 0x10, 0x13}) {
    SCOPED_TRACE(options);
    // Only neighbours are compared, which gives 59 pairs for each option set.
    for (size_t i = 0; i + 1 < words.size(); i++) {
      std::vector<uint8_t> a = sort_key(words[i], options), b = sort_key(words[i + 1], options);
      // Keys are ordered by unsigned bytes, and a key that is the beginning of another comes
      // first. Testing both directions gives -1, 1 or 0, the same three values the comparison is
      // expected to return.
      int by_key = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end())   ? -1
                   : std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end()) ? 1
                                                                                          : 0;
      EXPECT_EQ(by_key, compare(words[i], words[i + 1], options));
    }
  }
}

TEST_F(Collation, SortVersionIsTheCollatorsVersion) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open("en-US", &status);
  UVersionInfo version;
  ucol_getVersion(collator, version);
  ucol_close(collator);
  // The first version byte goes into the lowest bits, so bytes 1, 2, 3, 4 would give 0x04030201.
  // The expected value is read from ICU during the test and needs no change when ICU is updated.
  int32_t expected = version[0] | (version[1] << 8) | (version[2] << 16) | (version[3] << 24);
  EXPECT_EQ(GlobalizationNative_GetSortVersion(handle_), expected);
}

TEST(CollationBreakRules, TheCurrentRuleSetCompilesUnderTheLinkedIcu) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  // The length -1 tells ICU that the rules end in a null, and no text is attached because only
  // compiling them matters. On a syntax error ICU puts the line of the rule in the parse error,
  // which the failure message shows.
  UBreakIterator* iterator = ubrk_openRules(kGraphemeRules, -1, nullptr, 0, &where, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status) << " at line " << where.line;
  ubrk_close(iterator);
}

// Handles for many cultures and options, closed with searches still cached.
TEST(CollationHandles, CloseReleasesEveryCollatorAndSearch) {
  for (const char* culture : {"", "ja-JP"}) {
    SortHandle* handle = nullptr;
    ASSERT_EQ(GlobalizationNative_GetSortHandle(culture, &handle), Success) << culture;
    // The searches make the handle do real work under seven option sets before it is closed. The
    // letter b stays at index 1 and at the end of the source under each of them.
    for (int32_t options : {0x0, 0x1, 0x2, 0x8, 0x10, 0x13, 0x1F}) {
      EXPECT_EQ(GlobalizationNative_IndexOf(handle, u"b", 1, u"ab", 2, options, nullptr), 1);
      EXPECT_TRUE(GlobalizationNative_EndsWith(handle, u"b", 1, u"ab", 2, options, nullptr));
    }
    GlobalizationNative_CloseSortHandle(handle);
  }
}

// The culture is fixed to en-US with its length of 5. The last argument chooses the direction, and
// the result is still packed, to be read with position and length below.
int64_t index_of_native(const std::u16string& target, const std::u16string& source, int32_t options,
                        bool from_beginning) {
  return GlobalizationNative_IndexOfNative(u"en-US", 5, target.data(), len(target), source.data(), len(source),
                                           options, from_beginning);
}

// The low 32 bits hold the position and the high 32 bits the match length, so position 3 with
// length 2 is 0x0000000200000003. Casting the low half to a signed type turns 0xFFFFFFFF back into
// -1 for not found.
int32_t position(int64_t packed) { return static_cast<int32_t>(packed & 0xFFFFFFFF); }
int32_t length(int64_t packed) { return static_cast<int32_t>(packed >> 32); }

// The code -2 stays apart from -1, which means less than for a comparison and not found for a
// search. The texts are equal, so only the option can be the reason for the result, and the last
// line shows that 0x20000000 is accepted.
TEST(CollationNative, RejectsOptionsFoundationCannotHonour) {
  for (int32_t options : {0x4, 0x8, 0x40, 0x10000000}) {
    SCOPED_TRACE(options);
    EXPECT_EQ(GlobalizationNative_CompareStringNative(nullptr, 0, u"a", 1, u"a", 1, options), -2);
    EXPECT_EQ(GlobalizationNative_StartsWithNative(nullptr, 0, u"a", 1, u"a", 1, options), -2);
    EXPECT_EQ(GlobalizationNative_EndsWithNative(nullptr, 0, u"a", 1, u"a", 1, options), -2);
    EXPECT_EQ(position(index_of_native(u"a", u"a", options, true)), -2);
  }
  EXPECT_EQ(GlobalizationNative_CompareStringNative(nullptr, 0, u"a", 1, u"a", 1, 0x20000000), 0);
}

TEST(CollationNative, ComparesLikeTheIcuEntryPointsOnSimpleText) {
  SortHandle* handle = nullptr;
  ASSERT_EQ(GlobalizationNative_GetSortHandle("en-US", &handle), Success);
  // Six words in both orders and under three option sets give 108 comparisons, each word with
  // itself included. The list has both spellings of the accented e, so canonical equality is
  // compared too.
  const std::u16string words[] = {u"a", u"A", u"b", u"\u00E9", u"e\u0301", u"ab"};
  for (const auto& a : words)
    for (const auto& b : words)
      for (int32_t options : {0x0, 0x1, 0x3}) {
        EXPECT_EQ(GlobalizationNative_CompareStringNative(u"en-US", 5, a.data(), len(a), b.data(), len(b), options),
                  GlobalizationNative_CompareString(handle, a.data(), len(a), b.data(), len(b), options));
      }
  GlobalizationNative_CloseSortHandle(handle);
}

TEST(CollationNative, SearchesIgnoreWeightlessCharactersAndNormalisation) {
  // The b is the third unit of the source, yet the expected position is 1. With weightless
  // characters before the match, the position is not simply the index of the matching letter.
  EXPECT_EQ(position(index_of_native(u"b", u"a\u200Bbc", 0, true)), 1);
  EXPECT_EQ(position(index_of_native(u"e\u0301", u"x\u00E9", 0, true)), 1);
  EXPECT_EQ(position(index_of_native(u"z", u"abc", 0, true)), -1);
  // Searching backward, a weightless target is reported at the end of the source, while the empty
  // target searched forward below is found at 0.
  int64_t empty_backward = index_of_native(u"\u200B", u"abc", 0, false);
  EXPECT_EQ(position(empty_backward), 3);
  EXPECT_EQ(length(empty_backward), 0);
  EXPECT_EQ(position(index_of_native(u"", u"abc", 0, true)), 0);
  EXPECT_EQ(position(index_of_native(u"B", u"abab", 0x1, false)), 3);
  EXPECT_EQ(GlobalizationNative_StartsWithNative(nullptr, 0, u"A\u200B", 2, u"abc", 3, 0x1), 1);
  EXPECT_EQ(GlobalizationNative_EndsWithNative(nullptr, 0, u"e\u0301", 2, u"caf\u00E9", 4, 0), 1);
  // A suffix longer than the source is an ordinary mismatch and gives 0, not an error code.
  EXPECT_EQ(GlobalizationNative_EndsWithNative(nullptr, 0, u"abcd", 4, u"cd", 2, 0), 0);
}

}  // namespace
