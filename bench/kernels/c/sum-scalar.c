// The sum of c/sum128.c, one element at a time (the same checksum: the
// 32-bit sum wraps the same in any order).
#include "kernel.h"

static int sum(const int* values, int length, int key) {
  unsigned s = 0;
  for (int i = 0; i < length; i++) s += (unsigned)(values[i] ^ key);
  return (int)s;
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
