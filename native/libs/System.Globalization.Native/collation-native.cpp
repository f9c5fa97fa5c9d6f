/*
 * Comparison, search, prefix and suffix tests answered by Foundation's
 * string services for the hybrid mode. Both texts are taken in precomposed
 * canonical form with the characters that weigh nothing removed (zero-width
 * space, joiners, the byte-order mark and NUL). A search tries the text's
 * precomposed, original and decomposed forms, because the caller's text may
 * be in any of them, and keeps the best match.
 */
#include <algorithm>

#include "native/libs/System.Globalization.Native/foundation-helpers.h"
#include "native/libs/System.Globalization.Native/globalization-native.h"
#include "platform/foundation-string.h"

namespace {

// Maps the caller's comparison options to Foundation search flags and runs comparisons, searches
// and affix tests on UTF-16 text. Each entry point rejects options outside the supported set with
// -2, a value that no ordinary result uses. Searches go through index_of, which tries several
// normal forms of the target and returns position and length packed in one integer; prefix and
// suffix tests share affix, which cuts a part from the source and compares it.
constexpr int32_t kUnsupportedOptions = -2;
constexpr int32_t kIgnoreCase = 0x1, kIgnoreNonSpace = 0x2, kIgnoreWidth = 0x10, kNoEffect = 0x20000000;

// Any bit outside the four constants makes the set unsupported, so 0x4 is refused, alone or with
// others. kNoEffect is accepted but adds no search flag.
bool supported(int32_t options) { return (options & ~(kIgnoreCase | kIgnoreNonSpace | kIgnoreWidth | kNoEffect)) == 0; }

uint32_t compare_options(int32_t options, bool backwards) {
  // Literal matching is always on, so Foundation does not equate composed and decomposed spellings
  // by itself. This is why the callers normalise their text or try several forms.
  uint32_t result = NSLiteralSearch;
  if (options & kIgnoreCase) result |= NSCaseInsensitiveSearch;
  if (options & kIgnoreNonSpace) result |= NSDiacriticInsensitiveSearch;
  if (options & kIgnoreWidth) result |= NSWidthInsensitiveSearch;
  if (backwards) result |= NSBackwardsSearch;
  return result;
}

// Testing single units is enough, because none of these characters needs a surrogate pair.
bool weightless(char16_t c) { return (c >= 0x200B && c <= 0x200D) || c == 0xFEFF || c == 0; }

std::u16string without_weightless(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (!weightless(c)) out += c;
  return out;
}

struct Match {
  int32_t position;
  int32_t length;
};

// Puts the length in the high 32 bits and the position in the low 32. Position 5 with length 2
// gives 0x0000000200000005. The position goes through uint32_t because a negative one, such as -1,
// would otherwise be sign-extended over the length.
int64_t pack(Match match) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(match.length)) << 32) |
                              static_cast<uint32_t>(match.position));
}

// Whether `candidate` stays ahead of `other`: the later position for a
// backward search, the earlier non-negative one otherwise.
bool stays_better(Match candidate, Match other, bool backwards) {
  // The test is strict, so on equal positions the other match wins. With candidate at 4 and other
  // at 7, a forward search keeps 4 and a backward one takes 7. A negative candidate loses to any
  // real match in both directions.
  return backwards ? candidate.position > other.position
                   : candidate.position >= 0 && candidate.position < other.position;
}

// Writes match only on success, so a failed attempt leaves the caller's earlier value alone.
bool find(std::u16string_view text, std::u16string_view target, uint32_t options, const std::string& locale,
          Match* match) {
  NSRange range = ns_range_of_string(text, target, options, locale);
  if (range.location == kNSNotFound) return false;
  *match = {static_cast<int32_t>(range.location), static_cast<int32_t>(range.length)};
  return true;
}

// Returns a negative position as a code: -2 for unsupported options, -1 when the composed texts do
// not match, -3 when they do but no form of the target is found in the uncomposed source.
Match index_of(const std::string& locale, std::u16string_view target_in, std::u16string_view source_in,
               int32_t options, bool from_beginning) {
  if (!supported(options)) return {kUnsupportedOptions, 0};
  std::u16string target = without_weightless(target_in), source = without_weightless(source_in);
  // A target made up only of weightless characters counts as an empty match, at 0 for a forward
  // search or at the original source length for a backward one.
  if (target.empty() || source.empty())
    return {from_beginning ? 0 : static_cast<int32_t>(source_in.size()), 0};
  bool backwards = !from_beginning;
  bool ignore_case = options & kIgnoreCase;
  uint32_t ns_options = compare_options(options, backwards);
  std::u16string target_composed = ns_precomposed(target), source_composed = ns_precomposed(source);
  Match found{-1, 0};
  // This is only a gate. Composing can shorten the source, so a position found here may not fit
  // the uncomposed text; the searches below run on source and supply the position.
  if (!find(source_composed, target_composed, ns_options, locale, &found)) return {-1, 0};

  Match candidate{-3, 0};
  if (find(source, target, ns_options, locale, &found)) {
    // Without case folding the first form that matches is taken. With it, different forms may
    // match at different places, so the matches found are weighed against each other.
    if (!ignore_case) return found;
    candidate = found;
    Match composed;
    if (find(source, target_composed, ns_options, locale, &composed)) {
      if (stays_better(candidate, composed, backwards)) return candidate;
      candidate = composed;
    }
  } else if (find(source, target_composed, ns_options, locale, &found)) {
    if (!ignore_case) return found;
    // The candidate still holds -3 at this point, so the match just found replaces it.
    candidate = stays_better(candidate, found, backwards) ? candidate : found;
  }
  Match decomposed;
  // Reached without case folding only when neither the original nor the composed target was found.
  if (!find(source, ns_decomposed(target), ns_options, locale, &decomposed)) return candidate;
  if (!ignore_case) return decomposed;
  return stays_better(candidate, decomposed, backwards) ? candidate : decomposed;
}

// Compares the prefix or suffix of the source as long as the affix.
int32_t affix(const UChar* localeName, int32_t localeLength, const UChar* affix, int32_t affixLength,
              const UChar* source, int32_t sourceLength, int32_t options, bool prefix) {
  if (!supported(options)) return kUnsupportedOptions;
  std::string locale = GetCurrentLocale(localeName, localeLength);
  std::u16string a = ns_precomposed(without_weightless(view(affix, affixLength)));
  std::u16string s = ns_precomposed(without_weightless(view(source, sourceLength)));
  size_t length = std::min(s.size(), a.size());
  // With 5 units of source and 2 of affix, a suffix starts at 3 and a prefix takes units 0 and 1.
  // A source shorter than the affix is compared whole, which also keeps the subtraction from
  // wrapping around.
  size_t start = prefix ? 0 : (s.size() < a.size() ? 0 : s.size() - a.size());
  std::u16string_view part = std::u16string_view(s).substr(start, prefix ? length : std::u16string::npos);
  return ns_compare(part, a, compare_options(options, false), locale) == 0 ? 1 : 0;
}

}  // namespace

PALEXPORT int32_t GlobalizationNative_CompareStringNative(const UChar* localeName, int32_t localeLength,
                                                          const UChar* string1, int32_t length1,
                                                          const UChar* string2, int32_t length2, int32_t options) {
  if (!supported(options)) return kUnsupportedOptions;
  std::string locale = GetCurrentLocale(localeName, localeLength);
  std::u16string a = ns_precomposed(view(string1, length1)), b = ns_precomposed(view(string2, length2));
  int result = ns_compare(a, b, compare_options(options, false), locale);
  // Reducing the result to its sign keeps -2 free to mean unsupported options.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

PALEXPORT int64_t GlobalizationNative_IndexOfNative(const UChar* localeName, int32_t localeLength,
                                                    const UChar* target, int32_t targetLength, const UChar* source,
                                                    int32_t sourceLength, int32_t options, int32_t fromBeginning) {
  std::string locale = GetCurrentLocale(localeName, localeLength);
  // Error codes travel in the low 32 bits with a length of 0, so the caller must read that half as
  // signed.
  return pack(index_of(locale, view(target, targetLength), view(source, sourceLength), options, fromBeginning != 0));
}

PALEXPORT int32_t GlobalizationNative_StartsWithNative(const UChar* localeName, int32_t localeLength,
                                                       const UChar* prefix, int32_t prefixLength,
                                                       const UChar* source, int32_t sourceLength, int32_t options) {
  // Gives 1 for a match, 0 for none and -2 for unsupported options; the suffix test does the same.
  return affix(localeName, localeLength, prefix, prefixLength, source, sourceLength, options, true);
}

PALEXPORT int32_t GlobalizationNative_EndsWithNative(const UChar* localeName, int32_t localeLength,
                                                     const UChar* suffix, int32_t suffixLength, const UChar* source,
                                                     int32_t sourceLength, int32_t options) {
  return affix(localeName, localeLength, suffix, suffixLength, source, sourceLength, options, false);
}
