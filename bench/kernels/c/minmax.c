// The largest and smallest of 1,000,000 pseudo-random ints found with
// branches (code a compiler may turn into conditional moves), run N times
// over the values XORed with the run's index. Checksum: max - min summed over
// the runs (64-bit).
#include "kernel.h"

static long long minmax(const int* values, int key) {
  int max = values[0] ^ key, min = max;
  for (int i = 1; i < kSize; i++) {
    int v = values[i] ^ key;
    if (v > max) max = v;
    if (v < min) min = v;
  }
  return (long long)max - min;
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  int* values = kernel_random_ints();
  long long sum = 0;
  for (int i = 0; i < n; i++) sum += minmax(values, i);
  free(values);
  kernel_print(sum);
  return 0;
}
