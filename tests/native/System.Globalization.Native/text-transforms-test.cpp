// Casing, normalisation and IDNA: the culture-specific mappings of i and I,
// surrogates, ordinal casing pages, destinations too small for the result,
// the normalisation forms and host-name conversions.
#include <gtest/gtest.h>

#include <string>

#include "native/libs/System.Globalization.Native/globalization-native.h"

namespace {

using CaseFunction = int32_t (*)(const UChar*, int32_t, UChar*, int32_t, int32_t);

// Runs one casing function over a whole string and returns the destination, which has as many
// UTF-16 units as the source. The '#' fill makes an early stop visible: units the function did not
// write stay '#' and fail the caller's comparison. The result code is handed over only when the
// caller passes a pointer for it.
std::u16string cased(CaseFunction function, const std::u16string& source, bool upper, int32_t* result = nullptr) {
  std::u16string destination(source.size(), u'#');
  int32_t code = function(source.data(), static_cast<int32_t>(source.size()), destination.data(),
                          static_cast<int32_t>(destination.size()), upper);
  if (result) *result = code;
  return destination;
}

// Passes its arguments straight through, which gives the native invariant casing the CaseFunction
// shape used by the tables and loops below.
int32_t native_invariant(const UChar* s, int32_t n, UChar* d, int32_t m, int32_t upper) {
  return GlobalizationNative_ChangeCaseInvariantNative(s, n, d, m, upper);
}
// Binds the culture name and its length, 5 units for "tr-TR", because CaseFunction has no
// parameters for them.
int32_t native_turkish(const UChar* s, int32_t n, UChar* d, int32_t m, int32_t upper) {
  return GlobalizationNative_ChangeCaseNative(u"tr-TR", 5, s, n, d, m, upper);
}

TEST(Casing, CulturesMapIAndDotlessI) {
  struct Case {
    CaseFunction function;
    const char16_t* source;
    bool upper;
    const char16_t* expected;
  } cases[] = {
      {GlobalizationNative_ChangeCase, u"i\u0131", true, u"II"},
      {GlobalizationNative_ChangeCase, u"I\u0130", false, u"ii"},
      {GlobalizationNative_ChangeCaseInvariant, u"i\u0131", true, u"I\u0131"},
      {GlobalizationNative_ChangeCaseInvariant, u"I\u0130", false, u"i\u0130"},
      {GlobalizationNative_ChangeCaseTurkish, u"iI", true, u"\u0130I"},
      {GlobalizationNative_ChangeCaseTurkish, u"Ii", false, u"\u0131i"},
      {GlobalizationNative_ChangeCase, u"\U00010428x", true, u"\U00010400X"},  // Deseret
      {GlobalizationNative_ChangeCase, u"\xD801" u"a", true, u"\xD801" u"A"},   // an unpaired high surrogate
      {GlobalizationNative_ChangeCase, u"a\xDC28", true, u"A\xDC28"},           // an unpaired low surrogate
      {GlobalizationNative_ChangeCase, u"\u00DF", true, u"\u00DF"},             // no change of length
      {native_turkish, u"i", true, u"\u0130"},
      {native_invariant, u"i\u00DF", true, u"I\u00DF"},  // "SS" would be longer: kept
  };
  for (const Case& c : cases) {
    // Labels a failure with the length of the source in UTF-16 units, so the Deseret row shows as
    // 3: two for the pair and one for x.
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.source).size()));
    int32_t result = -1;
    EXPECT_EQ(cased(c.function, c.source, c.upper, &result), c.expected);
    EXPECT_EQ(result, Success);
  }
}

TEST(Casing, AResultThatDoesNotFitStopsAndIsReported) {
  // Four units: a, b and the two halves of U+10428.
  const std::u16string source = u"ab\U00010428";
  for (CaseFunction function : {GlobalizationNative_ChangeCase, GlobalizationNative_ChangeCaseInvariant,
                                GlobalizationNative_ChangeCaseTurkish, native_invariant}) {
    // One unit longer than the largest capacity passed below, so a write past the end changes a
    // '#' instead of foreign memory.
    std::u16string destination(5, u'#');
    // With room for 3 units, a and b fit but the pair needs units 2 and 3. The function has to
    // stop before the pair, not write its high half into the last free place.
    EXPECT_EQ(function(source.data(), 4, destination.data(), 3, true), InsufficientBuffer);
    EXPECT_EQ(destination, u"AB###") << "nothing past the destination, no half pair";
    EXPECT_EQ(function(source.data(), 4, destination.data(), 4, true), Success);
    EXPECT_EQ(destination, u"AB\U00010400#");
  }
}

// A page covers 256 code points: the page number is the code point shifted right by 8 and the
// index is its low byte. Page 1 at 0x31 is therefore U+0131, and page 0x104 at 0x28 is U+10428.
TEST(Casing, OrdinalPagesUpperCaseExceptDotlessIAndLongS) {
  UChar page[256];
  GlobalizationNative_InitOrdinalCasingPage(0, page);
  EXPECT_EQ(page[u'a'], u'A');
  // The capital of U+00FF lies in another page, so entries hold whole UTF-16 values and not just
  // low bytes.
  EXPECT_EQ(page[0xFF], 0x178);
  GlobalizationNative_InitOrdinalCasingPage(1, page);
  EXPECT_EQ(page[0x31], 0x131);
  EXPECT_EQ(page[0x7F], 0x17F);
  EXPECT_EQ(page[0x01], 0x100);
  GlobalizationNative_InitOrdinalCasingPage(0x104, page);
  EXPECT_EQ(page[0x28], 0x0400) << "supplementary results are cut to 16 bits";
}

TEST(Normalization, FormsAndTheLengthsTheyNeed) {
  // The ligature U+FB01 has a compatibility decomposition only. It stays whole under forms 1 and 2
  // and becomes "fi" under 5 and 6, while the accented e tells composing forms from decomposing
  // ones.
  const std::u16string composed = u"\u00E9\uFB01", decomposed = u"e\u0301\uFB01";
  struct Case {
    int32_t form;
    const char16_t* expected;
  } cases[] = {{1, u"\u00E9\uFB01"}, {2, u"e\u0301\uFB01"}, {5, u"\u00E9fi"}, {6, u"e\u0301fi"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    UChar out[16];
    int32_t length = GlobalizationNative_NormalizeString(c.form, decomposed.data(), 3, out, 16);
    EXPECT_EQ(std::u16string(out, static_cast<size_t>(length)), c.expected);
    // The length -1 goes with a null-terminated string, here the expected text itself, which has
    // to count as normalized in its own form.
    EXPECT_EQ(GlobalizationNative_IsNormalized(c.form, c.expected, -1), 1);
    // One unit is too little for every row. Form 6, for example, has to answer 4: e, U+0301, f and
    // i.
    EXPECT_EQ(GlobalizationNative_NormalizeString(c.form, decomposed.data(), 3, out, 1),
              static_cast<int32_t>(std::u16string(c.expected).size()))
        << "the needed length when the destination is too small";
  }
  EXPECT_EQ(GlobalizationNative_IsNormalized(1, decomposed.data(), 3), 0);
  // Form 3 is not accepted, and the two functions say so differently: -1 here, since 0 already
  // means "not normalized", and a length of 0 from NormalizeString.
  EXPECT_EQ(GlobalizationNative_IsNormalized(3, composed.data(), 2), -1);
  UChar out[16];
  EXPECT_EQ(GlobalizationNative_NormalizeString(3, composed.data(), 2, out, 16), 0);
}

// Converts a name in either direction and returns the text only if it fits. An empty string can
// mean a rejected name or a destination that is too small; the number stored through `length`
// tells them apart. The buffer has 64 units, so `capacity` must not exceed that.
std::u16string idna(bool ascii, uint32_t flags, const std::u16string& name, int32_t capacity = 64,
                    int32_t* length = nullptr) {
  std::u16string out(64, u'\0');
  int32_t n = ascii ? GlobalizationNative_ToAscii(flags, name.data(), static_cast<int32_t>(name.size()), out.data(),
                                                  capacity)
                    : GlobalizationNative_ToUnicode(flags, name.data(), static_cast<int32_t>(name.size()), out.data(),
                                                    capacity);
  if (length) *length = n;
  // A result above the capacity is the needed length, not a count of units written, so it must not
  // be used to cut the buffer.
  return n > 0 && n <= capacity ? out.substr(0, static_cast<size_t>(n)) : u"";
}

TEST(Idna, HostNamesConvertBothWays) {
  EXPECT_EQ(idna(true, 0, u"b\u00FCcher.example"), u"xn--bcher-kva.example");
  EXPECT_EQ(idna(false, 0, u"xn--bcher-kva.example"), u"b\u00FCcher.example");
  EXPECT_EQ(idna(true, 0, u"ab--cd.example"), u"ab--cd.example") << "hyphens in positions 3 and 4";
  EXPECT_EQ(idna(true, 0, u"a_b.example"), u"a_b.example");
  EXPECT_EQ(idna(true, 0x2, u"a_b.example"), u"") << "STD3 rules reject '_'";
  int32_t length = 0;
  // The returned text is empty here and ignored. The needed 21 units are 13 for "xn--bcher-kva"
  // and 8 for ".example".
  idna(true, 0, u"b\u00FCcher.example", 5, &length);
  EXPECT_EQ(length, 21) << "the needed length when the destination is too small";
  // U+200D, the zero width joiner, is allowed only in certain contexts, and between two Latin
  // letters it makes the whole conversion fail.
  EXPECT_EQ(idna(true, 0, u"a\u200Db.example"), u"") << "CONTEXTJ is checked";
}

}  // namespace
