// Stand-in for the Foundation log call that writes one message to the
// process's log. Each message goes to standard error as one line by default,
// or to a sink that tests (or a host application) install.
#pragma once

#include <stddef.h>

extern "C" {
// Logs `length` bytes of UTF-8 text as one message.
void vexa_foundation_log(const char* text, size_t length);

typedef void (*VexaFoundationLogSink)(const char* text, size_t length, void* user_data);
// With a sink installed, messages go to it and nowhere else; null restores
// standard error.
void vexa_foundation_log_set_sink(VexaFoundationLogSink sink, void* user_data);
}
