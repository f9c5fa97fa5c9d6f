// Thread dumps: for each managed thread (at most 128) its quoted name and up
// to 256 stack frames, written to a new file in the dump directory or, without
// one, to standard output.
//
// Frames come from the execution engine's stack walk; the dump reaches it
// through `VexaThreadDumpWalker`, which the engine installs (tests install
// scripted frames).
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <sys/time.h>

#include "eglib/glib.h"
#include "metadata/threads/internal-thread.h"
#include "utils/thread-dump-dir.h"

enum { VEXA_THREAD_DUMP_MAX_THREADS = 128, VEXA_THREAD_DUMP_MAX_FRAMES = 256 };

// One frame as the dump prints it: a managed frame with its description
// (method and native offset), or the native offset of anything else.
struct VexaThreadDumpFrame {
  bool managed;
  char description[192];
  uint32_t native_offset;
};

// Collects up to `max` innermost frames of a thread (the calling one walks
// its own stack; another is suspended while it is walked); returns the count.
typedef int (*VexaThreadDumpWalker)(VexaInternalThread* thread, VexaThreadDumpFrame* frames, int max);

extern "C" {
void vexa_threads_install_dump_walker(VexaThreadDumpWalker walker);

// Requests a dump and wakes the finaliser thread, which writes it.
void vexa_threads_request_thread_dump(void);
// Writes the requested dump (nothing without a request): the threads of the
// thread table, at most 128, each kept alive by a strong GC handle meanwhile.
void vexa_threads_perform_thread_dump(void);
bool vexa_threads_thread_dump_requested(void);

// Appends the thread's name, "<threadpool thread>" or "<unnamed thread>".
void vexa_gstring_append_thread_name(GString* text, VexaInternalThread* thread);
// Appends what a crash report says of a thread beside its name: its handle,
// its wait state ("not waiting", "waiting", "interrupted state") when it is
// registered, and the locks it owns when it records any.
void vexa_thread_internal_describe(VexaInternalThread* thread, GString* text);
// Appends one thread's part of the dump.
void vexa_thread_dump_append_thread(GString* text, VexaInternalThread* thread, const VexaThreadDumpFrame* frames,
                                    int count);
// Creates the dump file "<dir>/<local time>.<ms>.tdump" for the moment `now`;
// null when it cannot be created. The file must be new: an existing file or a
// symbolic link in its place is refused.
FILE* vexa_thread_dump_create_file(const char* dir, const struct timeval* now);
// Writes the dump of the given threads (each walked through the installed
// walker) to the dump file, or to standard output after "Full thread dump:\n".
void vexa_threads_write_thread_dump(VexaInternalThread** threads, int count);
}
