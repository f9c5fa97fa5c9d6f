// The collection benchmarks of bench-sgen-collect, written for the JVM so
// that OpenJDK's serial collector runs the same shapes (compare.sh runs it
// with -XX:+UseSerialGC -Xmn4m and reads the pauses from -Xlog:gc):
//   trees DEPTH      binary trees, one warm-up run at DEPTH - 2, then one timed run
//   minor PERCENT    nursery-fulls of 32-byte-class nodes, PERCENT % kept in a ring (256,
//                    64 from 25 %), after as many untimed ones and a System.gc(), with
//                    seven more threads parked (compare.sh reads the pauses after the
//                    System.gc())
//   major MB         MB trees of depth 14 kept live, then five System.gc() calls
public final class GcBench {
  static final class Node {
    Node left, right;

    Node(Node left, Node right) {
      this.left = left;
      this.right = right;
    }
  }

  static Node bottomUpTree(int depth) {
    if (depth <= 0) return new Node(null, null);
    Node left = bottomUpTree(depth - 1);
    Node right = bottomUpTree(depth - 1);
    return new Node(left, right);
  }

  static long itemCheck(Node node) {
    return node.left == null ? 1 : 1 + itemCheck(node.left) + itemCheck(node.right);
  }

  static Node longLived;

  static long binaryTrees(int maxDepth) {
    long total = itemCheck(bottomUpTree(maxDepth + 1));
    longLived = bottomUpTree(maxDepth);
    for (int d = 4; d <= maxDepth; d += 2) {
      long iterations = 1L << (maxDepth - d + 4);
      for (long i = 0; i < iterations; ++i) total += itemCheck(bottomUpTree(d));
    }
    longLived = null;
    return total;
  }

  static Object sink;

  public static void main(String[] args) {
    int n = Integer.parseInt(args[1]);
    switch (args[0]) {
      case "trees": {
        binaryTrees(n - 2);
        long start = System.nanoTime();
        long total = binaryTrees(n);
        System.out.printf("time_ms %.1f check %d%n", (System.nanoTime() - start) / 1e6, total);
        break;
      }
      case "minor": {
        for (int t = 0; t < 7; ++t) {
          Thread parked = new Thread(() -> {
            synchronized (GcBench.class) {
              try {
                GcBench.class.wait();
              } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
              }
            }
          });
          parked.setDaemon(true);
          parked.start();
        }
        int perNursery = 4194304 / 32;
        long nurseries = n >= 25 ? 64 : 256;
        int every = n == 0 ? 0 : 100 / n;
        Node[] ring = new Node[every == 0 ? 1 : perNursery / every];
        int next = 0;
        for (int pass = 0; pass < 2; ++pass) {
          if (pass == 1) System.gc();
          for (long i = 0; i < nurseries * perNursery; ++i) {
            Node node = new Node(null, null);
            if (every != 0 && i % every == 0) {
              ring[next] = node;
              next = next + 1 == ring.length ? 0 : next + 1;
            } else {
              sink = node;
            }
          }
        }
        break;
      }
      case "major": {
        Node[] trees = new Node[n];
        for (int i = 0; i < n; ++i) trees[i] = bottomUpTree(14);
        System.gc();
        for (int i = 0; i < 5; ++i) System.gc();
        sink = trees;
        break;
      }
      default:
        throw new IllegalArgumentException(args[0]);
    }
  }
}
