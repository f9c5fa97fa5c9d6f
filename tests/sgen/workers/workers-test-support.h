// Marking workers over a hand-made object graph: nodes stand in for objects,
// the gray queue holds node pointers, and the test operation sets mark a node
// by setting its flag. The parallel set claims a node with an exchange, the
// serial set with a plain check and set, so a serial drain that ever runs
// beside another worker shows up as a node scanned twice. One process-wide
// pool serves every test: a 4-worker nursery context and an 8-worker
// old-generation context, both with parallel collectors.
#pragma once

#include <stdint.h>

#include <atomic>
#include <random>
#include <vector>

#include "sgen/sgen-gc.h"
#include "sgen/sgen-gray.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-thread-pool.h"
#include "sgen/sgen-workers.h"
#include "tests/sgen/sgen-test-support.h"

namespace workers_test {

struct Node {
  std::atomic<uint8_t> marked{0};
  std::atomic<int> scans{0};
  std::atomic<int> scanned_by{-1};  // worker index + 1 of the last scan
  std::vector<int> edges;
};

struct Graph {
  std::vector<Node> nodes;
  std::vector<int> roots;
  explicit Graph(size_t n) : nodes(n) {}
  // Random graph: n nodes, up to max_edges random edges each, some roots.
  static Graph random(uint32_t seed, size_t n, int max_edges, size_t num_roots) {
    Graph g(n);
    std::mt19937 rng(seed);
    for (Node& node : g.nodes) {
      int k = (int)(rng() % (uint32_t)(max_edges + 1));
      for (int i = 0; i < k; ++i) node.edges.push_back((int)(rng() % n));
    }
    for (size_t i = 0; i < num_roots; ++i) g.roots.push_back((int)(rng() % n));
    return g;
  }
  // The serial reachable set from the roots and extra_roots, by an explicit
  // stack.
  std::vector<bool> reachable(const std::vector<int>& extra_roots = {}) const {
    std::vector<bool> seen(nodes.size());
    std::vector<int> stack;
    for (const std::vector<int>* set : {&roots, &extra_roots})
      for (int r : *set)
        if (!seen[r]) seen[r] = true, stack.push_back(r);
    while (!stack.empty()) {
      int i = stack.back();
      stack.pop_back();
      for (int t : nodes[i].edges)
        if (!seen[t]) seen[t] = true, stack.push_back(t);
    }
    return seen;
  }
};

// What the drains act on; set by the collecting thread before a cycle starts.
struct Marking {
  Graph* graph = nullptr;
  // Entries a drain handles before returning (0: until empty), so that the
  // pool calls it again and the re-wake path runs.
  int budget = 0;
  int scan_delay_us = 0;
};
Marking& marking();

// The worker running on this thread (index + 1), or 0 for the test thread.
int current_worker();

extern SgenObjectOperations serial_ops;
extern SgenObjectOperations parallel_ops;

// Pushes the graph's roots, marked, into a fresh gray queue and hands it to
// the generation's distribute queue.
void distribute_roots(int generation, Graph& graph, const std::vector<int>& roots);

// The process-wide pool; safe to call from every test.
void ensure_pool();

// Empties what a stopped cycle left in the private and distribute queues.
void discard_left_work(int generation);

class WorkersTest : public SgenTest {
 protected:
  void SetUp() override {
    SgenTest::SetUp();
    ensure_pool();
  }
};

}  // namespace workers_test
