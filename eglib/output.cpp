/*
 * The container library's print and log layer and the assertion reporters.
 *
 * Three replaceable handlers carry every diagnostic of the runtime: the print
 * handler (vexaeg_g_print), the print-error handler (vexaeg_g_printerr) and
 * the log handler (vexaeg_g_log). Each starts null and the first use installs
 * the default, which writes to the system log. A log call formats its text and
 * hands it to the handler; whether the process stops is the handler's
 * decision: the default stops it for the error level (the `fatal` set).
 *
 * While crash reporting runs (an abort function installed through
 * vexaeg_assertion_disable_global) log calls bypass the handlers: the text is
 * formatted on the stack and written raw to file descriptor 1.
 *
 * Assertion failures end in vexaeg_assertion_message, which logs at the error
 * level and aborts should the handler come back, so a failed assertion never
 * ends with a success status.
 *
 * Handler words are atomics: they are installed at start-up and read by any
 * thread that prints.
 */
#include "eglib/glib.h"
#include "eglib/output-internal.h"
#include "platform/os-log.h"
#include "platform/write-all.h"

#include <string.h>
#include <unistd.h>

#include <atomic>

extern "C" {
char* failure_assertion = nullptr;
}

namespace {

std::atomic<GPrintFunc> stdout_handler{nullptr};
std::atomic<GPrintFunc> stderr_handler{nullptr};
std::atomic<GLogFunc> default_log_func{nullptr};
std::atomic<void*> default_log_func_user_data{nullptr};
std::atomic<GAbortFunc> internal_abort_func{nullptr};
constexpr int fatal = G_LOG_LEVEL_ERROR;

GPrintFunc current_print_handler(std::atomic<GPrintFunc>& slot, GPrintFunc fallback) {
  GPrintFunc handler = slot.load(std::memory_order_acquire);
  if (!handler) {
    GPrintFunc expected = nullptr;
    if (slot.compare_exchange_strong(expected, fallback, std::memory_order_acq_rel))
      handler = fallback;
    else
      handler = expected;
  }
  return handler;
}

void write_fd1(const char* text, size_t len) { vexa_platform_write_all(STDOUT_FILENO, text, len); }

struct LevelInfo {
  const char* name;
  os_log_type_t type;
};

LevelInfo level_info(GLogLevelFlags level) {
  switch (level & G_LOG_LEVEL_MASK) {
    case G_LOG_LEVEL_ERROR: return {"error", OS_LOG_TYPE_ERROR};
    case G_LOG_LEVEL_CRITICAL: return {"critical", OS_LOG_TYPE_ERROR};
    case G_LOG_LEVEL_WARNING: return {"warning", OS_LOG_TYPE_DEFAULT};
    case G_LOG_LEVEL_MESSAGE: return {"message", OS_LOG_TYPE_DEFAULT};
    case G_LOG_LEVEL_INFO: return {"info", OS_LOG_TYPE_DEFAULT};
    case G_LOG_LEVEL_DEBUG: return {"debug", OS_LOG_TYPE_DEFAULT};
    default: return {"unknown", OS_LOG_TYPE_ERROR};
  }
}

// Shared by the default log handler and the system-log sink of the logger.
void write_os_log(const char* log_domain, GLogLevelFlags level, const char* message) {
  LevelInfo info = level_info(level);
  if (os_log_type_enabled(OS_LOG_DEFAULT, info.type))
    _os_log_impl(OS_LOG_DEFAULT, info.type, "%{public}s%{public}s%{public}s: %{public}s", log_domain ? log_domain : "",
                 log_domain ? ": " : "", info.name, message);
}

// Formats and dispatches; returns the heap text when `keep` (else frees it).
char* log_dispatch(const char* log_domain, GLogLevelFlags level, const char* format, va_list args, bool keep) {
  if (internal_abort_func.load(std::memory_order_acquire)) {
    char buffer[1024];
    buffer[0] = '\0';
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    vsnprintf(buffer, sizeof(buffer), format, args);
#pragma GCC diagnostic pop
    write_fd1(buffer, strlen(buffer));
    return nullptr;
  }
  char* text = nullptr;
  if (vexaeg_g_vasprintf(&text, format, args) < 0)
    return nullptr;
  GLogFunc handler = default_log_func.load(std::memory_order_acquire);
  if (!handler) {
    GLogFunc expected = nullptr;
    if (default_log_func.compare_exchange_strong(expected, vexaeg_log_default_handler, std::memory_order_acq_rel))
      handler = vexaeg_log_default_handler;
    else
      handler = expected;
  }
  handler(log_domain, level, text, default_log_func_user_data.load(std::memory_order_acquire));
  if (keep)
    return text;
  free(text);
  return nullptr;
}

}  // namespace

namespace vexaeg {

void os_log_message(const char* log_domain, GLogLevelFlags level, const char* message) {
  write_os_log(log_domain, level, message);
}

const char* log_level_name(GLogLevelFlags level) {
  return level_info(level).name;
}

}  // namespace vexaeg

extern "C" void default_stdout_handler(const char* text) {
  _os_log_impl(OS_LOG_DEFAULT, OS_LOG_TYPE_DEFAULT, "%{public}s", text);
}

extern "C" void default_stderr_handler(const char* text) {
  if (os_log_type_enabled(OS_LOG_DEFAULT, OS_LOG_TYPE_ERROR))
    _os_log_error_impl(OS_LOG_DEFAULT, OS_LOG_TYPE_ERROR, "%{public}s", text);
}

extern "C" int vexaeg_g_printv(const char* format, va_list args) {
  char* text = nullptr;
  int len = vexaeg_g_vasprintf(&text, format, args);
  if (len < 0)
    return -1;
  current_print_handler(stdout_handler, default_stdout_handler)(text);
  free(text);
  return len;
}

extern "C" int vexaeg_g_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int len = vexaeg_g_printv(format, args);
  va_end(args);
  return len;
}

extern "C" void vexaeg_g_print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vexaeg_g_printv(format, args);
  va_end(args);
}

extern "C" void vexaeg_g_printerr(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = nullptr;
  if (vexaeg_g_vasprintf(&text, format, args) >= 0) {
    current_print_handler(stderr_handler, default_stderr_handler)(text);
    free(text);
  }
  va_end(args);
}

extern "C" GPrintFunc vexaeg_set_print_handler(GPrintFunc handler) {
  return stdout_handler.exchange(handler, std::memory_order_acq_rel);
}

extern "C" GPrintFunc vexaeg_set_printerr_handler(GPrintFunc handler) {
  return stderr_handler.exchange(handler, std::memory_order_acq_rel);
}

extern "C" GLogFunc vexaeg_log_set_default_handler(GLogFunc handler, void* user_data) {
  default_log_func_user_data.store(user_data, std::memory_order_release);
  return default_log_func.exchange(handler, std::memory_order_acq_rel);
}

extern "C" void vexaeg_g_logv(const char* log_domain, GLogLevelFlags log_level, const char* format, va_list args) {
  log_dispatch(log_domain, log_level, format, args, false);
}

extern "C" char* vexaeg_g_logv_nofree(const char* log_domain, GLogLevelFlags log_level, const char* format,
                                     va_list args) {
  return log_dispatch(log_domain, log_level, format, args, true);
}

extern "C" void vexaeg_g_log(const char* log_domain, GLogLevelFlags log_level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vexaeg_g_logv(log_domain, log_level, format, args);
  va_end(args);
}

extern "C" void vexaeg_log_default_handler(const char* log_domain, GLogLevelFlags log_level, const char* message,
                                           void*) {
  write_os_log(log_domain, log_level, message);
  if (log_level & fatal) {
    if (GAbortFunc abort_func = internal_abort_func.load(std::memory_order_acquire)) {
      abort_func();
      return;
    }
    abort();
  }
}

extern "C" void vexaeg_assertion_disable_global(GAbortFunc abort_func) {
  internal_abort_func.store(abort_func, std::memory_order_release);
}

extern "C" void vexaeg_assertion_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = vexaeg_g_logv_nofree(nullptr, G_LOG_LEVEL_ERROR, format, args);
  va_end(args);
  failure_assertion = text;
  // The handler came back (crash reporting, or a handler that does not stop
  // the process): a failed assertion must still end with a failure status.
  abort();
}

extern "C" void vexa_assertion_message(const char* file, int line, const char* condition) {
  vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met\n", file, line, condition);
}

extern "C" void vexa_assertion_message_unreachable(const char* file, int line) {
  vexaeg_assertion_message("* Assertion: should not be reached at %s:%d\n", file, line);
}

extern "C" void vexaeg_g_async_safe_printf(const char* format, ...) {
  char buffer[1024];
  buffer[0] = '\0';
  va_list args;
  va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  vsnprintf(buffer, sizeof(buffer), format, args);
#pragma GCC diagnostic pop
  va_end(args);
  write_fd1(buffer, strlen(buffer));
}

extern "C" void vexa_dump_mem(const void* address, size_t length) {
  const unsigned char* bytes = static_cast<const unsigned char*>(address);
  for (size_t i = 0; i < length; i += 16) {
    vexaeg_g_async_safe_printf("%p  ", (const void*)(bytes + i));
    for (size_t j = 0; j < 16; ++j) {
      if (i + j < length)
        vexaeg_g_async_safe_printf("%02x ", bytes[i + j]);
      else
        vexaeg_g_async_safe_printf("   ");
    }
    vexaeg_g_async_safe_printf(" ");
    for (size_t j = 0; j < 16; ++j) {
      if (i + j < length) {
        unsigned char c = bytes[i + j];
        vexaeg_g_async_safe_printf("%c", c >= 32 && c <= 126 ? c : '.');
      } else {
        vexaeg_g_async_safe_printf(" ");
      }
    }
    vexaeg_g_async_safe_printf("\n");
  }
}
