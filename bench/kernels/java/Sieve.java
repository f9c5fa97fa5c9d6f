// Sieve of Eratosthenes; the same work and checksum as c/sieve.c.
public final class Sieve {
  static int sieve(byte[] flags) {
    for (int i = 0; i < Kernel.SIZE; i++) flags[i] = 1;
    int count = 0;
    for (int i = 2; i < Kernel.SIZE; i++) {
      if (flags[i] == 0) continue;
      count++;
      for (int j = i + i; j < Kernel.SIZE; j += i) flags[j] = 0;
    }
    return count;
  }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    byte[] flags = new byte[Kernel.SIZE];
    int sum = 0;
    for (int i = 0; i < n; i++) sum += sieve(flags);
    Kernel.print(sum);
  }
}
