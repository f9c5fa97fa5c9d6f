// Bob Jenkins' lookup3 hash over 32-bit words: the method hashes of interface
// tables and of AOT images are both this function of a word array.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint32_t vexa_lookup3_hashword(const uint32_t* words, size_t length, uint32_t initval);

#ifdef __cplusplus
}
#endif
