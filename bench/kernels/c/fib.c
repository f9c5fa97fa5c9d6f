// Recursive Fibonacci: calls and integer arithmetic. Checksum: fib(25 + N % 5)
// summed over N runs.
#include <stdio.h>
#include <stdlib.h>

static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

int main(int argc, char** argv) {
  int n = argc > 1 ? atoi(argv[1]) : 1;
  int sum = 0;
  for (int i = 0; i < n; i++) sum += fib(25 + i % 5);
  printf("%d\n", sum);
  return 0;
}
