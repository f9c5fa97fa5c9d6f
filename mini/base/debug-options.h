// The JIT's debug switches (set from "VEXA_DEBUG" by the start-up code): one
// process-wide record of 32-bit flags, all 0 at start, in the record's field
// order, and the parser of the option words (mini/base/debug-options.def). The code generator reads "single-imm-size", "init-stacks",
// "use-fallback-tls", "dyn-runtime-invoke" and "keep-delegates" from it.
#pragma once

#include <stdint.h>

#include "utils/thread-dump-dir.h"

struct MiniDebugOptions {
  int32_t handle_sigint;
  int32_t keep_delegates;
  int32_t reverse_pinvoke_exceptions;
  int32_t collect_pagefault_stats;
  int32_t break_on_unverified;
  int32_t casts;
  int32_t no_gdb_backtrace;
  int32_t suspend_on_native_crash;
  int32_t suspend_on_exception;
  int32_t suspend_on_unhandled;
  int32_t dyn_runtime_invoke;
  int32_t lldb;
  int32_t llvm_disable_inlining;
  int32_t llvm_disable_implicit_null_checks;
  int32_t use_fallback_tls;
  int32_t gen_seq_points;
  int32_t no_compact_seq_points;
  int32_t single_imm_size;
  int32_t explicit_null_checks;
  int32_t init_stacks;
  int32_t soft_breakpoints;
  int32_t check_pinvoke_callconv;
  int32_t native_debugger_break;
  int32_t disable_omit_fp;
  int32_t verbose_gdb;
  int32_t test_tailcall_require;
  int32_t weak_memory_model;
  int32_t aot_skip_set;
  int32_t aot_skip;
  int32_t top_runtime_invoke_unhandled;
};

extern "C" {
extern MiniDebugOptions mini_debug_options;
// Address of mini_debug_options (the second form is the one components use).
MiniDebugOptions* mini_get_debug_options(void);
MiniDebugOptions* get_mini_debug_options(void);

// One option word: true when accepted (the empty word is accepted and does
// nothing), false for an unknown word.
bool mini_parse_debug_option(const char* option);
// The value of "VEXA_DEBUG": each comma-separated piece in order. The first
// rejected piece prints "Invalid option for the VEXA_DEBUG env variable: %s\n"
// and the list of available options, then exits with status 1.
void mini_parse_debug_options(const char* text);

// Process settings that debug options change besides the record: partial
// generic sharing, the alignment of small structures in field layout, and the
// directory thread dumps are written to (utils/thread-dump-dir.h).
void vexa_set_partial_sharing_supported(int supported);
int vexa_partial_sharing_supported(void);
extern int vexa_align_small_structs;
}
