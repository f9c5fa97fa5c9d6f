// What every Java kernel shares with its C and ILAsm versions: N from the
// command line, the pseudo-random inputs (one generator, so the three
// versions see the same values) and the checksum line.
final class Kernel {
  static final int SIZE = 1000000;  // the element count of the array kernels

  private Kernel() {}

  // N: the first argument, 1 without one.
  static int runs(String[] args) { return args.length > 0 ? Integer.parseInt(args[0]) : 1; }

  // The checksum, in decimal on a line of its own.
  static void print(long checksum) { System.out.println(checksum); }

  // The generator every version uses: x = x * 1103515245 + 12345 (mod 2^32), from x = 1.
  static final class Random {
    private int x = 1;

    int next() {
      x = x * 1103515245 + 12345;
      return x;
    }
  }

  // SIZE ints, the generator's values from its start.
  static int[] randomInts() {
    Random random = new Random();
    int[] values = new int[SIZE];
    for (int i = 0; i < SIZE; i++) values[i] = random.next();
    return values;
  }

  // SIZE UTF-16 units, the top halves of the generator's values from its start.
  static char[] randomUnits() {
    Random random = new Random();
    char[] units = new char[SIZE];
    for (int i = 0; i < SIZE; i++) units[i] = (char) (random.next() >>> 16);
    return units;
  }

  // SIZE floats in [0, 1) with 16 significant bits, continuing `random` (the
  // dot products fill their second array where the first ended).
  static float[] randomFloats(Random random) {
    float[] values = new float[SIZE];
    for (int i = 0; i < SIZE; i++) values[i] = (float) (random.next() >>> 16) * (1.0f / 65536.0f);
    return values;
  }
}
