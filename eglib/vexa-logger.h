/*
 * The runtime logger: a verbosity level and a category mask read from the
 * environment ("VEXA_LOG_LEVEL", "VEXA_LOG_MASK"), and a replaceable sink
 * record whose default writes to the system log.
 *
 * `vexa_trace` is inline so that a disabled trace costs one compare of the
 * level and one test of the mask. Until the logger is initialised the level
 * admits everything (2147483647) and the mask every category, so the first
 * message that passes reaches `vexa_tracev_inner`, which initialises the
 * logger and tests the message again against the configured values.
 *
 * Included by eglib/glib.h; do not include on its own.
 */
#ifndef VEXA_EGLIB_VEXA_LOGGER_H
#define VEXA_EGLIB_VEXA_LOGGER_H

VEXAEG_BEGIN_DECLS

/* Category bits, the mask argument of vexa_trace. */
typedef enum {
  VEXA_TRACE_ASSEMBLY = 0x1,
  VEXA_TRACE_TYPE = 0x2,
  VEXA_TRACE_DLLIMPORT = 0x4,
  VEXA_TRACE_GC = 0x8,
  VEXA_TRACE_CONFIG = 0x10,
  VEXA_TRACE_AOT = 0x20,
  VEXA_TRACE_SECURITY = 0x40,
  VEXA_TRACE_THREADPOOL = 0x80,
  VEXA_TRACE_IO_SELECTOR = 0x100,
  VEXA_TRACE_IO_LAYER_PROCESS = 0x200,
  VEXA_TRACE_IO_LAYER_SOCKET = 0x400,
  VEXA_TRACE_IO_LAYER_FILE = 0x800,
  VEXA_TRACE_IO_LAYER_EVENT = 0x1000,
  VEXA_TRACE_IO_LAYER_SEMAPHORE = 0x2000,
  VEXA_TRACE_IO_LAYER_MUTEX = 0x4000,
  VEXA_TRACE_IO_LAYER_HANDLE = 0x8000,
  VEXA_TRACE_IO_LAYER = 0xFE00,
  VEXA_TRACE_TAILCALL = 0x10000,
  VEXA_TRACE_PROFILER = 0x20000,
  VEXA_TRACE_TIERED = 0x40000,
  VEXA_TRACE_QCALL = 0x80000,
  VEXA_TRACE_METADATA_UPDATE = 0x100000,
  VEXA_TRACE_DIAGNOSTICS = 0x200000,
  VEXA_TRACE_ALL = (int)0xFFFFFFFFu,
  VEXA_TRACE_RANGE_ = 0x7FFFFFFF /* makes every 32-bit combination a valid value */
} VexaTraceMask;

/* The sink record: opener, writer, closer, destination, user data, header
 * flag, in this order. */
typedef struct {
  void (*opener)(const char* destination);
  void (*writer)(const char* log_domain, GLogLevelFlags level, bool header_flag, const char* message);
  void (*closer)(void);
  char* dest;
  void* user_data;
  bool header;
} VexaLogCallParm;

/* Embedding callbacks. */
typedef void (*VexaLogCallback)(const char* log_domain, const char* log_level, const char* message, int32_t fatal,
                                void* user_data);
typedef void (*VexaPrintCallback)(const char* string, int32_t is_stdout);

/* Read by the inline check on every trace; written at start-up. */
extern int32_t vexa_internal_current_level;
extern uint32_t vexa_internal_current_mask;
extern bool vexa_trace_log_header;
extern VexaLogCallParm logCallback;

void vexa_trace_init(void);
void vexa_trace_set_mask_string(const char* value);
bool vexa_trace_is_traced(GLogLevelFlags level, VexaTraceMask mask);
void vexa_tracev_inner(GLogLevelFlags level, VexaTraceMask mask, const char* format, va_list args) VEXAEG_PRINTF(3, 0);
void vexa_trace_set_log_handler(VexaLogCallback callback, void* user_data);
void vexa_trace_set_print_handler(VexaPrintCallback callback);
void vexa_trace_set_printerr_handler(VexaPrintCallback callback);

void vexa_log_open_os_log(const char* destination);
void vexa_log_write_os_log(const char* log_domain, GLogLevelFlags level, bool header_flag, const char* message);
void vexa_log_close_os_log(void);

VEXAEG_END_DECLS

static inline void vexa_trace(GLogLevelFlags level, VexaTraceMask mask, const char* format, ...) VEXAEG_PRINTF(3, 4);
static inline void vexa_trace(GLogLevelFlags level, VexaTraceMask mask, const char* format, ...) {
  if (G_UNLIKELY(__atomic_load_n(&vexa_internal_current_level, __ATOMIC_RELAXED) >= (int32_t)level &&
                 (__atomic_load_n(&vexa_internal_current_mask, __ATOMIC_RELAXED) & (uint32_t)mask) != 0)) {
    va_list args;
    va_start(args, format);
    vexa_tracev_inner(level, mask, format, args);
    va_end(args);
  }
}

#endif /* VEXA_EGLIB_VEXA_LOGGER_H */
