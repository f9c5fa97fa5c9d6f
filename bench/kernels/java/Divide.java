// Division and remainder by constants; the same work and checksum as c/divide.c.
public final class Divide {
  static final int SIZE = 1000000;

  static long divide(int offset) {
    long acc = 0;
    for (int i = 0; i < SIZE; i++) {
      int v = i - offset;
      acc += v / 7 + v % 10 + v / 1000;
    }
    return acc;
  }

  public static void main(String[] args) {
    int n = args.length > 0 ? Integer.parseInt(args[0]) : 1;
    long sum = 0;
    for (int i = 0; i < n; i++) sum += divide(SIZE / 2 + i);
    System.out.println(sum);
  }
}
