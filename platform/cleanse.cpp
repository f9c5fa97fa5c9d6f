// Secret wiping over OpenSSL's cleanse, which the compiler cannot drop.
#include "platform/cleanse.h"

#include <openssl/crypto.h>

#include <atomic>

static std::atomic<unsigned long> cleanse_count{0};

void vexa_cleanse(void* memory, size_t length) {
  if (memory == nullptr || length == 0) return;
  OPENSSL_cleanse(memory, length);
  cleanse_count.fetch_add(1, std::memory_order_relaxed);
}

unsigned long vexa_cleanse_count() { return cleanse_count.load(std::memory_order_relaxed); }
