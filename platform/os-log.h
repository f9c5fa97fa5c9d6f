/*
 * Stand-in for the unified system log of the original platform.
 *
 * The runtime's log layer asks whether a log type is enabled and then hands a
 * format and its arguments to the system log. Here every message becomes one
 * line: on standard error by default, through syslog(3) when asked for (error
 * type at LOG_ERR, everything else at LOG_NOTICE), or to a capture hook that
 * tests install. Privacy annotations in formats ("%{public}s") are accepted
 * and dropped.
 */
#ifndef VEXA_PLATFORM_OS_LOG_H
#define VEXA_PLATFORM_OS_LOG_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t os_log_type_t;
#define OS_LOG_TYPE_DEFAULT ((os_log_type_t)0x00)
#define OS_LOG_TYPE_ERROR ((os_log_type_t)0x10)

typedef struct os_log_s* os_log_t;
extern struct os_log_s _os_log_default;
#define OS_LOG_DEFAULT (&_os_log_default)

bool os_log_type_enabled(os_log_t log, os_log_type_t type);
void _os_log_impl(os_log_t log, os_log_type_t type, const char* format, ...);
void _os_log_error_impl(os_log_t log, os_log_type_t type, const char* format, ...);

/* Controls of the stand-in. */
typedef void (*VexaOsLogCapture)(os_log_type_t type, const char* line, void* user_data);
/* With a hook installed, lines go to it and nowhere else; null restores the
 * normal destination. */
void vexa_os_log_set_capture(VexaOsLogCapture hook, void* user_data);
/* Sends lines to syslog(3) instead of standard error. */
void vexa_os_log_use_syslog(bool enabled);
/* All types start enabled. */
void vexa_os_log_set_type_enabled(os_log_type_t type, bool enabled);

#ifdef __cplusplus
}
#endif

#endif /* VEXA_PLATFORM_OS_LOG_H */
