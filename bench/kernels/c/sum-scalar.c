// The sum of c/sum128.c, one element at a time (the same checksum: the
// 32-bit sum wraps the same in any order).
#include <stdio.h>
#include <stdlib.h>

enum { kSize = 1000000 };

static int sum(const int* values, int length, int key) {
  unsigned s = 0;
  for (int i = 0; i < length; i++) s += (unsigned)(values[i] ^ key);
  return (int)s;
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
