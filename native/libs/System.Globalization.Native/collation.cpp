/*
 * Culture-aware comparison, search, prefix and suffix tests and sort keys
 * over a sort handle's collators and cached searches. ICU failures give each
 * function its neutral answer (0, -1 or false).
 *
 * Prefix and suffix tests with no options or only ignore-case compare
 * collation elements directly (SimpleAffix); other options go through a
 * string search, accepting a match that does not start at the text's edge
 * only when everything before it (or after it) is ignorable.
 */
#include <string.h>

#include <new>

#include <unicode/ucoleitr.h>

#include "native/libs/System.Globalization.Native/collation-internal.h"
#include "native/libs/System.Globalization.Native/icu-helpers.h"

namespace {

// Answers culture-aware string questions for callers holding a sort handle. The functions that
// compare, match or make keys first fetch the collator for their options. Index searches, and
// affix tests outside the simple path, then borrow an ICU search by index and must give it back
// with RestoreSearchHandle once they have read the match. IndexOf and LastIndexOf share search,
// while StartsWith and EndsWith share match_affix. The empty text here stands in for null pointers
// passed to ICU.
const UChar kEmpty[] = {0};

// Replaces the pointer only, not the length that goes with it, so a null text must be passed on
// with length 0.
const UChar* or_empty(const UChar* text) { return text ? text : kEmpty; }

// True when every collation element of the text is ignorable.
bool CanIgnoreAllCollationElements(const UCollator* collator, const UChar* text, int32_t length) {
  UErrorCode status = U_ZERO_ERROR;
  UCollationElements* elements = ucol_openElements(collator, text, length, &status);
  bool ignorable = false;
  if (U_SUCCESS(status)) {
    int32_t element;
    // Stops at the first element that is not zero. If that is the end marker, everything before it
    // was ignorable; an empty text reaches the marker at once and counts as ignorable.
    do {
      element = ucol_next(elements, &status);
    } while (element == 0 && U_SUCCESS(status));
    ignorable = element == UCOL_NULLORDER && U_SUCCESS(status);
  }
  ucol_closeElements(elements);
  return ignorable;
}

// An ICU collation element holds the primary weight in its upper 16 bits, then 8 bits of secondary
// and 8 of tertiary weight. The mask keeps the levels the collator's strength compares, so at
// secondary strength a case difference in the low byte is dropped.
uint32_t strength_mask(const UCollator* collator) {
  switch (ucol_getStrength(collator)) {
    case UCOL_PRIMARY: return 0xFFFF0000u;
    case UCOL_SECONDARY: return 0xFFFFFF00u;
    default: return 0xFFFFFFFFu;
  }
}

// Walks the pattern's and the text's collation elements in step from the
// front (prefix) or the back (suffix); ignorable elements on either side are
// skipped. A prefix must not stop in front of a combining mark that would
// continue the last matched character.
bool SimpleAffix(const UCollator* collator, UErrorCode* status, const UChar* pattern, int32_t patternLength,
                 const UChar* text, int32_t textLength, bool forward, int32_t* matchedLength) {
  UCollationElements* pattern_elements = ucol_openElements(collator, pattern, patternLength, status);
  UCollationElements* text_elements = ucol_openElements(collator, text, textLength, status);
  bool result = false;
  if (U_SUCCESS(*status)) {
    if (!forward) {
      // The suffix walk goes backwards, so both iterators start behind the last character.
      ucol_setOffset(pattern_elements, patternLength, status);
      ucol_setOffset(text_elements, textLength, status);
    }
    auto step = [&](UCollationElements* elements) {
      return forward ? ucol_next(elements, status) : ucol_previous(elements, status);
    };
    uint32_t mask = strength_mask(collator);
    int32_t pattern_element = 0, text_element = 0, offset = 0;
    // When one side yields an ignorable element, only that side advances; the flag keeps the other
    // side's element for the next round.
    bool hold_pattern = false, hold_text = false;
    result = true;
    while (U_SUCCESS(*status)) {
      if (!hold_pattern) pattern_element = step(pattern_elements);
      if (!hold_text) {
        // The offset is read before the step, so when the pattern runs out it marks where the
        // unmatched text begins. For "ab" against "abc" the third round reads 2 before stepping
        // over "c", and 2 is the matched length.
        offset = ucol_getOffset(text_elements);
        text_element = step(text_elements);
      }
      hold_pattern = hold_text = false;
      if (pattern_element == 0) {
        hold_text = true;
        continue;
      }
      // Tested before the elements are compared: a used-up pattern is a match whatever the text
      // holds next. If the text runs out first, its end marker differs from the pattern's element
      // and the comparison below fails.
      if (pattern_element == UCOL_NULLORDER) break;
      if (text_element == 0) {
        hold_pattern = true;
        continue;
      }
      if ((static_cast<uint32_t>(pattern_element) ^ static_cast<uint32_t>(text_element)) & mask) {
        result = false;
        break;
      }
    }
    if (U_FAILURE(*status)) result = false;
    // An element with no primary weight but a secondary one belongs to a combining mark. With the
    // prefix "e" and a text of "e" followed by U+0301, the loop ends holding the accent and the
    // match is refused. The suffix walk needs no such test, since going backwards it meets the
    // mark before its base letter.
    if (result && forward && text_element != 0 && text_element != UCOL_NULLORDER &&
        static_cast<uint32_t>(text_element) < 0x10000u && ((text_element >> 8) & 0xFF) != 0)
      result = false;
    // Ignorable characters skipped at the edge count towards the length. Going backwards, offset
    // is the start of the match, so "bc" at the end of "abc" gives 3 - 1 = 2.
    if (result && matchedLength) *matchedLength = forward ? offset : textLength - offset;
  }
  ucol_closeElements(pattern_elements);
  ucol_closeElements(text_elements);
  return result;
}

// The answer for an empty source: found at 0 when the target weighs nothing.
int32_t search_empty_source(SortHandle* sortHandle, const UChar* target, int32_t targetLength, int32_t options,
                            int32_t* matchLength) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollator* collator = GetCollatorFromSortHandle(sortHandle, options, &status);
  // Comparing with the empty text finds targets made up wholly of ignorable characters, not just
  // those of length 0.
  bool equal = U_FAILURE(status) || ucol_strcoll(collator, or_empty(target), targetLength, kEmpty, 0) == UCOL_EQUAL;
  if (!equal) return -1;
  if (matchLength) *matchLength = 0;
  return 0;
}

// The first or last match of the target in the source, through a cached
// search; -1 when there is none or no search can be had.
int32_t search(SortHandle* sortHandle, const UChar* target, int32_t targetLength, const UChar* source,
               int32_t sourceLength, int32_t options, int32_t* matchLength, bool last) {
  // ICU string searches refuse a text of length 0, so an empty source is answered by comparison
  // instead.
  if (sourceLength == 0) return search_empty_source(sortHandle, target, targetLength, options, matchLength);
  UErrorCode status = U_ZERO_ERROR;
  const UCollator* collator = GetCollatorFromSortHandle(sortHandle, options, &status);
  if (U_FAILURE(status)) return -1;
  UStringSearch* cached = nullptr;
  int32_t index = GetSearchIteratorUsingCollator(sortHandle, collator, target, targetLength, source, sourceLength,
                                                 options, &cached);
  // A negative index means no search was borrowed, so there is nothing to restore.
  if (index < 0) return -1;
  // USEARCH_DONE is -1, so a search without a match already returns the value callers expect for
  // not found.
  int32_t result = last ? usearch_last(cached, &status) : usearch_first(cached, &status);
  if (result != USEARCH_DONE) {
    int32_t matched = usearch_getMatchedLength(cached);
    if (matchLength) *matchLength = matched;
    // An empty match at the very end is reported at the end.
    if (last && matched == 0 && result >= sourceLength - 2) result = sourceLength;
  }
  // The matched length has to be read before this call, because afterwards the search may be in
  // use by another caller.
  RestoreSearchHandle(sortHandle, cached, index);
  return result;
}

// Testing the first match is enough: text that rules it out by standing before it also stands
// before every later match.
bool starts_with_by_search(SortHandle* sortHandle, const UCollator* collator, const UChar* prefix,
                           int32_t prefixLength, const UChar* source, int32_t sourceLength, int32_t options,
                           int32_t* matchLength) {
  UStringSearch* search = nullptr;
  int32_t index = GetSearchIteratorUsingCollator(sortHandle, collator, prefix, prefixLength, source, sourceLength,
                                                 options, &search);
  if (index < 0) return false;
  UErrorCode status = U_ZERO_ERROR;
  int32_t match = usearch_first(search, &status);
  bool result = false;
  if (match != USEARCH_DONE && U_SUCCESS(status)) {
    result = match == 0 || CanIgnoreAllCollationElements(collator, source, match);
    // Counts from the start of the source, so skipped ignorable characters are included: a match
    // at 1 of length 2 gives 3.
    if (result && matchLength) *matchLength = match + usearch_getMatchedLength(search);
  }
  RestoreSearchHandle(sortHandle, search, index);
  return result;
}

// The mirror of the prefix test: it takes the last match and checks what follows it. In a source
// of length 4 with a match at 1 of length 2, the match ends at 3, the one remaining unit must be
// ignorable, and the reported length is 4 - 1 = 3.
bool ends_with_by_search(SortHandle* sortHandle, const UCollator* collator, const UChar* suffix, int32_t suffixLength,
                         const UChar* source, int32_t sourceLength, int32_t options, int32_t* matchLength) {
  UStringSearch* search = nullptr;
  int32_t index = GetSearchIteratorUsingCollator(sortHandle, collator, suffix, suffixLength, source, sourceLength,
                                                 options, &search);
  if (index < 0) return false;
  UErrorCode status = U_ZERO_ERROR;
  int32_t match = usearch_last(search, &status);
  bool result = false;
  if (match != USEARCH_DONE && U_SUCCESS(status)) {
    int32_t end = match + usearch_getMatchedLength(search);
    result = end == sourceLength || CanIgnoreAllCollationElements(collator, source + end, sourceLength - end);
    if (result && matchLength) *matchLength = sourceLength - match;
  }
  RestoreSearchHandle(sortHandle, search, index);
  return result;
}

}  // namespace

PALEXPORT ResultCode GlobalizationNative_GetSortHandle(const char* localeName, SortHandle** sortHandle) {
  *sortHandle = new (std::nothrow) SortHandle;
  // Allocation does not throw, so running out of memory reaches the caller as a result code with a
  // null handle.
  if (!*sortHandle) return OutOfMemory;
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(localeName, &status);
  // A locale ICU has no data for is no failure: ICU falls back to a parent or root collation and
  // reports only a warning. On a real failure the handle is deleted and the caller's pointer
  // cleared, so no dangling handle is left behind.
  if (U_FAILURE(status)) {
    ucol_close(collator);
    delete *sortHandle;
    *sortHandle = nullptr;
  } else {
    (*sortHandle)->collatorsPerOption[0].store(collator, std::memory_order_release);
  }
  return GetResultCode(status);
}

// No other thread may still be using the handle, because everything it owns is closed here. Null
// is accepted.
PALEXPORT void GlobalizationNative_CloseSortHandle(SortHandle* sortHandle) {
  if (!sortHandle) return;
  // The mask is itself a valid index, so the bound is inclusive.
  for (int32_t i = 0; i <= kCompareOptionsMask; i++) {
    // The first node is part of the handle and is only emptied, while the nodes chained behind it
    // are separate allocations and are deleted.
    SearchIteratorNode* head = &sortHandle->searchIteratorList[i];
    UStringSearch* search = head->searchIterator.exchange(nullptr);
    // kSearchInUse is a marker in place of a pointer and must not reach the close call.
    if (search && search != kSearchInUse) CloseSearchIterator(search);
    SearchIteratorNode* node = head->next.exchange(nullptr);
    while (node) {
      search = node->searchIterator.load();
      if (search && search != kSearchInUse) CloseSearchIterator(search);
      // Read before the node is deleted, since the link lives inside it.
      SearchIteratorNode* next = node->next.load();
      delete node;
      node = next;
    }
    // Closed after the searches of the same options, because an ICU search opened on a collator
    // refers to it without owning it.
    if (UCollator* collator = sortHandle->collatorsPerOption[i].exchange(nullptr)) ucol_close(collator);
  }
  delete sortHandle;
}

PALEXPORT int32_t GlobalizationNative_GetSortVersion(SortHandle* sortHandle) {
  UVersionInfo version;
  ucol_getVersion(sortHandle->collatorsPerOption[0].load(std::memory_order_acquire), version);
  // Packs the four version bytes with the first one lowest, so 1, 2, 3, 4 become 0x04030201. The
  // bytes are widened to unsigned first, which keeps the shift by 24 out of the sign bit.
  uint32_t value = uint32_t{version[0]} | (uint32_t{version[1]} << 8) | (uint32_t{version[2]} << 16) |
                   (uint32_t{version[3]} << 24);
  return static_cast<int32_t>(value);
}

PALEXPORT int32_t GlobalizationNative_CompareString(SortHandle* sortHandle, const UChar* string1, int32_t length1,
                                                    const UChar* string2, int32_t length2, int32_t options) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollator* collator = GetCollatorFromSortHandle(sortHandle, options, &status);
  if (U_FAILURE(status)) return 0;
  // A null string is compared as empty whatever length came with it. ICU's result is -1, 0 or 1.
  return ucol_strcoll(collator, or_empty(string1), string1 ? length1 : 0, or_empty(string2), string2 ? length2 : 0);
}

PALEXPORT int32_t GlobalizationNative_IndexOf(SortHandle* sortHandle, const UChar* target, int32_t targetLength,
                                              const UChar* source, int32_t sourceLength, int32_t options,
                                              int32_t* matchLength) {
  return search(sortHandle, target, targetLength, source, sourceLength, options, matchLength, false);
}

PALEXPORT int32_t GlobalizationNative_LastIndexOf(SortHandle* sortHandle, const UChar* target, int32_t targetLength,
                                                  const UChar* source, int32_t sourceLength, int32_t options,
                                                  int32_t* matchLength) {
  return search(sortHandle, target, targetLength, source, sourceLength, options, matchLength, true);
}

namespace {

// StartsWith and EndsWith: a plain comparison of the affix below the
// ignore-non-space options, else a search.
int32_t match_affix(SortHandle* sortHandle, const UChar* affix, int32_t affixLength, const UChar* source,
                    int32_t sourceLength, int32_t options, int32_t* matchLength, bool prefix) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollator* collator = GetCollatorFromSortHandle(sortHandle, options, &status);
  if (U_FAILURE(status)) return 0;
  // The test is numeric, so it depends on the order of the option values: giving a new option a
  // value below kOptionIgnoreNonSpace would send it down the simple path. That path opens its own
  // element iterators and borrows no cached search.
  if (options < kOptionIgnoreNonSpace)
    return SimpleAffix(collator, &status, or_empty(affix), affixLength, or_empty(source), sourceLength, prefix,
                       matchLength);
  return prefix ? starts_with_by_search(sortHandle, collator, affix, affixLength, source, sourceLength, options,
                                        matchLength)
                : ends_with_by_search(sortHandle, collator, affix, affixLength, source, sourceLength, options,
                                      matchLength);
}

}  // namespace

PALEXPORT int32_t GlobalizationNative_StartsWith(SortHandle* sortHandle, const UChar* prefix, int32_t prefixLength,
                                                 const UChar* source, int32_t sourceLength, int32_t options,
                                                 int32_t* matchLength) {
  return match_affix(sortHandle, prefix, prefixLength, source, sourceLength, options, matchLength, true);
}

PALEXPORT int32_t GlobalizationNative_EndsWith(SortHandle* sortHandle, const UChar* suffix, int32_t suffixLength,
                                               const UChar* source, int32_t sourceLength, int32_t options,
                                               int32_t* matchLength) {
  return match_affix(sortHandle, suffix, suffixLength, source, sourceLength, options, matchLength, false);
}

PALEXPORT int32_t GlobalizationNative_GetSortKey(SortHandle* sortHandle, const UChar* source, int32_t sourceLength,
                                                 uint8_t* sortKey, int32_t sortKeyLength, int32_t options) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollator* collator = GetCollatorFromSortHandle(sortHandle, options, &status);
  if (U_FAILURE(status)) return 0;
  // ICU returns the full size of the key, including its closing zero byte, even when the buffer is
  // too small. Callers can therefore ask with length 0 first and must compare the result with
  // sortKeyLength before using the key.
  return ucol_getSortKey(collator, or_empty(source), sourceLength, sortKey, sortKeyLength);
}
