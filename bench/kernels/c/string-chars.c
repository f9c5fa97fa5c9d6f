// The UTF-16 units of a 1,000,000-unit string, each XORed with the run's
// index, added N times: the loop String.get_Chars compiles to. Checksum: the
// sums added over the runs (64-bit).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { kSize = 1000000 };

static long long sum(const uint16_t* chars, int length, int key) {
  long long s = 0;
  for (int i = 0; i < length; i++) s += chars[i] ^ key;
  return s;
}

int main(int argc, char** argv) {
  int n = argc > 1 ? atoi(argv[1]) : 1;
  uint16_t* chars = (uint16_t*)malloc(kSize * sizeof(uint16_t));
  unsigned x = 1;
  for (int i = 0; i < kSize; i++) {
    x = x * 1103515245u + 12345u;
    chars[i] = (uint16_t)(x >> 16);
  }
  long long total = 0;
  for (int i = 0; i < n; i++) total += sum(chars, kSize, i);
  free(chars);
  printf("%lld\n", total);
  return 0;
}
