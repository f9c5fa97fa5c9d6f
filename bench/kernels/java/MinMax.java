// Largest and smallest by branches; the same work and checksum as c/minmax.c.
public final class MinMax {
  static final int SIZE = 1000000;

  static long minmax(int[] values, int key) {
    int max = values[0] ^ key, min = max;
    for (int i = 1; i < SIZE; i++) {
      int v = values[i] ^ key;
      if (v > max) max = v;
      if (v < min) min = v;
    }
    return (long) max - min;
  }

  public static void main(String[] args) {
    int n = args.length > 0 ? Integer.parseInt(args[0]) : 1;
    int[] values = new int[SIZE];
    int x = 1;
    for (int i = 0; i < SIZE; i++) {
      x = x * 1103515245 + 12345;
      values[i] = x;
    }
    long sum = 0;
    for (int i = 0; i < n; i++) sum += minmax(values, i);
    System.out.println(sum);
  }
}
