// The sum of 1,000,000 pseudo-random ints, each XORed with the run's index,
// run N times: the loop a span indexer over an int[] compiles to. Checksum:
// the sums added over the runs (64-bit).
#include "kernel.h"

static long long sum(const int* values, int length, int key) {
  long long s = 0;
  for (int i = 0; i < length; i++) s += values[i] ^ key;
  return s;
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
