// Optimisation option texts, the "VEXA_DEBUG" words and their error texts.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "eglib/glib.h"
#include "mini/base/debug-options.h"
#include "mini/base/optimization-flags.h"
#include "utils/hwcap.h"

namespace {

// Checks the parser that turns comma-separated optimisation names into flag bits and the one that
// turns debug words into fields of the global mini_debug_options. Expected flag sets are worked
// out from what the running processor excludes, so they hold on different machines. Much of the
// state is process-wide (the hwcap variables, the debug record, the error print handler), so tests
// that change it save it and put it back, by hand or through DebugOptionsScope. Rejected input
// ends the process and is therefore tried in a child.
uint32_t processor_exclusions() {
  // The answer depends on the hwcap variables, so they are filled in first.
  vexa_hwcap_init();
  uint32_t exclude = 0;
  vexa_arch_cpu_optimizations(&exclude);
  return exclude;
}

TEST(OptimizationFlags, NamesAndDescriptionsByBit) {
  struct {
    int bit;
    const char* name;
    const char* description;
  } cases[] = {
      {0, "peephole", "Peephole postpass"},
      {19, "ssapre", "SSA based Partial Redundancy Elimination (obsolete)"},
      {28, "alias-analysis", "Alias analysis of locals"},
      {29, "aggressive-inlining", "Aggressive Inlining"},
      {30, nullptr, nullptr},
      {-1, nullptr, nullptr},
  };
  // Bits 30 and -1 have no entry and give null, which EXPECT_STREQ takes as equal to null alone.
  for (const auto& c : cases) {
    EXPECT_STREQ(vexa_optimization_name(c.bit), c.name) << c.bit;
    EXPECT_STREQ(vexa_optimization_description(c.bit), c.description) << c.bit;
  }
  EXPECT_EQ(VEXA_OPT_AGGRESSIVE_INLINING, 1u << 29);
}

TEST(OptimizationFlags, AppliesPiecesLeftToRight) {
  // The word "all" leaves out what the processor excludes, so the expected set is masked the same
  // way.
  uint32_t all = VEXA_OPT_ALL & ~processor_exclusions();
  // Order decides the result: "-all,inline" clears everything and then sets one bit, while
  // "inline,-inline" ends at 0. "allfoo" counts as "all", so a matching prefix is enough for that
  // word. Null text leaves the start value 0x5 as it is.
  struct {
    uint32_t start;
    const char* text;
    uint32_t expected;
  } cases[] = {
      {0x5, nullptr, 0x5},
      {0, "-all,inline", VEXA_OPT_INLINE},
      {0, "all,-inline", all & ~VEXA_OPT_INLINE},
      {0, "allfoo", all},
      {VEXA_OPT_INLINE | VEXA_OPT_SSA, "-all", 0},
      {VEXA_OPT_DEFAULT, "-peephole,ssa,gsharedvt", (VEXA_OPT_DEFAULT & ~VEXA_OPT_PEEPHOLE) | VEXA_OPT_SSA |
                                                        VEXA_OPT_GSHAREDVT},
      {0, "inline,-inline", 0},
      {0, "alias-analysis,aggressive-inlining", VEXA_OPT_ALIAS_ANALYSIS | VEXA_OPT_AGGRESSIVE_INLINING},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_optimizations(c.start, c.text, 0), c.expected) << (c.text ? c.text : "(null)");
}

TEST(OptimizationFlags, DefaultSetFollowsTheProcessor) {
  uint32_t exclude = processor_exclusions();
  uint32_t additions = vexa_arch_cpu_optimizations(&exclude);
  uint32_t flags = vexa_parse_default_optimizations(nullptr);
  EXPECT_EQ(flags, (VEXA_OPT_DEFAULT | additions) & ~exclude);
  // Every x86-64 processor has conditional moves.
  EXPECT_TRUE(flags & VEXA_OPT_CMOV);
  // The text is applied on top of the defaults: "-cmov" clears the bit just seen set and "sched"
  // makes sure of its own, so of the two masked bits SCHED alone remains.
  EXPECT_EQ(vexa_parse_default_optimizations("-cmov,sched") & (VEXA_OPT_CMOV | VEXA_OPT_SCHED), VEXA_OPT_SCHED);
}

TEST(OptimizationFlags, ProcessorAdditionsAndExclusions) {
  int32_t saved_cmov = vexa_hwcap_x86_has_cmov, saved_fcmov = vexa_hwcap_x86_has_fcmov;
  // FCMOV depends on CMOV: with cmov 0 and fcmov 1 neither bit is added, and CMOV alone is
  // reported as excluded, just as for 0 and 0.
  struct {
    int32_t cmov, fcmov;
    uint32_t additions, exclusions;
  } cases[] = {
      {1, 1, VEXA_OPT_SIMD | VEXA_OPT_CMOV | VEXA_OPT_FCMOV, 0},
      {1, 0, VEXA_OPT_SIMD | VEXA_OPT_CMOV, VEXA_OPT_FCMOV},
      {0, 1, VEXA_OPT_SIMD, VEXA_OPT_CMOV},
      {0, 0, VEXA_OPT_SIMD, VEXA_OPT_CMOV},
  };
  for (const auto& c : cases) {
    vexa_hwcap_x86_has_cmov = c.cmov;
    vexa_hwcap_x86_has_fcmov = c.fcmov;
    // A junk start value shows that the mask is assigned and not or-ed into: the first row must
    // end at exactly 0.
    uint32_t exclude = 0xdead;
    EXPECT_EQ(vexa_arch_cpu_optimizations(&exclude), c.additions) << c.cmov << c.fcmov;
    EXPECT_EQ(exclude, c.exclusions) << c.cmov << c.fcmov;
  }
  // Later tests compute their expected flags from these globals.
  vexa_hwcap_x86_has_cmov = saved_cmov;
  vexa_hwcap_x86_has_fcmov = saved_fcmov;
}

TEST(OptimizationFlagsDeathTest, UnknownNameExits) {
  // A leading minus is taken off before the name is reported, a plus is not. An empty piece
  // between two commas is an error here, whereas the debug words accept one.
  struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"inline,+inline", "^Invalid optimization name `\\+inline'\n$"},
      {"-bogus", "^Invalid optimization name `bogus'\n$"},
      {"inline,,cfold", "^Invalid optimization name `'\n$"},
  };
  for (const auto& c : cases)
    EXPECT_EXIT(parse_optimizations(0, c.text, 0), testing::ExitedWithCode(1), c.message) << c.text;
}

// Saves the record and the settings the words change, and puts them back.
struct DebugOptionsScope {
  // Member initialisers run before the constructor body, so this copy is taken before the body
  // clears the record.
  MiniDebugOptions saved = mini_debug_options;
  int partial = vexa_partial_sharing_supported();
  int align = vexa_align_small_structs;
  std::string dump_dir = vexa_get_thread_dump_dir() ? vexa_get_thread_dump_dir() : "";
  // A std::string cannot hold null, so this flag keeps "no directory" apart from the empty
  // directory text, which is a setting of its own.
  bool had_dump_dir = vexa_get_thread_dump_dir() != nullptr;
  DebugOptionsScope() { mini_debug_options = MiniDebugOptions{}; }
  ~DebugOptionsScope() {
    mini_debug_options = saved;
    vexa_set_partial_sharing_supported(partial);
    vexa_align_small_structs = align;
    vexa_set_thread_dump_dir(had_dump_dir ? dump_dir.c_str() : nullptr);
  }
};

TEST(DebugOptions, WordsSetTheirFields) {
  struct {
    const char* word;
    int32_t MiniDebugOptions::*field;
  } cases[] = {
      {"handle-sigint", &MiniDebugOptions::handle_sigint},
      {"suspend-on-sigsegv", &MiniDebugOptions::suspend_on_native_crash},
      {"suspend-on-native-crash", &MiniDebugOptions::suspend_on_native_crash},
      {"disable_omit_fp", &MiniDebugOptions::disable_omit_fp},
      {"llvm-disable-implicit-null-checks", &MiniDebugOptions::llvm_disable_implicit_null_checks},
      {"top-runtime-invoke-unhandled", &MiniDebugOptions::top_runtime_invoke_unhandled},
      {"weak-memory-model", &MiniDebugOptions::weak_memory_model},
  };
  for (const auto& c : cases) {
    // A new scope for each word clears the record, so a field set by one word does not show up in
    // the next comparison.
    DebugOptionsScope scope;
    ASSERT_TRUE(mini_parse_debug_option(c.word)) << c.word;
    MiniDebugOptions expected{};
    expected.*c.field = 1;
    // Comparing the whole record also shows that the word changed no other field.
    EXPECT_EQ(memcmp(&mini_debug_options, &expected, sizeof expected), 0) << c.word;
  }
}

TEST(DebugOptions, ArgumentsClearsAndOtherEffects) {
  DebugOptionsScope scope;
  EXPECT_TRUE(mini_parse_debug_option(""));
  EXPECT_TRUE(mini_parse_debug_option("aot-skip=7"));
  EXPECT_EQ(mini_debug_options.aot_skip_set, 1);
  EXPECT_EQ(mini_debug_options.aot_skip, 7);
  // An argument that is not a number is still accepted and replaces the earlier 7 with 0.
  EXPECT_TRUE(mini_parse_debug_option("aot-skip=x"));
  EXPECT_EQ(mini_debug_options.aot_skip, 0);
  EXPECT_TRUE(mini_parse_debug_option("weak-memory-model"));
  // This word sets no field of its own that is checked here; it takes back the weak-memory-model
  // set just before.
  EXPECT_TRUE(mini_parse_debug_option("clr-memory-model"));
  EXPECT_EQ(mini_debug_options.weak_memory_model, 0);
  EXPECT_TRUE(mini_parse_debug_option("thread-dump-dir=/tmp/dumps"));
  EXPECT_STREQ(vexa_get_thread_dump_dir(), "/tmp/dumps");
  EXPECT_TRUE(mini_parse_debug_option("thread-dump-dir="));
  EXPECT_STREQ(vexa_get_thread_dump_dir(), "");
  // Both settings start at 0 so that the 1 read back comes from the words; the scope restores
  // them.
  vexa_set_partial_sharing_supported(0);
  vexa_align_small_structs = 0;
  EXPECT_TRUE(mini_parse_debug_option("partial-sharing"));
  EXPECT_TRUE(mini_parse_debug_option("align-small-structs"));
  EXPECT_EQ(vexa_partial_sharing_supported(), 1);
  EXPECT_EQ(vexa_align_small_structs, 1);
  // Words the help text names but the parser does not know, and near misses.
  for (const char* word : {"no-verbose-gdb", "llvm_disable_inlining", "llvm-disable-self-init", "thread-dump-dir",
                           "casts ", "CASTS", "aot-skip"})
    EXPECT_FALSE(mini_parse_debug_option(word)) << word;
}

TEST(DebugOptions, DeprecatedWordsAreAcceptedWithAMessage) {
  DebugOptionsScope scope;
  // The handler is a plain function pointer, so its lambda can capture nothing and has to collect
  // the text in a static.
  static std::string printed;
  GPrintFunc saved = vexaeg_set_printerr_handler([](const char* text) { printed += text; });
  for (const char* word : {"gdb", "dont-free-domains", "gen-compact-seq-points", "debug-domain-unload"}) {
    printed.clear();
    EXPECT_TRUE(mini_parse_debug_option(word));
    EXPECT_EQ(printed, std::string("VEXA_DEBUG=") + word + " is deprecated.");
  }
  vexaeg_set_printerr_handler(saved);
  MiniDebugOptions untouched{};
  EXPECT_EQ(memcmp(&mini_debug_options, &untouched, sizeof untouched), 0);
}

TEST(DebugOptions, EnvironmentTextTakesEveryPiece) {
  DebugOptionsScope scope;
  mini_parse_debug_options("");
  // The empty pieces, between the commas and after the last one, are passed over, and the words on
  // both sides of them take effect.
  mini_parse_debug_options("casts,,single-imm-size,");
  EXPECT_EQ(mini_debug_options.casts, 1);
  EXPECT_EQ(mini_debug_options.single_imm_size, 1);
}

TEST(DebugOptionsDeathTest, RejectedWordPrintsTheListAndExits) {
  // The pattern pins the first two and the last two words of the list, and ".*" skips those
  // between.
  std::string expected =
      "^Invalid option for the VEXA_DEBUG env variable: bogus\nAvailable options: 'handle-sigint', "
      "'keep-delegates', .*'llvm-disable-implicit-null-checks', 'weak-memory-model'\\.\n$";
  EXPECT_EXIT(mini_parse_debug_options("casts,bogus,lldb"), testing::ExitedWithCode(1), expected);
  // The valid piece before the rejected one took effect in the dying process.
  EXPECT_EXIT(
      {
        mini_parse_debug_options("keep-delegates");
        if (mini_debug_options.keep_delegates) mini_parse_debug_options("x");
        exit(0);
      },
      testing::ExitedWithCode(1), "env variable: x\n");
}

}  // namespace
