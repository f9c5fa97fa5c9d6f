// The dot product of c/dot128.c in four lanes of partial sums; the same
// work and checksum.
public final class Dot128 {
  static float dot(float[] a, float[] b, int key) {
    float l0 = key, l1 = 0, l2 = 0, l3 = 0;
    for (int i = 0; i < a.length; i += 4) {
      l0 += a[i] * b[i];
      l1 += a[i + 1] * b[i + 1];
      l2 += a[i + 2] * b[i + 2];
      l3 += a[i + 3] * b[i + 3];
    }
    return (l0 + l1) + (l2 + l3);
  }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    Kernel.Random random = new Kernel.Random();
    float[] a = Kernel.randomFloats(random);
    float[] b = Kernel.randomFloats(random);
    long total = 0;
    for (int i = 0; i < n; i++) total += Float.floatToRawIntBits(dot(a, b, i));
    Kernel.print(total);
  }
}
