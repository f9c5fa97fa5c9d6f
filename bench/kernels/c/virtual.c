// Virtual calls in a loop: each iteration calls an overridden method on one
// of two receivers of different classes, taken in turn. Checksum: the
// wrapping 32-bit sum of the results over N * 1,000,000 calls.
#include "kernel.h"

struct Shape {
  explicit Shape(int k) : k(k) {}
  virtual ~Shape() = default;
  virtual int apply(int x) const = 0;
  int k;
};
struct Add final : Shape {
  using Shape::Shape;
  int apply(int x) const override { return x + k; }
};
struct Xor final : Shape {
  using Shape::Shape;
  int apply(int x) const override { return x ^ k; }
};

// Not inlined into main, where the receivers' classes are known.
__attribute__((noinline)) static unsigned round(Shape* const* shapes) {
  unsigned sum = 0;
  for (int i = 0; i < 1000000; i++) sum += (unsigned)shapes[i & 1]->apply(i);
  return sum;
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  Shape* shapes[2] = {new Add(3), new Xor(5)};
  unsigned sum = 0;
  for (int r = 0; r < n; r++) sum += round(shapes);
  kernel_print((int)sum);
  delete shapes[0];
  delete shapes[1];
  return 0;
}
