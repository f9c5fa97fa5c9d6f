// Atomic increments on one thread; the same work and checksum as c/interlocked.c.
import java.util.concurrent.atomic.AtomicInteger;

public final class Interlocked {
  public static void main(String[] args) {
    int n = Kernel.runs(args);
    AtomicInteger counter = new AtomicInteger();
    long total = 0;
    for (int r = 0; r < n; r++)
      for (int i = 0; i < 10000000; i++) total += counter.incrementAndGet();
    Kernel.print(total);
  }
}
