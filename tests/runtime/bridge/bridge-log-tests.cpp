// The bridge's output through the Foundation log stand-in: formatting, the
// logger handlers, and how tavrine_log cuts long texts into messages.
#include "runtime/bridge/bridge-log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation-log.h"
#include "tests/support/threadsafe-death-test.h"

namespace {

class BridgeLog : public testing::Test {
 protected:
  void SetUp() override {
    // A lambda without captures converts to the plain function pointer the sink takes, so the
    // vector has to travel through user_data. Each message is stored by its length, not up to a
    // terminator.
    vexa_foundation_log_set_sink(
        [](const char* text, size_t length, void* user_data) {
          static_cast<std::vector<std::string>*>(user_data)->emplace_back(text, length);
        },
        &messages_);
  }
  // The sink holds the address of messages_, which dies with the fixture, so it is taken out
  // before that happens.
  void TearDown() override { vexa_foundation_log_set_sink(nullptr, nullptr); }

  std::vector<std::string> messages_;
};

TEST_F(BridgeLog, PrintfAndTheLoggerHandlersWriteOneMessageEach) {
  tavrine_printf("%s=%d", "answer", 42);
  tavrine_print_handler("printed\n", 1);
  tavrine_print_handler("to standard error", 0);
  tavrine_log_handler("Vexa", "warning", "the message", 0, nullptr);
  EXPECT_EQ(messages_,
            (std::vector<std::string>{"answer=42", "printed\n", "to standard error", "warning: the message"}));
}

struct PieceCase {
  const char* name;
  std::u16string text;
  std::vector<size_t> pieces;  // byte lengths of the messages written
};

std::u16string repeated(char16_t unit, size_t count) { return std::u16string(count, unit); }

// Positions count from zero, so a period of 1000 puts newlines at 999, 1999, 2999 and so on, with
// the letter a everywhere else.
std::u16string with_newlines_every(size_t period, size_t length) {
  std::u16string text;
  for (size_t i = 0; i < length; ++i)
    text += (i % period == period - 1) ? u'\n' : u'a';
  return text;
}

TEST_F(BridgeLog, LongTextsAreCutIntoPiecesBeforeNewlines) {
  // A piece holds at most 4096 bytes of UTF-8, not code units. In the text with a newline every
  // 1000 units, the last newline within reach is at 3999, so 3999 bytes go out first. That newline
  // then opens the remaining 2001 bytes, which fit in one message and stay whole despite the
  // newlines inside them.
  const PieceCase cases[] = {
      {"exactly 4096 bytes: one message", repeated(u'a', 2048), {2048}},
      {"one code unit more: still one piece", repeated(u'a', 2049), {2049}},
      {"4096 bytes of two-byte characters: one message", repeated(u'\u00e9', 2048), {4096}},
      {"no newline: full pieces, the last shorter", repeated(u'a', 9000), {4096, 4096, 808}},
      {"one newline: cut before it", repeated(u'a', 3000) + u"\n" + repeated(u'b', 3000), {3000, 3001}},
      {"several newlines: cut before the last one in reach", with_newlines_every(1000, 6000), {3999, 2001}},
      {"a newline just past a full piece", repeated(u'a', 4096) + u"\n" + repeated(u'b', 10), {4096, 11}},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    tavrine_log(c.text.c_str());
    std::vector<size_t> lengths;
    std::string joined;
    for (const std::string& message : messages_) {
      lengths.push_back(message.size());
      joined += message;
    }
    EXPECT_EQ(lengths, c.pieces);
    // The first piece begins with ordinary text, so the check starts at the second. Texts without
    // a newline are left out because they are cut at the full size, in the middle of a run.
    for (size_t i = 1; i < messages_.size() && c.text.find(u'\n') != std::u16string::npos; ++i)
      EXPECT_EQ(messages_[i][0], '\n') << "piece " << i;
    std::string utf8;
    for (char16_t unit : c.text)
      utf8 += unit == u'\u00e9' ? "\xc3\xa9" : std::string(1, static_cast<char>(unit));
    EXPECT_EQ(joined, utf8);
  }
}

TEST(BridgeAllocation, FormattedCopiesAndZeroedBlocks) {
  char* text = tavrine_strdup_printf("a%db%s", 5, "c");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "a5bc");
  tavrine_free(text);
  tavrine_free(nullptr);
  auto* block = static_cast<unsigned char*>(tavrine_calloc(64));
  ASSERT_NE(block, nullptr);
  // Both strings are built with an explicit length, so all 64 bytes are compared and not just
  // those before the first zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 64), std::string(64, '\0'));
  tavrine_free(block);
}

class BridgeLogDeathTest : public ThreadsafeDeathTest {};

TEST_F(BridgeLogDeathTest, AssertionsAndFatalMessagesPrintThenAbort) {
  // The pattern is anchored at both ends, so the child may print nothing else. The newline it
  // expects is not in the format passed in.
  EXPECT_DEATH(tavrine_assertion_message("Invalid launch mode: %i.", 7),
               "^Brellicor\\.MacCatalyst: Invalid launch mode: 7\\.\n$");
  EXPECT_DEATH(tavrine_log_handler("Vexa", "error", "it broke", 1, nullptr), "^error: it broke\n$");
}

}  // namespace
