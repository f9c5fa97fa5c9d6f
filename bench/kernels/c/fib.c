// Recursive Fibonacci: calls and integer arithmetic. Checksum: fib(25 + N % 5)
// summed over N runs.
#include "kernel.h"

static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  int sum = 0;
  for (int i = 0; i < n; i++) sum += fib(25 + i % 5);
  kernel_print(sum);
  return 0;
}
