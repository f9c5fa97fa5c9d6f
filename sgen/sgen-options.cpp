// Option parsing. Each list entry is matched against a table row; a bad value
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

constexpr const char* kParams = "VEXA_GC_PARAMS";
constexpr const char* kDebug = "VEXA_GC_DEBUG";
constexpr long long kMaxNurserySize = 34359738368LL;  // 2^35
constexpr int kMinNurserySize = 512;
constexpr double kSaveTargetMin = 0.10, kSaveTargetMax = 2.00;
constexpr double kAllowanceMin = 1.00, kAllowanceMax = 10.00;

bool has_prefix(const char* s, const char* prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

// Decimal with an optional k/m/g suffix; false for an empty or bad text.
bool parse_size(const char* text, long long* out) {
  int64_t value;
  if (!vexa_gc_parse_environment_string_extract_number(text, &value)) return false;
  *out = value;
  return true;
}

bool parse_double(const char* text, double* out) {
  if (!*text) return false;
  char* end;
  *out = strtod(text, &end);
  return *end == 0;
}

// A decimal option within [min, max]; warns (keeping *value) otherwise.
void double_option(const char* name, const char* text, double min, double max, double* value) {
  double v;
  if (!parse_double(text, &v))
    sgen_env_var_error(kParams, "Using default value.", "`%s` must be a number.", name);
  else if (v < min || v > max)
    sgen_env_var_error(kParams, "Using default value.", "`%s` must be between %.2f - %.2f.", name, min, max);
  else
    *value = v;
}

void max_heap_option(const char* text, SgenParamsConfig* c) {
  long long v;
  if (!parse_size(text, &v)) {
    sgen_env_var_error(kParams, nullptr, "`max-heap-size` must be an integer.");
    return;
  }
  size_t page = (size_t)vexa_pagesize();
  c->max_heap = (size_t)v;
  if (c->max_heap % page) {
    c->max_heap = (c->max_heap + page - 1) / page * page;
    sgen_env_var_error(kParams, "Rounding up.", "`max-heap-size` size must be a multiple of %zu.", page);
  }
}

void soft_limit_option(const char* text, SgenParamsConfig* c) {
  long long v;
  if (!parse_size(text, &v))
    sgen_env_var_error(kParams, nullptr, "`soft-heap-limit` must be an integer.");
  else if (v <= 0)
    sgen_env_var_error(kParams, nullptr, "`soft-heap-limit` must be positive.");
  else
    c->soft_limit = (size_t)v;
}

void nursery_size_option(const char* text, SgenParamsConfig* c) {
  const char* fallback = "Using default value.";
  long long v;
  if (!parse_size(text, &v)) {
    sgen_env_var_error(kParams, fallback, "`nursery-size` must be an integer.");
  } else if (v <= 0 || (v & (v - 1)) != 0) {
    sgen_env_var_error(kParams, fallback, "`nursery-size` must be a power of two.");
  } else if (v < kMinNurserySize) {
    sgen_env_var_error(kParams, fallback, "`nursery-size` must be at least %d bytes.", kMinNurserySize);
  } else if (v > kMaxNurserySize) {
    sgen_env_var_error(kParams, fallback, "`nursery-size` must be smaller than %lld bytes.", kMaxNurserySize);
  } else {
    c->min_nursery_size = c->max_nursery_size = (size_t)v;
    c->dynamic_nursery = false;
  }
}

void print_params_usage(const SgenOptionHandlers& h) {
  fprintf(stderr, "\n%s must be a comma-delimited list of one or more of the following:\n", kParams);
  fprintf(stderr, "  max-heap-size=N (where N is an integer, possibly with a k, m or a g suffix)\n");
  fprintf(stderr, "  soft-heap-limit=n (where N is an integer, possibly with a k, m or a g suffix)\n");
  fprintf(stderr,
          "  mode=MODE (where MODE is 'balanced', 'throughput' or 'pause[:N]' and N is maximum pause in "
          "milliseconds)\n");
  fprintf(stderr, "  nursery-size=N (where N is an integer, possibly with a k, m or a g suffix)\n");
  fprintf(stderr, "  major=COLLECTOR (where COLLECTOR is `marksweep', `marksweep-conc' or `marksweep-conc-par')\n");
  fprintf(stderr, "  minor=COLLECTOR (where COLLECTOR is `simple' or `split')\n");
  fprintf(stderr, "  [no-]cementing\n");
  fprintf(stderr, "  [no-]dynamic-nursery\n");
  fprintf(stderr, "  remset-copy-clear-par\n");
  if (h.major_usage) h.major_usage();
  if (h.minor_usage) h.minor_usage();
  if (h.client_usage) h.client_usage();
  fprintf(stderr, " Experimental options:\n");
  fprintf(stderr, "  save-target-ratio=R (where R must be between %.2f - %.2f).\n", kSaveTargetMin, kSaveTargetMax);
  fprintf(stderr, "  default-allowance-ratio=R (where R must be between %.2f - %.2f).\n", kAllowanceMin,
          kAllowanceMax);
  fprintf(stderr, "\n");
}

void print_debug_usage(const SgenOptionHandlers& h) {
  fprintf(stderr, "\n%s must be of the format [<l>[:<filename>]|<option>]+ where <l> is a debug level 0-9.\n", kDebug);
  fprintf(stderr, "Valid <option>s are:\n");
  static const char* const kLines[] = {
      "  collect-before-allocs[=<n>]\n",
      "  verify-before-allocs[=<n>]\n",
      "  max-valloc-size=N (where N is an integer, possibly with a k, m or a g suffix)\n",
      "  check-remset-consistency\n",
      "  check-mark-bits\n",
      "  check-nursery-untag\n",
      "  verify-before-collections\n",
      "  verify-nursery-at-minor-gc\n",
      "  dump-nursery-at-minor-gc\n",
      "  disable-minor\n",
      "  disable-major\n",
      "  check-concurrent\n",
      "  clear-[nursery-]at-gc\n",
      "  clear-at-tlab-creation\n",
      "  debug-clear-at-tlab-creation\n",
      "  check-scan-starts\n",
      "  print-allowance\n",
      "  print-pinning\n",
      "  print-gchandles\n",
      "  coop-no-stack-scan\n",
      "  heap-dump=<filename>\n",
      "  binary-protocol=<filename>[:<file-size-limit>]\n",
      "  nursery-canaries\n",
  };
  for (const char* line : kLines) fputs(line, stderr);
  if (h.client_debug_usage) h.client_debug_usage();
  fprintf(stderr, "\n");
}

bool is_choice_entry(const char* opt) {
  return has_prefix(opt, "major=") || has_prefix(opt, "minor=") || has_prefix(opt, "mode=");
}

// The exact-match switches of "VEXA_GC_PARAMS".
bool params_switch(const char* opt, const SgenCollectorSelection& s, SgenParamsConfig* c) {
  if (!strcmp(opt, "cementing")) {
    c->cementing = true;
  } else if (!strcmp(opt, "no-cementing")) {
    c->cementing = false;
  } else if (!strcmp(opt, "precleaning")) {
    c->precleaning = true;
  } else if (!strcmp(opt, "no-precleaning")) {
    c->precleaning = false;
  } else if (!strcmp(opt, "dynamic-nursery")) {
    if (s.minor == SGEN_MINOR_SPLIT)
      sgen_env_var_error(kParams, "Using default value.", "dynamic-nursery not supported with split-nursery.");
    else
      c->dynamic_nursery = true;
  } else if (!strcmp(opt, "no-dynamic-nursery")) {
    c->dynamic_nursery = false;
  } else if (!strcmp(opt, "remset-copy-clear-par")) {
    if (s.minor != SGEN_MINOR_SIMPLE_PARALLEL)
      sgen_env_var_error(kParams, "Using default value.",
                         "parallel remset copy clear only supported with minor=simple-par.");
    else
      c->remset_copy_clear_par = true;
  } else {
    return false;
  }
  return true;
}

// The "name=value" rows of "VEXA_GC_PARAMS".
bool params_value(const char* opt, SgenParamsConfig* c) {
  const char* eq = strchr(opt, '=');
  if (!eq) return false;
  const char* value = eq + 1;
  size_t len = (size_t)(eq - opt);
  auto is = [&](const char* name) { return strlen(name) == len && !strncmp(opt, name, len); };
  if (is("max-heap-size"))
    max_heap_option(value, c);
  else if (is("soft-heap-limit"))
    soft_limit_option(value, c);
  else if (is("nursery-size"))
    nursery_size_option(value, c);
  else if (is("save-target-ratio"))
    double_option("save-target-ratio", value, kSaveTargetMin, kSaveTargetMax, &c->save_target);
  else if (is("default-allowance-ratio"))
    double_option("default-allowance-ratio", value, kAllowanceMin, kAllowanceMax, &c->allowance_ratio);
  else
    return false;
  return true;
}

void pause_option(const char* opt, SgenParamsConfig* c) {
  const char* digits = opt + strlen("mode=pause:");
  int ms = atoi(digits);
  if (ms <= 0)
    sgen_env_var_error(kParams, "Using default", "Invalid maximum pause time for `pause` sgen mode");
  else
    c->max_pause_time = ms;
}

// A number after "name=" for the allocation debug hooks; 1 without "=".
int count_option(const char* opt, const char* name) {
  size_t n = strlen(name);
  return opt[n] == '=' ? atoi(opt + n + 1) : 1;
}

void binary_protocol_option(const char* value, SgenDebugConfig* c) {
  const char* colon = strrchr(value, ':');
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
    limit = -1;
  }
  c->binary_protocol_limit = limit;
}

// The rows of "VEXA_GC_DEBUG" other than the debug level.
bool debug_option(const char* opt, bool concurrent_major, SgenDebugConfig* c) {
  auto is = [&](const char* name) { return !strcmp(opt, name); };
  auto counted = [&](const char* name) {
    size_t n = strlen(name);
    return !strncmp(opt, name, n) && (opt[n] == 0 || opt[n] == '=');
  };
  if (is("print-allowance")) {
    c->print_allowance = true;
  } else if (is("print-pinning")) {
    c->print_pinning = true;
  } else if (is("print-gchandles")) {
    c->print_gchandles = true;
  } else if (counted("verify-before-allocs")) {
    c->verify_before_allocs = count_option(opt, "verify-before-allocs");
    c->has_per_allocation_action = true;
  } else if (counted("collect-before-allocs")) {
    c->collect_before_allocs = count_option(opt, "collect-before-allocs");
    c->has_per_allocation_action = true;
  } else if (has_prefix(opt, "max-valloc-size=")) {
    long long v;
    if (parse_size(opt + strlen("max-valloc-size="), &v))
      c->max_valloc_size = v;
    else
      sgen_env_var_error(kDebug, nullptr, "`max-valloc-size` must be an integer.");
  } else if (is("verify-before-collections")) {
    c->whole_heap_check = true;
  } else if (is("check-remset-consistency")) {
    c->remset_consistency = true;
    c->clear_policy = CLEAR_AT_GC;
  } else if (is("mod-union-consistency-check")) {
    if (concurrent_major)
      c->mod_union_check = true;
    else
      sgen_env_var_error(kDebug, "Ignoring.", "`mod-union-consistency-check` only works with concurrent major collector.");
  } else if (is("check-mark-bits")) {
    c->check_mark_bits = true;
  } else if (is("check-nursery-untag")) {
    c->check_nursery_untag = true;
  } else if (is("clear-at-gc") || is("clear-nursery-at-gc")) {
    c->clear_policy = CLEAR_AT_GC;
  } else if (is("clear-at-tlab-creation")) {
    c->clear_policy = CLEAR_AT_TLAB_CREATION;
  } else if (is("debug-clear-at-tlab-creation")) {
    c->clear_policy = CLEAR_AT_TLAB_CREATION_DEBUG;
  } else if (is("check-scan-starts")) {
    c->scan_starts_check = true;
  } else if (is("verify-nursery-at-minor-gc")) {
    c->verify_nursery = true;
  } else if (is("check-concurrent")) {
    if (concurrent_major) {
      c->concurrent_checks = true;
      c->clear_policy = CLEAR_AT_GC;
    } else {
      sgen_env_var_error(kDebug, "Ignoring.", "`check-concurrent` only works with concurrent major collectors.");
    }
  } else if (is("dump-nursery-at-minor-gc")) {
    c->dump_nursery = true;
  } else if (is("disable-minor")) {
    c->disable_minor = true;
  } else if (is("disable-major")) {
    c->disable_major = true;
  } else if (has_prefix(opt, "heap-dump=")) {
    c->clear_policy = CLEAR_AT_GC;
    vexaeg_g_free(c->heap_dump_file);
    c->heap_dump_file = vexaeg_g_strdup(opt + strlen("heap-dump="));
  } else if (has_prefix(opt, "binary-protocol=")) {
    binary_protocol_option(opt + strlen("binary-protocol="), c);
  } else if (is("nursery-canaries")) {
    c->verify_nursery = true;
    c->nursery_canaries = true;
  } else if (is("coop-no-stack-scan")) {
    c->coop_no_stack_scan = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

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
    sgen_env_var_error(kParams, "Using `simple' instead.",
                       "The split nursery cannot be used with the `marksweep-conc-par' major collector.");
    choice.minor = SGEN_MINOR_SIMPLE;
  }
  return choice;
}

SgenCollectorSelection sgen_select_collectors(const SgenCollectorChoice& choice) {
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
    return s;
  }
  if (choice.minor != SGEN_MINOR_DEFAULT) s.minor = choice.minor;
  if (choice.major != SGEN_MAJOR_DEFAULT) s.major = choice.major;
  return s;
}

void sgen_parse_gc_params(char** opts, const SgenCollectorSelection& selection, const SgenOptionHandlers& h,
                          SgenParamsConfig* c) {
  c->dynamic_nursery = selection.dynamic_nursery;
  c->max_pause_time = selection.max_pause_time;
  c->max_pause_margin = selection.max_pause_margin;
  bool usage_printed = false;
  for (char** p = opts; p && *p; ++p) {
    const char* opt = *p;
    if (!*opt) continue;
    if (has_prefix(opt, "mode=pause:")) {
      pause_option(opt, c);
      continue;
    }
    if (is_choice_entry(opt)) continue;
    if (params_switch(opt, selection, c) || params_value(opt, c)) continue;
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
    if (opt[0] >= '0' && opt[0] <= '9') {
      c->debug_level = atoi(opt);
      const char* rest = opt + 1;
      if (*rest == ':') ++rest;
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

void sgen_debug_config_free(SgenDebugConfig* c) {
  vexaeg_g_free(c->heap_dump_file);
  vexaeg_g_free(c->binary_protocol_file);
  c->heap_dump_file = c->binary_protocol_file = nullptr;
}
