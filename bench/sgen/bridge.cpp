// Bridge processing: 10^5 bridged objects in 10^3 strongly connected
// components, each component a ring where every bridged object reaches the
// next through a non-bridge object (200 objects, 100 of them bridged).
// Components reference later ones only (so they stay apart): the first
// object of each reaches the next component through a chain of two non-bridge
// objects, and a few others reach a randomly chosen later component through
// one; every tenth component also points at one of ten shared non-bridge
// cycles that lead nowhere. The objects lie outside any collector space and
// the step runs as in a minor collection, where none of them counts as live.
// One pass of a processor is timed: registration of every bridged object,
// the world-stopped step, and the callback data; freeing that data and the
// after-callback step are left out. Both processors run in the same process
// on the same objects with the runtime's default configuration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "sgen/sgen-bridge.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "tests/support/fake-sgen-client.h"

namespace {

constexpr int kFields = 4;
constexpr int kComponents = 1000;
constexpr int kBridgesPerComponent = 100;
constexpr int kSharedCycles = 10;
constexpr uintptr_t kNodeDescriptor = ((uintptr_t)0xF << SMALL_BITMAP_SHIFT) | DESC_TYPE_SMALL_BITMAP;

struct NodeObject {
  uintptr_t header[2];
  GCObject* fields[kFields];
};

const fake_sgen::Class kNodeClass{"Bench", "Node", sizeof(NodeObject), 0, 0};

// The laid-out graph and the bridged objects in registration order.
struct BridgeGraph {
  std::vector<NodeObject> nodes;
  std::vector<GCObject*> bridged;

  BridgeGraph() {
    // Ring objects first, then the shared cycles and the connecting
    // objects: sizes fixed up front, so the addresses never move.
    const size_t ring = 2 * kBridgesPerComponent;
    const size_t shared_base = ring * kComponents;
    const size_t link_base = shared_base + 2 * kSharedCycles;
    std::mt19937 rng(53);
    struct Edge {
      size_t from, to;
      int hops;  // non-bridge objects laid between the two
    };
    std::vector<Edge> edges;
    for (size_t c = 0; c + 1 < kComponents; ++c) {
      edges.push_back({c * ring, (c + 1) * ring, 2});
      for (size_t k = 1; k <= 3; ++k) {
        size_t to = c + 1 + rng() % std::min<size_t>(20, kComponents - c - 1);
        edges.push_back({c * ring + 2 * (25 * k), to * ring + 2 * (rng() % kBridgesPerComponent), 1});
      }
    }
    size_t links = 0;
    for (const Edge& e : edges) links += (size_t)e.hops;
    nodes.resize(link_base + links);
    vtable_ = fake_sgen::make_vtable(&kNodeClass, kNodeDescriptor);
    for (NodeObject& n : nodes) fake_sgen::lay_object(&n, vtable_);
    for (size_t c = 0; c < kComponents; ++c)
      for (size_t i = 0; i < kBridgesPerComponent; ++i) {
        size_t b = c * ring + 2 * i;
        add_field(b, b + 1);
        add_field(b + 1, c * ring + 2 * ((i + 1) % kBridgesPerComponent));
        bridged.push_back(object(b));
      }
    for (size_t s = 0; s < kSharedCycles; ++s) {
      add_field(shared_base + 2 * s, shared_base + 2 * s + 1);
      add_field(shared_base + 2 * s + 1, shared_base + 2 * s);
    }
    for (size_t c = 0; c < kComponents; c += 10) add_field(c * ring + 2 * 10, shared_base + 2 * ((c / 10) % kSharedCycles));
    size_t next_link = link_base;
    for (const Edge& e : edges) {
      size_t from = e.from;
      for (int h = 0; h < e.hops; ++h) {
        add_field(from, next_link);
        from = next_link++;
      }
      add_field(from, e.to);
    }
  }
  ~BridgeGraph() { fake_sgen::free_vtable(vtable_); }

  GCObject* object(size_t i) { return (GCObject*)&nodes[i]; }
  void add_field(size_t from, size_t to) {
    GCObject** fields = nodes[from].fields;
    int f = 0;
    while (fields[f]) ++f;
    fields[f] = object(to);  // no node gets more than kFields references
  }

 private:
  fake_sgen::VTable* vtable_;
};

// The callback data handed over and its after-callback step, as the front end
// does once the embedding has answered.
void release(SgenBridgeProcessor& p) {
  sgen_bridge_free_callback_data(&p);
  p.processing_after_callback(GENERATION_NURSERY);
}

void BM_BridgeProcess(benchmark::State& state, void (*init)(SgenBridgeProcessor*)) {
  fake_sgen::init_thread();
  static BridgeGraph* graph = new BridgeGraph;
  VexaGCBridgeCallbacks saved = vexa_bridge_callbacks;
  vexa_bridge_callbacks.cross_references = bridge_test_cross_reference;
  SgenBridgeProcessor processor{};
  init(&processor);
  SgenBridgeProcessorConfig config{};  // the runtime's defaults
  processor.set_config(&config);
  int saved_generation = sgen_current_collection_generation;
  long sccs = 0, xrefs = 0, bridged_in_sccs = 0;
  for (auto _ : state) {
    processor.reset_data();
    for (GCObject* obj : graph->bridged) processor.register_finalized_object(obj);
    sgen_current_collection_generation = GENERATION_NURSERY;
    processor.processing_stw_step();
    sgen_current_collection_generation = saved_generation;
    vexa_bridge_processing_in_progress = 1;
    processor.processing_build_callback_data(GENERATION_NURSERY);
    vexa_bridge_processing_in_progress = 0;
    state.PauseTiming();
    sccs = processor.num_sccs;
    xrefs = processor.num_xrefs;
    bridged_in_sccs = 0;
    for (int i = 0; i < processor.num_sccs; ++i) bridged_in_sccs += processor.api_sccs[i]->num_objs;
    release(processor);
    state.ResumeTiming();
  }
  vexa_bridge_callbacks = saved;
  if (sccs != kComponents || bridged_in_sccs != (long)graph->bridged.size())
    state.SkipWithError("the processor did not report one component per ring");
  state.counters["sccs"] = (double)sccs;
  state.counters["xrefs"] = (double)xrefs;
  state.SetItemsProcessed(state.iterations() * (int64_t)graph->bridged.size());
}
BENCHMARK_CAPTURE(BM_BridgeProcess, tarjan, sgen_tarjan_bridge_init)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BridgeProcess, new, sgen_new_bridge_init)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
