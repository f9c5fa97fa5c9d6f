// Option parsing: (VEXA_GC_PARAMS, VEXA_GC_DEBUG) → configuration and the
// exact warning and usage text on standard error.
#include <functional>
#include <string>

#include "eglib/glib.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-options.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

using SgenOptions = SgenTest;
using SgenOptionsDeathTest = SgenDeathTest;

// The parsers pass options they don't know to these functions, and the usage functions add their
// own lines to the text. The two null slots must be skipped by the parsers, which the rows below
// exercise with unknown options.
const SgenOptionHandlers kHandlers{sgen_marksweep_handle_gc_param, sgen_marksweep_print_gc_param_usage,
                                   nullptr,
                                   nullptr,
                                   sgen_client_handle_gc_param,
                                   sgen_client_print_gc_params_usage,
                                   sgen_client_handle_gc_debug,
                                   sgen_client_print_gc_debug_usage};

const std::string kP = "Warning: In environment variable `VEXA_GC_PARAMS': ";
const std::string kD = "Warning: In environment variable `VEXA_GC_DEBUG': ";
// The whole usage text as one string. Its parts come from the parser and from the usage functions
// in kHandlers, so an added or reordered line in one of them has to be repeated here.
const std::string kParamsUsage =
    "\nVEXA_GC_PARAMS must be a comma-delimited list of one or more of the following:\n"
    "  max-heap-size=N (where N is an integer, possibly with a k, m or a g suffix)\n"
    "  soft-heap-limit=n (where N is an integer, possibly with a k, m or a g suffix)\n"
    "  mode=MODE (where MODE is 'balanced', 'throughput' or 'pause[:N]' and N is maximum pause in milliseconds)\n"
    "  nursery-size=N (where N is an integer, possibly with a k, m or a g suffix)\n"
    "  major=COLLECTOR (where COLLECTOR is `marksweep', `marksweep-conc' or `marksweep-conc-par')\n"
    "  minor=COLLECTOR (where COLLECTOR is `simple' or `split')\n"
    "  [no-]cementing\n"
    "  [no-]dynamic-nursery\n"
    "  remset-copy-clear-par\n"
    "  evacuation-threshold=P (where P is a percentage, an integer in 0-100)\n"
    "  (no-)lazy-sweep\n"
    "  (no-)concurrent-sweep\n"
    "  stack-mark=MARK-METHOD (where MARK-METHOD is 'precise' or 'conservative')\n"
    " Experimental options:\n"
    "  save-target-ratio=R (where R must be between 0.10 - 2.00).\n"
    "  default-allowance-ratio=R (where R must be between 1.00 - 10.00).\n"
    "\n";
// Cut in two because the test below compares just the start and the end, which lets options in
// between change freely.
const std::string kDebugUsageStart =
    "\nVEXA_GC_DEBUG must be of the format [<l>[:<filename>]|<option>]+ where <l> is a debug level 0-9.\n"
    "Valid <option>s are:\n"
    "  collect-before-allocs[=<n>]\n";
const std::string kDebugUsageEnd =
    "  nursery-canaries\n"
    "  do-not-finalize\n"
    "  log-finalizers\n"
    "  no-managed-allocator\n"
    "\n";

// Holds the outcome of one parse and what it printed. The caller owns the contents of `debug`:
// free debug_file, which is a copy, and then call sgen_debug_config_free.
struct Parsed {
  SgenCollectorChoice choice;
  SgenCollectorSelection selection;
  SgenParamsConfig params;
  SgenDebugConfig debug;
  std::string err;
};

// Runs the four steps in the order they depend on each other: the choice read from the options
// gives the selection, and the selection steers the parameter and debug parsing. Capture spans the
// four, so `err` holds their warnings in that order.
Parsed parse(const char* params, const char* debug) {
  Parsed p;
  char** popts = vexaeg_g_strsplit(params, ",", -1);
  char** dopts = vexaeg_g_strsplit(debug, ",", -1);
  testing::internal::CaptureStderr();
  p.choice = sgen_parse_collector_choice(popts);
  p.selection = sgen_select_collectors(p.choice);
  sgen_parse_gc_params(popts, p.selection, kHandlers, &p.params);
  // The second argument tells whether the major collector is concurrent. It is false for plain
  // marksweep, and check-concurrent is then refused.
  sgen_parse_gc_debug(dopts, p.selection.major != SGEN_MAJOR_SERIAL, kHandlers, &p.debug);
  p.err = testing::internal::GetCapturedStderr();
  // Without the copy this pointer would dangle once `dopts` is freed. The other strings in the
  // config are left alone: they are read after the list is gone and belong to the config.
  p.debug.debug_file = p.debug.debug_file ? vexaeg_g_strdup(p.debug.debug_file) : nullptr;  // outlive the list
  vexaeg_g_strfreev(popts);
  vexaeg_g_strfreev(dopts);
  return p;
}

struct Case {
  const char* params;
  const char* debug;
  std::string err;
  // Null for rows where the printed text is the whole point.
  std::function<void(const Parsed&)> check;
};

TEST_F(SgenOptions, Matrix) {
  // Some numbers behind the rows: 64g is 2^36, above the limit of 34359738368 (2^35); 1000 lies
  // between 512 and 1024 and is no power of two; 10000 is rounded up to 3 * 4096 = 12288. The
  // empty element in `bogus,,other` is passed over without a warning.
  const Case cases[] = {
      {"", "", "",
       [](const Parsed& p) {
         EXPECT_EQ(p.selection.major, SGEN_MAJOR_CONCURRENT);  // the unset default
         EXPECT_EQ(p.selection.minor, SGEN_MINOR_SIMPLE);
         EXPECT_FALSE(p.params.dynamic_nursery);
         EXPECT_EQ(p.params.max_nursery_size, 0u);  // the 4 MB default
         EXPECT_TRUE(p.params.cementing);
         EXPECT_TRUE(p.params.precleaning);
         EXPECT_EQ(p.debug.clear_policy, CLEAR_AT_TLAB_CREATION);
       }},
      {"major=marksweep", "", "", [](const Parsed& p) { EXPECT_EQ(p.selection.major, SGEN_MAJOR_SERIAL); }},
      {"mode=balanced,major=marksweep", "",
       kP + "Major/minor configurations cannot be used with sgen modes - Ignoring major/minor configuration\n",
       [](const Parsed& p) {
         // The mode decides alone: `major=marksweep` by itself would have given the serial
         // collector.
         EXPECT_EQ(p.selection.major, SGEN_MAJOR_CONCURRENT);
         EXPECT_TRUE(p.params.dynamic_nursery);
       }},
      {"mode=throughput", "", "",
       [](const Parsed& p) {
         EXPECT_EQ(p.selection.minor, SGEN_MINOR_SIMPLE_PARALLEL);
         // Throughput leaves the pause time at zero; `pause` with an invalid number falls back to
         // 30 instead.
         EXPECT_EQ(p.params.max_pause_time, 0);
       }},
      {"mode=pause:25", "", "",
       [](const Parsed& p) {
         EXPECT_EQ(p.params.max_pause_time, 25);
         EXPECT_FLOAT_EQ(p.params.max_pause_margin, 0.5f);
       }},
      {"mode=pause:0", "", kP + "Invalid maximum pause time for `pause` sgen mode - Using default\n",
       [](const Parsed& p) { EXPECT_EQ(p.params.max_pause_time, 30); }},
      {"major=foo,minor=bar,mode=quick", "",
       kP + "Unknown major collector `foo'. - Using default instead.\n" + kP +
           "Unknown minor collector `bar'. - Using default instead.\n" + kP +
           "Unknown mode `quick'. - Using default configurations.\n",
       [](const Parsed& p) { EXPECT_EQ(p.choice.mode, SGEN_MODE_NONE); }},
      // The split nursery has no parallel promotion: refused, the simple one stays.
      {"minor=split,major=marksweep-conc-par", "",
       kP + "The split nursery cannot be used with the `marksweep-conc-par' major collector. - Using `simple' "
            "instead.\n",
       [](const Parsed& p) { EXPECT_EQ(p.selection.minor, SGEN_MINOR_SIMPLE); }},
      {"nursery-size=1000", "", kP + "`nursery-size` must be a power of two. - Using default value.\n",
       [](const Parsed& p) { EXPECT_EQ(p.params.max_nursery_size, 0u); }},
      {"nursery-size=256", "", kP + "`nursery-size` must be at least 512 bytes. - Using default value.\n", nullptr},
      {"nursery-size=64g", "", kP + "`nursery-size` must be smaller than 34359738368 bytes. - Using default value.\n",
       nullptr},
      {"nursery-size=", "", kP + "`nursery-size` must be an integer. - Using default value.\n", nullptr},
      {"nursery-size=8m,dynamic-nursery", "", "",
       [](const Parsed& p) {
         // 8m is 8 * 1024 * 1024 bytes. One given size sets both bounds, even with a dynamic
         // nursery.
         EXPECT_EQ(p.params.min_nursery_size, 8388608u);
         EXPECT_EQ(p.params.max_nursery_size, 8388608u);
         EXPECT_TRUE(p.params.dynamic_nursery);
       }},
      {"minor=split,dynamic-nursery,remset-copy-clear-par", "",
       kP + "dynamic-nursery not supported with split-nursery. - Using default value.\n" + kP +
           "parallel remset copy clear only supported with minor=simple-par. - Using default value.\n",
       [](const Parsed& p) {
         EXPECT_FALSE(p.params.dynamic_nursery);
         EXPECT_FALSE(p.params.remset_copy_clear_par);
       }},
      {"max-heap-size=10000", "", kP + "`max-heap-size` size must be a multiple of 4096. - Rounding up.\n",
       [](const Parsed& p) { EXPECT_EQ(p.params.max_heap, 12288u); }},
      {"max-heap-size=x,soft-heap-limit=,soft-heap-limit=0", "",
       kP + "`max-heap-size` must be an integer.\n" + kP + "`soft-heap-limit` must be an integer.\n" + kP +
           "`soft-heap-limit` must be positive.\n",
       [](const Parsed& p) {
         // Three bad values, three warnings, and zero stays as the mark for no limit.
         EXPECT_EQ(p.params.max_heap, 0u);
         EXPECT_EQ(p.params.soft_limit, 0u);
       }},
      {"save-target-ratio=3,default-allowance-ratio=x,default-allowance-ratio=2.5", "",
       kP + "`save-target-ratio` must be between 0.10 - 2.00. - Using default value.\n" + kP +
           "`default-allowance-ratio` must be a number. - Using default value.\n",
       [](const Parsed& p) { EXPECT_EQ(p.params.allowance_ratio, 2.5); }},
      {"no-cementing,no-precleaning,no-lazy-sweep,evacuation-threshold=50,stack-mark=precise", "", "",
       [](const Parsed& p) {
         EXPECT_FALSE(p.params.cementing);
         EXPECT_FALSE(p.params.precleaning);
         // This one lives in the client's options and not in `params`.
         EXPECT_FALSE(fake_sgen::client_options().conservative_stack_mark);
         // Those options are global and outlast the row, so the default is put back for the rows
         // and tests that follow.
         fake_sgen::client_options().conservative_stack_mark = true;
       }},
      {"stack-mark=exact", "",
       kP + "Invalid value `exact` for `stack-mark` option, possible values are: `precise`, `conservative`. - Using "
            "`conservative`.\n",
       [](const Parsed&) { EXPECT_TRUE(fake_sgen::client_options().conservative_stack_mark); }},
      // Two unknown options: two warnings, one usage text.
      {"bogus,,other", "", kP + "Unknown option `bogus`. - Ignoring.\n" + kParamsUsage + kP +
                              "Unknown option `other`. - Ignoring.\n",
       nullptr},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.params, c.debug);
    EXPECT_EQ(p.err, c.err) << c.params;
    // Calling an empty std::function would throw.
    if (c.check) c.check(p);
    vexaeg_g_free((void*)p.debug.debug_file);
    sgen_debug_config_free(&p.debug);
  }
}

TEST_F(SgenOptions, DebugMatrix) {
  const Case cases[] = {
      {"major=marksweep", "2:gclog", "",
       [](const Parsed& p) {
         // The digit before the colon is the level, the rest the file name; without a colon the
         // file stays null.
         EXPECT_EQ(p.debug.debug_level, 2);
         EXPECT_STREQ(p.debug.debug_file, "gclog");
       }},
      {"major=marksweep", "5", "",
       [](const Parsed& p) {
         EXPECT_EQ(p.debug.debug_level, 5);
         EXPECT_EQ(p.debug.debug_file, nullptr);
       }},
      {"major=marksweep", "collect-before-allocs=7,verify-before-allocs,check-remset-consistency", "",
       [](const Parsed& p) {
         EXPECT_EQ(p.debug.collect_before_allocs, 7);
         // Without a number the interval is 1.
         EXPECT_EQ(p.debug.verify_before_allocs, 1);
         EXPECT_TRUE(p.debug.has_per_allocation_action);
         // The row names no clear option, yet the policy has left its default of
         // CLEAR_AT_TLAB_CREATION: the checks bring it along.
         EXPECT_EQ(p.debug.clear_policy, CLEAR_AT_GC);
       }},
      {"major=marksweep", "clear-at-gc,debug-clear-at-tlab-creation,nursery-canaries,coop-no-stack-scan", "",
       [](const Parsed& p) {
         // Two clear options in one list: the later one wins.
         EXPECT_EQ(p.debug.clear_policy, CLEAR_AT_TLAB_CREATION_DEBUG);
         EXPECT_TRUE(p.debug.nursery_canaries);
         EXPECT_TRUE(p.debug.verify_nursery);
         EXPECT_TRUE(p.debug.coop_no_stack_scan);
       }},
      {"major=marksweep", "mod-union-consistency-check,check-concurrent",
       kD + "`mod-union-consistency-check` only works with concurrent major collector. - Ignoring.\n" + kD +
           "`check-concurrent` only works with concurrent major collectors. - Ignoring.\n",
       [](const Parsed& p) {
         // Refused options leave their flags off, and the warnings come in list order.
         EXPECT_FALSE(p.debug.mod_union_check);
         EXPECT_FALSE(p.debug.concurrent_checks);
       }},
      {"major=marksweep-conc", "check-concurrent", "",
       [](const Parsed& p) {
         EXPECT_TRUE(p.debug.concurrent_checks);
         // With a concurrent collector the same option is accepted and also moves the clearing to
         // the collection.
         EXPECT_EQ(p.debug.clear_policy, CLEAR_AT_GC);
       }},
      {"major=marksweep", "binary-protocol=trace:12x,heap-dump=dump.xml,max-valloc-size=64m",
       kD + "Binary protocol file size limit must be an integer. - Ignoring limit.\n",
       [](const Parsed& p) {
         EXPECT_STREQ(p.debug.binary_protocol_file, "trace");
         // `12x` is not a number: the name before the colon is kept and the limit falls back to
         // -1, no limit.
         EXPECT_EQ(p.debug.binary_protocol_limit, -1);
         EXPECT_STREQ(p.debug.heap_dump_file, "dump.xml");
         EXPECT_EQ(p.debug.max_valloc_size, 64 << 20);
         EXPECT_EQ(p.debug.clear_policy, CLEAR_AT_GC);
       }},
      {"major=marksweep", "binary-protocol=a:b:100,max-valloc-size=lots",
       kD + "`max-valloc-size` must be an integer.\n",
       [](const Parsed& p) {
         // The name is split at the last colon, so a path may contain colons itself: `a:b:100`
         // gives `a:b` and 100.
         EXPECT_STREQ(p.debug.binary_protocol_file, "a:b");
         EXPECT_EQ(p.debug.binary_protocol_limit, 100);
       }},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.params, c.debug);
    EXPECT_EQ(p.err, c.err) << c.debug;
    if (c.check) c.check(p);
    vexaeg_g_free((void*)p.debug.debug_file);
    sgen_debug_config_free(&p.debug);
  }
}

// The list is split at "," before the runtime side sees it: the second class
// name arrives as an option of its own, which nobody takes.
TEST_F(SgenOptions, DoNotFinalizeKeepsOnlyTheFirstClassName) {
  // Three elements reach the parser: `do-not-finalize=Foo`, `Bar` and `bogus`, so the last two
  // count as unknown options.
  Parsed p = parse("major=marksweep", "do-not-finalize=Foo,Bar,bogus");
  EXPECT_TRUE(fake_sgen::client_options().do_not_finalize);
  char** names = fake_sgen::client_options().do_not_finalize_class_names;
  ASSERT_NE(names, nullptr);
  EXPECT_STREQ(names[0], "Foo");
  EXPECT_EQ(names[1], nullptr);
  // The usage text follows the first unknown option only; the second one gets a bare warning at
  // the very end.
  ASSERT_TRUE(p.err.starts_with(kD + "Unknown option `Bar`. - Ignoring.\n" + kDebugUsageStart)) << p.err;
  EXPECT_TRUE(p.err.ends_with(kDebugUsageEnd + kD + "Unknown option `bogus`. - Ignoring.\n")) << p.err;
  // The class list and the flag sit in global client options and would otherwise leak into later
  // tests.
  vexa_gc_client_options_reset(&fake_sgen::client_options());
  vexaeg_g_free((void*)p.debug.debug_file);
  sgen_debug_config_free(&p.debug);
}

// Here a bad value ends the process with code 1, where the options above warn and go on. The
// handler is called directly, so no parser text is mixed in; the values lie just outside both ends
// of 0-100.
TEST_F(SgenOptionsDeathTest, EvacuationThresholdOutOfRange) {
  for (const char* opt : {"evacuation-threshold=101", "evacuation-threshold=-1"})
    EXPECT_EXIT(sgen_marksweep_handle_gc_param(opt), testing::ExitedWithCode(1),
                "^evacuation-threshold must be an integer in the range 0-100.\n$");
}

}  // namespace
