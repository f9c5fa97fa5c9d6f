// A dot product of two float arrays of 1,000,000 elements with SSE: four
// lanes of partial sums (lane 0 starting at the run's index), added at the
// end as (l0 + l1) + (l2 + l3); run N times. Checksum: the bits of each
// run's result as an int, added over the runs (64-bit).
#include <emmintrin.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kSize = 1000000 };

static float dot(const float* a, const float* b, int length, int key) {
  __m128 acc = _mm_set_ps(0.0f, 0.0f, 0.0f, (float)key);
  for (int i = 0; i < length; i += 4) acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)));
  float lane[4];
  _mm_storeu_ps(lane, acc);
  return (lane[0] + lane[1]) + (lane[2] + lane[3]);
}

// Floats in [0, 1) with 16 significant bits, from the same generator as the
// other versions.
static void fill(float* values, unsigned* x) {
  for (int i = 0; i < kSize; i++) {
    *x = *x * 1103515245u + 12345u;
    values[i] = (float)(*x >> 16) * (1.0f / 65536.0f);
  }
}

int main(int argc, char** argv) {
  int n = argc > 1 ? atoi(argv[1]) : 1;
  float* a = (float*)malloc(kSize * sizeof(float));
  float* b = (float*)malloc(kSize * sizeof(float));
  unsigned x = 1;
  fill(a, &x);
  fill(b, &x);
  long long total = 0;
  for (int i = 0; i < n; i++) {
    float r = dot(a, b, kSize, i);
    int bits;
    memcpy(&bits, &r, sizeof bits);
    total += bits;
  }
  free(a);
  free(b);
  printf("%lld\n", total);
  return 0;
}
