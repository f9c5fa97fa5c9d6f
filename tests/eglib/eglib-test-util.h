// Helpers shared by the container-library tests: capture of the system-log
// stand-in, capture of a file descriptor, and checks run in a child process.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "eglib/glib.h"
#include "platform/os-log.h"

namespace eglib_test {

// Collects every system-log line while alive.
class OsLogCapture {
 public:
  OsLogCapture() { vexa_os_log_set_capture(&OsLogCapture::hook, this); }
  ~OsLogCapture() { vexa_os_log_set_capture(nullptr, nullptr); }
  OsLogCapture(const OsLogCapture&) = delete;
  OsLogCapture& operator=(const OsLogCapture&) = delete;

  std::vector<std::pair<os_log_type_t, std::string>> lines;

 private:
  static void hook(os_log_type_t type, const char* line, void* self) {
    static_cast<OsLogCapture*>(self)->lines.emplace_back(type, line);
  }
};

// Redirects a file descriptor into a temporary file until text() is called.
class FdCapture {
 public:
  explicit FdCapture(int fd) : fd_(fd) {
    fflush(nullptr);
    char name[] = "/tmp/eglib-capture-XXXXXX";
    file_ = mkstemp(name);
    unlink(name);
    saved_ = dup(fd_);
    dup2(file_, fd_);
  }
  ~FdCapture() { restore(); }
  FdCapture(const FdCapture&) = delete;
  FdCapture& operator=(const FdCapture&) = delete;

  std::string text() {
    restore();
    std::string out;
    lseek(file_, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(file_, buffer, sizeof(buffer))) > 0)
      out.append(buffer, (size_t)n);
    return out;
  }

 private:
  void restore() {
    if (saved_ >= 0) {
      fflush(nullptr);
      dup2(saved_, fd_);
      close(saved_);
      saved_ = -1;
    }
  }
  int fd_;
  int file_;
  int saved_ = -1;
};

// Reports a failed check of a child process on standard error, where the
// death-test machinery shows it.
inline bool child_check(bool ok, const std::string& what) {
  if (!ok)
    fprintf(stderr, "child check failed: %s\n", what.c_str());
  return ok;
}

}  // namespace eglib_test
