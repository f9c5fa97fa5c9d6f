// The bridge's output: its printer, its assertion printer, the handlers it
// installs into the runtime's logger, the log function managed code writes
// through, and the small allocation helpers exported beside them. Every
// message reaches the system log through the Foundation log call
// (platform/foundation-log.h), whose sink tests replace.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define TAVRINE_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

extern "C" {

// Formats with the C library's printf rules and writes the text as one log
// message.
void tavrine_printf(const char* format, ...) TAVRINE_PRINTF(1, 2);

// Writes "Brellicor.MacCatalyst: " and the formatted message, then aborts.
[[noreturn]] void tavrine_assertion_message(const char* format, ...) TAVRINE_PRINTF(1, 2);

// The runtime logger's log handler: "%s: %s" (level, message); aborts when
// `fatal` is set.
void tavrine_log_handler(const char* log_domain, const char* log_level, const char* message, int32_t fatal,
                         void* user_data);
// The runtime logger's print and print-error handler: the text as it is.
void tavrine_print_handler(const char* text, int32_t is_stdout);

// Exported for managed code: logs a UTF-16 text that ends with a zero code
// unit; a text longer than 4096 bytes is written in pieces cut before
// newlines where it can be.
void tavrine_log(const char16_t* text);

// A heap string from the format (null when formatting fails).
char* tavrine_strdup_printf(const char* format, ...) TAVRINE_PRINTF(1, 2);
void tavrine_free(void* ptr);
void* tavrine_calloc(size_t size);

// A start-up hook that has nothing to do in this executable.
void tavrine_install_nsautoreleasepool_hooks(void);
}
