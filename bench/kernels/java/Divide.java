// Division and remainder by constants; the same work and checksum as c/divide.c.
public final class Divide {
  static long divide(int offset) {
    long acc = 0;
    for (int i = 0; i < Kernel.SIZE; i++) {
      int v = i - offset;
      acc += v / 7 + v % 10 + v / 1000;
    }
    return acc;
  }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    long sum = 0;
    for (int i = 0; i < n; i++) sum += divide(Kernel.SIZE / 2 + i);
    Kernel.print(sum);
  }
}
