/*
 * Marks hand-made graphs with the sgen workers. distribute_roots marks the roots and passes them
 * to a generation's distribute queue; once workers are started, they call one of the two drains,
 * which dequeue a node, scan it and enqueue the targets they claimed. The drains read the graph,
 * budget and delay from one process-wide Marking without a lock.
 */
#include "tests/sgen/workers/workers-test-support.h"

#include <pthread.h>
#include <unistd.h>

#include "sgen/sgen-internal.h"

namespace workers_test {

namespace {

Marking the_marking;

GCObject* as_object(Node* node) { return (GCObject*)node; }
Node* as_node(GCObject* obj) { return (Node*)obj; }

thread_local int worker_number;

int worker_of_this_thread() {
  // 0 means both "not asked yet" and "not a pool thread", so a worker asks once and the test
  // thread asks on each call.
  if (!worker_number) worker_number = sgen_thread_pool_is_thread_pool_thread(pthread_self());
  return worker_number;
}

void scan(Node* node, SgenGrayQueue* queue, bool parallel) {
  node->scans.fetch_add(1);
  node->scanned_by.store(worker_of_this_thread());
  if (the_marking.scan_delay_us) usleep((useconds_t)the_marking.scan_delay_us);
  for (int t : node->edges) {
    Node* target = &the_marking.graph->nodes[(size_t)t];
    bool claimed;
    if (parallel) {
      // The exchange returns the old flag, so when two workers reach one node, just one sees 0 and
      // enqueues it.
      claimed = !target->marked.exchange(1);
    } else {
      claimed = !target->marked.load(std::memory_order_relaxed);
      if (claimed) target->marked.store(1, std::memory_order_relaxed);
    }
    if (claimed) sgen_gray_object_enqueue(queue, as_object(target), 0, parallel);
  }
}

// Returns true once the queue is empty, false when the budget ran out first. With budget 2 and
// three nodes without edges, the first call returns false and the second true.
template <bool kParallel>
bool drain(SgenGrayQueue* queue) {
  for (int handled = 0; the_marking.budget == 0 || handled < the_marking.budget; ++handled) {
    SgenGrayQueueEntry entry = sgen_gray_object_dequeue(queue, kParallel);
    if (!entry.obj) return true;
    scan(as_node(entry.obj), queue, kParallel);
  }
  return false;
}

void drain_left(SgenGrayQueue* queue) {
  while (sgen_gray_object_dequeue(queue, true).obj) {
  }
}

}  // namespace

Marking& marking() { return the_marking; }
int current_worker() { return worker_of_this_thread(); }

SgenObjectOperations serial_ops{nullptr, nullptr, nullptr, nullptr, drain<false>};
SgenObjectOperations parallel_ops{nullptr, nullptr, nullptr, nullptr, drain<true>};

void distribute_roots(int generation, Graph& graph, const std::vector<int>& roots) {
  SgenGrayQueue queue;
  sgen_gray_object_queue_init(&queue, false);
  for (int r : roots) {
    Node* node = &graph.nodes[(size_t)r];
    if (!node->marked.exchange(1)) sgen_gray_object_enqueue(&queue, as_object(node), 0, false);
  }
  sgen_workers_take_from_queue(generation, &queue);
  // Sections left on the local free list would leak when the queue goes out of scope.
  while (queue.free_list) {
    SgenGrayQueueSection* next = queue.free_list->next;
    sgen_free_internal(queue.free_list, INTERNAL_MEM_GRAY_QUEUE);
    queue.free_list = next;
  }
}

void ensure_pool() {
  static bool started = [] {
    sgen_register_fixed_internal_mem_type(INTERNAL_MEM_GRAY_QUEUE, sizeof(SgenGrayQueueSection));
    sgen_minor_collector.is_parallel = 1;
    sgen_major_collector.is_parallel = 1;
    sgen_workers_create_context(GENERATION_NURSERY, 4);
    sgen_workers_create_context(GENERATION_OLD, 12);
    sgen_thread_pool_start();
    return true;
  }();
  (void)started;
}

void discard_left_work(int generation) {
  // Static, so the lambda can set it without a capture.
  static SgenWorkerContext* context;
  sgen_workers_foreach(generation, [](SgenWorkerData* worker) {
    drain_left(&worker->private_gray_queue);
    context = worker->context;
  });
  while (SgenGrayQueueSection* section = sgen_section_gray_queue_dequeue(&context->distribute_gray_queue))
    sgen_free_internal(section, INTERNAL_MEM_GRAY_QUEUE);
}

}  // namespace workers_test
