// The bridge: the Tarjan processor on hand-laid unreachable graphs (checked
// against this test's own strongly-connected-component routine, with every
// header restored after the world-stopped step), a chain deep enough to
// overflow any native recursion, the front end's options and the test
// bridge's callbacks.
#include "sgen/sgen-bridge.h"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "eglib/glib.h"
#include "eglib/vexa-logger.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-internal.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

constexpr int kFields = 4;
constexpr uintptr_t kNodeDescriptor = ((uintptr_t)0xF << SMALL_BITMAP_SHIFT) | DESC_TYPE_SMALL_BITMAP;

struct NodeObject {
  uintptr_t header[2];
  GCObject* fields[kFields];
};

struct Graph {
  std::vector<std::vector<int>> edges;
  std::vector<bool> bridge;
  std::vector<bool> opaque;
};

const fake_sgen::Class kNodeClass{"Tests", "Node", sizeof(NodeObject), 0, 0};
const fake_sgen::Class kOpaqueClass{"Tests", "Opaque", sizeof(NodeObject), 0, 0};

fake_sgen::VTable* node_vtable(bool opaque) {
  static fake_sgen::VTable* plain = fake_sgen::make_vtable(&kNodeClass, kNodeDescriptor);
  static fake_sgen::VTable* dark = [] {
    fake_sgen::VTable* vt = fake_sgen::make_vtable(&kOpaqueClass, kNodeDescriptor);
    vt->bytes[SGEN_CLIENT_VTABLE_GC_BITS_OFFSET] |= SGEN_GC_BIT_BRIDGE_OPAQUE_OBJECT << SGEN_CLIENT_VTABLE_GC_BITS_SHIFT;
    return vt;
  }();
  return opaque ? dark : plain;
}

// The processor's view of one collection's result, objects as node numbers.
struct Result {
  std::vector<std::vector<int>> sccs;
  std::set<std::pair<int, int>> xrefs;
};

// Lays the graph out as objects outside any collector space, runs the
// world-stopped step as in a minor collection (where no object outside the
// nursery counts as live), then builds the callback data.
class BridgeRun {
 public:
  explicit BridgeRun(const Graph& g, void (*init)(SgenBridgeProcessor*) = sgen_tarjan_bridge_init,
                     const char* dump_prefix = nullptr, bool accounting = false)
      : g_(g) {
    nodes_.resize(g.edges.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
      NodeObject& n = nodes_[i];
      fake_sgen::lay_object(&n, node_vtable(g.opaque.size() > i && g.opaque[i]));
      n.header[1] = 0x1000 + i;  // the synchronisation word the walk borrows
      if (i % 3 == 0) n.header[0] |= SGEN_PINNED_BIT;
      size_t f = 0;
      for (int to : g.edges[i]) n.fields[f++] = (GCObject*)&nodes_[(size_t)to];
    }
    saved_callbacks_ = vexa_bridge_callbacks;
    vexa_bridge_callbacks.cross_references = bridge_test_cross_reference;
    init(&processor_);
    SgenBridgeProcessorConfig config{(char*)dump_prefix, accounting ? 1 : 0, 0, 1};
    processor_.set_config(&config);
  }
  ~BridgeRun() { vexa_bridge_callbacks = saved_callbacks_; }

  // Registration and the world-stopped step of `processor` over this
  // run's objects, then its callback data.
  void build(SgenBridgeProcessor& processor) {
    std::vector<NodeObject> before = nodes_;
    processor.reset_data();
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (g_.bridge[i]) processor.register_finalized_object(object(i));
    int saved_generation = sgen_current_collection_generation;
    sgen_current_collection_generation = GENERATION_NURSERY;
    processor.processing_stw_step();
    sgen_current_collection_generation = saved_generation;
    for (size_t i = 0; i < nodes_.size(); ++i) {
      EXPECT_EQ(nodes_[i].header[0], before[i].header[0]) << "header of node " << i;
      EXPECT_EQ(nodes_[i].header[1], before[i].header[1]) << "second word of node " << i;
    }
    vexa_bridge_processing_in_progress = 1;
    processor.processing_build_callback_data(GENERATION_NURSERY);
    vexa_bridge_processing_in_progress = 0;
  }

  static void finish(SgenBridgeProcessor& processor) {
    release(processor);
    processor.processing_after_callback(GENERATION_NURSERY);
  }

  Result run() {
    build(processor_);
    Result r;
    for (int i = 0; i < processor_.num_sccs; ++i) {
      std::vector<int> objs;
      for (int j = 0; j < processor_.api_sccs[i]->num_objs; ++j)
        objs.push_back((int)((NodeObject*)processor_.api_sccs[i]->objs[j] - nodes_.data()));
      r.sccs.push_back(objs);
    }
    for (int i = 0; i < processor_.num_xrefs; ++i)
      r.xrefs.insert({processor_.api_xrefs[i].src_scc_index, processor_.api_xrefs[i].dst_scc_index});
    finish(processor_);
    return r;
  }

  GCObject* object(size_t i) { return (GCObject*)&nodes_[i]; }

 private:
  static void release(SgenBridgeProcessor& p) { sgen_bridge_free_callback_data(&p); }

  const Graph& g_;
  std::vector<NodeObject> nodes_;
  SgenBridgeProcessor processor_{};
  VexaGCBridgeCallbacks saved_callbacks_;
};

// The test's own routine: components of the graph reachable from the bridge
// nodes (opaque nodes cut), by a plain recursive Tarjan.
struct Reference {
  std::vector<int> comp;  // -1: not in the graph
  std::set<std::set<int>> bridge_sccs;
  // Pairs of bridge components (as their lowest bridge node) where the
  // first reaches the second through components without bridges.
  std::set<std::pair<int, int>> xrefs;

  // Whether node `to` is reachable from node `from` (opaque nodes cut).
  bool reaches(const Graph& g, int from, int to) const {
    std::vector<bool> seen(g.edges.size(), false);
    std::vector<int> work{from};
    while (!work.empty()) {
      int v = work.back();
      work.pop_back();
      for (int w : g.edges[(size_t)v]) {
        if (g.opaque[(size_t)w] || seen[(size_t)w]) continue;
        if (w == to) return true;
        seen[(size_t)w] = true;
        work.push_back(w);
      }
    }
    return false;
  }

  explicit Reference(const Graph& g) : comp(g.edges.size(), -1) {
    size_t n = g.edges.size();
    std::vector<int> index(n, -1), low(n, 0);
    std::vector<bool> on(n, false);
    std::vector<int> stack;
    int next = 0, ncomp = 0;
    auto cut = [&](int v) { return g.opaque.size() > (size_t)v && g.opaque[(size_t)v]; };
    std::function<void(int)> visit = [&](int v) {
      index[(size_t)v] = low[(size_t)v] = next++;
      stack.push_back(v);
      on[(size_t)v] = true;
      for (int w : g.edges[(size_t)v]) {
        if (cut(w)) continue;
        if (index[(size_t)w] < 0) {
          visit(w);
          low[(size_t)v] = std::min(low[(size_t)v], low[(size_t)w]);
        } else if (on[(size_t)w]) {
          low[(size_t)v] = std::min(low[(size_t)v], index[(size_t)w]);
        }
      }
      if (low[(size_t)v] == index[(size_t)v]) {
        int w;
        do {
          w = stack.back();
          stack.pop_back();
          on[(size_t)w] = false;
          comp[(size_t)w] = ncomp;
        } while (w != v);
        ++ncomp;
      }
    };
    for (size_t v = 0; v < n; ++v)
      if (g.bridge[v] && index[v] < 0) visit((int)v);
    std::map<int, std::set<int>> members;
    for (size_t v = 0; v < n; ++v)
      if (g.bridge[v]) members[comp[v]].insert((int)v);
    for (auto& [c, m] : members) bridge_sccs.insert(m);
    // From each bridge component, walk through components without bridges.
    for (auto& [c, m] : members) {
      std::set<int> seen{c};
      std::vector<int> work;
      for (size_t v = 0; v < n; ++v)
        if (comp[v] == c) work.push_back((int)v);
      while (!work.empty()) {
        int v = work.back();
        work.pop_back();
        for (int w : g.edges[(size_t)v]) {
          if (cut(w)) continue;
          int d = comp[(size_t)w];
          if (seen.count(d) && d != comp[(size_t)v]) continue;
          if (d == comp[(size_t)v] && d == c) continue;
          if (members.count(d)) {
            seen.insert(d);
            xrefs.insert({*m.begin(), *members[d].begin()});
            continue;
          }
          if (!seen.count(d)) {
            seen.insert(d);
            for (size_t u = 0; u < n; ++u)
              if (comp[u] == d) work.push_back((int)u);
          }
        }
      }
    }
  }
};

Graph random_graph(std::mt19937& rng) {
  Graph g;
  int n = 2 + (int)(rng() % 40);
  g.edges.resize((size_t)n);
  g.bridge.resize((size_t)n);
  g.opaque.resize((size_t)n);
  for (int v = 0; v < n; ++v) {
    g.bridge[(size_t)v] = rng() % 4 == 0;
    g.opaque[(size_t)v] = rng() % 16 == 0 && !g.bridge[(size_t)v];
    int degree = (int)(rng() % (kFields + 1));
    for (int f = 0; f < degree; ++f) g.edges[(size_t)v].push_back((int)(rng() % (unsigned)n));
  }
  g.bridge[0] = true;  // a bridge class is never opaque
  g.opaque[0] = false;
  return g;
}

// The reported components as sets of nodes, and the cross-references
// between them named by each component's lowest node.
std::set<std::set<int>> partition_of(const Result& r) {
  std::set<std::set<int>> out;
  for (auto& scc : r.sccs) out.insert(std::set<int>(scc.begin(), scc.end()));
  return out;
}

using SgenBridge = SgenTest;

// The cross-references of a result, each component named by its lowest node.
std::set<std::pair<int, int>> named_xrefs(const Result& r) {
  std::vector<int> lowest;
  for (auto& scc : r.sccs) lowest.push_back(scc.empty() ? -1 : *std::min_element(scc.begin(), scc.end()));
  std::set<std::pair<int, int>> out;
  for (auto [s, d] : r.xrefs) out.insert({lowest[(size_t)s], lowest[(size_t)d]});
  return out;
}

TEST_F(SgenBridge, BothProcessorsMatchReferenceComponentsOnRandomGraphs) {
  const struct {
    const char* name;
    void (*init)(SgenBridgeProcessor*);
  } processors[] = {{"tarjan", sgen_tarjan_bridge_init}, {"new", sgen_new_bridge_init}};
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    Graph g = random_graph(rng);
    Reference ref(g);
    for (auto& p : processors) {
      BridgeRun run(g, p.init);
      Result r = run.run();
      ASSERT_EQ(partition_of(r), ref.bridge_sccs) << p.name << " seed " << seed;
      EXPECT_EQ(named_xrefs(r), ref.xrefs) << p.name << " seed " << seed;
    }
  }
}

// Both processors over the same objects, compared as "bridge-compare-to="
// does; `spoil` may change the compared results first.
void compare_processors(const Graph& g, const std::function<void(SgenBridgeProcessor&)>& spoil = nullptr) {
  BridgeRun run(g);
  SgenBridgeProcessor tarjan{}, fresh{};
  sgen_tarjan_bridge_init(&tarjan);
  sgen_new_bridge_init(&fresh);
  SgenBridgeProcessorConfig config{nullptr, 0, 0, 1};
  tarjan.set_config(&config);
  fresh.set_config(&config);
  run.build(tarjan);
  run.build(fresh);
  if (spoil) spoil(fresh);
  sgen_compare_bridge_processor_results(&tarjan, &fresh);
  BridgeRun::finish(tarjan);
  BridgeRun::finish(fresh);
}

TEST_F(SgenBridge, ComparisonAcceptsAgreeingProcessorsOnRandomGraphs) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    std::mt19937 rng(seed);
    compare_processors(random_graph(rng));
  }
}

struct Case {
  const char* name;
  Graph graph;
  std::vector<std::vector<int>> sccs;  // in reported order, objects in order
  std::set<std::pair<int, int>> xrefs;
};

TEST_F(SgenBridge, TarjanSmallGraphs) {
  const Case cases[] = {
      {"lone bridge", {{{}}, {true}, {}}, {{0}}, {}},
      {"two bridges referencing each other", {{{1}, {0}}, {true, true}, {}}, {{1, 0}}, {}},
      {"bridge, ordinary, bridge", {{{1}, {2}, {}}, {true, false, true}, {}}, {{2}, {0}}, {{1, 0}}},
      {"cycle between bridges saves the far colour",
       {{{1}, {2}, {1, 3}, {4}, {}}, {true, false, false, false, true}, {}},
       {{4}, {0}},
       {{1, 0}}},
      {"opaque object cuts the path", {{{1}, {2}, {}}, {true, false, true}, {false, true, false}}, {{0}, {2}}, {}},
  };
  for (const Case& c : cases) {
    BridgeRun run(c.graph);
    Result r = run.run();
    EXPECT_EQ(r.sccs, c.sccs) << c.name;
    EXPECT_EQ(r.xrefs, c.xrefs) << c.name;
  }
}

TEST_F(SgenBridge, TarjanDeepChainOfHiddenColoursUsesNoNativeRecursion) {
  // A -> X1 -> X2 -> ... -> Xn, each Xi also -> bridge Bi: every Xi merges
  // two colours into a hidden one, so the gather walk from A descends n deep.
  constexpr int n = 1000000;
  Graph g;
  g.edges.resize(2 * (size_t)n + 1);
  g.bridge.assign(g.edges.size(), false);
  g.bridge[0] = true;
  g.edges[0] = {1};
  for (int i = 1; i <= n; ++i) {
    int x = i, b = n + i;
    if (i < n) g.edges[(size_t)x].push_back(i + 1);
    g.edges[(size_t)x].push_back(b);
    g.bridge[(size_t)b] = true;
  }
  BridgeRun run(g);
  Result r = run.run();
  ASSERT_EQ(r.sccs.size(), (size_t)n + 1);
  int a = -1;
  for (size_t i = 0; i < r.sccs.size(); ++i)
    if (r.sccs[i] == std::vector<int>{0}) a = (int)i;
  ASSERT_GE(a, 0);
  size_t from_a = 0;
  for (auto [s, d] : r.xrefs) from_a += s == a;
  EXPECT_EQ(from_a, (size_t)n);
  EXPECT_EQ(r.xrefs.size(), (size_t)n);
}

TEST_F(SgenBridge, TestCallbackKeepsOddComponentsAlive) {
  alignas(8) static NodeObject objs[3];
  VexaGCBridgeSCC* sccs[3];
  for (int i = 0; i < 3; ++i) {
    sccs[i] = (VexaGCBridgeSCC*)calloc(1, sgen_bridge_scc_size(1));
    sccs[i]->num_objs = 1;
    sccs[i]->objs[0] = (GCObject*)&objs[i];
  }
  VexaGCBridgeXRef xrefs[] = {{0, 1}, {1, 2}};
  bridge_test_cross_reference(3, sccs, 2, xrefs);
  EXPECT_EQ(sccs[0]->is_alive, 0);
  EXPECT_EQ(sccs[1]->is_alive, 1);
  EXPECT_EQ(sccs[2]->is_alive, 0);
  for (auto* s : sccs) free(s);
}

std::string read_file(const std::string& path) {
  std::string out;
  if (FILE* f = fopen(path.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
  }
  return out;
}

std::string pointer_text(const void* p) {
  char buf[32];
  snprintf(buf, sizeof buf, "%p", p);
  return buf;
}

TEST_F(SgenBridge, NewProcessorDumpsFoldedGraphAsGexf) {
  // Bridge 0 -> ordinary 1 -> bridge 2, and 0 -> 3 <-> 4 (a two-object
  // cycle): 1 is folded into 2, 3 into 4.
  Graph g{{{1, 3}, {2}, {}, {4}, {3}}, {true, false, true, false, false}, {}};
  g.opaque.assign(g.edges.size(), false);
  std::string prefix = testing::TempDir() + "bridge-dump-" + std::to_string(getpid());
  BridgeRun run(g, sgen_new_bridge_init, prefix.c_str());
  Result r = run.run();
  EXPECT_EQ(partition_of(r), (std::set<std::set<int>>{{0}, {2}}));
  EXPECT_EQ(named_xrefs(r), (std::set<std::pair<int, int>>{{0, 2}}));
  // The counter runs for the whole process: find the file this dump wrote.
  int counter = 0;
  while (counter < 1000 && access((prefix + "." + std::to_string(counter) + ".gexf").c_str(), F_OK) != 0) ++counter;
  std::string first = prefix + "." + std::to_string(counter) + ".gexf";
  std::string dump = read_file(first);
  EXPECT_TRUE(dump.starts_with("<gexf xmlns=\"http://www.gexf.net/1.2draft\"")) << dump;
  EXPECT_NE(dump.find(" version=\"1.2\">\n<graph defaultedgetype=\"directed\">\n<attributes class=\"node\">\n"
                      "<attribute id=\"0\" title=\"class\" type=\"string\"/>\n<attribute id=\"1\" "
                      "title=\"bridge\" type=\"boolean\"/>\n</attributes>\n<nodes>\n"),
            std::string::npos)
      << dump;
  auto node = [&](int i, bool bridge) {
    return "<node id=\"" + pointer_text(run.object((size_t)i)) +
           "\"><attvalues><attvalue for=\"0\" value=\"Tests.Node\"/><attvalue for=\"1\" value=\"" +
           (bridge ? "true" : "false") + "\"/></attvalues></node>\n";
  };
  EXPECT_NE(dump.find(node(0, true)), std::string::npos) << dump;
  EXPECT_NE(dump.find(node(2, true)), std::string::npos) << dump;
  EXPECT_EQ(dump.find(node(1, false)), std::string::npos) << "folded object dumped: " << dump;
  std::string edge_0_2 = "source=\"" + pointer_text(run.object(0)) + "\" target=\"" + pointer_text(run.object(2)) + "\"/>";
  EXPECT_NE(dump.find(edge_0_2), std::string::npos) << dump;
  EXPECT_TRUE(dump.ends_with("</edges>\n</graph></gexf>\n")) << dump;
  // Nodes: 0, 2 and 4 (3 folds into 4; 4 then references only itself and
  // stays); edges 0->2 and 0->4: the folded self reference is not an edge.
  size_t nodes = 0, edges = 0;
  for (size_t at = 0; (at = dump.find("<node ", at)) != std::string::npos; ++at) ++nodes;
  for (size_t at = 0; (at = dump.find("<edge ", at)) != std::string::npos; ++at) ++edges;
  EXPECT_EQ(nodes, 3u) << dump;
  EXPECT_EQ(edges, 2u) << dump;
  EXPECT_NE(dump.find(node(4, false)), std::string::npos) << dump;
  // The next dump gets the next counter.
  Result again = run.run();
  std::string second = prefix + "." + std::to_string(counter + 1) + ".gexf";
  EXPECT_FALSE(read_file(second).empty());
  unlink(first.c_str());
  unlink(second.c_str());
}

// Runs the bridge pass with the collector's debug trace on and returns what
// it wrote to standard error.
std::string run_with_gc_trace(BridgeRun& run) {
  vexa_trace_init();  // first, or the first trace would reset the level below
  int32_t saved_level = vexa_internal_current_level;
  uint32_t saved_mask = vexa_internal_current_mask;
  vexa_internal_current_level = G_LOG_LEVEL_DEBUG;
  vexa_internal_current_mask = VEXA_TRACE_GC;
  testing::internal::CaptureStderr();
  run.run();
  std::string err = testing::internal::GetCapturedStderr();
  vexa_internal_current_level = saved_level;
  vexa_internal_current_mask = saved_mask;
  return err;
}

// The statistics line after the callback counts the pass's component
// records (bridged or not) and its table entries, folded ones left out.
TEST_F(SgenBridge, NewProcessorLogLineCountsItsComponentRecords) {
  // Bridge 0 -> ordinary 1 -> bridge 2, and 0 -> 3 <-> 4: entries 0, 2 and 4.
  Graph g{{{1, 3}, {2}, {}, {4}, {3}}, {true, false, true, false, false}, {}};
  g.opaque.assign(g.edges.size(), false);
  BridgeRun run(g, sgen_new_bridge_init);
  std::string err = run_with_gc_trace(run);
  EXPECT_NE(err.find("GC_NEW_BRIDGE num-objects 2 num_hash_entries 3 sccs size 3 init 0.00ms"), std::string::npos)
      << err;
}

// The bridge objects' weight lines of one run of the new processor with
// accounting on, as node number -> printed weight.
std::map<int, std::string> accounted_weights(BridgeRun& run, size_t nodes) {
  std::string err = run_with_gc_trace(run);
  std::map<int, std::string> out;
  for (size_t i = 0; i < nodes; ++i) {
    std::string key = "OBJECT Tests::Node (" + pointer_text(run.object(i)) + ") weight ";
    size_t at = err.find(key);
    if (at == std::string::npos) continue;
    at += key.size();
    out[(int)i] = err.substr(at, err.find('\n', at) - at);
  }
  return out;
}

// With accounting, an entry weighs its object's size (48 bytes here) plus an
// equal share of the weight of each entry it references; objects folded into
// their target add nothing. A second run over the same objects must give the
// same weights: every entry starts at 0, also one reused from an earlier run.
TEST_F(SgenBridge, NewProcessorAccountsWeightsThroughTheGraph) {
  const struct {
    const char* name;
    Graph graph;
    std::map<int, std::string> weights;
  } cases[] = {
      {"leaf shared by two bridges", {{{2}, {2}, {}}, {true, true, false}, {}},
       {{0, "72.000000"}, {1, "72.000000"}}},
      {"bridge, folded ordinary object, bridge", {{{1}, {2}, {}}, {true, false, true}, {}},
       {{0, "96.000000"}, {2, "48.000000"}}},
      {"chain of two ordinary objects with two references each",
       {{{1}, {2, 3}, {3, 3}, {}}, {true, false, false, false}, {}},
       {{0, "192.000000"}}},
  };
  for (const auto& c : cases) {
    Graph g = c.graph;
    g.opaque.assign(g.edges.size(), false);
    BridgeRun run(g, sgen_new_bridge_init, nullptr, true);
    EXPECT_EQ(accounted_weights(run, g.edges.size()), c.weights) << c.name;
    EXPECT_EQ(accounted_weights(run, g.edges.size()), c.weights) << c.name << ", second run";
  }
}

TEST_F(SgenBridge, NewProcessorDumpToUnwritablePlaceOnlyWarns) {
  Graph g{{{}}, {true}, {false}};
  BridgeRun run(g, sgen_new_bridge_init, "/nonexistent-dir/bridge");
  testing::internal::CaptureStderr();
  Result r = run.run();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Warning: Could not open bridge dump file `/nonexistent-dir/bridge."), std::string::npos) << err;
  EXPECT_EQ(r.sccs, (std::vector<std::vector<int>>{{0}}));
}

using SgenBridgeDeathTest = SgenDeathTest;

TEST_F(SgenBridgeDeathTest, ComparisonStopsOnEveryKindOfDisagreement) {
  // Bridges 0 and 1 form one component reaching bridges 2 and 3.
  Graph g{{{1, 2, 3}, {0}, {}, {}}, {true, true, true, true}, {false, false, false, false}};
  struct Row {
    const char* name;
    std::function<void(SgenBridgeProcessor&)> spoil;
    const char* message;
  };
  const Row rows[] = {
      {"fewer components", [](SgenBridgeProcessor& p) { --p.num_sccs; }, "SCCS count expected 3 but got 2"},
      {"fewer cross-references", [](SgenBridgeProcessor& p) { --p.num_xrefs; }, "count expected 2 but got 1"},
      {"component split differently",
       [](SgenBridgeProcessor& p) {
         for (int i = 0; i < p.num_sccs; ++i)
           if (p.api_sccs[i]->num_objs == 2) p.api_sccs[i]->num_objs = 1;
       },
       "a_scc->num_objs == scc->num_objs"},
      {"cross-reference reversed",
       [](SgenBridgeProcessor& p) { std::swap(p.api_xrefs[0].src_scc_index, p.api_xrefs[0].dst_scc_index); },
       "src_scc_index == b_xrefs"},
      {"cross-reference to itself",
       [](SgenBridgeProcessor& p) { p.api_xrefs[0].dst_scc_index = p.api_xrefs[0].src_scc_index; },
       "xref->src_scc_index != xref->dst_scc_index"},
  };
  for (const Row& row : rows) EXPECT_DEATH(compare_processors(g, row.spoil), row.message) << row.name;
}

TEST_F(SgenBridgeDeathTest, TestCallbackRejectsCrossReferenceOutsideTheComponents) {
  struct Row {
    VexaGCBridgeXRef xref;
    const char* condition;
  };
  const Row rows[] = {{{2, 0}, "src_scc_index >= 0 && xrefs \\[i\\].src_scc_index < num_sccs"},
                      {{-1, 0}, "src_scc_index >= 0 && xrefs \\[i\\].src_scc_index < num_sccs"},
                      {{0, 5}, "dst_scc_index >= 0 && xrefs \\[i\\].dst_scc_index < num_sccs"}};
  VexaGCBridgeSCC* scc = (VexaGCBridgeSCC*)calloc(1, sgen_bridge_scc_size(0));
  for (const Row& row : rows) {
    VexaGCBridgeXRef xref = row.xref;
    EXPECT_DEATH(bridge_test_cross_reference(1, &scc, 1, &xref), row.condition);
  }
  free(scc);
}

TEST_F(SgenBridge, TestBridgeClassKindByName) {
  ASSERT_TRUE(sgen_bridge_handle_gc_debug("bridge=Node"));
  EXPECT_EQ(bridge_test_bridge_class_kind((GCVTable)node_vtable(false)), GC_BRIDGE_TRANSPARENT_BRIDGE_CLASS);
  EXPECT_EQ(bridge_test_bridge_class_kind((GCVTable)node_vtable(true)), GC_BRIDGE_TRANSPARENT_CLASS);
  ASSERT_TRUE(sgen_bridge_handle_gc_debug("bridge=3Opaque"));
  EXPECT_EQ(bridge_test_bridge_class_kind((GCVTable)node_vtable(true)), GC_BRIDGE_TRANSPARENT_BRIDGE_CLASS);
  EXPECT_EQ(bridge_test_bridge_class_kind((GCVTable)node_vtable(false)), GC_BRIDGE_TRANSPARENT_CLASS);
  EXPECT_TRUE(bridge_test_is_bridge_object(nullptr));
}

TEST_F(SgenBridge, TestBridgeNamesAClassAndItsChildrenOnly) {
  const fake_sgen::Class child{"Tests", "Child", sizeof(NodeObject), 0, 0, false, 0, false, nullptr, 0, &kNodeClass};
  const fake_sgen::Class grandchild{"Tests", "Grandchild", sizeof(NodeObject), 0, 0, false, 0, false, nullptr, 0,
                                    &child};
  fake_sgen::VTable* child_vt = fake_sgen::make_vtable(&child, kNodeDescriptor);
  fake_sgen::VTable* grandchild_vt = fake_sgen::make_vtable(&grandchild, kNodeDescriptor);
  ASSERT_TRUE(sgen_bridge_handle_gc_debug("bridge=2Node"));
  EXPECT_EQ(bridge_test_bridge_class_kind((GCVTable)child_vt), GC_BRIDGE_TRANSPARENT_BRIDGE_CLASS);
  EXPECT_EQ(bridge_test_bridge_class_kind((GCVTable)grandchild_vt), GC_BRIDGE_TRANSPARENT_CLASS);
  fake_sgen::free_vtable(child_vt);
  fake_sgen::free_vtable(grandchild_vt);
}

// Objects of a class with the field "__test", one component per list of
// field values, for the callbacks that read and write that field.
struct TestFieldObject {
  uintptr_t header[2];
  int32_t test;
};
const fake_sgen::Class kTestFieldClass{"Tests", "Peer", sizeof(TestFieldObject), 0, 0, false, 0, false, nullptr, 0,
                                       nullptr, offsetof(TestFieldObject, test)};

class TestFieldComponents {
 public:
  explicit TestFieldComponents(const std::vector<std::vector<int32_t>>& values)
      : vtable_(fake_sgen::make_vtable(&kTestFieldClass, 0)) {
    for (const auto& component : values) {
      auto* scc = (VexaGCBridgeSCC*)calloc(1, sgen_bridge_scc_size((int)component.size()));
      for (int32_t value : component) {
        objects_.push_back(std::make_unique<TestFieldObject>());
        fake_sgen::lay_object(objects_.back().get(), vtable_);
        objects_.back()->test = value;
        scc->objs[scc->num_objs++] = (GCObject*)objects_.back().get();
      }
      sccs_.push_back(scc);
    }
  }
  ~TestFieldComponents() {
    for (auto* scc : sccs_) free(scc);
    fake_sgen::free_vtable(vtable_);
  }
  VexaGCBridgeSCC** sccs() { return sccs_.data(); }
  int count() const { return (int)sccs_.size(); }
  std::vector<int32_t> values(int i) const {
    std::vector<int32_t> out;
    for (int j = 0; j < sccs_[(size_t)i]->num_objs; ++j) out.push_back(((TestFieldObject*)sccs_[(size_t)i]->objs[j])->test);
    return out;
  }
  std::vector<int> alive() const {
    std::vector<int> out;
    for (auto* scc : sccs_) out.push_back(scc->is_alive);
    return out;
  }

 private:
  fake_sgen::VTable* vtable_;
  std::vector<std::unique_ptr<TestFieldObject>> objects_;
  std::vector<VexaGCBridgeSCC*> sccs_;
};

TEST_F(SgenBridge, PositiveStatusKeepsComponentsWithAPositiveObject) {
  TestFieldComponents c({{0, 0}, {0, 5}, {-1}, {}, {1}});
  bridge_test_positive_status(c.count(), c.sccs(), 0, nullptr);
  EXPECT_EQ(c.alive(), (std::vector<int>{0, 1, 0, 0, 1}));
  EXPECT_EQ(c.values(1), (std::vector<int32_t>{0, 5})) << "the field is only read";
}

TEST_F(SgenBridge, CrossReference2MarksWhatLiveComponentsReach) {
  // 0 holds a positive object; 0 reaches 1 and, through 1, 2 (listed first,
  // so a second sweep is needed); 3 reaches 0 but nothing reaches 3; 4 has no
  // objects and must not keep the sweeps going.
  TestFieldComponents c({{0, 7, -2}, {0}, {-1, 0}, {0}, {}});
  VexaGCBridgeXRef xrefs[] = {{1, 2}, {0, 1}, {3, 0}, {0, 4}};
  bridge_test_cross_reference2(c.count(), c.sccs(), 4, xrefs);
  EXPECT_EQ(c.values(0), (std::vector<int32_t>{2, 7, 2}));
  EXPECT_EQ(c.values(1), (std::vector<int32_t>{3}));
  EXPECT_EQ(c.values(2), (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(c.values(3), (std::vector<int32_t>{0}));
  EXPECT_EQ(c.alive(), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(SgenBridge, TestFieldCallbacksNeedTheField) {
  alignas(8) static NodeObject obj;
  fake_sgen::lay_object(&obj, node_vtable(false));
  VexaGCBridgeSCC* scc = (VexaGCBridgeSCC*)calloc(1, sgen_bridge_scc_size(1));
  scc->num_objs = 1;
  scc->objs[0] = (GCObject*)&obj;
  EXPECT_DEATH(bridge_test_positive_status(1, &scc, 0, nullptr), "vexa_bridge_test_field");
  free(scc);
}

TEST_F(SgenBridge, OptionHandlersTakeTheirOptions) {
  struct Row {
    bool debug;
    const char* option;
    bool taken;
  };
  const Row rows[] = {{false, "bridge-require-precise-merge", true}, {false, "bridge-require-precise", false},
                      {true, "enable-bridge-accounting", true},      {true, "bridge-dump=/tmp/x", true},
                      {true, "bridge-compare-to=bogus", true},       {true, "nursery-canaries", false}};
  for (const Row& row : rows)
    EXPECT_EQ(row.debug ? sgen_bridge_handle_gc_debug(row.option) : sgen_bridge_handle_gc_param(row.option), row.taken)
        << row.option;
  testing::internal::CaptureStderr();
  sgen_bridge_print_gc_debug_usage();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "  bridge=<class-name>\n  enable-bridge-accounting\n  bridge-dump=<filename-prefix>\n"
            "  bridge-compare-to=<implementation>\n");
}

}  // namespace
