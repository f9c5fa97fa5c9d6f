// Recursive Fibonacci; the same work and checksum as c/fib.c.
public final class Fib {
  static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    int sum = 0;
    for (int i = 0; i < n; i++) sum += fib(25 + i % 5);
    Kernel.print(sum);
  }
}
