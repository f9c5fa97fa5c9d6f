// The Java peer of the exception benchmarks: a throw through `depth` frames,
// with no finally block or five per frame, caught by the caller, and a
// catch-and-rethrow; with a new exception that fills its stack trace and
// with one that does not.
// Run: java bench/engine/peers/ThrowCatch.java
public class ThrowCatch {
  static final class Unfilled extends RuntimeException {
    Unfilled() { super(null, null, false, false); }
  }

  static int sink;

  static void nest(int depth, boolean finallyBlocks, boolean fill) {
    if (depth == 0)
      throw fill ? new RuntimeException() : new Unfilled();
    if (!finallyBlocks) {
      nest(depth - 1, false, fill);
      sink++;
      return;
    }
    try { try { try { try { try {
      nest(depth - 1, true, fill);
    } finally { sink++; } } finally { sink++; } } finally { sink++; } } finally { sink++; } } finally { sink++; }
  }

  static void throwCatch(int depth, boolean finallyBlocks, boolean fill) {
    try {
      nest(depth - 1, finallyBlocks, fill);
    } catch (RuntimeException e) {
      sink++;
    }
  }

  static void rethrow(int depth, boolean fill) {
    try {
      try {
        nest(depth - 1, false, fill);
      } catch (RuntimeException e) {
        throw e;
      }
    } catch (RuntimeException e) {
      sink++;
    }
  }

  public static void main(String[] args) {
    int iterations = 200000;
    for (boolean fill : new boolean[] {true, false})
      for (int depth : new int[] {1, 10, 100})
        for (boolean finallyBlocks : new boolean[] {false, true}) {
          for (int i = 0; i < iterations; i++)
            throwCatch(depth, finallyBlocks, fill);
          long start = System.nanoTime();
          for (int i = 0; i < iterations; i++)
            throwCatch(depth, finallyBlocks, fill);
          long ns = (System.nanoTime() - start) / iterations;
          System.out.printf("depth %3d finally %-5b fill %-5b %8d ns%n", depth, finallyBlocks, fill, ns);
        }
    for (boolean fill : new boolean[] {true, false})
      for (int depth : new int[] {1, 10, 100}) {
        for (int i = 0; i < iterations; i++)
          rethrow(depth, fill);
        long start = System.nanoTime();
        for (int i = 0; i < iterations; i++)
          rethrow(depth, fill);
        long ns = (System.nanoTime() - start) / iterations;
        System.out.printf("rethrow depth %3d fill %-5b %8d ns%n", depth, fill, ns);
      }
  }
}
