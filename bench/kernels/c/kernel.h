// What every C kernel shares with its Java and ILAsm versions: N from the
// command line, the pseudo-random inputs (one generator, so the three
// versions see the same values) and the checksum line.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kSize = 1000000 };  // the element count of the array kernels

// N: the first argument, 1 without one.
static inline int kernel_runs(int argc, char** argv) { return argc > 1 ? atoi(argv[1]) : 1; }

// The checksum, in decimal on a line of its own.
static inline void kernel_print(long long checksum) { printf("%lld\n", checksum); }

// The generator every version uses: x = x * 1103515245 + 12345 (mod 2^32).
static inline unsigned kernel_next(unsigned* x) {
  *x = *x * 1103515245u + 12345u;
  return *x;
}

// kSize ints, the generator's values from x = 1; freed by the caller.
static inline int* kernel_random_ints(void) {
  int* values = (int*)malloc(kSize * sizeof(int));
  unsigned x = 1;
  for (int i = 0; i < kSize; i++) values[i] = (int)kernel_next(&x);
  return values;
}

// kSize UTF-16 units, the top halves of the generator's values from x = 1;
// freed by the caller.
static inline uint16_t* kernel_random_units(void) {
  uint16_t* units = (uint16_t*)malloc(kSize * sizeof(uint16_t));
  unsigned x = 1;
  for (int i = 0; i < kSize; i++) units[i] = (uint16_t)(kernel_next(&x) >> 16);
  return units;
}

// kSize floats in [0, 1) with 16 significant bits, continuing the generator
// at *x (the dot products fill their second array where the first ended);
// freed by the caller.
static inline float* kernel_random_floats(unsigned* x) {
  float* values = (float*)malloc(kSize * sizeof(float));
  for (int i = 0; i < kSize; i++) values[i] = (float)(kernel_next(x) >> 16) * (1.0f / 65536.0f);
  return values;
}

// A float's bits as an int (the dot products' checksums add them).
static inline int kernel_float_bits(float value) {
  int bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}
