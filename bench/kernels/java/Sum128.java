// The wrapping 32-bit sum of c/sum128.c; the same work and checksum.
public final class Sum128 {
  static final int SIZE = 1000000;

  static int sum(int[] values, int key) {
    int s = 0;
    for (int i = 0; i < values.length; i++) s += values[i] ^ key;
    return s;
  }

  public static void main(String[] args) {
    int n = args.length > 0 ? Integer.parseInt(args[0]) : 1;
    int[] values = new int[SIZE];
    int x = 1;
    for (int i = 0; i < SIZE; i++) {
      x = x * 1103515245 + 12345;
      values[i] = x;
    }
    long total = 0;
    for (int i = 0; i < n; i++) total += sum(values, i);
    System.out.println(total);
  }
}
