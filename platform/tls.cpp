// The thread-specific-data getter's code (see tls.h).
#include "platform/tls.h"

#include <pthread.h>

#include <atomic>

namespace {
// An atomic override pointer picks the bytes reported: the setter's release store pairs with the
// getter's acquire load, so bytes written before the call are visible to the reader.
std::atomic<const uint8_t*> override_code{nullptr};
}

extern "C" const uint8_t* vexa_platform_tsd_getter_code(void) {
  const uint8_t* code = override_code.load(std::memory_order_acquire);
  return code ? code : (const uint8_t*)(void*)&pthread_getspecific;
}

extern "C" void vexa_platform_set_tsd_getter_code(const uint8_t* code) {
  override_code.store(code, std::memory_order_release);
}
