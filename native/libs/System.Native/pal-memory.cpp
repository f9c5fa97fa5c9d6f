// Heap memory for the managed side, and random bytes.
//
// Everything the platform libraries hand out as heap memory comes from the
// process heap, so SystemNative_Free releases all of it.
#include <errno.h>
#include <stdlib.h>
#include <sys/random.h>

#include "native/libs/Common/pal-retry.h"
#include "native/libs/System.Native/minipal.h"
#include "native/libs/System.Native/pal-services.h"

PALEXPORT void* SystemNative_Malloc(uint64_t size) { return malloc(size); }

PALEXPORT void* SystemNative_Calloc(uint64_t count, uint64_t size) { return calloc(count, size); }

PALEXPORT void SystemNative_Free(void* pointer) { free(pointer); }

extern "C" void minipal_get_non_cryptographically_secure_random_bytes(uint8_t* buffer, int32_t count) {
  if (buffer != nullptr && count > 0)
    arc4random_buf(buffer, static_cast<size_t>(count));
}

// The kernel's generator, read until the buffer is full.
extern "C" int32_t minipal_get_cryptographically_secure_random_bytes(uint8_t* buffer, int32_t count) {
  size_t filled = 0;
  while (filled < static_cast<size_t>(count)) {
    size_t wanted = static_cast<size_t>(count) - filled;
    ssize_t got = pal_retry_on_eintr([&] { return getrandom(buffer + filled, wanted, 0); });
    if (got <= 0)
      return -1;
    filled += static_cast<size_t>(got);
  }
  return 0;
}

PALEXPORT void SystemNative_GetNonCryptographicallySecureRandomBytes(uint8_t* buffer, int32_t count) {
  minipal_get_non_cryptographically_secure_random_bytes(buffer, count);
}

PALEXPORT int32_t SystemNative_GetCryptographicallySecureRandomBytes(uint8_t* buffer, int32_t count) {
  if (count < 0 || (buffer == nullptr && count > 0)) {
    errno = EINVAL;
    return -1;
  }
  return minipal_get_cryptographically_secure_random_bytes(buffer, count);
}
