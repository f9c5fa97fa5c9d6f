// Sieve of Eratosthenes; the same work and checksum as c/sieve.c.
public final class Sieve {
  static final int SIZE = 1000000;

  static int sieve(byte[] flags) {
    for (int i = 0; i < SIZE; i++) flags[i] = 1;
    int count = 0;
    for (int i = 2; i < SIZE; i++) {
      if (flags[i] == 0) continue;
      count++;
      for (int j = i + i; j < SIZE; j += i) flags[j] = 0;
    }
    return count;
  }

  public static void main(String[] args) {
    int n = args.length > 0 ? Integer.parseInt(args[0]) : 1;
    byte[] flags = new byte[SIZE];
    int sum = 0;
    for (int i = 0; i < n; i++) sum += sieve(flags);
    System.out.println(sum);
  }
}
