// The runtime logger. Its configuration is read once per process, so every
// case runs in a fresh child process ("threadsafe" death tests re-run the
// test binary for the one test) with the environment under test.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "eglib-test-util.h"
#include "eglib/glib.h"
#include "support/threadsafe-death-test.h"

namespace {

using eglib_test::child_check;
using eglib_test::OsLogCapture;
using Lines = std::vector<std::pair<os_log_type_t, std::string>>;
using Print = std::pair<std::string, int32_t>;

// Collects what recording_print receives, in call order. Each child process starts with it empty,
// so no case has to clear it.
std::vector<std::string> printed;
void recording_print(const char* text) {
  printed.emplace_back(text);
}

// A null value removes the variable instead of setting it to "". The cases depend on the
// difference: with "VEXA_LOG_MASK" unset the mask is 0xFFFFFFFF, with it empty the mask is 0.
void set_or_unset(const char* name, const char* value) {
  if (value)
    vexaeg_g_setenv(name, value, true);
  else
    vexaeg_g_unsetenv(name);
}

class EglibLoggerDeathTest : public ThreadsafeDeathTest {};

// Nothing here calls vexa_trace_init, so the answers come from the start values. The start level
// 2147483647 is the largest int32_t and admits each level value, and the casts try single high
// bits to show that the mask leaves out no category.
TEST_F(EglibLoggerDeathTest, EverythingIsTracedBeforeInitialisation) {
  // A child can report only through its exit status. The checks are joined with &&, so the first
  // one that fails ends the chain and turns the status into 1.
  EXPECT_EXIT(
      {
        bool ok = child_check(vexa_trace_is_traced(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC), "debug/gc") &&
                  child_check(vexa_trace_is_traced((GLogLevelFlags)0x40000000, (VexaTraceMask)0x80000000),
                              "any level") &&
                  child_check(vexa_internal_current_level == 2147483647, "start level");
        _exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The names map to powers of two, from "error" at 4 to "debug" at 128. Unset, empty and unknown
// values all end at 4, but only the unknown one prints a complaint. Names are case-sensitive,
// which is why "Debug" counts as unknown.
TEST_F(EglibLoggerDeathTest, LevelNames) {
  struct Case {
    const char* value;
    int32_t level;
    // The exact complaint expected on the print handler, or null when nothing may be printed.
    const char* printed;
  } cases[] = {
      {nullptr, 4, nullptr},   {"error", 4, nullptr},    {"critical", 8, nullptr},
      {"warning", 16, nullptr}, {"message", 32, nullptr}, {"info", 64, nullptr},
      {"debug", 128, nullptr},  {"", 4, nullptr},         {"Debug", 4, "Unknown trace loglevel: Debug\n"},
  };
  for (const Case& c : cases) {
    // The print handler goes in before vexa_trace_init, because the complaint is printed during
    // that call. The count is checked ahead of the text, so printed[0] is read only when it
    // exists.
    EXPECT_EXIT(
        {
          set_or_unset("VEXA_LOG_LEVEL", c.value);
          vexaeg_set_print_handler(recording_print);
          vexa_trace_init();
          bool ok = child_check(vexa_internal_current_level == c.level,
                                "level " + std::to_string(vexa_internal_current_level)) &&
                    child_check(printed.size() == (c.printed ? 1u : 0u), "print count") &&
                    child_check(!c.printed || printed[0] == c.printed, "printed text");
          _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << (c.value ? c.value : "<unset>");
  }
}

// Names combine by OR and empty items are skipped: "asm,,gc" gives 0x1 | 0x8 = 0x9. Parsing stops
// at the first unknown name, keeps the bits found so far and prints the whole remainder, so
// "asm,foo,gc" gives 0x1 and complains about "foo,gc". A name must match in full: neither "io" nor
// "asmx" is accepted.
TEST_F(EglibLoggerDeathTest, MaskStrings) {
  struct Case {
    const char* value;
    uint32_t mask;
    const char* printed;
  } cases[] = {
      {nullptr, 0xFFFFFFFFu, nullptr},
      {"asm,,gc", 0x9, nullptr},
      {",asm,", 0x1, nullptr},
      {"asm,foo,gc", 0x1, "Unknown trace flag: foo,gc\n"},
      {"io", 0, "Unknown trace flag: io\n"},
      {"asmx", 0, "Unknown trace flag: asmx\n"},
      {"io-layer", 0xFE00, nullptr},
      {"io-selector,io-threadpool", 0x100, nullptr},
      {"w32handle,dll", 0x8004, nullptr},
      {"diagnostics,metadata-update", 0x300000, nullptr},
      {"", 0, nullptr},
      {",,", 0, nullptr},
      {"all", 0xFFFFFFFFu, nullptr},
  };
  for (const Case& c : cases) {
    // One child per row, since a second vexa_trace_init in the same process would not read a new
    // value.
    EXPECT_EXIT(
        {
          set_or_unset("VEXA_LOG_MASK", c.value);
          vexaeg_set_print_handler(recording_print);
          vexa_trace_init();
          bool ok = child_check(vexa_internal_current_mask == c.mask, "mask " + std::to_string(vexa_internal_current_mask)) &&
                    child_check(printed.size() == (c.printed ? 1u : 0u), "print count") &&
                    child_check(!c.printed || printed[0] == c.printed, "printed text");
          _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << (c.value ? c.value : "<unset>");
  }
}

// Shows the order inside vexa_trace_set_mask_string: had the configured "gc" been applied last,
// the mask would be 0x8, and had the two been merged, 0x9. The level of 4 proves that
// initialisation ran, because the start level is 2147483647.
TEST_F(EglibLoggerDeathTest, MaskStringInitialisesTheLoggerFirst) {
  EXPECT_EXIT(
      {
        vexaeg_g_setenv("VEXA_LOG_MASK", "gc", true);
        vexa_trace_set_mask_string("asm");  // the configured mask, then this one
        bool ok = child_check(vexa_internal_current_mask == 0x1, "mask") &&
                  child_check(vexa_internal_current_level == 4, "level");
        vexa_trace_set_mask_string(nullptr);  // changes nothing
        ok = ok && child_check(vexa_internal_current_mask == 0x1, "mask after null");
        _exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Only the presence of the variable counts, not its text, so "" and "0" switch the header on just
// as other values would. The flag must agree in both places that hold it, vexa_trace_log_header
// and logCallback.header.
TEST_F(EglibLoggerDeathTest, HeaderFlagFollowsPresence) {
  // The cast gives the braced list a single element type; a bare nullptr beside string literals
  // would not deduce one.
  for (const char* value : {(const char*)nullptr, "", "0"}) {
    EXPECT_EXIT(
        {
          set_or_unset("VEXA_LOG_HEADER", value);
          vexa_trace_init();
          bool expected = value != nullptr;
          _exit(child_check(vexa_trace_log_header == expected && logCallback.header == expected, "header") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Five calls give three lines. With level 64 and mask 0x1, the type trace fails the mask and the
// debug trace fails the level, as 128 is above 64. The two direct log calls pass no trace filter
// and carry no "Vexa: " prefix, and the critical one lets the process go on.
TEST_F(EglibLoggerDeathTest, TracesReachTheSystemLogWithTheVexaDomain) {
  // Both variables are set before the first trace, because that trace reads them. The captured
  // lines are copied out while the capture is still in scope, and their count is checked before
  // they are indexed.
  EXPECT_EXIT(
      {
        vexaeg_g_setenv("VEXA_LOG_LEVEL", "info", true);
        vexaeg_g_setenv("VEXA_LOG_MASK", "asm", true);
        Lines lines;
        {
          OsLogCapture log;
          vexa_trace(G_LOG_LEVEL_INFO, VEXA_TRACE_ASSEMBLY, "loading %s", "a.dll");
          vexa_trace(G_LOG_LEVEL_INFO, VEXA_TRACE_TYPE, "filtered by mask");
          vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "filtered by level");
          vexaeg_g_warning("container %d", 1);  // through the sink as well
          vexaeg_g_log(nullptr, G_LOG_LEVEL_CRITICAL, "not fatal");
          lines = log.lines;
        }
        bool ok = child_check(lines.size() == 3, "line count " + std::to_string(lines.size())) &&
                  child_check(lines[0].second == "Vexa: info: loading a.dll", lines[0].second) &&
                  child_check(lines[0].first == OS_LOG_TYPE_DEFAULT, "info type") &&
                  child_check(lines[1].second == "warning: container 1", lines[1].second) &&
                  child_check(lines[2].first == OS_LOG_TYPE_ERROR, "critical type") &&
                  child_check(!vexa_trace_is_traced(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY), "debug off") &&
                  child_check(vexa_trace_is_traced(G_LOG_LEVEL_WARNING, VEXA_TRACE_ASSEMBLY), "warning on");
        _exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The start level 2147483647 lets a debug trace (128) through the inline test. The call then
// initialises the logger, the level becomes 4, and the message has to be tested again, as 128 is
// above 4.
TEST_F(EglibLoggerDeathTest, FirstTraceIsCheckedAgainstTheConfiguredLevel) {
  // Passes the inline test against the start values, then is dropped.
  EXPECT_EXIT(
      {
        vexaeg_g_unsetenv("VEXA_LOG_LEVEL");
        OsLogCapture log;
        vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC, "dropped");
        _exit(child_check(log.lines.empty() && vexa_internal_current_level == 4, "dropped") ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Racing first traces. The initialiser is held in the middle of its work: an
// unknown category in "VEXA_LOG_MASK" makes it print a complaint, and the
// print handler below starts the racing threads there and waits until each has
// made the inline level and mask test of vexa_trace. Every such test must
// admit the trace (the configured level does) and every trace must then reach
// the installed sink, whatever the order in which the threads go on.
constexpr int kRacers = 7;
// Lines that reached the capture callback. Atomic, because several threads may deliver lines at
// once.
std::atomic<int> racing_lines{0};
// Racers that are past their inline test; the print handler holds up initialisation until this
// reaches kRacers.
std::atomic<int> racers_checked{0};
// Racers whose inline test said yes while initialisation was still under way.
std::atomic<int> racers_admitted{0};
// Filled by the print handler and joined in racing_first_traces. Being non-empty also marks the
// race as started.
std::vector<std::thread> racers;

void racer(int i) {
  // Asks the question separately, so that the answer given in the middle of initialisation can be
  // counted.
  if (vexa_trace_is_traced(G_LOG_LEVEL_INFO, VEXA_TRACE_GC))
    racers_admitted.fetch_add(1);
  // Has to come before the trace. The initialising thread waits for this count, so if the trace in
  // turn waits for initialisation to finish, counting after it would leave both threads waiting
  // for ever.
  racers_checked.fetch_add(1);
  vexa_trace(G_LOG_LEVEL_INFO, VEXA_TRACE_GC, "thread %d", i);
}

// Runs on the initialising thread, inside the logger's own call to the print handler.
void start_racers_mid_initialisation(const char*) {
  // A further print must not start a second set of racers, which would upset the expected counts.
  if (!racers.empty())
    return;
  for (int i = 0; i < kRacers; ++i)
    racers.emplace_back(racer, i);
  // Waits for the inline tests only. Joining the threads here could block for ever, as their
  // traces may need the initialisation that this handler is holding up.
  while (racers_checked.load() < kRacers)
    std::this_thread::yield();
}

// Variables, print handler and capture are all in place before the first trace, because that trace
// starts the initialisation they are meant to steer and observe.
void racing_first_traces() {
  vexaeg_g_setenv("VEXA_LOG_LEVEL", "info", true);
  // "gc" stands before the unknown name because parsing stops there; the other way round the mask
  // would be 0 and the racers' traces would be dropped.
  vexaeg_g_setenv("VEXA_LOG_MASK", "gc,no-such-category", true);
  vexaeg_set_print_handler(start_racers_mid_initialisation);
  vexa_os_log_set_capture([](os_log_type_t, const char*, void*) { racing_lines.fetch_add(1); }, nullptr);
  // Starts the initialisation, and with it the print handler. When it returns, the racers vector
  // is complete and can be walked without a lock.
  vexa_trace(G_LOG_LEVEL_INFO, VEXA_TRACE_GC, "first");
  // After the joins no thread can still add a line, so the counters read below are final.
  for (auto& t : racers)
    t.join();
  // The first check catches a run in which no complaint was printed and therefore nothing raced.
  // The line total is 7 racers plus the "first" trace, 8 in all.
  bool ok = child_check(racers.size() == kRacers, "racers started during initialisation") &&
            child_check(racers_admitted.load() == kRacers,
                        "admitted mid-initialisation: " + std::to_string(racers_admitted.load())) &&
            child_check(racing_lines.load() == kRacers + 1, "lines " + std::to_string(racing_lines.load()));
  _exit(ok ? 0 : 1);
}

TEST_F(EglibLoggerDeathTest, RacingFirstTracesAllFindTheSinkInstalled) {
  EXPECT_EXIT(racing_first_traces(), testing::ExitedWithCode(0), "");
}

// The error level alone stops the process, without G_LOG_FLAG_FATAL, both for a direct log call
// and for a trace. Each child would reach _exit(0) if the call returned, which KilledBySignal
// rejects.
TEST_F(EglibLoggerDeathTest, SystemLogSinkStopsTheProcessAtTheErrorLevel) {
  EXPECT_EXIT(
      {
        vexa_trace_init();
        vexaeg_g_log(nullptr, G_LOG_LEVEL_ERROR, "sink stop");
        _exit(0);
      },
      testing::KilledBySignal(SIGABRT), "error: sink stop");
  EXPECT_EXIT(
      {
        vexa_trace_init();
        vexa_trace(G_LOG_LEVEL_ERROR, VEXA_TRACE_ALL, "trace stop");
        _exit(0);
      },
      testing::KilledBySignal(SIGABRT), "Vexa: error: trace stop");
}

// Copies the texts into strings, so that the record does not depend on how long the logger keeps
// its buffers. user_data stays a pointer, as the test compares its identity.
struct Call {
  std::string domain, level, message;
  // Not a plain 0 or 1: the error message sent with the fatal flag arrives here as 4, the error
  // level's own value.
  int32_t fatal;
  void* user_data;
};
std::vector<Call> calls;

// Returns even for a fatal message, which is how the test shows that the embedder's callback
// decides whether the process stops. A null domain is stored as "<null>", since a std::string
// cannot hold null.
void recording_callback(const char* domain, const char* level, const char* message, int32_t fatal, void* user_data) {
  calls.push_back({domain ? domain : "<null>", level, message, fatal, user_data});
}

// Text and stream flag of each print: 1 for vexaeg_g_print, 0 for vexaeg_g_printerr.
std::vector<std::pair<std::string, int32_t>> embedder_prints;
void embedder_print(const char* text, int32_t is_stdout) {
  embedder_prints.emplace_back(text, is_stdout);
}

// The mask is left unset, so it admits everything and the level "debug" lets the first trace
// through. Exactly four calls prove that the second installation replaces the first: if both
// stayed active, "m" would arrive twice. Its null user_data shows that the pointer is replaced
// together with the callback.
TEST_F(EglibLoggerDeathTest, EmbedderHandlersReceiveEverything) {
  EXPECT_EXIT(
      {
        int token = 0;
        vexaeg_g_setenv("VEXA_LOG_LEVEL", "debug", true);
        vexa_trace_set_log_handler(recording_callback, &token);
        vexa_trace_set_print_handler(embedder_print);
        vexa_trace_set_printerr_handler(embedder_print);
        OsLogCapture log;  // nothing may reach the system log now
        vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_TYPE, "t%d", 1);
        vexaeg_g_log("Dom", G_LOG_LEVEL_WARNING, "w");
        vexaeg_g_log(nullptr, (GLogLevelFlags)(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL), "e");  // callback decides
        vexaeg_g_print("p");
        vexaeg_g_printerr("q");
        // A second installation replaces the record of the first.
        vexa_trace_set_log_handler(recording_callback, nullptr);
        vexaeg_g_message("m");
        bool ok = child_check(log.lines.empty(), "system log used") && child_check(calls.size() == 4, "calls");
        ok = ok && child_check(calls[0].domain == "Vexa" && calls[0].level == "debug" && calls[0].message == "t1" &&
                                   calls[0].fatal == 0 && calls[0].user_data == &token,
                               "trace call");
        ok = ok && child_check(calls[1].domain == "Dom" && calls[1].level == "warning" && calls[1].fatal == 0, "log");
        ok = ok && child_check(calls[2].domain == "<null>" && calls[2].level == "error" && calls[2].fatal == 4,
                               "fatal flag");
        ok = ok && child_check(calls[3].level == "message" && calls[3].user_data == nullptr, "replaced");
        ok = ok && child_check(embedder_prints.size() == 2 && embedder_prints[0] == Print("p", 1) &&
                                   embedder_prints[1] == Print("q", 0),
                               "prints");
        _exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A null callback is refused when it is installed, not later when a message would have to be
// delivered.
TEST_F(EglibLoggerDeathTest, NullEmbedderCallbacksAreAssertions) {
  EXPECT_EXIT(vexa_trace_set_log_handler(nullptr, nullptr), testing::KilledBySignal(SIGABRT),
              "condition `callback' not met");
  EXPECT_EXIT(vexa_trace_set_print_handler(nullptr), testing::KilledBySignal(SIGABRT), "condition `callback' not met");
}

}  // namespace
