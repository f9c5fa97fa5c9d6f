/*
 * Stand-in for the unified system log (see os-log.h).
 *
 * A message is formatted into a stack buffer (falling back to the heap for
 * long texts), given a trailing newline when it lacks one, and written with
 * one write() so that lines from different threads do not interleave. The
 * formatter never calls back into the runtime's allocator: it also reports
 * that allocator's failures.
 */
#include "platform/os-log.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <syslog.h>
#include <unistd.h>

#include <atomic>

#include "platform/write-all.h"

struct os_log_s {
  int unused;
};

struct os_log_s _os_log_default = {0};

namespace {

std::atomic<VexaOsLogCapture> capture_hook{nullptr};
std::atomic<void*> capture_user_data{nullptr};
std::atomic<bool> use_syslog{false};
std::atomic<bool> default_enabled{true};
std::atomic<bool> error_enabled{true};

// Copies the format without the "{public}" / "{private}" annotations that may
// follow a '%'. Formats longer than the buffer are cut (the runtime's own
// formats are short literals).
void strip_annotations(const char* format, char* out, size_t out_size) {
  size_t o = 0;
  for (const char* p = format; *p && o + 1 < out_size; ++p) {
    out[o++] = *p;
    if (*p == '%' && p[1] == '{') {
      const char* close = strchr(p + 1, '}');
      if (close)
        p = close;
    }
  }
  out[o] = '\0';
}

void emit(os_log_type_t type, const char* format, va_list args) {
  char plain_format[512];
  strip_annotations(format, plain_format, sizeof(plain_format));

  char stack_buffer[2048];
  char* text = stack_buffer;
  char* heap = nullptr;
  va_list copy;
  va_copy(copy, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int needed = vsnprintf(stack_buffer, sizeof(stack_buffer) - 1, plain_format, args);
  if (needed >= (int)sizeof(stack_buffer) - 1) {
    heap = static_cast<char*>(malloc((size_t)needed + 2));
    if (heap) {
      vsnprintf(heap, (size_t)needed + 1, plain_format, copy);
      text = heap;
    } else {
      needed = (int)sizeof(stack_buffer) - 2;
    }
  }
#pragma GCC diagnostic pop
  va_end(copy);
  if (needed < 0) {
    free(heap);
    return;
  }
  size_t len = strlen(text);

  if (VexaOsLogCapture hook = capture_hook.load(std::memory_order_acquire)) {
    hook(type, text, capture_user_data.load(std::memory_order_acquire));
  } else if (use_syslog.load(std::memory_order_relaxed)) {
    syslog(type == OS_LOG_TYPE_ERROR ? LOG_ERR : LOG_NOTICE, "%s", text);
  } else {
    if (len == 0 || text[len - 1] != '\n') {
      text[len++] = '\n';  // room was kept for it in both buffers
      text[len] = '\0';
    }
    vexa_platform_write_all(STDERR_FILENO, text, len);
  }
  free(heap);
}

}  // namespace

extern "C" bool os_log_type_enabled(os_log_t, os_log_type_t type) {
  return type == OS_LOG_TYPE_ERROR ? error_enabled.load(std::memory_order_relaxed)
                                   : default_enabled.load(std::memory_order_relaxed);
}

extern "C" void _os_log_impl(os_log_t, os_log_type_t type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  emit(type, format, args);
  va_end(args);
}

extern "C" void _os_log_error_impl(os_log_t, os_log_type_t type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  emit(type, format, args);
  va_end(args);
}

extern "C" void vexa_os_log_set_capture(VexaOsLogCapture hook, void* user_data) {
  capture_user_data.store(user_data, std::memory_order_release);
  capture_hook.store(hook, std::memory_order_release);
}

extern "C" void vexa_os_log_use_syslog(bool enabled) {
  use_syslog.store(enabled, std::memory_order_relaxed);
}

extern "C" void vexa_os_log_set_type_enabled(os_log_type_t type, bool enabled) {
  (type == OS_LOG_TYPE_ERROR ? error_enabled : default_enabled).store(enabled, std::memory_order_relaxed);
}
