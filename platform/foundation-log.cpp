// Stand-in for the Foundation log call (see foundation-log.h). A message is
// written to standard error with its newline in one write, so that messages
// from different threads do not interleave.
#include "platform/foundation-log.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <mutex>

namespace {

std::mutex sink_lock;
VexaFoundationLogSink sink = nullptr;
void* sink_user_data = nullptr;

void write_line(const char* text, size_t length) {
  char small[1024];
  char* line = length + 1 <= sizeof small ? small : static_cast<char*>(malloc(length + 1));
  if (line == nullptr)
    return;
  memcpy(line, text, length);
  line[length] = '\n';
  size_t done = 0;
  while (done < length + 1) {
    ssize_t n = write(STDERR_FILENO, line + done, length + 1 - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<size_t>(n);
  }
  if (line != small)
    free(line);
}

}  // namespace

extern "C" void vexa_foundation_log(const char* text, size_t length) {
  {
    std::lock_guard<std::mutex> hold(sink_lock);
    if (sink != nullptr) {
      sink(text, length, sink_user_data);
      return;
    }
  }
  write_line(text, length);
}

extern "C" void vexa_foundation_log_set_sink(VexaFoundationLogSink new_sink, void* user_data) {
  std::lock_guard<std::mutex> hold(sink_lock);
  sink = new_sink;
  sink_user_data = user_data;
}
