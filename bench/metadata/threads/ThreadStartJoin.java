// The peer of the thread start-and-join benchmark: Thread.start and
// Thread.join of an empty thread, timed after a warm-up, printed as
// nanoseconds per start and join.
public class ThreadStartJoin {
  static long run(int count) throws InterruptedException {
    long start = System.nanoTime();
    for (int i = 0; i < count; i++) {
      Thread t = new Thread(() -> {});
      t.start();
      t.join();
    }
    return System.nanoTime() - start;
  }

  public static void main(String[] args) throws InterruptedException {
    int count = args.length > 0 ? Integer.parseInt(args[0]) : 20000;
    run(count);
    long elapsed = run(count);
    System.out.printf("Thread.start+join: %.0f ns%n", (double) elapsed / count);
  }
}
