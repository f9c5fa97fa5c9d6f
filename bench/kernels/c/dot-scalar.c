// The dot product of c/dot128.c's arrays, one element at a time from the
// run's index (the scalar loop, so its own checksum).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kSize = 1000000 };

static float dot(const float* a, const float* b, int length, int key) {
  float s = (float)key;
  for (int i = 0; i < length; i++) s += a[i] * b[i];
  return s;
}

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
