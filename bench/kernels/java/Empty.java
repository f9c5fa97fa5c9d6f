// An empty Main: what start-up alone costs.
public final class Empty {
  public static void main(String[] args) {}
}
