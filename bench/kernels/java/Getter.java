// A property getter in a loop; the same work and checksum as c/getter.c.
public final class Getter {
  static final class Cell {
    private final int v;
    Cell(int v) { this.v = v; }
    int getValue() { return v; }
  }

  static int round(Cell[] cells) {
    int sum = 0;
    for (int i = 0; i < 1000000; i++) sum += cells[i & 15].getValue() + i;
    return sum;
  }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    Cell[] cells = new Cell[16];
    for (int i = 0; i < 16; i++) cells[i] = new Cell(i * 7);
    int sum = 0;
    for (int r = 0; r < n; r++) sum += round(cells);
    Kernel.print(sum);
  }
}
