// The globalization entry points beside ICU called directly on the same
// input: comparison against ucol_strcoll on a pre-opened collator; IndexOf
// through the handle's lock-free search cache against a search opened per
// call and against one cached search behind a mutex, at 1 and 8 threads;
// casing and normalisation against the raw ICU calls.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>

#include <unicode/ubrk.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/usearch.h>
#include <unicode/ustring.h>

#include "native/libs/System.Globalization.Native/globalization-native.h"
#include "native/libs/System.Globalization.Native/grapheme-break-rules.h"

namespace {

// Pairs each globalization entry point with direct ICU calls on the same text, so the difference
// between two rows shows what the wrapper adds or saves. The sort handle, the collators and the
// search source are function-local statics, built once on first use and then shared by the
// benchmark threads without being closed. The text builders for casing and normalisation run
// before the timed loops, and results go to DoNotOptimize or a clobbered buffer so that the work
// is kept.
SortHandle* shared_handle() {
  static SortHandle* handle = [] {
    SortHandle* h = nullptr;
    GlobalizationNative_GetSortHandle("en-US", &h);
    return h;
  }();
  return handle;
}

// Both collators are opened on the first call whichever one is asked for, so the strength is set
// before any caller can see the secondary one and is not changed during a run.
UCollator* shared_collator(int32_t options) {
  static UCollator* plain = [] {
    UErrorCode status = U_ZERO_ERROR;
    return ucol_open("en_US", &status);
  }();
  static UCollator* secondary = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("en_US", &status);
    ucol_setStrength(c, UCOL_SECONDARY);
    return c;
  }();
  // Only bit 0 matters here: options 1 selects secondary strength, while 0 and 0x10 both get the
  // collator with default strength.
  return options & 1 ? secondary : plain;
}

const std::u16string kAscii1 = u"The quick brown fox jumps over the lazy dog 0123456789";
// Differs from kAscii1 only in the last digit, so a comparison has to get through the whole common
// prefix before it finds the difference.
const std::u16string kAscii2 = u"The quick brown fox jumps over the lazy dog 0123456780";
const std::u16string kMixed1 = u"Gr\u00FC\u00DFe aus K\u00F6ln \u3042\u30A2 \uFF21 na\u00EFve caf\u00E9";
// Spells the last word with e plus a combining acute where kMixed1 has the single character, then
// adds an exclamation mark, so the two strings differ in encoding as well as in content.
const std::u16string kMixed2 = u"Gr\u00FC\u00DFe aus K\u00F6ln \u3042\u30A2 \uFF21 na\u00EFve cafe\u0301!";

const std::u16string& left(int64_t mixed) { return mixed ? kMixed1 : kAscii1; }
const std::u16string& right(int64_t mixed) { return mixed ? kMixed2 : kAscii2; }

void BM_CompareString(benchmark::State& state) {
  const std::u16string &a = left(state.range(0)), &b = right(state.range(0));
  int32_t options = static_cast<int32_t>(state.range(1));
  // The handle is fetched inside the loop, so the check of its initialised static is timed too;
  // the ICU peer fetches its collator beforehand.
  for (auto _ : state)
    benchmark::DoNotOptimize(GlobalizationNative_CompareString(shared_handle(), a.data(), static_cast<int32_t>(a.size()),
                                                               b.data(), static_cast<int32_t>(b.size()), options));
}

void BM_ucol_strcoll(benchmark::State& state) {
  const std::u16string &a = left(state.range(0)), &b = right(state.range(0));
  UCollator* collator = shared_collator(static_cast<int32_t>(state.range(1)));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size())));
}

// args: {0 ASCII | 1 mixed, options}
#define COMPARE_ARGS ->Args({0, 0})->Args({0, 1})->Args({0, 0x10})->Args({1, 0})->Args({1, 1})->Args({1, 0x10})
BENCHMARK(BM_CompareString) COMPARE_ARGS;
BENCHMARK(BM_ucol_strcoll) COMPARE_ARGS;

const std::u16string& kilobyte_source() {
  static const std::u16string source = [] {
    std::u16string s;
    while (s.size() < 500) s += u"lorem ipsum dolor sit amet ";
    // Cutting to exactly 500 units puts the only match at index 500, about halfway through the
    // 1024 units, whatever the length of the filler phrase.
    s.resize(500);
    s += u"needle";
    while (s.size() < 1024) s += u" consectetur";
    s.resize(1024);
    return s;
  }();
  return source;
}
// The search calls pass this length as a literal 6, so a needle of another length needs those
// calls changed as well.
const std::u16string kNeedle = u"needle";

void BM_IndexOf_Cached(benchmark::State& state) {
  const std::u16string& source = kilobyte_source();
  for (auto _ : state)
    benchmark::DoNotOptimize(GlobalizationNative_IndexOf(shared_handle(), kNeedle.data(), 6, source.data(),
                                                         static_cast<int32_t>(source.size()), 0, nullptr));
}

// A search as the handle's cache makes one: with the grapheme-cluster break
// iterator, which is closed with it.
UStringSearch* open_search(const std::u16string& source) {
  // One status runs through both opens: ICU functions return at once when handed a failure, so a
  // failed break iterator also makes the search open fail.
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* breaker = ubrk_openRules(kGraphemeRules, -1, nullptr, 0, nullptr, &status);
  return usearch_openFromCollator(kNeedle.data(), 6, source.data(), static_cast<int32_t>(source.size()),
                                  shared_collator(0), breaker, &status);
}

void close_search(UStringSearch* search) {
  // The iterator has to be fetched while the search is still open. usearch_close does not close an
  // iterator supplied by the caller, hence the separate ubrk_close.
  UBreakIterator* breaker = const_cast<UBreakIterator*>(usearch_getBreakIterator(search));
  usearch_close(search);
  ubrk_close(breaker);
}

void BM_IndexOf_OpenPerCall(benchmark::State& state) {
  const std::u16string& source = kilobyte_source();
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    UStringSearch* search = open_search(source);
    benchmark::DoNotOptimize(usearch_first(search, &status));
    close_search(search);
  }
}

void BM_IndexOf_MutexCached(benchmark::State& state) {
  // The lock covers the lazy open, the resetting of text and pattern, and the search itself,
  // because a UStringSearch holds mutable position state. With 8 threads the searches therefore
  // run one at a time.
  static std::mutex lock;
  static UStringSearch* search = nullptr;
  const std::u16string& source = kilobyte_source();
  for (auto _ : state) {
    std::lock_guard<std::mutex> guard(lock);
    UErrorCode status = U_ZERO_ERROR;
    if (!search) {
      search = open_search(source);
    } else {
      // Text and pattern are set again although they never change, so each pass pays what a cached
      // search would pay for new input.
      usearch_setText(search, source.data(), static_cast<int32_t>(source.size()), &status);
      usearch_setPattern(search, kNeedle.data(), 6, &status);
    }
    benchmark::DoNotOptimize(usearch_first(search, &status));
  }
}

// Wall-clock time is what shows contention: a thread blocked on the mutex uses almost no CPU time,
// so CPU figures would hide the wait.
BENCHMARK(BM_IndexOf_Cached)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_IndexOf_OpenPerCall)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_IndexOf_MutexCached)->Threads(1)->Threads(8)->UseRealTime();

std::u16string casing_text(int64_t non_ascii) {
  std::u16string unit = non_ascii ? u"gr\u00FC\u00DFe \u0441\u043B\u043E\u0432\u043E \u03B1\u03B2\u03B3 " : u"hello world 123 ";
  std::u16string text;
  while (text.size() < 1024) text += unit;
  // The units lie in the Basic Multilingual Plane, so this cut cannot split a surrogate pair.
  text.resize(1024);
  return text;
}

void BM_ChangeCase(benchmark::State& state) {
  std::u16string source = casing_text(state.range(0)), destination(source.size(), 0);
  for (auto _ : state) {
    GlobalizationNative_ChangeCase(source.data(), static_cast<int32_t>(source.size()), destination.data(),
                                   static_cast<int32_t>(destination.size()), 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size() * 2));
}

void BM_u_strToUpper(benchmark::State& state) {
  std::u16string source = casing_text(state.range(0)), destination(source.size() * 2, 0);
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    benchmark::DoNotOptimize(u_strToUpper(destination.data(), static_cast<int32_t>(destination.size()), source.data(),
                                          static_cast<int32_t>(source.size()), "", &status));
    benchmark::ClobberMemory();
  }
  // Counts input bytes, 1024 units of two bytes or 2048 per iteration, so both casing rows share
  // one scale even where the output is longer.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size() * 2));
}

BENCHMARK(BM_ChangeCase)->Arg(0)->Arg(1);
BENCHMARK(BM_u_strToUpper)->Arg(0)->Arg(1);

std::u16string normalization_text(int64_t decomposed) {
  std::u16string unit = decomposed ? u"cafe\u0301 na\u0131\u0308ve A\u030A " : u"caf\u00E9 na\u00EFve \u00C5 ";
  std::u16string text;
  while (text.size() < 1024) text += unit;
  // Left untrimmed, so no base letter loses its combining mark at the end; the composed text comes
  // to 79 units of 13, or 1027.
  return text;
}

void BM_NormalizeString(benchmark::State& state) {
  std::u16string source = normalization_text(state.range(0)), destination(source.size() * 3, 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(GlobalizationNative_NormalizeString(1, source.data(), static_cast<int32_t>(source.size()),
                                                                 destination.data(),
                                                                 static_cast<int32_t>(destination.size())));
}

void BM_unorm2_normalize(benchmark::State& state) {
  std::u16string source = normalization_text(state.range(0)), destination(source.size() * 3, 0);
  UErrorCode status = U_ZERO_ERROR;
  // The NFC instance is a singleton owned by ICU and must not be closed.
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  for (auto _ : state) {
    // Reset on each pass, since a failure left in status would turn every later call into an
    // immediate return and time nothing.
    status = U_ZERO_ERROR;
    benchmark::DoNotOptimize(unorm2_normalize(nfc, source.data(), static_cast<int32_t>(source.size()),
                                              destination.data(), static_cast<int32_t>(destination.size()), &status));
  }
}

// args: 0 already composed, 1 decomposed input
BENCHMARK(BM_NormalizeString)->Arg(0)->Arg(1);
BENCHMARK(BM_unorm2_normalize)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
