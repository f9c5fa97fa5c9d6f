// A table built on first use whose destructor runs when the process exits:
// the fault the exit-destructor check rejects.
#include <vector>

namespace {

__attribute__((noinline)) const int* first_use_table() {
  static const std::vector<int> table(16, 1);
  return table.data();
}

}  // namespace

int main() { return first_use_table()[0] - 1; }
