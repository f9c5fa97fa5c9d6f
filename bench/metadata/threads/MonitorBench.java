// The peer of the monitor benchmarks: an uncontended synchronized block, and
// a token handed between two threads through wait and notifyAll, timed after
// a warm-up and printed as nanoseconds per operation.
public class MonitorBench {
  static final Object lock = new Object();
  static int counter;
  static int turn;

  static long uncontended(int count) {
    long start = System.nanoTime();
    for (int i = 0; i < count; i++) {
      synchronized (lock) {
        counter++;
      }
    }
    return System.nanoTime() - start;
  }

  static long handOff(int count) throws InterruptedException {
    turn = 0;
    Thread partner = new Thread(() -> {
      synchronized (lock) {
        try {
          for (;;) {
            while (turn == 0) lock.wait();
            if (turn == 2) break;
            turn = 0;
            lock.notifyAll();
          }
        } catch (InterruptedException e) {
          throw new RuntimeException(e);
        }
      }
    });
    partner.start();
    long start = System.nanoTime();
    synchronized (lock) {
      for (int i = 0; i < count; i++) {
        turn = 1;
        lock.notifyAll();
        while (turn == 1) lock.wait();
      }
      turn = 2;
      lock.notifyAll();
    }
    long elapsed = System.nanoTime() - start;
    partner.join();
    return elapsed;
  }

  public static void main(String[] args) throws InterruptedException {
    int count = args.length > 0 ? Integer.parseInt(args[0]) : 20000000;
    uncontended(count);
    System.out.printf("synchronized enter+exit: %.2f ns%n", (double) uncontended(count) / count);
    int rounds = count / 200;
    handOff(rounds);
    System.out.printf("wait/notifyAll hand-off: %.0f ns%n", (double) handOff(rounds) / rounds);
  }
}
