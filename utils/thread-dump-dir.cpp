// The thread-dump directory setting (see the header).
#include "utils/thread-dump-dir.h"

#include "eglib/glib.h"

namespace {
char* thread_dump_dir;
}  // namespace

extern "C" {
void vexa_set_thread_dump_dir(const char* dir) {
  char* previous = thread_dump_dir;
  thread_dump_dir = dir ? vexaeg_g_strdup(dir) : nullptr;
  vexaeg_g_free(previous);
}
const char* vexa_get_thread_dump_dir(void) { return thread_dump_dir; }
}
