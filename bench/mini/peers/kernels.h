// The g++-compiled peers of the JIT kernel benchmark (kernels.inc), at -O0 and -O2.
#pragma once

#include <stdint.h>

extern "C" {
#define VEXA_PEERS(suffix)                                                   \
  int64_t sum_##suffix(const int64_t* a, int64_t n);                         \
  int64_t divide_##suffix(const int64_t* a, int64_t n);                      \
  double dot_##suffix(const double* a, const double* b, int64_t n);          \
  int64_t dispatch_##suffix(const uint8_t* ops, int64_t n);                  \
  int64_t minmax_##suffix(const int64_t* a, int64_t n);
VEXA_PEERS(o0)
VEXA_PEERS(o2)
#undef VEXA_PEERS
}
