// String helpers: the split rules, the error-text cache, case-insensitive
// comparison and the in-place editors.
#include <errno.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "eglib-test-util.h"
#include "eglib/glib.h"

namespace {

// Copies the tokens into strings, so cases compare by value and the C array is freed before
// returning. The loop relies on a non-null, null-terminated array, so arguments the splitter
// rejects must not come through here.
std::vector<std::string> split(const char* text, const char* delimiter, int max_tokens) {
  char** parts = vexaeg_g_strsplit(text, delimiter, max_tokens);
  std::vector<std::string> out;
  for (char** p = parts; *p; ++p)
    out.emplace_back(*p);
  vexaeg_g_strfreev(parts);
  return out;
}

// Zero and negative limits both split everything. A positive limit caps the token count and leaves
// the rest in the last token: "a,b,c" with 2 gives "a" and "b,c". Empty text gives no tokens,
// while a lone delimiter gives one empty token, not two.
TEST(EglibStrings, SplitTable) {
  struct Case {
    const char* text;
    const char* delimiter;
    int max_tokens;
    std::vector<std::string> expected;
  } cases[] = {
      {"a,b", ",", 0, {"a", "b"}},
      {",a,", ",", 0, {"", "a", ""}},
      {"a,,b", ",", 0, {"a", "", "b"}},
      {",", ",", 0, {""}},
      {"", ",", 0, {}},
      {"abc", ",", 0, {"abc"}},
      {"a,b,c", ",", 2, {"a", "b,c"}},
      {"a,b,c", ",", 1, {"a,b,c"}},
      {"a,b,c", ",", -1, {"a", "b", "c"}},
      {"a,,", ",", 2, {"a", ""}},
      {"one::two::", "::", 0, {"one", "two", ""}},
      {"::", "::", 0, {""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(split(c.text, c.delimiter, c.max_tokens), c.expected)
        << "text '" << c.text << "' max " << c.max_tokens;
}

TEST(EglibStrings, SplitRejectsMissingArgumentsWithCriticalLog) {
  eglib_test::OsLogCapture log;
  EXPECT_EQ(vexaeg_g_strsplit(nullptr, ",", 0), nullptr);
  EXPECT_EQ(vexaeg_g_strsplit("a", "", 0), nullptr);
  // Must be fatal: with fewer captured lines the indexing below would run past the end.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].second.find("assertion 'string != NULL' failed"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(log.lines[0].second.rfind("critical: ", 0), 0u) << log.lines[0].second;
  EXPECT_NE(log.lines[1].second.find("assertion 'delimiter[0] != 0' failed"), std::string::npos);
}

TEST(EglibStrings, StrerrorCachesOneTextPerNumberAndIgnoresTheSign) {
  const char* two = vexaeg_g_strerror(2);
  EXPECT_STREQ(two, strerror(ENOENT));
  EXPECT_EQ(vexaeg_g_strerror(-2), two);  // same cached pointer
  EXPECT_EQ(vexaeg_g_strerror(2), two);
  EXPECT_STREQ(vexaeg_g_strerror(0), "Success");
  EXPECT_STREQ(vexaeg_g_strerror(150), "Invalid Error code '150'");  // not a host errno
  // INT_MIN has no positive int counterpart, so dropping the sign must not lead to a negative
  // index.
  for (int number : {200, -200, INT_MAX, INT_MIN})
    EXPECT_STREQ(vexaeg_g_strerror(number), "Error number higher than VEXA_ERRNO_MAX") << number;
}

TEST(EglibStrings, StrerrorFromManyThreadsGivesOneTextPerNumber) {
  constexpr int threads = 4;
  // Workers write separate rows, so the array needs no lock; it is read after the joins.
  const char* seen[threads][100];
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&seen, t] {
      // Even threads ask for -n and odd ones for n, so both signs race for the same number.
      for (int n = 100; n < 200; ++n)  // numbers no other test asked for
        seen[t][n - 100] = vexaeg_g_strerror(t % 2 ? n : -n);
    });
  for (auto& w : workers)
    w.join();
  // Compares pointers, not text: threads that race to create a message must all end up with the
  // same stored one.
  for (int t = 1; t < threads; ++t)
    for (int i = 0; i < 100; ++i)
      ASSERT_EQ(seen[t][i], seen[0][i]) << "number " << i + 100;
}

// The bound can hide a difference: "abc" and "abd" are equal over 2 characters. Bytes outside
// ASCII are not folded, so 0xa9 stays above 0x89.
TEST(EglibStrings, AsciiCaseInsensitiveCompareGivesSignsOnly) {
  struct Case {
    const char* a;
    const char* b;
    size_t n;
    int full, bounded;
  } cases[] = {
      {"Hello", "hELLO", 5, 0, 0},     {"abc", "abd", 2, -1, 0}, {"abd", "ABC", 3, 1, 1},
      {"ab", "abc", 10, -1, -1},       {"", "", 4, 0, 0},        {"\xc3\xa9", "\xc3\x89", 2, 1, 1},
      {"Z", "a", 1, 1, 1},  // 'z' > 'a' once folded
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vexaeg_ascii_strcasecmp(c.a, c.b), c.full) << c.a << " vs " << c.b;
    EXPECT_EQ(vexaeg_g_ascii_strncasecmp(c.a, c.b, c.n), c.bounded) << c.a << " vs " << c.b;
  }
  // Zero also means equal, so the captured log line is what reveals the rejected null.
  eglib_test::OsLogCapture log;
  EXPECT_EQ(vexaeg_ascii_strcasecmp(nullptr, "a"), 0);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(EglibStrings, EditorsAndSmallHelpers) {
  char text[] = " \t padded text \n ";
  EXPECT_STREQ(vexaeg_g_strchomp(vexaeg_g_strchug(text)), "padded text");
  char word[] = "abcd";
  EXPECT_STREQ(vexaeg_g_strreverse(word), "dcba");
  // Length -1 takes the whole string; the two non-ASCII bytes pass through unchanged.
  char* lowered = vexaeg_g_ascii_strdown("MiXeD\xc3\x89", -1);
  EXPECT_STREQ(lowered, "mixed\xc3\x89");
  vexaeg_g_free(lowered);
  lowered = vexaeg_g_ascii_strdown("ABCDEF", 3);
  EXPECT_STREQ(lowered, "abc");
  vexaeg_g_free(lowered);

  EXPECT_TRUE(vexaeg_g_str_has_prefix("libfoo.so", "lib"));
  EXPECT_FALSE(vexaeg_g_str_has_prefix("li", "lib"));
  EXPECT_TRUE(vexaeg_g_str_has_suffix("libfoo.so", ".so"));
  // The suffix is longer than the text, so comparing from the end would start before the string.
  EXPECT_FALSE(vexaeg_g_str_has_suffix("so", ".so"));

  const int digits[][2] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'g', -1}, {' ', -1}};
  for (const auto& d : digits)
    EXPECT_EQ(vexaeg_g_ascii_xdigit_value((char)d[0]), d[1]) << (char)d[0];

  // The null ends the argument list; the empty string does not.
  char* joined = vexaeg_g_strconcat("a", "bc", "", "d", nullptr);
  EXPECT_STREQ(joined, "abcd");
  vexaeg_g_free(joined);
  char* formatted = vexaeg_g_strdup_printf("%s-%d", "x", 42);
  EXPECT_STREQ(formatted, "x-42");
  vexaeg_g_free(formatted);
  char* prefix = vexaeg_g_strndup("abcdef", 3);
  EXPECT_STREQ(prefix, "abc");
  vexaeg_g_free(prefix);

  const uint16_t utf16[] = {'a', 0x4e2d, 'b', 0};
  EXPECT_EQ(vexaeg_utf16_len(utf16), 3u);

  char small[4];
  // Returns the full source length, 6, though only three characters and the terminator fit; a
  // result of at least the buffer size means truncation.
  EXPECT_EQ(vexaeg_g_strlcpy(small, "abcdef", sizeof(small)), 6u);
  EXPECT_STREQ(small, "abc");

  char* vector[] = {(char*)"x", (char*)"yz", nullptr};
  char** copy = vexaeg_g_strdupv(vector);
  EXPECT_STREQ(copy[1], "yz");
  EXPECT_EQ(copy[2], nullptr);
  // Frees the strings as well as the array, so the copy must not share the literals above.
  vexaeg_g_strfreev(copy);
  EXPECT_EQ(vexaeg_g_strdupv(nullptr), nullptr);
}

TEST(EglibStringsDeathTest, StrlcpyWithNullSourceIsAnAssertion) {
  char buffer[4];
  // The statement runs in a child process, whose error output must match the text.
  EXPECT_DEATH(vexaeg_g_strlcpy(buffer, nullptr, sizeof(buffer)), "condition `source' not met");
}

}  // namespace
