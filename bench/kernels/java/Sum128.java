// The wrapping 32-bit sum of c/sum128.c; the same work and checksum.
public final class Sum128 {
  static int sum(int[] values, int key) {
    int s = 0;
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
