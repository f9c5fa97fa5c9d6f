// The small platform helpers the system-service entry points are built on:
// the executable's path and the two random generators.
#pragma once

#include <stdint.h>

extern "C" {

// The executable's path with links and relative parts resolved, as a heap
// string the caller frees; null with errno EINVAL when the platform does not
// tell it.
char* minipal_getexepath(void);

// Fills `buffer` from the platform's fast generator (not for keys).
void minipal_get_non_cryptographically_secure_random_bytes(uint8_t* buffer, int32_t count);
// Fills `buffer` from the kernel's generator: 0, or -1 when it fails.
int32_t minipal_get_cryptographically_secure_random_bytes(uint8_t* buffer, int32_t count);

}  // extern "C"
