// Sieve of Eratosthenes on a byte array of 1,000,000 entries, run N times.
// Checksum: the primes found, summed over the runs.
#include "kernel.h"

static int sieve(unsigned char* flags) {
  for (int i = 0; i < kSize; i++) flags[i] = 1;
  int count = 0;
  for (int i = 2; i < kSize; i++) {
    if (!flags[i]) continue;
    count++;
    for (int j = i + i; j < kSize; j += i) flags[j] = 0;
  }
  return count;
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  unsigned char* flags = (unsigned char*)malloc(kSize);
  int sum = 0;
  for (int i = 0; i < n; i++) sum += sieve(flags);
  free(flags);
  kernel_print(sum);
  return 0;
}
