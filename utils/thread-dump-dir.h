// The directory thread dumps are written to: set by the debug option
// "thread-dump-dir=", read by the thread services when they write a dump.
// Kept here, below both, so that the two share one setting.
#pragma once

extern "C" {
// Stores a copy of `dir` (null: dumps go to standard output).
void vexa_set_thread_dump_dir(const char* dir);
// The stored directory, or null.
const char* vexa_get_thread_dump_dir(void);
}
