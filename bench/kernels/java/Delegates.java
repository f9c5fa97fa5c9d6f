// Delegates: a lambda bound to an object invoked in a loop, and a lambda
// made for each call; the same work and checksum as c/delegates.c.
import java.util.function.IntUnaryOperator;

public final class Delegates {
  static final class Adder {
    final int k;
    Adder(int k) { this.k = k; }
    int add(int x) { return x + k; }
  }

  static int twice(int x) { return x * 2; }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    int sum = 0;
    for (int i = 0; i < n; i++) {
      Adder a = new Adder(i % 7);
      IntUnaryOperator closed = a::add;
      for (int j = 0; j < 1000000; j++) sum = (sum + closed.applyAsInt(j)) & 0x7fffffff;
      for (int j = 0; j < 100000; j++) {
        IntUnaryOperator made = Delegates::twice;
        sum = (sum + made.applyAsInt(j)) & 0x7fffffff;
      }
    }
    Kernel.print(sum);
  }
}
