// Virtual calls in a loop; the same work and checksum as c/virtual.c.
public final class Virtual {
  abstract static class Shape {
    final int k;
    Shape(int k) { this.k = k; }
    abstract int apply(int x);
  }
  static final class Add extends Shape {
    Add(int k) { super(k); }
    int apply(int x) { return x + k; }
  }
  static final class Xor extends Shape {
    Xor(int k) { super(k); }
    int apply(int x) { return x ^ k; }
  }

  static int round(Shape[] shapes) {
    int sum = 0;
    for (int i = 0; i < 1000000; i++) sum += shapes[i & 1].apply(i);
    return sum;
  }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    Shape[] shapes = {new Add(3), new Xor(5)};
    int sum = 0;
    for (int r = 0; r < n; r++) sum += round(shapes);
    Kernel.print(sum);
  }
}
