// The collector's shared vocabulary: the descriptor word, the assertion and
// fatal-error macros, and the debug log.
//
// Broken invariants stop the process. Assertions report through the runtime's
// assertion printer with the collector's own source path ("sgen/sgen-gray"
// for sgen/sgen-gray.cpp), fatal errors log at the error level, which ends the
// process. The debug log goes to standard error or to the file named in
// "VEXA_GC_DEBUG"; each line starts with a local time stamp and is written
// only when the debug level is at least the line's level.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "eglib/glib.h"
#include "metadata/objects/sgen-client.h"

typedef uintptr_t SgenDescriptor;

extern "C" {
// Reports "* Assertion at %s:%d, condition `%s' not met" with the file's
// extension removed, and aborts.
[[noreturn]] void sgen_assertion_failed(const char* file, int line, const char* condition);
[[noreturn]] void sgen_assertion_unreachable(const char* file, int line);

extern int sgen_gc_debug_level;
extern FILE* sgen_gc_debug_file;
// Writes the local time as "%Y-%m-%d %H:%M:%S" into buf.
void sgen_debug_timestamp(char* buf, size_t size);
// Writes to the debug log and flushes it.
void sgen_debug_printf(const char* format, ...) VEXAEG_PRINTF(1, 2);
}

#define SGEN_ASSERT_TEXT(expr, text)                                                   \
  do {                                                                                 \
    if (G_UNLIKELY(!(expr))) sgen_assertion_failed(__FILE__, __LINE__, text);          \
  } while (0)
#define SGEN_ASSERT(expr) SGEN_ASSERT_TEXT(expr, #expr)
#define SGEN_UNREACHABLE() sgen_assertion_unreachable(__FILE__, __LINE__)
// A fatal error: logged at the error level with a null domain; never returns.
#define SGEN_FATAL(...) vexaeg_g_error(__VA_ARGS__)

// A debug-log line whose format begins with "%s " for the time stamp.
#define SGEN_LOG(level, format, ...)                            \
  do {                                                          \
    if (G_UNLIKELY((level) <= sgen_gc_debug_level)) {           \
      char sgen_log_ts_[32];                                    \
      sgen_debug_timestamp(sgen_log_ts_, sizeof sgen_log_ts_);  \
      sgen_debug_printf(format, sgen_log_ts_, ##__VA_ARGS__);   \
    }                                                           \
  } while (0)

#define SGEN_ALIGN_UP(size) (((size) + 7) & ~(size_t)7)
