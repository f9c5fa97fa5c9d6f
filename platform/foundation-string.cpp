/*
 * Foundation's string comparison, search, normalisation and casing over ICU
 * (see foundation-string.h). Compare options choose the collator's strength:
 * tertiary by default, secondary when case is ignored, primary with the case
 * level kept when only diacritics are ignored, primary when both are. Width
 * is ignored by mapping every character with a wide or narrow compatibility
 * form to that form first; the mapping keeps lengths, so positions found in
 * the mapped text are positions in the original.
 */
#include "platform/foundation-string.h"

#include <memory>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/usearch.h>
#include <unicode/ustring.h>

namespace {

// Lets CollatorPtr close the ICU collator on every return path, including the early failure
// returns in open_collator.
struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

// Returns null when ICU reports a failure, and the callers treat that differently: ns_compare
// falls back to code unit order, ns_range_of_string reports nothing found. ICU's fallback to root
// data for an unknown locale is only a warning, so it still yields a collator.
CollatorPtr open_collator(const std::string& locale, uint32_t options) {
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr collator(ucol_open(locale.c_str(), &status));
  if (U_FAILURE(status)) return nullptr;
  bool ignore_case = options & NSCaseInsensitiveSearch;
  bool ignore_marks = options & NSDiacriticInsensitiveSearch;
  if (ignore_marks) {
    ucol_setStrength(collator.get(), UCOL_PRIMARY);
    // Primary strength alone would also drop case. The separate case level brings it back, so with
    // options 128 "é" equals "e" but not "E", while with 129 (128 + 1) all three are equal.
    if (!ignore_case) ucol_setAttribute(collator.get(), UCOL_CASE_LEVEL, UCOL_ON, &status);
  } else {
    ucol_setStrength(collator.get(), ignore_case ? UCOL_SECONDARY : UCOL_TERTIARY);
  }
  return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// The caller passes the ICU getter for the wanted form, so composition and decomposition share
// this body. ICU calls do nothing once status holds a failure, so the single check after
// normalising also covers a getter that failed; the text then comes back unchanged.
std::u16string normalized(std::u16string_view text, const UNormalizer2* (*instance)(UErrorCode*)) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* normalizer = instance(&status);
  int32_t length = static_cast<int32_t>(text.size());
  std::u16string out(text.size() * 3 + 1, u'\0');
  int32_t written = unorm2_normalize(normalizer, text.data(), length, out.data(), static_cast<int32_t>(out.size()),
                                     &status);
  if (U_FAILURE(status)) return std::u16string(text);
  out.resize(static_cast<size_t>(written));
  return out;
}

// Replaces each BMP character whose compatibility mapping is its wide or
// narrow form by that single unit.
std::u16string fold_width(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
  std::u16string out(text);
  for (UChar& unit : out) {
    // Each UTF-16 unit is looked up by itself. A surrogate half has no decomposition, so
    // supplementary characters pass through untouched.
    int32_t type = u_getIntPropertyValue(unit, UCHAR_DECOMPOSITION_TYPE);
    if (type != U_DT_WIDE && type != U_DT_NARROW) continue;
    UChar mapped[4];
    UErrorCode map_status = U_ZERO_ERROR;
    // The raw mapping goes one step only, which keeps the length: fullwidth macron U+FFE3 gives
    // U+00AF, whereas its full decomposition would be a space plus U+0304. A result that isn't
    // exactly one unit leaves the character as it is.
    if (unorm2_getRawDecomposition(nfkc, unit, mapped, 4, &map_status) == 1 && U_SUCCESS(map_status))
      unit = mapped[0];
  }
  return out;
}

std::u16string prepared(std::u16string_view text, uint32_t options) {
  return (options & NSWidthInsensitiveSearch) ? fold_width(text) : std::u16string(text);
}

// Casing can lengthen text, so a first try with 8 spare units is repeated once at the size ICU
// reports. Nine "ß" uppercase to 18 units, too many for the 17 available, and the second pass gets
// 19. Other failures return the text unchanged.
std::u16string change_case(std::u16string_view text, const std::string& locale, bool upper) {
  int32_t length = static_cast<int32_t>(text.size());
  std::u16string out(text.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; attempt++) {
    UErrorCode status = U_ZERO_ERROR;
    // An empty ID selects ICU's root rules; a null pointer would select the process's default
    // locale instead.
    const char* id = locale.empty() ? "" : locale.c_str();
    int32_t needed = upper ? u_strToUpper(out.data(), static_cast<int32_t>(out.size()), text.data(), length, id, &status)
                           : u_strToLower(out.data(), static_cast<int32_t>(out.size()), text.data(), length, id, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<size_t>(needed) + 1, u'\0');
      continue;
    }
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(static_cast<size_t>(needed));
    return out;
  }
  return std::u16string(text);
}

}  // namespace

std::string ns_to_utf8(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // The first call only measures. It leaves an overflow status behind, which must be reset or the
  // second call would return without writing.
  int32_t needed = 0;
  u_strToUTF8WithSub(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  std::string out(static_cast<size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), needed, nullptr, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                     &status);
  return out;
}

std::u16string ns_to_utf16(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strFromUTF8WithSub(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  std::u16string out(static_cast<size_t>(needed), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), needed, nullptr, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                       &status);
  return out;
}

// The process's locale comes from the environment; an unset or "C" locale
// (ICU's en_US_POSIX, whose collation orders by code point) stands for the
// system's default locale, en_US.
std::string ns_current_locale_identifier() {
  std::string id = uloc_getDefault();
  return id.empty() || id == "en_US_POSIX" || id == "c" ? "en_US" : id;
}

std::u16string ns_precomposed(std::u16string_view text) { return normalized(text, unorm2_getNFCInstance); }
std::u16string ns_decomposed(std::u16string_view text) { return normalized(text, unorm2_getNFDInstance); }

int ns_compare(std::u16string_view text, std::u16string_view other, uint32_t options, const std::string& locale) {
  CollatorPtr collator = open_collator(locale, options);
  std::u16string a = prepared(text, options), b = prepared(other, options);
  // Without a collator the order is by UTF-16 code unit, still after any width folding.
  if (!collator) return a < b ? -1 : (a == b ? 0 : 1);
  return ucol_strcoll(collator.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                      static_cast<int32_t>(b.size()));
}

// Searching "abcabc" for "bc" gives {1, 2}, or {4, 2} with NSBackwardsSearch. Empty text or an
// empty target counts as not found.
NSRange ns_range_of_string(std::u16string_view text, std::u16string_view target, uint32_t options,
                           const std::string& locale) {
  NSRange none{kNSNotFound, 0};
  if (text.empty() || target.empty()) return none;
  CollatorPtr collator = open_collator(locale, options);
  if (!collator) return none;
  // The search object keeps pointers into both strings and borrows the collator, so all three must
  // outlive usearch_close.
  std::u16string haystack = prepared(text, options), needle = prepared(target, options);
  UErrorCode status = U_ZERO_ERROR;
  UStringSearch* search = usearch_openFromCollator(needle.data(), static_cast<int32_t>(needle.size()), haystack.data(),
                                                   static_cast<int32_t>(haystack.size()), collator.get(), nullptr,
                                                   &status);
  if (U_FAILURE(status)) {
    usearch_close(search);
    return none;
  }
  int32_t position = (options & NSBackwardsSearch) ? usearch_last(search, &status) : usearch_first(search, &status);
  NSRange found = none;
  // The length is that of the matched stretch of text, which can differ from the target's, and
  // must be read before the search is closed.
  if (U_SUCCESS(status) && position != USEARCH_DONE) found = {position, usearch_getMatchedLength(search)};
  usearch_close(search);
  return found;
}

std::u16string ns_uppercase(std::u16string_view text, const std::string& locale) {
  return change_case(text, locale, true);
}
std::u16string ns_lowercase(std::u16string_view text, const std::string& locale) {
  return change_case(text, locale, false);
}
