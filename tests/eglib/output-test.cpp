// The print and log layer: handler installation, the default handler's line
// shape and fatal levels, the assertion texts and exit statuses, the
// crash-reporting path and the async-signal-safe printer.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "eglib-test-util.h"
#include "eglib/glib.h"

namespace {

using eglib_test::FdCapture;
using eglib_test::OsLogCapture;

// The name is chosen from a single level bit. The recursion flag does not disturb it, but an
// unlisted bit such as 0x100, or two level bits together, gives "unknown" and is logged with the
// error type.
TEST(EglibOutput, DefaultLogHandlerLineShapeAndType) {
  struct Case {
    const char* domain;
    GLogLevelFlags level;
    const char* expected;
    os_log_type_t type;
  } cases[] = {
      {nullptr, G_LOG_LEVEL_WARNING, "warning: x", OS_LOG_TYPE_DEFAULT},
      {"Dom", G_LOG_LEVEL_WARNING, "Dom: warning: x", OS_LOG_TYPE_DEFAULT},
      {nullptr, G_LOG_LEVEL_CRITICAL, "critical: x", OS_LOG_TYPE_ERROR},
      {nullptr, G_LOG_LEVEL_MESSAGE, "message: x", OS_LOG_TYPE_DEFAULT},
      {nullptr, G_LOG_LEVEL_INFO, "info: x", OS_LOG_TYPE_DEFAULT},
      {nullptr, G_LOG_LEVEL_DEBUG, "debug: x", OS_LOG_TYPE_DEFAULT},
      {nullptr, (GLogLevelFlags)(G_LOG_LEVEL_DEBUG | G_LOG_FLAG_RECURSION), "debug: x", OS_LOG_TYPE_DEFAULT},
      {nullptr, (GLogLevelFlags)0x100, "unknown: x", OS_LOG_TYPE_ERROR},
      {nullptr, (GLogLevelFlags)(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_DEBUG), "unknown: x", OS_LOG_TYPE_ERROR},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so lines[0] belongs to this row alone.
    OsLogCapture log;
    vexaeg_log_default_handler(c.domain, c.level, "x", nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].second, c.expected);
    EXPECT_EQ(log.lines[0].first, c.type) << c.expected;
  }
  // A disabled type writes nothing.
  OsLogCapture log;
  // Enabled again before the check, because the setting is process-wide and later tests need the
  // default type.
  vexa_os_log_set_type_enabled(OS_LOG_TYPE_DEFAULT, false);
  vexaeg_log_default_handler(nullptr, G_LOG_LEVEL_WARNING, "x", nullptr);
  vexa_os_log_set_type_enabled(OS_LOG_TYPE_DEFAULT, true);
  EXPECT_TRUE(log.lines.empty());
}

// The error level stops the process with or without the fatal flag.
TEST(EglibOutputDeathTest, ErrorLevelStopsTheProcessCriticalDoesNot) {
  EXPECT_EXIT(vexaeg_log_default_handler(nullptr, G_LOG_LEVEL_ERROR, "boom", nullptr),
              testing::KilledBySignal(SIGABRT), "error: boom");
  EXPECT_EXIT(vexaeg_log_default_handler(nullptr, (GLogLevelFlags)(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL), "boom",
                                         nullptr),
              testing::KilledBySignal(SIGABRT), "error: boom");
  // Status 3 can only come from the line after the call, so it proves that the critical message
  // returned.
  EXPECT_EXIT(
      {
        vexaeg_log_default_handler(nullptr, G_LOG_LEVEL_CRITICAL, "survives", nullptr);
        _exit(3);
      },
      testing::ExitedWithCode(3), "critical: survives");
}

// Owns copies of the texts, so the record can be examined after the handler has returned.
struct Recorded {
  std::string domain;
  GLogLevelFlags level;
  std::string message;
  void* user_data;
};
std::vector<Recorded> recorded;

void recording_log_handler(const char* domain, GLogLevelFlags level, const char* message, void* user_data) {
  recorded.push_back({domain ? domain : "<null>", level, message, user_data});
}

TEST(EglibOutput, LogHandlerReceivesFormattedTextAndUserData) {
  // The vector is shared by the whole process, so records of earlier tests are dropped first.
  recorded.clear();
  int token = 0;
  GLogFunc previous = vexaeg_log_set_default_handler(recording_log_handler, &token);
  vexaeg_g_warning("%s=%d", "answer", 42);
  vexaeg_g_log("Dom", G_LOG_LEVEL_ERROR, "not fatal here");  // the handler decides, and returns
  // The setter returns the handler it replaces, so one call both restores the old handler and
  // checks which one was active. It comes before the ASSERT, which leaves the test on failure and
  // would otherwise keep the recording handler installed.
  EXPECT_EQ(vexaeg_log_set_default_handler(previous, nullptr), recording_log_handler);
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].domain, "<null>");
  EXPECT_EQ(recorded[0].level, G_LOG_LEVEL_WARNING);
  EXPECT_EQ(recorded[0].message, "answer=42");
  EXPECT_EQ(recorded[0].user_data, &token);
  EXPECT_EQ(recorded[1].domain, "Dom");
}

std::vector<std::string> printed;
void recording_print(const char* text) {
  printed.emplace_back(text);
}

// Standard output and standard error have separate handlers. Both point to the same recorder here,
// so the vector also shows the order of the calls.
TEST(EglibOutput, PrintHandlersAreReplaceable) {
  printed.clear();
  GPrintFunc previous_out = vexaeg_set_print_handler(recording_print);
  GPrintFunc previous_err = vexaeg_set_printerr_handler(recording_print);
  vexaeg_g_print("a%d", 1);
  // vexaeg_g_printf goes through the print handler as well and returns the number of characters, 4
  // for "four".
  EXPECT_EQ(vexaeg_g_printf("%s", "four"), 4);
  vexaeg_g_printerr("err");
  EXPECT_EQ(vexaeg_set_print_handler(previous_out), recording_print);
  EXPECT_EQ(vexaeg_set_printerr_handler(previous_err), recording_print);
  EXPECT_EQ(printed, (std::vector<std::string>{"a1", "four", "err"}));
}

// The two streams differ only in the log type they are given: default for output, error for error
// output.
TEST(EglibOutput, DefaultPrintHandlersWriteToTheSystemLog) {
  OsLogCapture log;
  default_stdout_handler("out");
  default_stderr_handler("err");
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], std::make_pair(OS_LOG_TYPE_DEFAULT, std::string("out")));
  EXPECT_EQ(log.lines[1], std::make_pair(OS_LOG_TYPE_ERROR, std::string("err")));
}

TEST(EglibOutput, SystemLogStandInWritesOneLineToStandardError) {
  // Works on the descriptor itself, with no OsLogCapture in place, so the lines are seen as they
  // really leave the process.
  FdCapture capture(2);
  _os_log_impl(OS_LOG_DEFAULT, OS_LOG_TYPE_DEFAULT, "%{public}s=%d", "a", 1);
  _os_log_error_impl(OS_LOG_DEFAULT, OS_LOG_TYPE_ERROR, "%{public}s", "ends\n");  // no second newline
  // Long enough to show that the text is written whole and not cut to a small fixed buffer.
  std::string longer(5000, 'l');
  _os_log_impl(OS_LOG_DEFAULT, OS_LOG_TYPE_DEFAULT, "%{public}s", longer.c_str());
  vexa_os_log_use_syslog(true);  // to syslog(3): nothing on standard error
  _os_log_impl(OS_LOG_DEFAULT, OS_LOG_TYPE_ERROR, "%{public}s", "to syslog");
  vexa_os_log_use_syslog(false);
  // One newline is added where the text has none, and "ends\n" keeps its single one. The syslog
  // line must be missing.
  EXPECT_EQ(capture.text(), "a=1\nends\n" + longer + "\n");
}

// The condition appears as its source text, with the characters special to a regular expression
// escaped. The line number is left open as [0-9]+ so that edits above do not break the test.
TEST(EglibOutputDeathTest, AssertionTexts) {
  EXPECT_EXIT(vexa_assert(1 + 1 == 3), testing::KilledBySignal(SIGABRT),
              "error: \\* Assertion at .*output-test.cpp:[0-9]+, condition `1 \\+ 1 == 3' not met\n");
  EXPECT_EXIT(vexa_assert_not_reached(), testing::KilledBySignal(SIGABRT),
              "error: \\* Assertion: should not be reached at .*output-test.cpp:[0-9]+\n");
  // The formatted arguments follow the function name, which is TestBody because gtest turns each
  // test body into a method of that name.
  EXPECT_EXIT(vexa_assertf(false, "value %d of %s", 7, "x"), testing::KilledBySignal(SIGABRT),
              "\\* Assertion at .*output-test.cpp:[0-9]+, condition `false' not met, function:TestBody, value 7 of x\n");
  // The anchors show that this line is the whole output. The other cases match only a part of it.
  EXPECT_EXIT(vexa_assertion_message("file.c", 12, "cond"), testing::KilledBySignal(SIGABRT),
              "^error: \\* Assertion at file.c:12, condition `cond' not met\n$");
}

// Two ways in which nothing else ends the process: a log handler that returns, and an abort
// function that does nothing. Both must still finish with SIGABRT. The first child expects no
// text, since its handler only stores the message in memory.
TEST(EglibOutputDeathTest, AssertionEndsWithAFailureStatusWhenTheHandlerReturns) {
  // A handler that does not stop the process.
  EXPECT_EXIT(
      {
        vexaeg_log_set_default_handler(recording_log_handler, nullptr);
        vexa_assertion_message("file.c", 1, "cond");
      },
      testing::KilledBySignal(SIGABRT), "");
  // Crash reporting: the text goes raw to descriptor 1 (sent to stderr here to
  // be matched) and the process still ends with a failure status.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        vexaeg_assertion_disable_global([] {});
        vexa_assertion_message("file.c", 2, "cond");
      },
      testing::KilledBySignal(SIGABRT), "^\\* Assertion at file.c:2, condition `cond' not met\n$");
}

// The warning must return and the error must call the abort function: only that function exits
// with 7. The newline after "raw 1" comes from the format string.
TEST(EglibOutputDeathTest, CrashReportingLogsRawAndCallsTheAbortFunction) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        vexaeg_assertion_disable_global([] { _exit(7); });
        vexaeg_g_warning("raw %d\n", 1);                             // no handler, no level name
        vexaeg_log_default_handler(nullptr, G_LOG_LEVEL_ERROR, "fatal", nullptr);  // abort function
        _exit(0);
      },
      testing::ExitedWithCode(7), "^raw 1\n");
}

// Of the 1501 characters 1023 remain, so the closing "|" is lost. The "#" directly behind them
// shows that the call returned and that the raw path adds no newline.
TEST(EglibOutputDeathTest, CrashReportingPathCutsLongMessages) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        vexaeg_assertion_disable_global([] {});
        std::string longer(1500, 'm');
        vexaeg_g_log(nullptr, G_LOG_LEVEL_ERROR, "%s|", longer.c_str());  // returns: nothing stops here
        (void)!write(1, "#", 1);
        _exit(0);
      },
      testing::ExitedWithCode(0), "^m{1023}#$");
}

// 2 + 1500 characters are offered and 1023 come out. The start "abz" shows that both arguments
// were formatted before the cut.
TEST(EglibOutput, AsyncSafePrintfCutsAt1023) {
  FdCapture capture(1);
  std::string longer(1500, 'z');
  vexaeg_g_async_safe_printf("%s%s", "ab", longer.c_str());
  std::string out = capture.text();
  EXPECT_EQ(out.size(), 1023u);
  EXPECT_EQ(out.substr(0, 3), "abz");
}

// Twenty bytes make one full row of 16 and a short row of 4, which tests the padding.
TEST(EglibOutput, DumpMemRowLayout) {
  unsigned char bytes[20];
  // The last four bytes are 0x00, 0x7f, 0xff and a space. The first three must appear as dots in
  // the text column, while the space is printable and stays as it is.
  for (int i = 0; i < 20; ++i)
    bytes[i] = (unsigned char)(i < 16 ? 'A' + i : (i == 16 ? 0 : i == 17 ? 0x7f : i == 18 ? 0xff : ' '));
  FdCapture capture(1);
  vexa_dump_mem(bytes, sizeof(bytes));
  std::string out = capture.text();

  // The addresses change from run to run, so the expected row starts are built from the real
  // pointers.
  char first_address[32], second_address[32];
  snprintf(first_address, sizeof(first_address), "%p  ", (void*)bytes);
  snprintf(second_address, sizeof(second_address), "%p  ", (void*)(bytes + 16));
  // In the short row 4 bytes take 12 columns and 12 * 3 spaces fill the remaining 36, giving the
  // 48 columns of a full row, so the text columns line up. The text is padded to 16 characters
  // too.
  std::string expected = std::string(first_address) +
                         "41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50  ABCDEFGHIJKLMNOP\n" + second_address +
                         "00 7f ff 20 " + std::string(12 * 3, ' ') + " " + "... " + std::string(12, ' ') + "\n";
  EXPECT_EQ(out, expected);
}

}  // namespace
