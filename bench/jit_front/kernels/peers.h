// The C++ peers of the object kernels (peers.cpp, compiled at -O2).
#pragma once

#include <stdint.h>

namespace object_kernels {

struct Base {
  virtual ~Base() = default;
};
struct P2 : Base {};
struct P3 : P2 {};
struct P4 : P3 {};
struct P5 : P4 {};
struct P6 : P5 {};
struct P7 : P6 {};
struct P8 : P7 {};

int32_t sieve(uint8_t* f, int32_t n);
int32_t count_d3(Base* const* a, int32_t n);
int32_t count_d8(Base* const* a, int32_t n);

}  // namespace object_kernels
