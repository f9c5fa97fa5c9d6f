// Writes a whole buffer to a file descriptor: a write that a signal
// interrupts is retried and a short write continues with the rest. Any other
// failure ends the write silently: the callers are the log and print paths,
// which have nowhere left to report it.
#pragma once

#include <stddef.h>

extern "C" {
void vexa_platform_write_all(int fd, const char* text, size_t len);
}
