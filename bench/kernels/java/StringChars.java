// The units of a string, XORed and added; the same work and checksum as c/string-chars.c.
public final class StringChars {
  static long sum(String s, int key) {
    long total = 0;
    for (int i = 0; i < s.length(); i++) total += s.charAt(i) ^ key;
    return total;
  }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    char[] chars = Kernel.randomUnits();
    String s = new String(chars);
    long total = 0;
    for (int i = 0; i < n; i++) total += sum(s, i);
    Kernel.print(total);
  }
}
