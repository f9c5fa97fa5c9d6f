// The sum of XORed ints; the same work and checksum as c/span-sum.c.
public final class SpanSum {
  static long sum(int[] values, int key) {
    long s = 0;
    for (int i = 0; i < values.length; i++) s += values[i] ^ key;
    return s;
  }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    int[] values = Kernel.randomInts();
    long total = 0;
    for (int i = 0; i < n; i++) total += sum(values, i);
    Kernel.print(total);
  }
}
