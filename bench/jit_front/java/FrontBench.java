// The peer of bench-jit-front: methods of the shapes the front end
// translates (constants, locals, arithmetic and conversions, compares,
// branches, loops, switch), compiled by C1 alone. compare.sh runs it with
// -XX:TieredStopAtLevel=1 -Xcomp -XX:+CITime and reads C1's bytes per second.
public final class FrontBench {
  static int ret42() { return 42; }
  static int locals() { int a = 5; byte b = (byte) 300; byte c = (byte) a; return a + b + c; }
  static long constI8() { return 0x123456789L; }
  static double constR8() { return 2.5; }
  static int addImm(int a) { return a + 1; }
  static long mulI8(long a) { return a * 5L; }
  static double addFD(float a, double b) { return a + b; }
  static long addLI(long a, int b) { return a + b; }
  static int ceqD(double a, double b) { return a == b ? 1 : 0; }
  static int cltIL(int a, long b) { return a < b ? 1 : 0; }
  static int convD(double a) { return (int) a; }
  static long addExact(long a, long b) { return Math.addExact(a, b); }
  static int sumTo(int n) { int sum = 0; for (int i = 1; i <= n; i++) sum += i; return sum; }
  static int sw(int x) {
    switch (x) { case 0: return 10; case 1: return 20; case 2: return 30; default: return -1; }
  }
  static int brObj(Object o) { return o != null ? 1 : 0; }
  static int merge(int a) { return a != 0 ? 1 : 2; }
  static long mergeWide(int a, long b) { return a != 0 ? b : 2; }
  static int mix(int a, int b, int c) {
    int r = 0;
    for (int i = 0; i < a; i++) {
      if ((i & 1) == 0) r += b * i; else r -= c ^ i;
      r = (r << 3) | (r >>> 29);
      if (r > 1000) r %= 997; else if (r < -1000) r /= 3;
    }
    return r;
  }

  public static void main(String[] args) {
    long s = 0;
    s += ret42() + locals() + constI8() + (long) constR8() + addImm(1) + mulI8(2) + (long) addFD(1f, 2.0);
    s += addLI(3L, 4) + ceqD(1.0, 1.0) + cltIL(1, 2L) + convD(3.5) + addExact(5L, 6L) + sumTo(10) + sw(1);
    s += brObj(args) + merge(1) + mergeWide(1, 5L) + mix(10, 3, 7);
    System.out.println(s);
  }
}
