// Thread dumps (see thread-dump.h).
#include "metadata/threads/thread-dump.h"

#include "metadata/threads/finalizer-handshake.h"
#include "metadata/threads/thread-attach.h"
#include "utils/collector-services.h"
#include "utils/thread-info.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <memory>

namespace {

// Null until the engine installs a walker; a dump made before then lists thread names without
// frames.
std::atomic<VexaThreadDumpWalker> dump_walker{nullptr};
// A flag rather than a count: several requests made before the finaliser thread gets to them give
// one dump.
std::atomic<bool> thread_dump_requested{false};

}  // namespace

extern "C" {

void vexa_threads_install_dump_walker(VexaThreadDumpWalker walker) { dump_walker = walker; }

// Called from the quit-signal handler: a flag and a semaphore post, both
// async-signal-safe; the finaliser thread writes the dump when it wakes.
void vexa_threads_request_thread_dump(void) {
  // Set before the wake-up, so that the finaliser thread finds the request when it looks.
  thread_dump_requested = true;
  vexa_gc_finalize_notify();
}
bool vexa_threads_thread_dump_requested(void) { return thread_dump_requested; }

void vexa_gstring_append_thread_name(GString* text, VexaInternalThread* thread) {
  // A set name wins over the pool-worker text. It is appended by length, so it needs no
  // terminator.
  if (thread->name_chars)
    vexaeg_g_string_append_len(text, thread->name_chars, thread->name_length);
  else if (thread->pool_worker)
    vexaeg_g_string_append(text, "<threadpool thread>");
  else
    vexaeg_g_string_append(text, "<unnamed thread>");
}

void vexa_thread_dump_append_thread(GString* text, VexaInternalThread* thread, const VexaThreadDumpFrame* frames,
                                    int count) {
  vexaeg_g_string_append(text, "\n\"");
  vexa_gstring_append_thread_name(text, thread);
  vexaeg_g_string_append(text, "\"\n");
  // A frame that is not managed prints only its offset, in at least five hex digits: 31 becomes
  // "at <unknown> <0x0001f>".
  for (int i = 0; i < count; i++) {
    if (frames[i].managed)
      vexaeg_g_string_append_printf(text, "  %s\n", frames[i].description);
    else
      vexaeg_g_string_append_printf(text, "  at <unknown> <0x%05x>\n", frames[i].native_offset);
  }
}

void vexa_thread_internal_describe(VexaInternalThread* thread, GString* text) {
  vexaeg_g_string_append_printf(text, ", thread handle : %p", static_cast<void*>(thread->thread_handle));
  if (thread->registry_entry) {
    vexaeg_g_string_append(text, ", state : ");
    vexa_thread_info_describe_interrupt_token(thread->registry_entry, text);
  }
  // A null array appends nothing, while an empty one appends ", owns : []".
  if (auto* locks = static_cast<GPtrArray*>(thread->owned_locks)) {
    vexaeg_g_string_append(text, ", owns : [");
    for (unsigned i = 0; i < locks->len; i++)
      vexaeg_g_string_append_printf(text, i == 0 ? "%p" : ", %p", locks->pdata[i]);
    vexaeg_g_string_append(text, "]");
  }
}

// The file is created, never opened: O_EXCL refuses an existing file and
// O_NOFOLLOW a symbolic link planted in its place, so a dump never writes
// through a link into another file.
FILE* vexa_thread_dump_create_file(const char* dir, const struct timeval* now) {
  struct tm local;
  const time_t seconds = now->tv_sec;
  localtime_r(&seconds, &local);
  char stamp[80];
  strftime(stamp, sizeof stamp, "%Y-%m-%d_%H:%M:%S", &local);
  // Milliseconds are cut, not rounded: 42999 microseconds give ".042.tdump". A second dump in the
  // same millisecond would get the same name and is refused by O_EXCL.
  char* path = vexaeg_g_strdup_printf("%s/%s.%03ld.tdump", dir, stamp, (long)(now->tv_usec / 1000));
  // Mode 0600 leaves the dump to its owner, and O_CLOEXEC keeps the descriptor out of programs the
  // process executes.
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  vexaeg_g_free(path);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "w");
  // A failed fdopen does not take over the descriptor, so it is closed here; otherwise closing the
  // stream closes it.
  if (!file) close(fd);
  return file;
}

void vexa_threads_write_thread_dump(VexaInternalThread** threads, int count) {
  FILE* output = nullptr;
  if (const char* thread_dump_dir = vexa_get_thread_dump_dir()) {
    struct timeval now;
    if (gettimeofday(&now, nullptr) != 0)
      vexaeg_g_error("gettimeofday() failed; errno is %d (%s)", errno, strerror(errno));
    output = vexa_thread_dump_create_file(thread_dump_dir, &now);
  }
  // Reached both without a dump directory and when the file could not be created, so the dump
  // still goes somewhere.
  if (!output) {
    output = stdout;
    fputs("Full thread dump:\n", output);
  }
  // On the heap because of its size: 256 frames of about 200 bytes each are some 50 KB.
  auto frames = std::make_unique<VexaThreadDumpFrame[]>(VEXA_THREAD_DUMP_MAX_FRAMES);
  const VexaThreadDumpWalker walker = dump_walker;
  for (int i = 0; i < count && i < VEXA_THREAD_DUMP_MAX_THREADS; i++) {
    // Cleared for each thread, so that no frame text of the previous one remains.
    memset(frames.get(), 0, sizeof(VexaThreadDumpFrame) * VEXA_THREAD_DUMP_MAX_FRAMES);
    const int n = walker ? walker(threads[i], frames.get(), VEXA_THREAD_DUMP_MAX_FRAMES) : 0;
    GString* text = vexaeg_g_string_new(nullptr);
    vexa_thread_dump_append_thread(text, threads[i], frames.get(), n);
    fprintf(output, "%s", text->str);
    // Flushed after each thread, so the finished parts are already out if a later stack walk hangs
    // or crashes.
    fflush(output);
    vexaeg_g_string_free(text, true);
  }
  if (output != stdout) fclose(output);
  thread_dump_requested = false;
}

void vexa_threads_perform_thread_dump(void) {
  // The finaliser thread can also wake for other work; without a request there is nothing to
  // write.
  if (!thread_dump_requested) return;
  VexaInternalThread* threads[VEXA_THREAD_DUMP_MAX_THREADS];
  VexaGCHandle handles[VEXA_THREAD_DUMP_MAX_THREADS];
  const int count = vexa_threads_collect(threads, VEXA_THREAD_DUMP_MAX_THREADS, handles);
  vexa_threads_write_thread_dump(threads, count);
  // The handles are freed only after writing, since the walker and the name lookup use the records
  // until then.
  for (int i = 0; i < count; i++) vexa_gchandle_free_internal(handles[i]);
}
}
