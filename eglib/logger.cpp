/*
 * The runtime logger.
 *
 * A trace passes when its level is at most `vexa_internal_current_level` and
 * its category bits meet `vexa_internal_current_mask`. Both start wide open
 * (every level, every category), so the first trace that is written reaches
 * vexa_tracev_inner, which initialises the logger once: level "error" unless
 * "VEXA_LOG_LEVEL" names another, mask from "VEXA_LOG_MASK", header flag from
 * the presence of "VEXA_LOG_HEADER", and the system-log sink installed in the
 * sink record `logCallback`. From then on the container library's log calls
 * go to the same sink through `structured_log_adapter`.
 *
 * An embedder (the Objective-C bridge) replaces the sink with its own
 * callback through vexa_trace_set_log_handler and the two print handlers
 * through vexa_trace_set_print_handler / vexa_trace_set_printerr_handler.
 *
 * The marker `level_stack` says whether initialisation happened. It is
 * published only when the configuration is complete, and initialisers are
 * serialised by a lock, so a thread that races the first trace waits for the
 * sink instead of finding it half installed. The level and mask words go
 * straight from their start values to their configured ones (never through
 * the default level), so no racing trace that the configuration admits is
 * dropped by the inline test. Handler installation is a
 * start-up operation; the level and mask words are read with relaxed atomics
 * by every thread that traces.
 */
#include "eglib/glib.h"
#include "eglib/output-internal.h"

#include <string.h>

#include <atomic>
#include <mutex>

extern "C" {
int32_t vexa_internal_current_level = INT32_MAX;
uint32_t vexa_internal_current_mask = 0xFFFFFFFFu;
bool vexa_trace_log_header = false;
VexaLogCallParm logCallback = {};
}

namespace {

std::atomic<GQueue*> level_stack{nullptr};
std::mutex init_lock;
std::atomic<VexaPrintCallback> print_callback{nullptr};
std::atomic<VexaPrintCallback> printerr_callback{nullptr};

struct FlagMask {
  const char* name;
  uint32_t bits;
};

constexpr FlagMask flag_mask_map[] = {
    {"asm", VEXA_TRACE_ASSEMBLY},
    {"type", VEXA_TRACE_TYPE},
    {"dll", VEXA_TRACE_DLLIMPORT},
    {"gc", VEXA_TRACE_GC},
    {"cfg", VEXA_TRACE_CONFIG},
    {"aot", VEXA_TRACE_AOT},
    {"security", VEXA_TRACE_SECURITY},
    {"threadpool", VEXA_TRACE_THREADPOOL},
    {"io-threadpool", VEXA_TRACE_IO_SELECTOR},
    {"io-selector", VEXA_TRACE_IO_SELECTOR},
    {"io-layer-process", VEXA_TRACE_IO_LAYER_PROCESS},
    {"io-layer-socket", VEXA_TRACE_IO_LAYER_SOCKET},
    {"io-layer-file", VEXA_TRACE_IO_LAYER_FILE},
    {"io-layer-console", VEXA_TRACE_IO_LAYER_FILE},
    {"io-layer-pipe", VEXA_TRACE_IO_LAYER_FILE},
    {"io-layer-event", VEXA_TRACE_IO_LAYER_EVENT},
    {"io-layer-semaphore", VEXA_TRACE_IO_LAYER_SEMAPHORE},
    {"io-layer-mutex", VEXA_TRACE_IO_LAYER_MUTEX},
    {"io-layer-handle", VEXA_TRACE_IO_LAYER_HANDLE},
    {"io-layer", VEXA_TRACE_IO_LAYER},
    {"w32handle", VEXA_TRACE_IO_LAYER_HANDLE},
    {"tailcall", VEXA_TRACE_TAILCALL},
    {"profiler", VEXA_TRACE_PROFILER},
    {"tiered", VEXA_TRACE_TIERED},
    {"qcall", VEXA_TRACE_QCALL},
    {"metadata-update", VEXA_TRACE_METADATA_UPDATE},
    {"diagnostics", VEXA_TRACE_DIAGNOSTICS},
    {"all", 0xFFFFFFFFu},
};
static_assert(G_N_ELEMENTS(flag_mask_map) == 28);
static_assert(VEXA_TRACE_IO_LAYER == 0x200 + 0x400 + 0x800 + 0x1000 + 0x2000 + 0x4000 + 0x8000);

constexpr struct {
  const char* name;
  GLogLevelFlags level;
} level_names[] = {
    {"error", G_LOG_LEVEL_ERROR},     {"critical", G_LOG_LEVEL_CRITICAL}, {"warning", G_LOG_LEVEL_WARNING},
    {"message", G_LOG_LEVEL_MESSAGE}, {"info", G_LOG_LEVEL_INFO},         {"debug", G_LOG_LEVEL_DEBUG},
};

// The embedder's callback and user data, held by the sink while installed.
struct UserLogHandler {
  VexaLogCallback callback;
  void* user_data;
};

void set_level(int32_t level) {
  __atomic_store_n(&vexa_internal_current_level, level, __ATOMIC_RELAXED);
}

void set_mask(uint32_t mask) {
  __atomic_store_n(&vexa_internal_current_mask, mask, __ATOMIC_RELAXED);
}

bool initialised() {
  return level_stack.load(std::memory_order_acquire) != nullptr;
}

void ensure_initialised() {
  if (!initialised())
    vexa_trace_init();
}

bool passes(GLogLevelFlags level, uint32_t mask) {
  return __atomic_load_n(&vexa_internal_current_level, __ATOMIC_RELAXED) >= (int32_t)level &&
         (__atomic_load_n(&vexa_internal_current_mask, __ATOMIC_RELAXED) & mask) != 0;
}

void structured_log_adapter(const char* log_domain, GLogLevelFlags level, const char* message, void*) {
  logCallback.writer(log_domain, level, logCallback.header, message);
}

void legacy_opener(const char*) {}

void legacy_closer() {
  if (logCallback.user_data) {
    free(logCallback.user_data);
    logCallback.opener = nullptr;
    logCallback.writer = nullptr;
    logCallback.closer = nullptr;
    logCallback.user_data = nullptr;
    logCallback.header = false;
  }
}

void callback_adapter(const char* log_domain, GLogLevelFlags level, bool, const char* message) {
  auto* handler = static_cast<UserLogHandler*>(logCallback.user_data);
  handler->callback(log_domain, vexaeg::log_level_name(level), message, level & G_LOG_LEVEL_ERROR,
                    handler->user_data);
}

void eglib_log_adapter(const char* log_domain, GLogLevelFlags level, const char* message, void*) {
  auto* handler = static_cast<UserLogHandler*>(logCallback.user_data);
  handler->callback(log_domain, vexaeg::log_level_name(level), message, level & G_LOG_LEVEL_ERROR,
                    handler->user_data);
}

void print_handler(const char* text) {
  print_callback.load(std::memory_order_acquire)(text, 1);
}

void printerr_handler(const char* text) {
  printerr_callback.load(std::memory_order_acquire)(text, 0);
}

// Parses a category list; at the first unknown token prints it (with the
// rest of the text) and stops. Returns the bits accumulated until then.
uint32_t parse_mask(const char* value) {
  uint32_t flags = 0;
  const char* tok = value;
  while (*tok) {
    if (*tok == ',') {
      ++tok;
      continue;
    }
    const FlagMask* match = nullptr;
    for (const FlagMask& row : flag_mask_map) {
      size_t len = strlen(row.name);
      if (strncmp(tok, row.name, len) == 0 && (tok[len] == '\0' || tok[len] == ',')) {
        match = &row;
        tok += len;
        break;
      }
    }
    if (!match) {
      vexaeg_g_print("Unknown trace flag: %s\n", tok);
      break;
    }
    flags |= match->bits;
  }
  return flags;
}

// The configured level: "error" unless "VEXA_LOG_LEVEL" names another.
int32_t configured_level(const char* level) {
  if (level) {
    for (const auto& row : level_names)
      if (strcmp(level, row.name) == 0)
        return row.level;
    if (*level)
      vexaeg_g_print("Unknown trace loglevel: %s\n", level);
  }
  return G_LOG_LEVEL_ERROR;
}

// Replaces the sink record with the system-log sink writing to `dest` (taken).
void install_os_log_sink(char* dest) {
  if (logCallback.closer)
    logCallback.closer();
  logCallback.opener = vexa_log_open_os_log;
  logCallback.writer = vexa_log_write_os_log;
  logCallback.closer = vexa_log_close_os_log;
  logCallback.header = vexa_trace_log_header;
  // The record keeps its own copy of the destination: nothing reads it, but a
  // word of a live record should not point at freed memory.
  free(logCallback.dest);
  logCallback.dest = dest;
  logCallback.opener(dest);
  vexaeg_log_set_default_handler(structured_log_adapter, nullptr);
}

}  // namespace

// The level and mask words keep their wide-open start values until the sink is
// installed, and then take their configured values in one store each: a trace
// racing this one either sees the start values and waits here for the sink, or
// sees a configured value, which rejects only what the configuration rejects.
extern "C" void vexa_trace_init(void) {
  if (initialised())
    return;
  std::lock_guard<std::mutex> guard(init_lock);
  if (initialised())
    return;
  char* mask = vexaeg_g_getenv("VEXA_LOG_MASK");
  char* level = vexaeg_g_getenv("VEXA_LOG_LEVEL");
  char* header = vexaeg_g_getenv("VEXA_LOG_HEADER");
  uint32_t mask_bits = mask ? parse_mask(mask) : __atomic_load_n(&vexa_internal_current_mask, __ATOMIC_RELAXED);
  int32_t level_value = configured_level(level);
  vexa_trace_log_header = header != nullptr;
  install_os_log_sink(vexaeg_g_getenv("VEXA_LOG_DEST"));
  free(mask);
  free(level);
  free(header);
  set_mask(mask_bits);
  set_level(level_value);
  level_stack.store(vexaeg_g_queue_new(), std::memory_order_release);
}

extern "C" void vexa_trace_set_mask_string(const char* value) {
  if (!value)
    return;
  uint32_t flags = parse_mask(value);
  ensure_initialised();
  set_mask(flags);
}

extern "C" bool vexa_trace_is_traced(GLogLevelFlags level, VexaTraceMask mask) {
  return passes(level, (uint32_t)mask);
}

extern "C" void vexa_tracev_inner(GLogLevelFlags level, VexaTraceMask mask, const char* format, va_list args) {
  if (!initialised()) {
    vexa_trace_init();
    if (!passes(level, (uint32_t)mask))
      return;
  }
  vexa_assert(logCallback.opener);
  char* text = nullptr;
  if (vexaeg_g_vasprintf(&text, format, args) < 0)
    return;
  logCallback.writer("Vexa", level, logCallback.header, text);
  free(text);
}

extern "C" void vexa_trace_set_log_handler(VexaLogCallback callback, void* user_data) {
  vexa_assert(callback);
  ensure_initialised();
  if (logCallback.closer)
    logCallback.closer();
  auto* handler = static_cast<UserLogHandler*>(vexaeg_malloc(sizeof(UserLogHandler)));
  handler->callback = callback;
  handler->user_data = user_data;
  logCallback.opener = legacy_opener;
  logCallback.writer = callback_adapter;
  logCallback.closer = legacy_closer;
  logCallback.user_data = handler;
  vexaeg_log_set_default_handler(eglib_log_adapter, user_data);
}

extern "C" void vexa_trace_set_print_handler(VexaPrintCallback callback) {
  vexa_assert(callback);
  ensure_initialised();
  print_callback.store(callback, std::memory_order_release);
  vexaeg_set_print_handler(print_handler);
}

extern "C" void vexa_trace_set_printerr_handler(VexaPrintCallback callback) {
  vexa_assert(callback);
  ensure_initialised();
  printerr_callback.store(callback, std::memory_order_release);
  vexaeg_set_printerr_handler(printerr_handler);
}

extern "C" void vexa_log_open_os_log(const char*) {}

extern "C" void vexa_log_close_os_log(void) {}

extern "C" void vexa_log_write_os_log(const char* log_domain, GLogLevelFlags level, bool, const char* message) {
  vexaeg::os_log_message(log_domain, level, message);
  if (level & G_LOG_LEVEL_ERROR)
    abort();
}
