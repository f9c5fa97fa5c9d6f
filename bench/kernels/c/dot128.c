// A dot product of two float arrays of 1,000,000 elements with SSE: four
// lanes of partial sums (lane 0 starting at the run's index), added at the
// end as (l0 + l1) + (l2 + l3); run N times. Checksum: the bits of each
// run's result as an int, added over the runs (64-bit).
#include <emmintrin.h>

#include "kernel.h"

static float dot(const float* a, const float* b, int length, int key) {
  __m128 acc = _mm_set_ps(0.0f, 0.0f, 0.0f, (float)key);
  for (int i = 0; i < length; i += 4) acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)));
  float lane[4];
  _mm_storeu_ps(lane, acc);
  return (lane[0] + lane[1]) + (lane[2] + lane[3]);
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
