// Stand-in for reading the code of the platform's thread-specific-data getter
// (pthread_getspecific). On the target system the getter is a GS-relative load
// that compiled code may inline; the code generator recognises it by its first
// bytes. Here the bytes are glibc's (an FS-based getter the probe does not
// recognise, so compiled code calls the function), overridable for tests.
#pragma once

#include <stdint.h>

extern "C" {
// The first bytes of the getter's code; readable for at least 15 bytes.
const uint8_t* vexa_platform_tsd_getter_code(void);
// Reports these bytes instead of the real getter's; null restores the real one.
void vexa_platform_set_tsd_getter_code(const uint8_t* code);
}
