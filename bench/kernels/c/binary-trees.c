// Binary trees: for each of N rounds, builds 64 trees of depth 12 and one of
// depth 14, walks each and drops it. Allocation-bound. Checksum: the nodes
// counted over all walks.
#include "kernel.h"

typedef struct Node { struct Node* left; struct Node* right; } Node;

static Node* build(int depth) {
  Node* node = (Node*)malloc(sizeof(Node));
  node->left = depth > 0 ? build(depth - 1) : NULL;
  node->right = depth > 0 ? build(depth - 1) : NULL;
  return node;
}

static int check(const Node* node) { return node->left ? 1 + check(node->left) + check(node->right) : 1; }

static void release(Node* node) {
  if (node->left) { release(node->left); release(node->right); }
  free(node);
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  long long sum = 0;
  for (int round = 0; round < n; round++) {
    for (int i = 0; i < 64; i++) {
      Node* tree = build(12);
      sum += check(tree);
      release(tree);
    }
    Node* big = build(14);
    sum += check(big);
    release(big);
  }
  kernel_print(sum);
  return 0;
}
