// Largest and smallest by branches; the same work and checksum as c/minmax.c.
public final class MinMax {
  static long minmax(int[] values, int key) {
    int max = values[0] ^ key, min = max;
    for (int i = 1; i < Kernel.SIZE; i++) {
      int v = values[i] ^ key;
      if (v > max) max = v;
      if (v < min) min = v;
    }
    return (long) max - min;
  }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    int[] values = Kernel.randomInts();
    long sum = 0;
    for (int i = 0; i < n; i++) sum += minmax(values, i);
    Kernel.print(sum);
  }
}
