// Delegates: a closed call through a function pointer with its bound
// object, and a pointer built for each call, as the peers of a managed
// delegate's invocation and of its construction. The pointers are read
// through volatile slots so that the calls stay indirect. Checksum: the sum
// over N iterations, kept in 31 bits.
#include "kernel.h"

struct adder { int k; };
typedef int (*bound_fn)(struct adder*, int);
typedef int (*static_fn)(int);

static int add(struct adder* a, int x) { return x + a->k; }
static int twice(int x) { return x * 2; }

static bound_fn volatile add_slot = add;
static static_fn volatile twice_slot = twice;

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  unsigned sum = 0;
  for (int i = 0; i < n; i++) {
    struct adder a = {i % 7};
    struct { bound_fn fn; struct adder* target; } closed = {add_slot, &a};
    for (int j = 0; j < 1000000; j++) sum = (sum + (unsigned)closed.fn(closed.target, j)) & 0x7fffffffu;
    for (int j = 0; j < 100000; j++) {
      static_fn made = twice_slot;
      sum = (sum + (unsigned)made(j)) & 0x7fffffffu;
    }
  }
  kernel_print((int)sum);
  return 0;
}
