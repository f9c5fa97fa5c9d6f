// The dot product of c/dot-scalar.c, one element at a time; the same work
// and checksum.
public final class DotScalar {
  static final int SIZE = 1000000;
  static int x = 1;

  static float dot(float[] a, float[] b, int key) {
    float s = key;
    for (int i = 0; i < a.length; i++) s += a[i] * b[i];
    return s;
  }

  static float[] fill() {
    float[] values = new float[SIZE];
    for (int i = 0; i < SIZE; i++) {
      x = x * 1103515245 + 12345;
      values[i] = (float) (x >>> 16) * (1.0f / 65536.0f);
    }
    return values;
  }

  public static void main(String[] args) {
    int n = args.length > 0 ? Integer.parseInt(args[0]) : 1;
    float[] a = fill();
    float[] b = fill();
    long total = 0;
    for (int i = 0; i < n; i++) total += Float.floatToRawIntBits(dot(a, b, i));
    System.out.println(total);
  }
}
