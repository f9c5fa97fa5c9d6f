// Small self-contained services: the size parser of the collector's options,
// the table of signal names used by crash reports, and a search in a sorted
// array.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {
// Parses a decimal number with an optional k/m/g suffix (any case; shifts of
// 10, 20, 30). False for an empty text, a bad suffix, an overflow, or a
// scaled value that does not fit in 64 bits (negative scaled values included).
bool vexa_gc_parse_environment_string_extract_number(const char* str, int64_t* out);

void vexa_load_signames(void);
// The name of a fatal signal ("SIGSEGV", ...); "UNKNOWN" before loading or
// for a signal not in the table.
const char* vexa_get_signame(int signo);

void* vexa_binary_search(const void* key, const void* array, size_t array_length, size_t elem_size,
                         int (*comparer)(const void* key, const void* element));
}
