// A property getter in a loop: each iteration reads the value of one of 16
// cells through its getter. Checksum: the wrapping 32-bit sum over
// N * 1,000,000 reads plus the loop index.
#include "kernel.h"

class Cell {
 public:
  explicit Cell(int v) : v_(v) {}
  int value() const { return v_; }

 private:
  int v_;
};

__attribute__((noinline)) static unsigned round(Cell* const* cells) {
  unsigned sum = 0;
  for (int i = 0; i < 1000000; i++) sum += (unsigned)cells[i & 15]->value() + (unsigned)i;
  return sum;
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  Cell* cells[16];
  for (int i = 0; i < 16; i++) cells[i] = new Cell(i * 7);
  unsigned sum = 0;
  for (int r = 0; r < n; r++) sum += round(cells);
  kernel_print((int)sum);
  for (Cell* c : cells) delete c;
  return 0;
}
