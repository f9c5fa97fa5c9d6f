// UTF-8 <-> UTF-16 conversion against a byte-at-a-time reference decoder
// (exhaustive over short sequences, random over longer ones, at every
// alignment around the fast-path cut-over), the allocating wrappers, and the
// validator and character counter.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "eglib/glib.h"

namespace {

using U16 = std::vector<uint16_t>;

// Reference decoder: a direct reading of the replacement rules, one byte at a
// time. Returns false (strict mode) at the first invalid piece.
bool reference_utf8_to_utf16(const std::string& in, bool strict, U16* out) {
  // A strict failure returns with the units decoded so far still in out, so the contents count
  // only when the result is true.
  out->clear();
  size_t i = 0, n = in.size();
  // The cast matters where plain char is signed: a byte such as 0xC3 would otherwise be negative
  // and fail each range test below.
  auto byte = [&](size_t k) { return (unsigned char)in[k]; };
  auto cont = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
  while (i < n) {
    unsigned char b = byte(i);
    size_t need;
    // These bounds apply to the first continuation byte alone; the four special leads below narrow
    // them, and later continuation bytes may be anything from 0x80 to 0xBF.
    unsigned char lo = 0x80, hi = 0xBF;
    uint32_t cp;
    if (b < 0x80) {
      out->push_back(b);
      i++;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      // Leads start at 0xC2 because 0xC0 and 0xC1 could only encode values below 0x80, which
      // already have a one-byte form.
      need = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2, cp = b & 0x0F;
      // After 0xE0, a second byte below 0xA0 would encode a value under 0x800, which fits in two
      // bytes. After 0xED, one above 0x9F would land in the surrogate range.
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3, cp = b & 0x07;
      // After 0xF0, a second byte below 0x90 would give a value under 0x10000; after 0xF4, one
      // above 0x8F would pass 0x10FFFF.
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      // Stray continuation bytes, 0xC0, 0xC1 and 0xF5 upward cannot start a character, so each one
      // costs a single byte and yields its own replacement.
      if (strict) return false;
      out->push_back(0xFFFD);
      i++;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (size_t k = 0; k < need; k++) {
      // The offending byte is not consumed, because it may start the next character: E2 82 41
      // gives one replacement and then 'A'. Running out of input ends the piece in the same way.
      if (j >= n || !cont(byte(j))) {
        ok = false;
        break;
      }
      // A continuation byte outside the narrowed range is swallowed together with its lead. E0 80
      // 80 therefore gives two replacements, one for E0 80 and one for the 80 left over.
      if (k == 0 && (byte(j) < lo || byte(j) > hi)) {
        j++;
        ok = false;
        break;
      }
      // Each continuation byte adds six bits. For E4 B8 AD, cp goes from 0x4 to 0x138 to 0x4E2D.
      cp = (cp << 6) | (byte(j) & 0x3F);
      j++;
    }
    if (!ok) {
      if (strict) return false;
      out->push_back(0xFFFD);
      // Decoding resumes at the first unconsumed byte. j is at least i + 1 here, so the loop
      // always advances.
      i = j;
      continue;
    }
    // Values above the 16-bit range become a surrogate pair. For 0x1F600 the offset is 0xF600,
    // whose upper bits 0x3D and lower bits 0x200 give D83D DE00.
    if (cp >= 0x10000) {
      out->push_back((uint16_t)(0xD800 + ((cp - 0x10000) >> 10)));
      out->push_back((uint16_t)(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out->push_back((uint16_t)cp);
    }
    i = j;
  }
  return true;
}

// Reference for the other direction. It has no strict mode: a surrogate without its partner
// becomes U+FFFD, so every input produces a result.
std::string reference_utf16_to_utf8(const U16& in) {
  std::string out;
  auto put = [&](uint32_t cp) {
    if (cp < 0x80) {
      out += (char)cp;
    } else if (cp < 0x800) {
      out += (char)(0xC0 | (cp >> 6));
      out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += (char)(0xE0 | (cp >> 12));
      out += (char)(0x80 | ((cp >> 6) & 0x3F));
      out += (char)(0x80 | (cp & 0x3F));
    } else {
      out += (char)(0xF0 | (cp >> 18));
      out += (char)(0x80 | ((cp >> 12) & 0x3F));
      out += (char)(0x80 | ((cp >> 6) & 0x3F));
      out += (char)(0x80 | (cp & 0x3F));
    }
  };
  for (size_t i = 0; i < in.size(); i++) {
    uint32_t u = in[i];
    // The bounds test comes before in[i + 1] is read, so a high surrogate in last place falls
    // through to the lone-surrogate branch.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      put(0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00u));
      i++;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      // Only the lone unit is consumed, so its neighbour is still judged by itself: DC00 D800
      // gives two replacements.
      put(0xFFFD);
    } else {
      put(u);
    }
  }
  return out;
}

// Runs both passes of the converter, checks they agree, and returns the result
// (or errno through *err).
U16 convert8(const std::string& in, unsigned flags, int* err) {
  size_t length = minipal_get_length_utf8_to_utf16(in.data(), in.size(), flags);
  // Saved at once, because the allocation and the second pass below may change errno. Nothing
  // clears errno first, so a successful pass is expected to set it to zero itself.
  int length_errno = errno;
  // After a failed length pass, the conversion gets ample room and must fail the same way.
  size_t room = length_errno != 0 ? 2 * in.size() + 2 : length;
  // The extra unit is a guard. The converter is told only about room, so the 0xAAAA in the last
  // slot must survive the call.
  U16 out(room + 1, 0xAAAA);
  size_t written = minipal_convert_utf8_to_utf16(in.data(), in.size(), out.data(), room, flags);
  *err = errno;
  EXPECT_EQ(length_errno, *err);
  EXPECT_EQ(length, written);
  EXPECT_EQ(out[room], 0xAAAA) << "wrote past the predicted length";
  // A failed conversion is expected to report zero units, which makes the result empty;
  // check_against_reference relies on that.
  out.resize(written);
  return out;
}

// Same two-pass check as convert8, but with no error result: lone surrogates are replaced, so both
// passes must leave errno at zero.
std::string convert16(const U16& in) {
  size_t length = minipal_get_length_utf16_to_utf8(in.data(), in.size(), 0);
  EXPECT_EQ(errno, 0);
  std::string out(length + 1, '\x55');
  size_t written = minipal_convert_utf16_to_utf8(in.data(), in.size(), out.data(), length, 0);
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(length, written);
  EXPECT_EQ(out[length], '\x55');
  out.resize(written);
  return out;
}

// Runs one input in both modes. A fatal assertion here leaves only this helper, so the calling
// loops carry on with their next input.
void check_against_reference(const std::string& in) {
  for (bool strict : {false, true}) {
    U16 expected;
    bool valid = reference_utf8_to_utf16(in, strict, &expected);
    int err = 0;
    U16 got = convert8(in, strict ? MINIPAL_MB_ERR_INVALID_CHARS : 0, &err);
    if (valid) {
      ASSERT_EQ(err, 0);
      ASSERT_EQ(got, expected) << "strict=" << strict;
    } else {
      ASSERT_EQ(err, MINIPAL_ERROR_NO_UNICODE_TRANSLATION);
      ASSERT_TRUE(got.empty());
    }
  }
}

// Pins how many replacements a broken sequence yields. C0 80 gives two, since neither byte can
// start a character, while the truncated F0 9F 98 gives one, since its continuation bytes belong
// to a valid lead.
TEST(Utf8ToUtf16, ReplacementRulesGiveOneReplacementPerInvalidPiece) {
  struct {
    std::string in;
    U16 out;
  } cases[] = {
      {"", {}},
      {std::string("a\0b", 3), {'a', 0, 'b'}},
      {"\xE0\x80\x80", {0xFFFD, 0xFFFD}},
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD}},
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xC0\x80", {0xFFFD, 0xFFFD}},
      {"\xE2\x82\x41", {0xFFFD, 'A'}},
      {"\xC3\x28", {0xFFFD, '('}},
      {"\xE2\x82", {0xFFFD}},
      {"\xF0\x9F\x98", {0xFFFD}},
      {"\xEF\xBF\xBF", {0xFFFF}},
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
      {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
      {"\xFF\xFE\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
  };
  for (const auto& c : cases) {
    int err = 0;
    EXPECT_EQ(convert8(c.in, 0, &err), c.out);
    EXPECT_EQ(err, 0);
  }
}

TEST(Utf8ToUtf16, MatchesTheReferenceOnEveryShortSequence) {
  // Every sequence of one and two bytes, and every three-byte sequence whose
  // bytes come from a set covering each class boundary.
  const std::vector<int> interesting = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                        0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3,
                                        0xF4, 0xF5, 0xF7, 0xF8, 0xFB, 0xFC, 0xFE, 0xFF};
  for (int a = 0; a < 256; a++) {
    check_against_reference(std::string(1, (char)a));
    for (int b = 0; b < 256; b++) check_against_reference(std::string{(char)a, (char)b});
  }
  // A fourth byte follows each triple, making 30 * 30 * 30 * 4 = 108000 strings. It can complete a
  // four-byte character, or put ASCII, a stray continuation byte or a truncated lead right after a
  // shorter one.
  for (int a : interesting)
    for (int b : interesting)
      for (int c : interesting)
        for (int d : {0x41, 0x80, 0xBF, 0xC3})
          check_against_reference(std::string{(char)a, (char)b, (char)c, (char)d});
}

TEST(Utf8ToUtf16, MatchesTheReferenceOnRandomTextAtEveryAlignment) {
  // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937 rng(12345);
  // Pieces: mostly ASCII runs with valid multi-byte characters and noise mixed in.
  const std::vector<std::string> pieces = {"a",    "hello world, ", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                           "\x80", "\xE0\x80",      "\xF4\x90", "\xED\xA0\x80", "0123456789abcdef"};
  for (int round = 0; round < 3000; round++) {
    std::string text;
    int count = (int)(rng() % 40);
    for (int i = 0; i < count; i++) text += pieces[rng() % pieces.size()];
    // A leading pad shifts the text through every alignment of the fast path.
    std::string padded = std::string(rng() % 8, 'x') + text;
    // The whole text goes first, then a prefix of 12 to 19 bytes when there is enough text. The
    // cut may fall inside a character, which also exercises truncated tails.
    check_against_reference(padded);
    // And every length around the one-at-a-time cut-over.
    if (padded.size() > 20) check_against_reference(padded.substr(0, 12 + rng() % 8));
  }
}

// Each room is one unit short. The text with the four-byte character needs three units, so a room
// of two would hold 'a' and only half of the pair; the call must return zero, not a partial count.
TEST(Utf8ToUtf16, TooSmallDestinationFailsWith122) {
  struct {
    std::string in;
    size_t room;
  } cases[] = {{"abc", 2}, {std::string(40, 'a'), 39}, {"a\xF0\x9F\x98\x80", 2}, {"\xC3\xA9\xC3\xA9", 1}};
  for (const auto& c : cases) {
    U16 out(c.room + 1);
    // Cleared so that the value checked below can only come from this call.
    errno = 0;
    EXPECT_EQ(minipal_convert_utf8_to_utf16(c.in.data(), c.in.size(), out.data(), c.room, 0), 0u);
    EXPECT_EQ(errno, MINIPAL_ERROR_INSUFFICIENT_BUFFER);
  }
}

TEST(Utf16ToUtf8, EncodesPairsAndReplacesLoneSurrogates) {
  struct {
    U16 in;
    std::string out;
  } cases[] = {
      {{0xD800, 'A'}, "\xEF\xBF\xBD" "A"},
      {{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
      {{0xD83D}, "\xEF\xBF\xBD"},
      {{0xE9, 0x4E2D, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF},
       "\xC3\xA9\xE4\xB8\xAD\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(convert16(c.in), c.out);

  std::mt19937 rng(777);
  // Values on both sides of the one-, two- and three-byte limits, plus the ends of both surrogate
  // ranges. The modulus 13 used with this array must match its length.
  const uint16_t samples[] = {'a', 'z', 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x4E2D, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFD};
  for (int round = 0; round < 2000; round++) {
    U16 text(rng() % 60);
    for (auto& u : text) u = (rng() % 3 != 0) ? (uint16_t)('a' + rng() % 26) : samples[rng() % 13];
    ASSERT_EQ(convert16(text), reference_utf16_to_utf8(text));
  }
  // Long runs of one width (CJK, pairs, accented letters, ASCII with a rare
  // accent) broken by the odd unit of another kind, so the run loops meet
  // every kind of exit.
  for (int round = 0; round < 2000; round++) {
    U16 text;
    size_t length = rng() % 80;
    unsigned kind = rng() % 4;
    // A pair adds two units at once, so the text can end one unit longer than length.
    while (text.size() < length) {
      if (rng() % 16 == 0) {
        text.push_back(samples[rng() % 13]);
      } else if (kind == 0) {
        // Units from 0x4E00 to 0x9DFF, each taking three bytes.
        text.push_back((uint16_t)(0x4E00 + rng() % 0x5000));
      } else if (kind == 1) {
        // Both halves are added in one step, so an odd sample can fall between pairs but never
        // inside one.
        text.push_back((uint16_t)(0xD800 + rng() % 0x400));
        text.push_back((uint16_t)(0xDC00 + rng() % 0x400));
      } else if (kind == 2) {
        text.push_back((uint16_t)(rng() % 2 ? 0xC0 + rng() % 0x40 : 'a' + rng() % 26));
      } else {
        text.push_back((uint16_t)(rng() % 40 == 0 ? 0xE9 : 'a' + rng() % 26));
      }
    }
    ASSERT_EQ(convert16(text), reference_utf16_to_utf8(text));
  }

  // Too small a destination fails with 122, on the block path too.
  struct {
    U16 in;
    size_t room;
  } small[] = {{{'a', 'b', 0xE9}, 3}, {U16(40, 'a'), 39}, {{0xD83D, 0xDE00}, 3}, {{0x4E2D}, 2},
               {U16(20, 0x4E2D), 59}, {{0xD83D, 0xDE00, 0xD83D, 0xDE00}, 7}, {U16(20, 0xE9), 39}};
  // Each room is one byte short of the need: twenty units of 0x4E2D take 60 bytes and get 59, and
  // two pairs take 8 and get 7.
  for (const auto& c : small) {
    std::string out(c.room + 1, '\0');
    errno = 0;
    EXPECT_EQ(minipal_convert_utf16_to_utf8(c.in.data(), c.in.size(), out.data(), c.room, 0), 0u);
    EXPECT_EQ(errno, MINIPAL_ERROR_INSUFFICIENT_BUFFER);
  }
}

TEST(EncodingWrappers, Utf8ToUtf16LengthsTerminatorAndErrors) {
  long written = -1;
  GError* gerror = nullptr;
  // With length -1 the text ends at its zero byte, and the count includes the terminator: two
  // letters give 3.
  uint16_t* r = vexaeg_g_utf8_to_utf16("ab", -1, nullptr, &written, &gerror);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(written, 3);
  EXPECT_EQ((U16{r[0], r[1], r[2]}), (U16{'a', 'b', 0}));
  vexaeg_g_free(r);

  // With an explicit length the terminator is not counted, yet a zero unit still follows the text.
  r = vexaeg_g_utf8_to_utf16("ab", 2, nullptr, &written, &gerror);
  EXPECT_EQ(written, 2);
  EXPECT_EQ((U16{r[0], r[1], r[2]}), (U16{'a', 'b', 0}));
  vexaeg_g_free(r);
  EXPECT_EQ(gerror, nullptr);

  r = vexaeg_g_utf8_to_utf16("\xC3\x28", 2, nullptr, &written, &gerror);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(written, 0);
  ASSERT_NE(gerror, nullptr);
  EXPECT_STREQ(gerror->domain, "ConvertError");
  EXPECT_EQ(gerror->code, 1);
  EXPECT_STREQ(gerror->message, "Illegal byte sequence encountered in the input.");
  vexaeg_g_error_free(gerror);
  // Reset after the free, so that the null check further down speaks for the next call alone.
  gerror = nullptr;

  // The same bytes that failed above succeed here: this wrapper replaces the invalid piece and
  // reports no error.
  r = eg_wtf8_to_utf16("\xC3\x28", 2, nullptr, &written, &gerror);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(written, 2);
  EXPECT_EQ((U16{r[0], r[1], r[2]}), (U16{0xFFFD, '(', 0}));
  EXPECT_EQ(gerror, nullptr);
  vexaeg_g_free(r);

  // No error pointer: nothing is created.
  EXPECT_EQ(vexaeg_g_utf8_to_utf16("\xFF", 1, nullptr, nullptr, nullptr), nullptr);
}

TEST(EncodingWrappers, Utf16ToUtf8StopsAtTheZeroUnitAndGivesNullForEmpty) {
  // The 'x' after the zero unit must not appear in the result. The rest takes 1 + 2 + 3 + 1 = 7
  // bytes, and here the terminator is not counted even with length -1.
  const uint16_t text[] = {'h', 0xE9, 0xD800, 'A', 0, 'x'};
  long written = -1;
  GError* gerror = nullptr;
  char* r = vexaeg_g_utf16_to_utf8(text, -1, nullptr, &written, &gerror);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r, "h\xC3\xA9\xEF\xBF\xBD" "A");
  EXPECT_EQ(written, 7);
  vexaeg_g_free(r);

  const uint16_t empty[] = {0};
  // Null here means empty, not failed, so a caller has to look at the error pointer to tell the
  // two apart.
  EXPECT_EQ(vexaeg_g_utf16_to_utf8(empty, -1, nullptr, &written, &gerror), nullptr);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(gerror, nullptr);
}

TEST(Utf8Validate, RejectsWhatTheConverterReplacesAndNoncharacters) {
  struct {
    std::string text;
    bool valid;
    size_t stop;  // offset the end pointer receives
  } cases[] = {
      {"plain", true, 5},
      {"\xC3\xA9t\xC3\xA9", true, 5},
      {"\xF0\x9F\x98\x80", true, 4},
      {"ok\xEF\xBF\xBF", false, 2},      // U+FFFF
      {"\xEF\xBF\xBE", false, 0},        // U+FFFE
      {"\xEF\xB7\x90", false, 0},        // U+FDD0
      {"\xEF\xB7\xB0", true, 3},         // U+FDF0
      {"\xF0\x9F\xBF\xBE", false, 0},    // U+1FFFE
      {"\xE0\x9F\xBF", false, 0},        // overlong
      {"\xED\xA0\x80", false, 0},        // surrogate
      {"\xF4\x90\x80\x80", false, 0},    // above U+10FFFF
      {"\xC1\xBF", false, 0},
      {"\xF8\x88\x80\x80\x80", false, 0},  // five-byte lead
      {"a\x80", false, 1},
  };
  for (const auto& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(vexaeg_g_utf8_validate(c.text.c_str(), -1, &end), c.valid) << c.text;
    // On failure the end pointer marks the first byte of the rejected sequence, not the byte that
    // broke it; on success it marks the end of the text.
    EXPECT_EQ((size_t)(end - c.text.c_str()), c.stop) << c.text;
    EXPECT_EQ(vexaeg_g_utf8_validate(c.text.c_str(), (ssize_t)c.text.size(), nullptr), c.valid) << c.text;
  }
  // The converter passes the noncharacter through.
  int err = 0;
  EXPECT_EQ(convert8("\xEF\xBF\xBF", 0, &err), U16{0xFFFF});

  const char* end = nullptr;
  EXPECT_FALSE(vexaeg_g_utf8_validate("abc", 0, &end));
  EXPECT_FALSE(vexaeg_g_utf8_validate("abc", 10, &end));  // meets the zero byte
  EXPECT_EQ(*end, '\0');
  EXPECT_FALSE(vexaeg_g_utf8_validate("ab\xC3\xA9", 3, &end));  // sequence longer than what is left
  EXPECT_EQ(*end, '\xC3');

  char* copy = vexa_utf8_from_external("gr\xC3\xBC\xC3\x9F");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "gr\xC3\xBC\xC3\x9F");
  vexaeg_g_free(copy);
  // A truncated sequence gives null instead of a repaired copy.
  EXPECT_EQ(vexa_utf8_from_external("\xC3"), nullptr);
  EXPECT_EQ(vexa_utf8_from_external(nullptr), nullptr);
}

// Places a text at the very end of a readable page so that any read past its
// terminator faults.
struct PageEndText {
  // Call place once per object, and before the destructor runs: page remembers a single mapping,
  // which the destructor releases. That is why the test below uses a separate guard for each text.
  char* page = nullptr;
  long size = sysconf(_SC_PAGESIZE);
  const char* place(const char* bytes, size_t n) {
    page = static_cast<char*>(mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(page + size, size, PROT_NONE);
    // n must include the terminator, so that the byte after it is the first one of the protected
    // page.
    char* at = page + size - n;
    memcpy(at, bytes, n);
    return at;
  }
  ~PageEndText() { munmap(page, 2 * size); }
};

// The limit counts bytes, and a character it cuts through is not counted: for "h\xC3\xA9llo" a
// limit of 2 gives 1 and a limit of 3 gives 2.
TEST(Utf8Strlen, CountsCharactersWithinTheLimits) {
  struct {
    const char* text;
    ssize_t max;
    long count;
  } cases[] = {
      {"abc", 0, 0},          {"abc", -1, 3},           {"h\xC3\xA9llo", -1, 5}, {"h\xC3\xA9llo", 2, 1},
      {"h\xC3\xA9llo", 3, 2}, {"h\xC3\xA9llo", 100, 5}, {"abcdef", 4, 4},        {"\xF0\x9F\x98\x80z", 4, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(vexaeg_g_utf8_strlen(c.text, c.max), c.count) << c.text << " " << c.max;
}

TEST(Utf8Strlen, StopsAtAZeroByteInsideATruncatedSequence) {
  // A three-byte lead followed by the terminator, at the end of a page.
  PageEndText guard;
  const char* text = guard.place("ab\xE2\0", 4);
  // The truncated lead counts as one character after 'a' and 'b'. Skipping the three bytes that E2
  // announces would jump over the terminator into the protected page.
  EXPECT_EQ(vexaeg_g_utf8_strlen(text, -1), 3);
  PageEndText guard2;
  const char* text2 = guard2.place("\xF0\x9F\0", 3);
  EXPECT_EQ(vexaeg_g_utf8_strlen(text2, -1), 1);
  PageEndText guard3;
  const char* text3 = guard3.place("\xF0\x9F\0", 3);
  EXPECT_FALSE(vexaeg_g_utf8_validate(text3, -1, nullptr));
}

}  // namespace
