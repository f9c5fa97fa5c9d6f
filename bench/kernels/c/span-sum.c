// The sum of 1,000,000 pseudo-random ints, each XORed with the run's index,
// run N times: the loop a span indexer over an int[] compiles to. Checksum:
// the sums added over the runs (64-bit).
#include <stdio.h>
#include <stdlib.h>

enum { kSize = 1000000 };

static long long sum(const int* values, int length, int key) {
  long long s = 0;
  for (int i = 0; i < length; i++) s += values[i] ^ key;
  return s;
}

int main(int argc, char** argv) {
  int n = argc > 1 ? atoi(argv[1]) : 1;
  int* values = (int*)malloc(kSize * sizeof(int));
  unsigned x = 1;
  for (int i = 0; i < kSize; i++) {
    x = x * 1103515245u + 12345u;
    values[i] = (int)x;
  }
  long long total = 0;
  for (int i = 0; i < n; i++) total += sum(values, kSize, i);
  free(values);
  printf("%lld\n", total);
  return 0;
}
