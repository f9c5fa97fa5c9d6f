// NSString: the format engine (every C conversion delegated, "%@" an
// object's description, "%n" refused), creation from UTF-8 and UTF-16
// bytes with ill-formed input refused, UTF-16 lengths, equality, and NSLog.
#include "foundation-test-support.h"
#include "platform/foundation-log.h"

#include <stdint.h>

#include <string>
#include <vector>

using namespace foundation_test;

namespace {

using FormatString = id (*)(id, SEL, id, ...);

// [NSString stringWithFormat:format, ...] as a variadic call.
template <class... A>
std::string format(const char* fmt, A... args) {
  // The ellipsis in the cast type matters: it makes the caller set al to the number of vector
  // registers used, which a variadic callee reads before saving double arguments. Small integers
  // widen to int and floats to double on the way.
  auto with_format = reinterpret_cast<FormatString>(objc_msgSend);
  return text(with_format(cls("NSString"), sel_registerName("stringWithFormat:"), str(fmt), args...));
}

using NSStringFormat = FoundationTest;

TEST_F(NSStringFormat, ConversionsFollowPrintfAndObjectsTheirDescription) {
  // A sentinel for the "%n" row, which passes its address. That row also shows that the refused
  // conversion still consumes its argument, since the "%d" after it prints 5 and not part of the
  // pointer.
  int untouched = 7;
  const char16_t wide[] = u"h\u00e9!";
  // Each row formats while the array is being built, so the loop below only compares. The narrow
  // conversions keep the low bits: 300 - 256 = 44 for "%hhd" and 70000 - 65536 = 4464 for "%hd".
  struct Case {
    std::string got, expected;
  } cases[] = {
      {format("%@ and %@", str("text"), id{}), "text and (null)"},
      {format("[%5@|%-5@|%.2@]", str("ab"), str("cd"), str("xyz")), "[   ab|cd   |xy]"},
      {format("%@", send(cls("NSNumber"), "numberWithInt:", -42)), "-42"},
      {format("%d %i %u %x %o %c", -1, 2, 3u, 255u, 8u, 'z'), "-1 2 3 ff 10 z"},
      {format("%ld %lu %lld %qd %zu", -5L, 6UL, -7LL, 8LL, size_t{9}), "-5 6 -7 8 9"},
      {format("%hhd %hd", 300, 70000), "44 4464"},
      {format("%.3f %e %g", 2.5, 1000.0, 0.25), "2.500 1.000000e+03 0.25"},
      {format("%*d|%-*d|%.*s", 4, 7, 3, 8, 2, "abc"), "   7|8  |ab"},
      {format("%s %s", "c-string", static_cast<const char*>(nullptr)), "c-string (null)"},
      {format("100%% %C %S", 0x263A, wide), "100% \u263a h\u00e9!"},
      {format("%p", reinterpret_cast<void*>(0x1234)), "0x1234"},
      {format("%ls|%5.2ls", L"wide", L"wide"), "wide|   wi"},
      {format("count%n %d", &untouched, 5), "count 5"},
      {format("odd %k and trailing %"), "odd %k and trailing %"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, c.got);
  EXPECT_EQ(7, untouched) << "%n must not store";
}

TEST_F(NSStringFormat, FormatArgumentsAndNilFormat) {
  // alloc and init leave the test owning a reference, which the objc_release below gives back.
  id made = send(send(cls("NSString"), "alloc"), "initWithFormat:", str("%d-%@"), 3, str("x"));
  EXPECT_EQ("3-x", text(made));
  objc_release(made);
  // A nil format raises instead of giving nil or an empty string.
  Raised r = raised([] { send(cls("NSString"), "stringWithFormat:", id{}); });
  EXPECT_EQ("NSInvalidArgumentException", r.name);
}

using NSStringCreation = FoundationTest;

// The length counts bytes, not characters, so a caller can cut a UTF-16 unit in half. The
// autorelease pool takes over the reference, and a refused input comes back as nil.
id from_bytes(const std::vector<uint8_t>& bytes, NSUInteger encoding) {
  id string = send(send(cls("NSString"), "alloc"), "initWithBytes:length:encoding:",
                   static_cast<const void*>(bytes.data()), static_cast<NSUInteger>(bytes.size()), encoding);
  return objc_autorelease(string);
}

TEST_F(NSStringCreation, BytesInEachEncodingOrNil) {
  // The pair row holds the little-endian units D83D and DE00, which join to 0x10000 + (0x3D << 10)
  // + 0x200 = U+1F600. Half a pair is not refused but becomes U+FFFD, while an odd number of bytes
  // gives nil.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    NSUInteger encoding;
    const char* expected;  // null: nil
  } cases[] = {
      {"utf16 ascii", {'h', 0, 'i', 0}, NSUTF16LittleEndianStringEncoding, "hi"},
      {"utf16 pair", {0x3D, 0xD8, 0x00, 0xDE}, NSUTF16LittleEndianStringEncoding, "\xF0\x9F\x98\x80"},
      {"utf16 odd", {'h', 0, 'i'}, NSUTF16LittleEndianStringEncoding, nullptr},
      {"utf16 lone surrogate", {0x3D, 0xD8}, NSUTF16LittleEndianStringEncoding, "\xEF\xBF\xBD"},
      {"utf8", {0xC3, 0xA9}, NSUTF8StringEncoding, "\xC3\xA9"},
      {"utf8 ill-formed", {0xC3, 0x28}, NSUTF8StringEncoding, nullptr},
      {"ascii", {'o', 'k'}, NSASCIIStringEncoding, "ok"},
      {"ascii high byte", {0xC3}, NSASCIIStringEncoding, nullptr},
      {"unknown encoding", {'a'}, 12345, nullptr},
      {"empty", {}, NSUTF8StringEncoding, ""},
  };
  for (const Case& c : cases) {
    id string = from_bytes(c.bytes, c.encoding);
    // Nil needs its own branch, because a std::string must not be compared with a null char
    // pointer.
    if (c.expected)
      EXPECT_EQ(c.expected, text(string)) << c.name;
    else
      EXPECT_EQ(nullptr, string) << c.name;
  }
}

TEST_F(NSStringCreation, Utf8StringsAndTheirLengthInUtf16Units) {
  // Lengths count UTF-16 units: the last row has seven bytes and three characters, but 1 + 2 + 1 =
  // 4 units.
  struct Case {
    const char* utf8;
    NSUInteger length;
  } cases[] = {{"", 0}, {"abc", 3}, {"\xC3\xA9", 1}, {"\xF0\x9F\x98\x80", 2}, {"a\xF0\x9F\x98\x80\xC3\xA9", 4}};
  for (const Case& c : cases) {
    id made = send(send(cls("NSString"), "alloc"), "initWithUTF8String:", c.utf8);
    EXPECT_EQ(c.utf8, text(made));
    EXPECT_EQ(c.length, send<NSUInteger>(made, "length")) << c.utf8;
    EXPECT_EQ(c.length, send<NSUInteger>(str(c.utf8), "length")) << c.utf8;
    objc_release(made);
  }
  EXPECT_EQ(nullptr, str("\xFF")) << "ill-formed UTF-8";
  EXPECT_EQ("", text(send(cls("NSString"), "string")));
  // A null pointer raises, unlike ill-formed bytes, which give nil.
  Raised r = raised([] { send(cls("NSString"), "stringWithUTF8String:", static_cast<const char*>(nullptr)); });
  EXPECT_EQ("NSInvalidArgumentException", r.name);
}

TEST_F(NSStringCreation, EqualityAndHashFollowTheText) {
  id a = str("same");
  id b = str("same");
  // Two distinct objects are needed, or the checks below could pass on identity alone.
  ASSERT_NE(a, b);
  EXPECT_TRUE(send<BOOL>(a, "isEqualToString:", b));
  EXPECT_TRUE(send<BOOL>(a, "isEqual:", b));
  EXPECT_EQ(send<NSUInteger>(a, "hash"), send<NSUInteger>(b, "hash"));
  EXPECT_FALSE(send<BOOL>(a, "isEqualToString:", str("other")));
  EXPECT_FALSE(send<BOOL>(a, "isEqual:", send(cls("NSNumber"), "numberWithInt:", 1)));
  EXPECT_FALSE(send<BOOL>(a, "isEqualToString:", id{}));
  EXPECT_EQ(a, send(a, "description"));
  EXPECT_EQ(1u, vexa_objc_retain_count(a)) << "description hands out no reference";
}

// The sink is a plain function that captures nothing, so it finds the test's vector through this
// pointer, which must be set whenever record is installed.
std::vector<std::string>* logged = nullptr;
void record(const char* text, size_t length, void*) { logged->emplace_back(text, length); }

TEST_F(NSStringCreation, NSLogWritesOneFormattedMessage) {
  std::vector<std::string> lines;
  logged = &lines;
  vexa_foundation_log_set_sink(record, nullptr);
  NSLog(str("%@: %d%%"), str("done"), 100);
  // The sink goes first and the pointer second, so that record cannot run with a null vector.
  vexa_foundation_log_set_sink(nullptr, nullptr);
  logged = nullptr;
  EXPECT_EQ(std::vector<std::string>{"done: 100%"}, lines);
}

}  // namespace
