// The dot product of c/dot-scalar.c, one element at a time; the same work
// and checksum.
public final class DotScalar {
  static float dot(float[] a, float[] b, int key) {
    float s = key;
    for (int i = 0; i < a.length; i++) s += a[i] * b[i];
    return s;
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
