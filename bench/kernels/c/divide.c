// Division and remainder by constants: i / 7 + i % 10 + i / 1000 over
// 1,000,000 signed values around zero, run N times (each run shifted by its
// index). Checksum: the 64-bit sum over the runs.
#include "kernel.h"

static long long divide(int offset) {
  long long acc = 0;
  for (int i = 0; i < kSize; i++) {
    int v = i - offset;
    acc += v / 7 + v % 10 + v / 1000;
  }
  return acc;
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  long long sum = 0;
  for (int i = 0; i < n; i++) sum += divide(kSize / 2 + i);
  kernel_print(sum);
  return 0;
}
