// The C++ peer of the exception benchmarks, compiled with -O2: a throw
// through `depth` frames, each with five destructors (the finally blocks)
// when asked, caught by the caller; and a catch-and-rethrow at the top.
#include <exception>

namespace {

volatile long sink;

struct Block {
  ~Block() { sink = sink + 1; }
};

struct Thrown : std::exception {};

[[gnu::noinline]] void nest(int depth, bool finally_blocks) {
  if (depth == 0)
    throw Thrown();
  if (finally_blocks) {
    Block a, b, c, d, e;
    nest(depth - 1, finally_blocks);
  } else {
    nest(depth - 1, finally_blocks);
  }
  sink = sink + 1;  // no tail call
}

}  // namespace

void cpp_throw_catch(int depth, bool finally_blocks) {
  try {
    nest(depth - 1, finally_blocks);
  } catch (const std::exception&) {
    sink = sink + 1;
  }
}

void cpp_rethrow(int depth) {
  try {
    try {
      nest(depth - 1, false);
    } catch (const std::exception&) {
      throw;
    }
  } catch (const std::exception&) {
    sink = sink + 1;
  }
}
