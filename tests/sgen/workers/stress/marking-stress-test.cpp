// Parallel marking by the workers, without stopping the world: over random
// graphs the marked set equals the serial walk's and every reached node is
// scanned exactly once, whatever the number of active workers, the generation
// (stealing rules) and how often a drain returns to the pool; stealing spreads
// one object's work; the finish callback hands out more work once; a stop
// ends a cycle with work left.
#include <unistd.h>

#include <set>

#include "tests/sgen/workers/workers-test-support.h"

namespace workers_test {
namespace {

using SgenWorkersStress = WorkersTest;

std::atomic<int> callbacks;

// Runs one cycle over the graph's roots and joins it.
void mark_cycle(int generation, int collection_generation, Graph& graph, Marking m,
                SgenWorkersFinishCallback callback = nullptr) {
  marking() = m;
  marking().graph = &graph;
  sgen_current_collection_generation = collection_generation;
  distribute_roots(generation, graph, graph.roots);
  sgen_workers_start_all_workers(generation, &serial_ops, &parallel_ops, callback);
  // Joining with the callback still pending would be fatal: wait for the
  // workers to run it (in the collector the finishing pause stops them).
  for (int i = 0; callback && i < 20000 && callbacks.load() == 0; ++i) usleep(500);
  sgen_workers_join(generation);
  sgen_current_collection_generation = -1;
}

void expect_marked_exactly(const Graph& graph, const std::vector<bool>& reachable) {
  size_t wrong = 0;
  for (size_t i = 0; i < graph.nodes.size(); ++i) {
    const Node& node = graph.nodes[i];
    bool bad = node.marked.load() != (uint8_t)reachable[i] || node.scans.load() != (reachable[i] ? 1 : 0);
    if (bad && wrong++ < 5)
      ADD_FAILURE() << "node " << i << " reachable " << reachable[i] << " marked " << (int)node.marked.load()
                    << " scans " << node.scans.load();
  }
  EXPECT_EQ(wrong, 0u);
}

void expect_idle(int generation) {
  EXPECT_TRUE(sgen_workers_all_done());
  EXPECT_FALSE(sgen_workers_have_idle_work(generation));
  sgen_workers_foreach(generation, [](SgenWorkerData* worker) {
    EXPECT_EQ(worker->state.load(), STATE_NOT_WORKING);
    EXPECT_TRUE(sgen_gray_object_queue_is_empty(&worker->private_gray_queue));
  });
}

TEST_F(SgenWorkersStress, RandomGraphsMarkLikeTheSerialWalk) {
  struct Row {
    int generation, collection_generation, active, budget;
  };
  const Row rows[] = {
      {GENERATION_OLD, GENERATION_OLD, 8, 0},       {GENERATION_OLD, GENERATION_OLD, 3, 13},
      {GENERATION_OLD, -1, 2, 1},                   {GENERATION_OLD, GENERATION_OLD, 1, 0},
      {GENERATION_NURSERY, GENERATION_NURSERY, 4, 0}, {GENERATION_NURSERY, GENERATION_NURSERY, 4, 200},
  };
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const Row& row = rows[seed % (sizeof rows / sizeof rows[0])];
    size_t n = 500 + (seed * 7919) % 30000;
    Graph graph = Graph::random(seed, n, 1 + (int)(seed % 4), 1 + seed % 40);
    std::vector<bool> reachable = graph.reachable();
    SCOPED_TRACE(testing::Message() << "seed " << seed << " nodes " << n << " active " << row.active << " budget "
                                    << row.budget << " generation " << row.generation);
    sgen_workers_set_num_active_workers(row.generation, row.active);
    mark_cycle(row.generation, row.collection_generation, graph, Marking{nullptr, row.budget, 0});
    expect_marked_exactly(graph, reachable);
    expect_idle(row.generation);
    sgen_workers_set_num_active_workers(row.generation, 0);
  }
}

TEST_F(SgenWorkersStress, IdleWorkersStealFromABusyOne) {
  // One root whose thousands of slow children all land in the first worker's
  // queue: the others can only get them by stealing.
  Graph graph(4001);
  for (int i = 1; i <= 4000; ++i) graph.nodes[0].edges.push_back(i);
  graph.roots = {0};
  sgen_workers_set_num_active_workers(GENERATION_OLD, 4);
  mark_cycle(GENERATION_OLD, GENERATION_OLD, graph, Marking{nullptr, 50, 20});
  expect_marked_exactly(graph, graph.reachable());
  std::set<int> scanners;
  for (const Node& node : graph.nodes) scanners.insert(node.scanned_by.load());
  EXPECT_GE(scanners.size(), 2u);
  expect_idle(GENERATION_OLD);
  sgen_workers_set_num_active_workers(GENERATION_OLD, 0);
}

Graph* second_phase_graph;

// Runs on the last worker to run out of work: hands out the second phase's
// roots (the even nodes nobody reached yet).
void hand_out_second_phase() {
  callbacks.fetch_add(1);
  static SgenWorkerContext* context;
  sgen_workers_foreach(GENERATION_OLD, [](SgenWorkerData* worker) { context = worker->context; });
  SgenGrayQueue queue;
  sgen_gray_object_queue_init(&queue, false);
  for (size_t i = 0; i < second_phase_graph->nodes.size(); i += 2) {
    Node* node = &second_phase_graph->nodes[i];
    if (!node->marked.exchange(1)) sgen_gray_object_enqueue(&queue, (GCObject*)node, 0, true);
  }
  sgen_gray_object_spread(&queue, sgen_workers_get_job_split_count(GENERATION_OLD));
  while (SgenGrayQueueSection* section = sgen_gray_object_dequeue_section(&queue))
    sgen_section_gray_queue_enqueue(&context->distribute_gray_queue, section);
}

TEST_F(SgenWorkersStress, FinishCallbackHandsOutMoreWorkOnce) {
  for (uint32_t seed = 20; seed < 24; ++seed) {
    Graph graph = Graph::random(seed, 20000, 2, 3);
    std::vector<int> even;  // the model: first roots and every even node
    for (size_t i = 0; i < graph.nodes.size(); i += 2) even.push_back((int)i);
    std::vector<bool> reachable = graph.reachable(even);
    callbacks.store(0);
    second_phase_graph = &graph;
    mark_cycle(GENERATION_OLD, -1, graph, Marking{nullptr, 0, 0}, hand_out_second_phase);
    EXPECT_EQ(callbacks.load(), 1) << seed;
    expect_marked_exactly(graph, reachable);
    expect_idle(GENERATION_OLD);
  }
}

TEST_F(SgenWorkersStress, StopEndsTheCycleWithWorkLeft) {
  Graph graph(20001);
  for (int i = 1; i <= 20000; ++i) graph.nodes[0].edges.push_back(i);
  graph.roots = {0};
  long long finished_before = sgen_workers_num_finished();
  marking() = Marking{&graph, 1, 100};
  sgen_current_collection_generation = -1;
  distribute_roots(GENERATION_OLD, graph, graph.roots);
  sgen_workers_start_all_workers(GENERATION_OLD, &serial_ops, &parallel_ops, nullptr);
  usleep(5000);
  sgen_workers_stop_all_workers(GENERATION_OLD);
  EXPECT_TRUE(sgen_workers_all_done());
  EXPECT_TRUE(sgen_workers_have_idle_work(GENERATION_OLD));
  EXPECT_GT(sgen_workers_num_finished(), finished_before);
  discard_left_work(GENERATION_OLD);
  EXPECT_FALSE(sgen_workers_have_idle_work(GENERATION_OLD));

  // The next cycle starts cleanly.
  Graph next = Graph::random(99, 3000, 3, 5);
  mark_cycle(GENERATION_OLD, GENERATION_OLD, next, Marking{nullptr, 0, 0});
  expect_marked_exactly(next, next.reachable());
  expect_idle(GENERATION_OLD);
}

}  // namespace
}  // namespace workers_test
