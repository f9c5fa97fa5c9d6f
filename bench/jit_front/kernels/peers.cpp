// The C++ peers of the object kernels, compiled at -O2: the same sieve, and
// the instance tests as dynamic_cast over a hierarchy of the same depth.
#include "bench/jit_front/kernels/peers.h"

namespace object_kernels {

int32_t sieve(uint8_t* f, int32_t n) {
  for (int32_t i = 0; i < n; i++)
    f[i] = 0;
  int32_t count = 0;
  for (int32_t i = 2; i < n; i++) {
    if (f[i])
      continue;
    count++;
    for (int32_t j = i + i; j < n; j += i)
      f[j] = 1;
  }
  return count;
}

int32_t count_d3(Base* const* a, int32_t n) {
  int32_t count = 0;
  for (int32_t i = 0; i < n; i++)
    count += dynamic_cast<P3*>(a[i]) != nullptr;
  return count;
}

int32_t count_d8(Base* const* a, int32_t n) {
  int32_t count = 0;
  for (int32_t i = 0; i < n; i++)
    count += dynamic_cast<P8*>(a[i]) != nullptr;
  return count;
}

}  // namespace object_kernels
