// N * 10,000,000 atomic increments of one counter on one thread, each
// answering the new value. Checksum: the answers added (64-bit).
#include "kernel.h"

static int counter;

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  long long total = 0;
  for (int r = 0; r < n; r++)
    for (int i = 0; i < 10000000; i++) total += __atomic_add_fetch(&counter, 1, __ATOMIC_SEQ_CST);
  kernel_print(total);
  return 0;
}
