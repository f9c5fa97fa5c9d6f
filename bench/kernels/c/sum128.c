// The wrapping 32-bit sum of 1,000,000 pseudo-random ints, each XORed with
// the run's index, with SSE2: four lanes of partial sums added at the end;
// run N times. Checksum: the runs' sums added (64-bit).
#include <emmintrin.h>

#include "kernel.h"

static int sum(const int* values, int length, int key) {
  __m128i acc = _mm_setzero_si128();
  __m128i k = _mm_set1_epi32(key);
  for (int i = 0; i < length; i += 4)
    acc = _mm_add_epi32(acc, _mm_xor_si128(_mm_loadu_si128((const __m128i*)(values + i)), k));
  unsigned lane[4];
  _mm_storeu_si128((__m128i*)lane, acc);
  return (int)(lane[0] + lane[1] + lane[2] + lane[3]);
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  int* values = kernel_random_ints();
  long long total = 0;
  for (int i = 0; i < n; i++) total += sum(values, kSize, i);
  free(values);
  kernel_print(total);
  return 0;
}
