// Little-endian reads of 16, 32 and 64-bit values at any alignment: the form
// in which CIL images, method bodies and IL operands store their numbers.
// The byte-wise form is portable and compiles to a single load on x86-64.
#pragma once

#include <stdint.h>

static inline uint16_t vexa_read16(const void* ptr) {
  const uint8_t* p = (const uint8_t*)ptr;
  return (uint16_t)(p[0] | (p[1] << 8));
}

static inline uint32_t vexa_read32(const void* ptr) {
  const uint8_t* p = (const uint8_t*)ptr;
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

static inline uint64_t vexa_read64(const void* ptr) {
  const uint8_t* p = (const uint8_t*)ptr;
  return (uint64_t)vexa_read32(p) | ((uint64_t)vexa_read32(p + 4) << 32);
}
