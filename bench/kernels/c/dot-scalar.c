// The dot product of c/dot128.c's arrays, one element at a time from the
// run's index (the scalar loop, so its own checksum).
#include "kernel.h"

static float dot(const float* a, const float* b, int length, int key) {
  float s = (float)key;
  for (int i = 0; i < length; i++) s += a[i] * b[i];
  return s;
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  unsigned x = 1;
  float* a = kernel_random_floats(&x);
  float* b = kernel_random_floats(&x);
  long long total = 0;
  for (int i = 0; i < n; i++) total += kernel_float_bits(dot(a, b, kSize, i));
  free(a);
  free(b);
  kernel_print(total);
  return 0;
}
