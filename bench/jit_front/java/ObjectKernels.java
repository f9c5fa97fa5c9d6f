// The object kernels in Java, for OpenJDK's C1 (-XX:TieredStopAtLevel=1):
// the sieve over a byte array and instanceof over a shallow and a deep
// hierarchy. Prints ns per call of each after warm-up.
public class ObjectKernels {
  static class D2 {}
  static class D3 extends D2 {}
  static class D4 extends D3 {}
  static class D5 extends D4 {}
  static class D6 extends D5 {}
  static class D7 extends D6 {}
  static class D8 extends D7 {}

  static int sieve(byte[] f) {
    int n = f.length;
    for (int i = 0; i < n; i++) f[i] = 0;
    int count = 0;
    for (int i = 2; i < n; i++) {
      if (f[i] != 0) continue;
      count++;
      for (int j = i + i; j < n; j += i) f[j] = 1;
    }
    return count;
  }

  static int countD3(Object[] a) {
    int count = 0;
    for (int i = 0; i < a.length; i++) if (a[i] instanceof D3) count++;
    return count;
  }

  static int countD8(Object[] a) {
    int count = 0;
    for (int i = 0; i < a.length; i++) if (a[i] instanceof D8) count++;
    return count;
  }

  interface Kernel { int run(); }

  static void time(String name, Kernel k) {
    int sink = 0;
    for (int i = 0; i < 2000; i++) sink += k.run();
    long best = Long.MAX_VALUE;
    for (int round = 0; round < 20; round++) {
      long start = System.nanoTime();
      for (int i = 0; i < 200; i++) sink += k.run();
      best = Math.min(best, (System.nanoTime() - start) / 200);
    }
    System.out.println(name + " " + best + " ns (" + sink + ")");
  }

  public static void main(String[] args) {
    byte[] flags = new byte[65536];
    Object[] objects = new Object[4096];
    for (int i = 0; i < objects.length; i++) {
      switch (i % 4) {
        case 0: objects[i] = new D2(); break;
        case 1: objects[i] = new D4(); break;
        case 2: objects[i] = new D8(); break;
        default: objects[i] = new Object(); break;
      }
    }
    time("sieve", () -> sieve(flags));
    time("countD3", () -> countD3(objects));
    time("countD8", () -> countD8(objects));
  }
}
