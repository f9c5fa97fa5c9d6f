// Parsing of "VEXA_GC_PARAMS" and "VEXA_GC_DEBUG", separate from start-up so
// that every option row can be tested in one process: each pass takes the
// split option list and fills a configuration record. Warnings and usage
// texts go to standard error, one line per bad option and one usage text per
// pass; the collectors' and the runtime side's own options are offered to the
// handlers passed in.
#pragma once

#include <stddef.h>

enum SgenMajorChoice { SGEN_MAJOR_DEFAULT, SGEN_MAJOR_SERIAL, SGEN_MAJOR_CONCURRENT, SGEN_MAJOR_CONCURRENT_PARALLEL };
enum SgenMinorChoice { SGEN_MINOR_DEFAULT, SGEN_MINOR_SIMPLE, SGEN_MINOR_SIMPLE_PARALLEL, SGEN_MINOR_SPLIT };
enum SgenModeChoice { SGEN_MODE_NONE, SGEN_MODE_BALANCED, SGEN_MODE_THROUGHPUT, SGEN_MODE_PAUSE };

struct SgenCollectorChoice {
  SgenMajorChoice major = SGEN_MAJOR_DEFAULT;
  SgenMinorChoice minor = SGEN_MINOR_DEFAULT;
  SgenModeChoice mode = SGEN_MODE_NONE;
};

// The outcome of the collector choice: which variants, and the settings a
// mode implies.
struct SgenCollectorSelection {
  SgenMajorChoice major;  // never DEFAULT
  SgenMinorChoice minor;  // never DEFAULT
  bool dynamic_nursery;
  int max_pause_time;
  float max_pause_margin;
};

struct SgenParamsConfig {
  size_t max_heap = 0;
  size_t soft_limit = 0;
  bool dynamic_nursery = false;
  size_t min_nursery_size = 0;
  size_t max_nursery_size = 0;
  bool cementing = true;
  bool precleaning = true;
  bool remset_copy_clear_par = false;
  double save_target = 0;
  double allowance_ratio = 0;
  int max_pause_time = 30;
  float max_pause_margin = 0.66f;
};

struct SgenDebugConfig {
  int debug_level = 0;
  const char* debug_file = nullptr;  // points into the option list
  bool print_allowance = false;
  bool print_pinning = false;
  bool print_gchandles = false;
  int verify_before_allocs = 0;
  int collect_before_allocs = 0;
  bool has_per_allocation_action = false;
  long long max_valloc_size = 0;  // 0: no limit given
  bool whole_heap_check = false;
  bool remset_consistency = false;
  bool mod_union_check = false;
  bool check_mark_bits = false;
  bool check_nursery_untag = false;
  int clear_policy = 1;
  bool scan_starts_check = false;
  bool verify_nursery = false;
  bool concurrent_checks = false;
  bool dump_nursery = false;
  bool disable_minor = false;
  bool disable_major = false;
  bool nursery_canaries = false;
  bool coop_no_stack_scan = false;
  char* heap_dump_file = nullptr;        // newly allocated
  char* binary_protocol_file = nullptr;  // newly allocated
  long long binary_protocol_limit = 0;
};

// Options the installed collectors and the runtime side take themselves.
struct SgenOptionHandlers {
  bool (*major_handle)(const char* opt);
  void (*major_usage)(void);
  bool (*minor_handle)(const char* opt);  // null: no options
  void (*minor_usage)(void);
  bool (*client_handle)(const char* opt);
  void (*client_usage)(void);
  bool (*client_debug_handle)(const char* opt);
  void (*client_debug_usage)(void);
};

// First pass: only "major=", "minor=" and "mode=".
SgenCollectorChoice sgen_parse_collector_choice(char** opts);
// The collector choice with the settings a mode implies.
SgenCollectorSelection sgen_select_collectors(const SgenCollectorChoice& choice);
// Second pass over "VEXA_GC_PARAMS".
void sgen_parse_gc_params(char** opts, const SgenCollectorSelection& selection, const SgenOptionHandlers& handlers,
                          SgenParamsConfig* config);
// "VEXA_GC_DEBUG".
void sgen_parse_gc_debug(char** opts, bool concurrent_major, const SgenOptionHandlers& handlers,
                         SgenDebugConfig* config);
void sgen_debug_config_free(SgenDebugConfig* config);
