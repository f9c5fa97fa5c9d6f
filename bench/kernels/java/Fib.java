// Recursive Fibonacci; the same work and checksum as c/fib.c.
public final class Fib {
  static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

  public static void main(String[] args) {
    int n = args.length > 0 ? Integer.parseInt(args[0]) : 1;
    int sum = 0;
    for (int i = 0; i < n; i++) sum += fib(25 + i % 5);
    System.out.println(sum);
  }
}
