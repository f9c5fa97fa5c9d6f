// Assertion reports with the collector's source paths, and the debug log
// printer (time stamp, level test, flush after every line).
#include <stdarg.h>
#include <string.h>
#include <time.h>

#include "sgen/sgen-conf.h"

int sgen_gc_debug_level = 0;
FILE* sgen_gc_debug_file = nullptr;

namespace {
// Copies file without its extension into buf ("sgen/sgen-gc.cpp" -> "sgen/sgen-gc").
// Leading "./" and "../" of a build-relative path are dropped too.
const char* strip_extension(const char* file, char* buf, size_t size) {
  while (!strncmp(file, "../", 3) || !strncmp(file, "./", 2)) file += file[1] == '/' ? 2 : 3;
  const char* dot = strrchr(file, '.');
  const char* slash = strrchr(file, '/');
  size_t len = dot && (!slash || dot > slash) ? (size_t)(dot - file) : strlen(file);
  if (len >= size) len = size - 1;
  memcpy(buf, file, len);
  buf[len] = 0;
  return buf;
}
}  // namespace

extern "C" void sgen_assertion_failed(const char* file, int line, const char* condition) {
  char path[256];
  vexa_assertion_message(strip_extension(file, path, sizeof path), line, condition);
}

extern "C" void sgen_assertion_unreachable(const char* file, int line) {
  char path[256];
  vexa_assertion_message_unreachable(strip_extension(file, path, sizeof path), line);
}

extern "C" void sgen_debug_timestamp(char* buf, size_t size) {
  time_t now = time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  strftime(buf, size, "%Y-%m-%d %H:%M:%S", &tm);
}

extern "C" void sgen_debug_printf(const char* format, ...) {
  FILE* out = sgen_gc_debug_file ? sgen_gc_debug_file : stderr;
  va_list args;
  va_start(args, format);
  vfprintf(out, format, args);
  va_end(args);
  fflush(out);
}
