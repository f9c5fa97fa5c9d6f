// Sieve of Eratosthenes on a byte array of 1,000,000 entries, run N times.
// Checksum: the primes found, summed over the runs.
#include <stdio.h>
#include <stdlib.h>

enum { kSize = 1000000 };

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
  int n = argc > 1 ? atoi(argv[1]) : 1;
  unsigned char* flags = (unsigned char*)malloc(kSize);
  int sum = 0;
  for (int i = 0; i < n; i++) sum += sieve(flags);
  free(flags);
  printf("%d\n", sum);
  return 0;
}
