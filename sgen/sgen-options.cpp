// Option parsing. Each list entry is matched against a table row (the same
// tables give the usage texts); a bad value
// gives one warning line ("Warning: In environment variable `%s': " …) and
// keeps the previous value. An entry no row matches is offered to the
// installed collectors' and the runtime side's handlers, and otherwise warned
// about, with the usage text printed the first time within the pass.
#include "sgen/sgen-options.h"

#include <stdlib.h>
#include <string.h>

#include "sgen/sgen-gc.h"
#include "utils/small-utils.h"
#include "utils/valloc.h"

namespace {

// Turns the split entries of the two environment variables into plain records that the rest of the
// collector can read. Parameters need three steps in order: sgen_parse_collector_choice picks out
// the collector and mode entries, sgen_select_collectors resolves them into concrete variants, and
// sgen_parse_gc_params takes that selection as its starting point and walks the list again. The
// debug list needs one pass, told only whether the major collector is concurrent. Both passes hand
// an entry to a constexpr row table, whose rows either set a flag through a member pointer or run
// a small function. Entries are applied in list order, so a later one can replace what an earlier
// one stored.
constexpr const char* kParams = "VEXA_GC_PARAMS";
constexpr const char* kDebug = "VEXA_GC_DEBUG";
constexpr long long kMaxNurserySize = 34359738368LL;  // 2^35
constexpr int kMinNurserySize = 512;
// Each pair serves twice, as the accepted range in double_option and as the numbers printed in the
// row's usage text, so the two cannot drift apart.
constexpr double kSaveTargetMin = 0.10, kSaveTargetMax = 2.00;
constexpr double kAllowanceMin = 1.00, kAllowanceMax = 10.00;

// A text shorter than the prefix differs at its terminator, so the comparison stops there and
// gives false.
bool has_prefix(const char* s, const char* prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

// Decimal with an optional k/m/g suffix; false for an empty or bad text.
bool parse_size(const char* text, long long* out) {
  // The helper is given an int64_t, which need not be the same type as long long, so the number
  // passes through a local. On failure *out is left untouched.
  int64_t value;
  if (!vexa_gc_parse_environment_string_extract_number(text, &value)) return false;
  *out = value;
  return true;
}

bool parse_double(const char* text, double* out) {
  // strtod on an empty text converts nothing and leaves end at the terminator, which the test
  // below would take for success.
  if (!*text) return false;
  char* end;
  *out = strtod(text, &end);
  // The whole text must have been used up: "0.5" passes, while "0.5x" stops at the x and is
  // refused.
  return *end == 0;
}

// A decimal option within [min, max]; warns (keeping *value) otherwise.
void double_option(const char* name, const char* text, double min, double max, double* value) {
  // Parsed into a local so that *value changes only once the number is known to be in range. Both
  // bounds are accepted: with a maximum of 2.00, "2.00" is stored and "2.01" only warns.
  double v;
  if (!parse_double(text, &v))
    sgen_env_var_error(kParams, "Using default value.", "`%s` must be a number.", name);
  else if (v < min || v > max)
    sgen_env_var_error(kParams, "Using default value.", "`%s` must be between %.2f - %.2f.", name, min, max);
  else
    *value = v;
}

// Stores the limit in whole pages. The value is stored before the multiple is checked, so the
// option still takes effect when the rounding warning appears; only an unreadable number leaves
// max_heap as it was.
void max_heap_option(const char* text, SgenParamsConfig* c) {
  long long v;
  if (!parse_size(text, &v)) {
    sgen_env_var_error(kParams, nullptr, "`max-heap-size` must be an integer.");
    return;
  }
  size_t page = (size_t)vexa_pagesize();
  c->max_heap = (size_t)v;
  if (c->max_heap % page) {
    // Adding page - 1 before the division makes it round up: with 4096-byte pages, 10000 becomes
    // 14095 / 4096 = 3 pages, that is 12288.
    c->max_heap = (c->max_heap + page - 1) / page * page;
    sgen_env_var_error(kParams, "Rounding up.", "`max-heap-size` size must be a multiple of %zu.", page);
  }
}

// Zero is refused along with negative numbers, so an accepted limit cannot be confused with the
// record's initial 0.
void soft_limit_option(const char* text, SgenParamsConfig* c) {
  long long v;
  if (!parse_size(text, &v))
    sgen_env_var_error(kParams, nullptr, "`soft-heap-limit` must be an integer.");
  else if (v <= 0)
    sgen_env_var_error(kParams, nullptr, "`soft-heap-limit` must be positive.");
  else
    c->soft_limit = (size_t)v;
}

// Runs the checks from the most general to the most specific, so a bad value gets one warning, and
// touches the record only after the last of them.
void nursery_size_option(const char* text, SgenParamsConfig* c) {
  const char* fallback = "Using default value.";
  long long v;
  // The sign test must come with the bit test, since 0 has no bits set and would pass as a power
  // of two. Clearing the lowest set bit leaves nothing for a power of two: 4194304 & 4194303 is 0,
  // but 3145728 & 3145727 is 2097152.
  if (!parse_size(text, &v)) {
    sgen_env_var_error(kParams, fallback, "`nursery-size` must be an integer.");
  } else if (v <= 0 || (v & (v - 1)) != 0) {
    sgen_env_var_error(kParams, fallback, "`nursery-size` must be a power of two.");
  } else if (v < kMinNurserySize) {
    sgen_env_var_error(kParams, fallback, "`nursery-size` must be at least %d bytes.", kMinNurserySize);
  } else if (v > kMaxNurserySize) {
    sgen_env_var_error(kParams, fallback, "`nursery-size` must be smaller than %lld bytes.", kMaxNurserySize);
  } else {
    // An explicit size pins both ends of the range. The dynamic flag has to be cleared as well,
    // because a mode turns it on in the selection before the entries are applied.
    c->min_nursery_size = c->max_nursery_size = (size_t)v;
    c->dynamic_nursery = false;
  }
}

// How a table row matches a list entry: the name alone, the name with an
// optional "=N" count, "name=value", or the collector choices (parsed by
// sgen_parse_collector_choice, passed over here).
enum class Form { Exact, Counted, Value, Choice };

// An entry matches `row_name` in `form`: the value (after '='), the entry
// itself for the other forms, or null.
const char* match(const char* entry, const char* row_name, Form form) {
  // The prefix comparison alone is not enough: the character after the name decides, so the row
  // "cementing" does not take "cementing=1". For "max-heap-size=8m" the result points at "8m"
  // inside the entry itself, and nothing is allocated.
  size_t n = strlen(row_name);
  if (strncmp(entry, row_name, n) != 0) return nullptr;
  switch (form) {
    case Form::Exact: return entry[n] == 0 ? entry : nullptr;
    // The entry is returned whole because count_option looks for the '=' again to tell a bare name
    // from a count.
    case Form::Counted: return entry[n] == 0 || entry[n] == '=' ? entry : nullptr;
    case Form::Value:
    // An empty value as in "heap-dump=" still gives a non-null pointer, to the terminator, and
    // therefore counts as a match.
    case Form::Choice: return entry[n] == '=' ? entry + n + 1 : nullptr;
  }
  return nullptr;
}

// Relies on the caller having checked the "mode=pause:" prefix, since it skips that many
// characters blindly. On a refused number the time copied from the selection stays.
void pause_option(const char* opt, SgenParamsConfig* c) {
  const char* digits = opt + strlen("mode=pause:");
  int ms = atoi(digits);
  // atoi gives 0 for text without leading digits, so this one test catches "mode=pause:" and
  // "mode=pause:abc" as well as zero and negative times.
  if (ms <= 0)
    sgen_env_var_error(kParams, "Using default", "Invalid maximum pause time for `pause` sgen mode");
  else
    c->max_pause_time = ms;
}

// A number after "name=" for the allocation debug hooks; 1 without "=".
int count_option(const char* opt, const char* name) {
  // Called only after a Counted match, so the character at n is either the terminator or '='.
  // "collect-before-allocs=5" gives 5 and the bare name gives 1.
  size_t n = strlen(name);
  return opt[n] == '=' ? atoi(opt + n + 1) : 1;
}

// The rows of "VEXA_GC_PARAMS", in the order of its usage text. A row
// without usage is not listed there; an experimental row (one with a range)
// is listed after the collectors' and the runtime side's options, its usage
// text completed with the range.
struct ParamsRow {
  const char* name;
  Form form;
  const char* usage;
  // Null for switches, which use flag instead, and for collector choices, which have neither. The
  // value points into the list entry, so a function that keeps it must copy it.
  void (*apply)(const char* value, const SgenCollectorSelection& s, SgenParamsConfig* c);
  // A max above zero is what marks a row as experimental, so a row with a range must have a
  // positive upper bound.
  double min = 0, max = 0;
  bool SgenParamsConfig::*flag = nullptr;  // a switch: the flag it sets
  bool set_to = true;
  bool experimental() const { return max > 0; }
};

// A switch of "VEXA_GC_PARAMS": the flag it sets or clears.
constexpr ParamsRow params_switch(const char* name, const char* usage, bool SgenParamsConfig::*flag, bool set_to) {
  // The zero bounds keep a switch out of the experimental part of the usage text. A "no-" twin is
  // a separate row with the same flag and set_to false.
  return {name, Form::Exact, usage, nullptr, 0, 0, flag, set_to};
}

// The names are distinct and compared to their end or to the '=', so row order affects the usage
// text but not which row takes an entry. The lambdas capture nothing and so convert to plain
// function pointers, which lets the table be constant.
constexpr ParamsRow kParamsRows[] = {
    {"max-heap-size", Form::Value, "max-heap-size=N (where N is an integer, possibly with a k, m or a g suffix)",
     [](const char* v, const SgenCollectorSelection&, SgenParamsConfig* c) { max_heap_option(v, c); }},
    {"soft-heap-limit", Form::Value, "soft-heap-limit=n (where N is an integer, possibly with a k, m or a g suffix)",
     [](const char* v, const SgenCollectorSelection&, SgenParamsConfig* c) { soft_limit_option(v, c); }},
    {"mode", Form::Choice,
     "mode=MODE (where MODE is 'balanced', 'throughput' or 'pause[:N]' and N is maximum pause in milliseconds)",
     nullptr},
    {"nursery-size", Form::Value, "nursery-size=N (where N is an integer, possibly with a k, m or a g suffix)",
     [](const char* v, const SgenCollectorSelection&, SgenParamsConfig* c) { nursery_size_option(v, c); }},
    {"major", Form::Choice, "major=COLLECTOR (where COLLECTOR is `marksweep', `marksweep-conc' or `marksweep-conc-par')",
     nullptr},
    {"minor", Form::Choice, "minor=COLLECTOR (where COLLECTOR is `simple' or `split')", nullptr},
    params_switch("cementing", "[no-]cementing", &SgenParamsConfig::cementing, true),
    params_switch("no-cementing", nullptr, &SgenParamsConfig::cementing, false),
    params_switch("precleaning", nullptr, &SgenParamsConfig::precleaning, true),
    params_switch("no-precleaning", nullptr, &SgenParamsConfig::precleaning, false),
    {"dynamic-nursery", Form::Exact, "[no-]dynamic-nursery",
     [](const char*, const SgenCollectorSelection& s, SgenParamsConfig* c) {
       // Tests the resolved selection and not the list, so the place of "minor=split" among the
       // entries does not matter. With "mode=balanced,minor=split" the selection holds the simple
       // nursery and the option is accepted.
       if (s.minor == SGEN_MINOR_SPLIT)
         sgen_env_var_error(kParams, "Using default value.", "dynamic-nursery not supported with split-nursery.");
       else
         c->dynamic_nursery = true;
     }},
    params_switch("no-dynamic-nursery", nullptr, &SgenParamsConfig::dynamic_nursery, false),
    {"remset-copy-clear-par", Form::Exact, "remset-copy-clear-par",
     [](const char*, const SgenCollectorSelection& s, SgenParamsConfig* c) {
       // The parallel nursery may come from "minor=simple-par" or be implied by the throughput and
       // pause modes; both show up in the selection.
       if (s.minor != SGEN_MINOR_SIMPLE_PARALLEL)
         sgen_env_var_error(kParams, "Using default value.",
                            "parallel remset copy clear only supported with minor=simple-par.");
       else
         c->remset_copy_clear_par = true;
     }},
    {"save-target-ratio", Form::Value, "save-target-ratio=R (where R must be between %.2f - %.2f).",
     [](const char* v, const SgenCollectorSelection&, SgenParamsConfig* c) {
       double_option("save-target-ratio", v, kSaveTargetMin, kSaveTargetMax, &c->save_target);
     },
     kSaveTargetMin, kSaveTargetMax},
    {"default-allowance-ratio", Form::Value, "default-allowance-ratio=R (where R must be between %.2f - %.2f).",
     [](const char* v, const SgenCollectorSelection&, SgenParamsConfig* c) {
       double_option("default-allowance-ratio", v, kAllowanceMin, kAllowanceMax, &c->allowance_ratio);
     },
     kAllowanceMin, kAllowanceMax},
};

void print_params_usage(const SgenOptionHandlers& h) {
  fprintf(stderr, "\n%s must be a comma-delimited list of one or more of the following:\n", kParams);
  for (const ParamsRow& row : kParamsRows)
    if (row.usage && !row.experimental()) fprintf(stderr, "  %s\n", row.usage);
  // A handler set may leave a usage function null, in which case its part is left out.
  if (h.major_usage) h.major_usage();
  if (h.minor_usage) h.minor_usage();
  if (h.client_usage) h.client_usage();
  fprintf(stderr, " Experimental options:\n");
  for (const ParamsRow& row : kParamsRows) {
    if (!row.usage || !row.experimental()) continue;
    fputs("  ", stderr);
    // The usage text itself is the format string here, so an experimental row must contain exactly
    // two floating-point conversions, for the minimum and then the maximum. Ordinary rows are
    // printed through "%s" and have no such rule.
    fprintf(stderr, row.usage, row.min, row.max);
    fputs("\n", stderr);
  }
  fprintf(stderr, "\n");
}

// A "VEXA_GC_PARAMS" entry of the table: applied (collector choices passed
// over); false when no row matches it.
bool params_option(const char* opt, const SgenCollectorSelection& s, SgenParamsConfig* c) {
  // True means that a row recognised the name, not that the value was good.
  // "save-target-ratio=abc" warns and still returns true, so it is neither offered to the handlers
  // nor reported as unknown.
  for (const ParamsRow& row : kParamsRows) {
    const char* value = match(opt, row.name, row.form);
    if (!value) continue;
    // A collector choice has neither flag nor apply and falls through to the return, which keeps
    // it from being reported as unknown in this pass.
    if (row.flag)
      c->*row.flag = row.set_to;
    else if (row.apply)
      row.apply(value, s, c);
    return true;
  }
  return false;
}

void binary_protocol_option(const char* value, SgenDebugConfig* c) {
  // The last colon separates the limit, so earlier colons stay in the file name: "a:b:10m" gives
  // the file "a:b" and the limit text "10m".
  const char* colon = strrchr(value, ':');
  // Both fields are renewed at each use, so a repeated option does not inherit the limit of the
  // earlier one, and the name it stored is released first.
  c->binary_protocol_limit = 0;
  vexaeg_g_free(c->binary_protocol_file);
  if (!colon) {
    c->binary_protocol_file = vexaeg_g_strdup(value);
    return;
  }
  c->binary_protocol_file = vexaeg_g_strndup(value, (size_t)(colon - value));
  long long limit;
  if (!parse_size(colon + 1, &limit)) {
    sgen_env_var_error(kDebug, "Ignoring limit.", "Binary protocol file size limit must be an integer.");
    // A bad limit does not cancel the option: the file name is kept, and -1 tells this case from
    // the 0 left when no colon was given.
    limit = -1;
  }
  c->binary_protocol_limit = limit;
}

// The rows of "VEXA_GC_DEBUG" other than the debug level, in the order of its
// usage text (a row without usage is not listed there). A switch sets its
// flag; the other rows apply their value.
struct DebugRow {
  const char* name;
  Form form;
  const char* usage;
  // Must be set in a row without a flag, because debug_option calls it without a null test.
  void (*apply)(const char* value, bool concurrent_major, SgenDebugConfig* c);
  bool SgenDebugConfig::*flag = nullptr;
};

// The name doubles as the usage text, so a switch made here is listed under exactly the word it is
// matched by.
constexpr DebugRow debug_switch(const char* name, bool SgenDebugConfig::*flag) {
  return {name, Form::Exact, name, nullptr, flag};
}

constexpr DebugRow kDebugRows[] = {
    {"collect-before-allocs", Form::Counted, "collect-before-allocs[=<n>]",
     [](const char* opt, bool, SgenDebugConfig* c) {
       c->collect_before_allocs = count_option(opt, "collect-before-allocs");
       // One flag covers both allocation hooks, so either row has to set it beside its own count.
       c->has_per_allocation_action = true;
     }},
    {"verify-before-allocs", Form::Counted, "verify-before-allocs[=<n>]",
     [](const char* opt, bool, SgenDebugConfig* c) {
       c->verify_before_allocs = count_option(opt, "verify-before-allocs");
       c->has_per_allocation_action = true;
     }},
    {"max-valloc-size", Form::Value, "max-valloc-size=N (where N is an integer, possibly with a k, m or a g suffix)",
     [](const char* v, bool, SgenDebugConfig* c) {
       long long size;
       if (parse_size(v, &size))
         c->max_valloc_size = size;
       else
         sgen_env_var_error(kDebug, nullptr, "`max-valloc-size` must be an integer.");
     }},
    {"check-remset-consistency", Form::Exact, "check-remset-consistency",
     [](const char*, bool, SgenDebugConfig* c) {
       c->remset_consistency = true;
       // clear_policy is a single setting written by several rows. A later
       // "clear-at-tlab-creation" replaces this value while the consistency check stays on.
       c->clear_policy = CLEAR_AT_GC;
     }},
    {"mod-union-consistency-check", Form::Exact, nullptr,
     [](const char*, bool concurrent_major, SgenDebugConfig* c) {
       if (concurrent_major)
         c->mod_union_check = true;
       else
         sgen_env_var_error(kDebug, "Ignoring.",
                            "`mod-union-consistency-check` only works with concurrent major collector.");
     }},
    debug_switch("check-mark-bits", &SgenDebugConfig::check_mark_bits),
    debug_switch("check-nursery-untag", &SgenDebugConfig::check_nursery_untag),
    debug_switch("verify-before-collections", &SgenDebugConfig::whole_heap_check),
    debug_switch("verify-nursery-at-minor-gc", &SgenDebugConfig::verify_nursery),
    debug_switch("dump-nursery-at-minor-gc", &SgenDebugConfig::dump_nursery),
    debug_switch("disable-minor", &SgenDebugConfig::disable_minor),
    debug_switch("disable-major", &SgenDebugConfig::disable_major),
    {"check-concurrent", Form::Exact, "check-concurrent",
     [](const char*, bool concurrent_major, SgenDebugConfig* c) {
       // Both fields change together or not at all, so a refused option does not alter the
       // clearing policy.
       if (concurrent_major) {
         c->concurrent_checks = true;
         c->clear_policy = CLEAR_AT_GC;
       } else {
         sgen_env_var_error(kDebug, "Ignoring.", "`check-concurrent` only works with concurrent major collectors.");
       }
     }},
    {"clear-at-gc", Form::Exact, "clear-[nursery-]at-gc",
     [](const char*, bool, SgenDebugConfig* c) { c->clear_policy = CLEAR_AT_GC; }},
    {"clear-nursery-at-gc", Form::Exact, nullptr,
     [](const char*, bool, SgenDebugConfig* c) { c->clear_policy = CLEAR_AT_GC; }},
    {"clear-at-tlab-creation", Form::Exact, "clear-at-tlab-creation",
     [](const char*, bool, SgenDebugConfig* c) { c->clear_policy = CLEAR_AT_TLAB_CREATION; }},
    {"debug-clear-at-tlab-creation", Form::Exact, "debug-clear-at-tlab-creation",
     [](const char*, bool, SgenDebugConfig* c) { c->clear_policy = CLEAR_AT_TLAB_CREATION_DEBUG; }},
    debug_switch("check-scan-starts", &SgenDebugConfig::scan_starts_check),
    debug_switch("print-allowance", &SgenDebugConfig::print_allowance),
    debug_switch("print-pinning", &SgenDebugConfig::print_pinning),
    debug_switch("print-gchandles", &SgenDebugConfig::print_gchandles),
    debug_switch("coop-no-stack-scan", &SgenDebugConfig::coop_no_stack_scan),
    {"heap-dump", Form::Value, "heap-dump=<filename>",
     [](const char* v, bool, SgenDebugConfig* c) {
       c->clear_policy = CLEAR_AT_GC;
       // Releases the name from an earlier "heap-dump" entry, as the record owns its copy.
       vexaeg_g_free(c->heap_dump_file);
       c->heap_dump_file = vexaeg_g_strdup(v);
     }},
    {"binary-protocol", Form::Value, "binary-protocol=<filename>[:<file-size-limit>]",
     [](const char* v, bool, SgenDebugConfig* c) { binary_protocol_option(v, c); }},
    {"nursery-canaries", Form::Exact, "nursery-canaries",
     [](const char*, bool, SgenDebugConfig* c) {
       // Canaries also switch on nursery verification, the same flag that
       // "verify-nursery-at-minor-gc" sets.
       c->verify_nursery = true;
       c->nursery_canaries = true;
     }},
};

void print_debug_usage(const SgenOptionHandlers& h) {
  fprintf(stderr, "\n%s must be of the format [<l>[:<filename>]|<option>]+ where <l> is a debug level 0-9.\n", kDebug);
  fprintf(stderr, "Valid <option>s are:\n");
  for (const DebugRow& row : kDebugRows)
    if (row.usage) fprintf(stderr, "  %s\n", row.usage);
  if (h.client_debug_usage) h.client_debug_usage();
  fprintf(stderr, "\n");
}

// The concurrent_major argument is passed through to the rows that refuse to work with another
// kind of major collector; switches ignore it.
bool debug_option(const char* opt, bool concurrent_major, SgenDebugConfig* c) {
  for (const DebugRow& row : kDebugRows) {
    if (const char* value = match(opt, row.name, row.form)) {
      if (row.flag)
        c->*row.flag = true;
      else
        row.apply(value, concurrent_major, c);
      return true;
    }
  }
  return false;
}

}  // namespace

// Looks only at the three choice prefixes and silently passes over the rest, which
// sgen_parse_gc_params judges later. A null list gives the defaults. For a repeated choice the
// last entry counts.
SgenCollectorChoice sgen_parse_collector_choice(char** opts) {
  SgenCollectorChoice choice;
  for (char** p = opts; p && *p; ++p) {
    const char* opt = *p;
    if (has_prefix(opt, "major=")) {
      const char* v = opt + strlen("major=");
      if (!strcmp(v, "marksweep")) {
        choice.major = SGEN_MAJOR_SERIAL;
      } else if (!strcmp(v, "marksweep-conc")) {
        choice.major = SGEN_MAJOR_CONCURRENT;
      } else if (!strcmp(v, "marksweep-conc-par")) {
        choice.major = SGEN_MAJOR_CONCURRENT_PARALLEL;
      } else {
        sgen_env_var_error(kParams, "Using default instead.", "Unknown major collector `%s'.", v);
        // An unknown name goes back to the default even after a good entry:
        // "major=marksweep,major=x" ends as the default, not as marksweep. The minor and mode
        // branches do the same.
        choice.major = SGEN_MAJOR_DEFAULT;
      }
    } else if (has_prefix(opt, "minor=")) {
      const char* v = opt + strlen("minor=");
      if (!strcmp(v, "simple")) {
        choice.minor = SGEN_MINOR_SIMPLE;
      } else if (!strcmp(v, "simple-par")) {
        choice.minor = SGEN_MINOR_SIMPLE_PARALLEL;
      } else if (!strcmp(v, "split")) {
        choice.minor = SGEN_MINOR_SPLIT;
      } else {
        sgen_env_var_error(kParams, "Using default instead.", "Unknown minor collector `%s'.", v);
        choice.minor = SGEN_MINOR_DEFAULT;
      }
    } else if (has_prefix(opt, "mode=")) {
      const char* v = opt + strlen("mode=");
      if (!strcmp(v, "balanced")) {
        choice.mode = SGEN_MODE_BALANCED;
      } else if (!strcmp(v, "throughput")) {
        choice.mode = SGEN_MODE_THROUGHPUT;
      } else if (!strcmp(v, "pause") || has_prefix(v, "pause:")) {
        // Only the mode is recorded here. The number after "pause:" is read in the second pass by
        // pause_option, once the selection's time has been copied.
        choice.mode = SGEN_MODE_PAUSE;
      } else {
        sgen_env_var_error(kParams, "Using default configurations.", "Unknown mode `%s'.", v);
        choice.mode = SGEN_MODE_NONE;
      }
    }
  }
  // The split nursery has no parallel promotion allocator: the concurrent
  // parallel major collector keeps the simple nursery.
  if (choice.mode == SGEN_MODE_NONE && choice.minor == SGEN_MINOR_SPLIT &&
      choice.major == SGEN_MAJOR_CONCURRENT_PARALLEL) {
    // Checked after the loop because the two entries may come in either order, and only without a
    // mode, since a mode overrides both choices anyway.
    sgen_env_var_error(kParams, "Using `simple' instead.",
                       "The split nursery cannot be used with the `marksweep-conc-par' major collector.");
    choice.minor = SGEN_MINOR_SIMPLE;
  }
  return choice;
}

SgenCollectorSelection sgen_select_collectors(const SgenCollectorChoice& choice) {
  // The starting point is the concurrent major collector with the simple, fixed-size nursery. No
  // mode changes the major collector; the modes only adjust the nursery and the pause settings.
  SgenCollectorSelection s{SGEN_MAJOR_CONCURRENT, SGEN_MINOR_SIMPLE, false, 30, 0.66f};
  if (choice.mode != SGEN_MODE_NONE) {
    if (choice.major != SGEN_MAJOR_DEFAULT || choice.minor != SGEN_MINOR_DEFAULT)
      sgen_env_var_error(kParams, "Ignoring major/minor configuration",
                         "Major/minor configurations cannot be used with sgen modes");
    s.dynamic_nursery = true;
    if (choice.mode == SGEN_MODE_THROUGHPUT) {
      s.minor = SGEN_MINOR_SIMPLE_PARALLEL;
      s.max_pause_time = 0;
    } else if (choice.mode == SGEN_MODE_PAUSE) {
      s.minor = SGEN_MINOR_SIMPLE_PARALLEL;
      s.max_pause_margin = 0.5f;
    }
    // Returns before the explicit choices are looked at, which is what makes a mode win over
    // "major=" and "minor=". Balanced mode gets here with only the dynamic nursery changed.
    return s;
  }
  // DEFAULT means that nothing usable was asked for, so it must not overwrite the concrete variant
  // already in place.
  if (choice.minor != SGEN_MINOR_DEFAULT) s.minor = choice.minor;
  if (choice.major != SGEN_MAJOR_DEFAULT) s.major = choice.major;
  return s;
}

void sgen_parse_gc_params(char** opts, const SgenCollectorSelection& selection, const SgenOptionHandlers& h,
                          SgenParamsConfig* c) {
  // Copied before the loop so that entries can override what the mode implies;
  // "no-dynamic-nursery" together with a mode depends on this order.
  c->dynamic_nursery = selection.dynamic_nursery;
  c->max_pause_time = selection.max_pause_time;
  c->max_pause_margin = selection.max_pause_margin;
  bool usage_printed = false;
  for (char** p = opts; p && *p; ++p) {
    const char* opt = *p;
    // Empty entries, such as a doubled comma can leave behind, are skipped without a warning.
    if (!*opt) continue;
    // Has to come before the table, where the "mode" row would match the entry and drop its
    // number.
    if (has_prefix(opt, "mode=pause:")) {
      pause_option(opt, c);
      continue;
    }
    if (params_option(opt, selection, c)) continue;
    // The first handler to return true takes the entry and the later ones do not see it, so the
    // order major, minor, client settles a name that two of them know.
    if (h.major_handle && h.major_handle(opt)) continue;
    if (h.minor_handle && h.minor_handle(opt)) continue;
    if (h.client_handle && h.client_handle(opt)) continue;
    sgen_env_var_error(kParams, "Ignoring.", "Unknown option `%s`.", opt);
    if (!usage_printed) {
      print_params_usage(h);
      usage_printed = true;
    }
  }
}

void sgen_parse_gc_debug(char** opts, bool concurrent_major, const SgenOptionHandlers& h, SgenDebugConfig* c) {
  bool usage_printed = false;
  for (char** p = opts; p && *p; ++p) {
    const char* opt = *p;
    if (!*opt) continue;
    // A leading digit marks a debug level, which cannot clash with the table because no row name
    // starts with a digit.
    if (opt[0] >= '0' && opt[0] <= '9') {
      c->debug_level = atoi(opt);
      const char* rest = opt + 1;
      if (*rest == ':') ++rest;
      // "3:gc.log" gives level 3 and the file "gc.log"; a bare "3" leaves the file null. The
      // pointer refers to the entry itself, so the option list must live as long as debug_file is
      // used.
      c->debug_file = *rest ? rest : nullptr;
      continue;
    }
    if (debug_option(opt, concurrent_major, c)) continue;
    if (h.client_debug_handle && h.client_debug_handle(opt)) continue;
    sgen_env_var_error(kDebug, "Ignoring.", "Unknown option `%s`.", opt);
    if (!usage_printed) {
      print_debug_usage(h);
      usage_printed = true;
    }
  }
}

// Releases only the two names the record owns; debug_file belongs to the option list and is left
// alone. Clearing the pointers keeps a later parse into the same record from freeing them again.
void sgen_debug_config_free(SgenDebugConfig* c) {
  vexaeg_g_free(c->heap_dump_file);
  vexaeg_g_free(c->binary_protocol_file);
  c->heap_dump_file = c->binary_protocol_file = nullptr;
}
