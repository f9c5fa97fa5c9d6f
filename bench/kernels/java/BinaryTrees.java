// Binary trees; the same work and checksum as c/binary-trees.c (the
// collector frees what the C version releases).
public final class BinaryTrees {
  static final class Node {
    final Node left, right;
    Node(Node left, Node right) { this.left = left; this.right = right; }
  }

  static Node build(int depth) {
    return depth > 0 ? new Node(build(depth - 1), build(depth - 1)) : new Node(null, null);
  }

  static int check(Node node) { return node.left != null ? 1 + check(node.left) + check(node.right) : 1; }

  public static void main(String[] args) {
    int n = Kernel.runs(args);
    long sum = 0;
    for (int round = 0; round < n; round++) {
      for (int i = 0; i < 64; i++) sum += check(build(12));
      sum += check(build(14));
    }
    Kernel.print(sum);
  }
}
