// The units of a string, XORed and added; the same work and checksum as c/string-chars.c.
public final class StringChars {
  static final int SIZE = 1000000;

  static long sum(String s, int key) {
    long total = 0;
    for (int i = 0; i < s.length(); i++) total += s.charAt(i) ^ key;
    return total;
  }

  public static void main(String[] args) {
    int n = args.length > 0 ? Integer.parseInt(args[0]) : 1;
    char[] chars = new char[SIZE];
    int x = 1;
    for (int i = 0; i < SIZE; i++) {
      x = x * 1103515245 + 12345;
      chars[i] = (char) (x >>> 16);
    }
    String s = new String(chars);
    long total = 0;
    for (int i = 0; i < n; i++) total += sum(s, i);
    System.out.println(total);
  }
}
