// UTF-8 <-> UTF-16 conversion throughput of the runtime's converter against
// ICU (u_strFromUTF8WithSub, u_strToUTF8) on four kinds of text of about
// 64 KiB each: ASCII prose, Latin-1 (Western European prose), CJK and emoji.
// Throughput is counted in UTF-8 bytes for both directions. The "wrapper"
// figures add the length pass and the allocation of the container library's
// allocating functions.

#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "eglib/glib.h"

namespace {

// Each benchmark takes its sample from text(), which builds it on first use and then shares it
// between all benchmarks, so both converters see identical bytes. The UTF-16 direction gets its
// input from utf16_of(), which runs the runtime's own converter over that same sample. Inputs and
// the output buffers of the direct calls are prepared before the timed loop, while the wrapper
// loops also allocate and free on each pass.
enum Kind { kAscii, kLatin1, kCjk, kEmoji };

// The string is taken by value and returned, so a caller that moves it in and assigns the result
// back appends without copying the text. Surrogates are not checked for; the code points text()
// passes stay clear of that range. Example: 0x4E00 takes the three-byte branch and gives E4 B8 80.
std::string append_utf8(std::string s, uint32_t cp) {
  if (cp < 0x80) {
    s += (char)cp;
  } else if (cp < 0x800) {
    s += (char)(0xC0 | (cp >> 6));
    s += (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += (char)(0xE0 | (cp >> 12));
    s += (char)(0x80 | ((cp >> 6) & 0x3F));
    s += (char)(0x80 | (cp & 0x3F));
  } else {
    s += (char)(0xF0 | (cp >> 18));
    s += (char)(0x80 | ((cp >> 12) & 0x3F));
    s += (char)(0x80 | ((cp >> 6) & 0x3F));
    s += (char)(0x80 | (cp & 0x3F));
  }
  return s;
}

const std::string& text(Kind kind) {
  // Static storage keeps the returned references valid until the process exits. An empty entry
  // means not built yet.
  static std::string texts[4];
  std::string& t = texts[kind];
  if (!t.empty()) return t;
  const size_t target = 64 * 1024;
  uint32_t i = 0;
  // The size is tested before each append, so a sample may pass the target by part of its last
  // piece: CJK ends at 65538 bytes (21846 characters of 3 bytes), emoji at exactly 65536.
  while (t.size() < target) {
    switch (kind) {
      case kAscii:
        t += "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs. ";
        break;
      case kLatin1:
        t += "Größere Änderungen für später: café, naïve façade, élève très déçu, Übermaß an Öl. ";
        break;
      case kCjk:
        // 37 shares no factor with 0x5000, so the step visits every code point from 0x4E00 to
        // 0x9DFF before repeating, and neighbours differ. The emoji step of 13 over 0x300 works
        // alike.
        t = append_utf8(std::move(t), 0x4E00 + (i * 37) % 0x5000);
        break;
      case kEmoji:
        t = append_utf8(std::move(t), 0x1F300 + (i * 13) % 0x300);
        break;
    }
    i++;
  }
  return t;
}

std::vector<uint16_t> utf16_of(Kind kind) {
  const std::string& s = text(kind);
  // One unit per input byte is enough: sequences of one to three bytes become one unit and four
  // bytes become two. The vector is then cut to the count returned.
  std::vector<uint16_t> out(s.size() + 1);
  size_t n = minipal_convert_utf8_to_utf16(s.data(), s.size(), out.data(), out.size(), 0);
  out.resize(n);
  return out;
}

void BM_Utf8ToUtf16_Vexa(benchmark::State& state) {
  const std::string& s = text((Kind)state.range(0));
  std::vector<uint16_t> out(s.size() + 1);
  for (auto _ : state) {
    size_t n = minipal_convert_utf8_to_utf16(s.data(), s.size(), out.data(), out.size(), 0);
    benchmark::DoNotOptimize(n);
    // Makes the compiler assume the output buffer is read, so the writes count as needed work.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)s.size());
}

void BM_Utf8ToUtf16_Icu(benchmark::State& state) {
  const std::string& s = text((Kind)state.range(0));
  std::vector<UChar> out(s.size() + 1);
  for (auto _ : state) {
    // Reset on each pass, because ICU functions return at once when handed an error code that
    // already holds a failure.
    UErrorCode err = U_ZERO_ERROR;
    int32_t length = 0, substitutions = 0;
    u_strFromUTF8WithSub(out.data(), (int32_t)out.size(), &length, s.data(), (int32_t)s.size(), 0xFFFD,
                         &substitutions, &err);
    benchmark::DoNotOptimize(length);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)s.size());
}

void BM_Utf8ToUtf16_VexaWrapper(benchmark::State& state) {
  const std::string& s = text((Kind)state.range(0));
  for (auto _ : state) {
    uint16_t* r = eg_wtf8_to_utf16(s.data(), (long)s.size(), nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    // The free has to be in the loop to keep memory bounded, so its cost is part of the wrapper
    // figure.
    vexaeg_g_free(r);
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)s.size());
}

void BM_Utf16ToUtf8_Vexa(benchmark::State& state) {
  const std::string& s = text((Kind)state.range(0));
  std::vector<uint16_t> in = utf16_of((Kind)state.range(0));
  // The input was converted from s, so the result needs s.size() bytes again; the extra four leave
  // room for ICU's terminator in the peer benchmark.
  std::string out(s.size() + 4, '\0');
  for (auto _ : state) {
    size_t n = minipal_convert_utf16_to_utf8(in.data(), in.size(), out.data(), out.size(), 0);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)s.size());
}

void BM_Utf16ToUtf8_Icu(benchmark::State& state) {
  const std::string& s = text((Kind)state.range(0));
  std::vector<uint16_t> in = utf16_of((Kind)state.range(0));
  std::string out(s.size() + 4, '\0');
  for (auto _ : state) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(out.data(), (int32_t)out.size(), &length, reinterpret_cast<const UChar*>(in.data()),
                (int32_t)in.size(), &err);
    benchmark::DoNotOptimize(length);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)s.size());
}

void BM_Utf16ToUtf8_VexaWrapper(benchmark::State& state) {
  const std::string& s = text((Kind)state.range(0));
  std::vector<uint16_t> in = utf16_of((Kind)state.range(0));
  for (auto _ : state) {
    char* r = vexaeg_g_utf16_to_utf8(in.data(), (long)in.size(), nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
    vexaeg_g_free(r);
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)s.size());
}

// Argument: 0 ASCII, 1 Latin-1, 2 CJK, 3 emoji.
#define KINDS DenseRange(0, 3)

// The range's values are cast straight to Kind and index the cache in text(), so KINDS must match
// the enum's order and count.
BENCHMARK(BM_Utf8ToUtf16_Vexa)->KINDS;
BENCHMARK(BM_Utf8ToUtf16_Icu)->KINDS;
BENCHMARK(BM_Utf8ToUtf16_VexaWrapper)->KINDS;
BENCHMARK(BM_Utf16ToUtf8_Vexa)->KINDS;
BENCHMARK(BM_Utf16ToUtf8_Icu)->KINDS;
BENCHMARK(BM_Utf16ToUtf8_VexaWrapper)->KINDS;

}  // namespace

BENCHMARK_MAIN();
