// The peer of the start-up benchmark: a JVM starting an empty Main.
public class Empty {
  public static void main(String[] args) {}
}
