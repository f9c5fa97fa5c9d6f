/*
 * Collators for comparison options. The culture's own collator sits in slot
 * 0; a collator for other options is a clone of it when its settings suffice,
 * or is opened from the culture's rules followed by generated rules when the
 * options change what counts as different between hiragana and katakana or
 * between the half-width and full-width forms of a character. Each slot is
 * published with compare-and-swap: a thread that loses the race closes its
 * own collator and uses the published one.
 */
#include <string>

#include "native/libs/System.Globalization.Native/collation-internal.h"

namespace {

// Builds ICU collators for combinations of comparison options. Two tables computed at compile
// time, one of characters paired with their full-width or half-width forms and one of hiragana,
// are turned into ICU rule text by the add_ functions. make_collator decides from the strength and
// the options whether that text is needed at all, then sets strength, symbol handling and case
// level on the result. GetCollatorFromSortHandle is the way in from outside: it looks in the
// handle's slots first and builds only on a miss. Slot 0 must be filled beforehand, since other
// collators start from it.
struct WidthPair {
  UChar lo, hi;
};

// Appends the pairs of a run of consecutive characters and their forms.
template <size_t N>
constexpr void add_run(WidthPair (&table)[N], size_t& count, UChar lo, UChar lo_end, UChar hi) {
  // The distance from lo carries over to hi: in the run 0x21 to 0x5B with hi 0xFF01, 0x41 is 0x20
  // along and is paired with 0xFF21. Both ends are included.
  for (UChar c = lo; c <= lo_end; c++) table[count++] = {c, static_cast<UChar>(hi + (c - lo))};
}

// Pairs an irregular list with consecutive forms by position: list[i] gets hi + i. The order of
// the lists below is therefore data, and moving an entry would pair it with another character's
// form.
template <size_t N, size_t M>
constexpr void add_list(WidthPair (&table)[N], size_t& count, const UChar (&list)[M], UChar hi) {
  for (size_t i = 0; i < M; i++) table[count++] = {list[i], static_cast<UChar>(hi + i)};
}

// Paired with 0xFFE0 to 0xFFE6, so 0x00AF at index 3 gets 0xFFE3.
constexpr UChar kSymbolsWithWideForms[] = {0x00A2, 0x00A3, 0x00AC, 0x00AF, 0x00A6, 0x00A5, 0x20A9};
// Fifteen entries paired with 0xFF61 to 0xFF6F. The first five, up to 0x30FB, are the punctuation
// that add_width_rules leaves out by the range 0xFF61 to 0xFF65.
constexpr UChar kHalfwidthPunctuationAndSmallKana[] = {0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3,
                                                       0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3};
// Forty-five entries paired with 0xFF71 to 0xFF9D. 0xFF70 lies between this list and the one above
// and gets no pair.
constexpr UChar kKatakanaWithHalfwidthForms[] = {
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7,
    0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD,
    0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3};

// Each character paired with the form its Unicode wide or narrow
// compatibility mapping names.
struct WidthTable {
  WidthPair pairs[212] = {};
  constexpr WidthTable() {
    size_t n = 0;
    add_run(pairs, n, 0x0021, 0x005B, 0xFF01);
    // The backslash, 0x5C, lies between the first two runs, so neither it nor 0xFF3C appears in a
    // rule.
    add_run(pairs, n, 0x005D, 0x007E, 0xFF3D);
    add_list(pairs, n, kSymbolsWithWideForms, 0xFFE0);
    add_list(pairs, n, kHalfwidthPunctuationAndSmallKana, 0xFF61);
    add_list(pairs, n, kKatakanaWithHalfwidthForms, 0xFF71);
    add_run(pairs, n, 0x3164, 0x3164, 0xFFA0);
    // The half-width Hangul letters have gaps in their numbering while 0x3131 to 0x3163 has none,
    // so the range is split wherever the forms jump, as from 0xFFBE to 0xFFC2.
    add_run(pairs, n, 0x3131, 0x314E, 0xFFA1);
    add_run(pairs, n, 0x314F, 0x3154, 0xFFC2);
    add_run(pairs, n, 0x3155, 0x315A, 0xFFCA);
    add_run(pairs, n, 0x315B, 0x3160, 0xFFD2);
    add_run(pairs, n, 0x3161, 0x3163, 0xFFDA);
  }
};
constexpr WidthTable g_HalfFullChars;
// Too many pairs would write past the array, which constant evaluation rejects; too few would
// leave the last pair zero and fail here.
static_assert(g_HalfFullChars.pairs[211].lo == 0x3163 && g_HalfFullChars.pairs[211].hi == 0xFFDC,
              "the width table holds exactly its 212 pairs");

// The hiragana that have a katakana 0x60 above them, without the voiced forms.
struct KanaTable {
  UChar chars[61] = {};
  constexpr KanaTable() {
    size_t n = 0;
    auto run = [&](UChar first, UChar last, UChar step) {
      for (UChar c = first; c <= last; c += step) chars[n++] = c;
    };
    run(0x3041, 0x304B, 1);
    // Plain and voiced letters alternate here, so a step of 2 keeps the plain ones: 0x304D, 0x304F
    // and so on to 0x3061.
    run(0x304D, 0x3061, 2);
    run(0x3063, 0x3064, 1);
    run(0x3066, 0x3068, 2);
    run(0x306A, 0x306F, 1);
    // Each plain letter is followed by a voiced and a semi-voiced one, so a step of 3 gives
    // 0x3072, 0x3075, 0x3078 and 0x307B.
    run(0x3072, 0x307B, 3);
    run(0x307E, 0x3093, 1);
    run(0x3095, 0x3096, 1);
    run(0x309D, 0x309D, 1);
  }
};
constexpr KanaTable g_HiraganaWithoutVoicedSoundMarkChars;
static_assert(g_HiraganaWithoutVoicedSoundMarkChars.chars[60] == 0x309D, "the kana table holds exactly 61 hiragana");

bool is_ascii_punctuation(UChar c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// Appends one statement such as &X<Y, where & resets to X and the relation places Y against it: <
// makes a primary difference, = makes none. ASCII punctuation is syntax in ICU rules, so as an
// anchor it needs the backslash.
void add_rule(std::u16string& rules, UChar first, UChar relation, UChar second, bool escape_first = false) {
  rules += u'&';
  if (escape_first) rules += u'\\';
  rules += first;
  rules += relation;
  rules += second;
}

void add_kana_rules(std::u16string& rules, int32_t options) {
  if (!(options & kOptionIgnoreKanaType)) {
    // Reached only at a strength too low to tell the two scripts apart. A primary difference, as
    // between 0x3042 and 0x30A2, survives at every strength.
    for (UChar h : g_HiraganaWithoutVoicedSoundMarkChars.chars) add_rule(rules, h, u'<', static_cast<UChar>(h + 0x60));
    return;
  }
  // Maps each katakana back by 0x60, so 0x30A1 equals 0x3041. The range 0x30F7 to 0x30FC is left
  // out because those characters have no hiragana counterpart at that distance.
  for (UChar k = 0x30A1; k <= 0x30FE; k++)
    if (k < 0x30F7 || k > 0x30FC) add_rule(rules, static_cast<UChar>(k - 0x60), u'=', k);
}

void add_width_rules(std::u16string& rules, int32_t options) {
  UChar relation = (options & kOptionIgnoreWidth) ? u'=' : u'<';
  bool drop_symbols = (options & kOptionIgnoreSymbols) && !(options & kOptionIgnoreWidth);
  for (const WidthPair& pair : g_HalfFullChars.pairs) {
    bool punctuation = is_ascii_punctuation(pair.lo);
    if (drop_symbols) {
      // Skips ASCII punctuation and the symbol forms when symbols are ignored but width is not.
      // With the punctuation gone, the rule below needs no escaping.
      if (punctuation || (pair.hi >= 0xFFE0 && pair.hi <= 0xFFE6) || (pair.hi >= 0xFF61 && pair.hi <= 0xFF65)) continue;
      add_rule(rules, pair.lo, relation, pair.hi);
    } else {
      add_rule(rules, pair.lo, relation, pair.hi, punctuation);
    }
  }
  // The rules above gave full-width capital and small letters separate primary places, which would
  // make them differ even when case is ignored. These rules rejoin them, 0xFF21 with 0xFF41, and
  // must come last because a later rule for a character replaces its earlier placement.
  if ((options & kOptionIgnoreCase) && !(options & kOptionIgnoreWidth))
    for (UChar f = 0xFF21; f <= 0xFF3A; f++) add_rule(rules, static_cast<UChar>(f + 0x20), u'=', f);
}

UCollator* make_collator(const UCollator* base, int32_t options, UErrorCode* status) {
  // Ignoring non-spacing marks wins over ignoring case when both are set, as primary strength is
  // the lower of the two.
  UColAttributeValue strength = (options & kOptionIgnoreNonSpace) ? UCOL_PRIMARY
                                : (options & kOptionIgnoreCase)   ? UCOL_SECONDARY
                                                                  : ucol_getStrength(base);
  bool low_strength = strength < UCOL_TERTIARY;
  // Rules are needed only where the strength gives the wrong answer. At tertiary strength kana
  // types differ, so ignoring them takes = rules; below it they are equal, so keeping them apart
  // takes < rules. Ignore-case alone therefore needs both rule sets, while ignore-case with
  // ignore-kana and ignore-width needs neither and gets a clone. Width follows the same test.
  bool kana = ((options & kOptionIgnoreKanaType) != 0) != low_strength;
  bool width = ((options & kOptionIgnoreWidth) != 0) != low_strength;
  UCollator* collator;
  if (!kana && !width) {
    collator = ucol_clone(base, status);
  } else {
    int32_t base_length = 0;
    const UChar* base_rules = ucol_getRules(base, &base_length);
    std::u16string rules(base_rules, static_cast<size_t>(base_length));
    if (kana) add_kana_rules(rules, options);
    if (width) add_width_rules(rules, options);
    add_rule(rules, u'a', u'=', u'a');  // leaves the rules ending in a complete statement
    collator = ucol_openRules(rules.data(), static_cast<int32_t>(rules.size()), UCOL_DEFAULT, strength, nullptr,
                              status);
  }
  if (U_FAILURE(*status)) return nullptr;
  if (options & kOptionIgnoreSymbols) {
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
    // Shifted handling covers only characters up to the maximum variable group, which by default
    // stops at punctuation; raising it takes in symbols as well.
    ucol_setMaxVariable(collator, UCOL_REORDER_CODE_SYMBOL, status);
  }
  ucol_setStrength(collator, strength);
  // Primary strength drops case along with accents. The case level brings case back, so ignoring
  // only non-spacing marks still tells "a" from "A".
  if (low_strength && !(options & kOptionIgnoreCase)) ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_ON, status);
  if (U_FAILURE(*status)) {
    ucol_close(collator);
    return nullptr;
  }
  return collator;
}

}  // namespace

// Returns a collator the handle owns, so callers must not close it. When building fails the result
// is null and status holds the error; nothing is stored, so a later call tries again.
const UCollator* GetCollatorFromSortHandle(SortHandle* sortHandle, int32_t options, UErrorCode* status) {
  std::atomic<UCollator*>& base_slot = sortHandle->collatorsPerOption[0];
  UCollator* base = base_slot.load(std::memory_order_acquire);
  if (options == 0) return base;
  std::atomic<UCollator*>& slot = sortHandle->collatorsPerOption[options & kCompareOptionsMask];
  UCollator* published = slot.load(std::memory_order_acquire);
  if (published) return published;
  UCollator* made = make_collator(base, options & kCompareOptionsMask, status);
  if (!made) return nullptr;
  // published is null going in; when the exchange fails it receives the collator another thread
  // stored, which is what the last line returns.
  if (slot.compare_exchange_strong(published, made, std::memory_order_acq_rel, std::memory_order_acquire))
    return made;
  ucol_close(made);
  return published;
}
