// The UTF-16 units of a 1,000,000-unit string, each XORed with the run's
// index, added N times: the loop String.get_Chars compiles to. Checksum: the
// sums added over the runs (64-bit).
#include "kernel.h"

static long long sum(const uint16_t* chars, int length, int key) {
  long long s = 0;
  for (int i = 0; i < length; i++) s += chars[i] ^ key;
  return s;
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  uint16_t* chars = kernel_random_units();
  long long total = 0;
  for (int i = 0; i < n; i++) total += sum(chars, kSize, i);
  free(chars);
  kernel_print(total);
  return 0;
}
