// The Tarjan processor numbers the objects it visits in a 27-bit signed
// field: a graph of one object more than the field holds must stop the
// process with the processor's assertion instead of wrapping to a negative
// number and corrupting the component boundaries. The graph is a 4-ary tree
// of 2^26 + 1 objects below one bridge object (about 5 GB with the
// processor's records), built and walked in a re-executed child.
#include <stdint.h>
#include <string.h>

#include <memory>

#include "sgen/sgen-bridge.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-object.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

constexpr size_t kObjects = ((size_t)1 << 26) + 1;
constexpr int kFanOut = 4;

struct Inner {
  uintptr_t header[2];
  GCObject* fields[kFanOut];
};
struct Leaf {
  uintptr_t header[2];
};

const fake_sgen::Class kInnerClass{"Tests", "Inner", sizeof(Inner), 0, 0};
const fake_sgen::Class kLeafClass{"Tests", "Leaf", sizeof(Leaf), 0, 0};

// Node i of the tree has children kFanOut * i + 1 ... kFanOut * i + kFanOut;
// the nodes with children come first.
void walk_tree_of_limit_plus_one() {
  constexpr size_t inner_count = (kObjects - 2) / kFanOut + 1;
  constexpr uintptr_t inner_desc = ((uintptr_t)0xF << SMALL_BITMAP_SHIFT) | DESC_TYPE_SMALL_BITMAP;
  fake_sgen::VTable* inner_vt = fake_sgen::make_vtable(&kInnerClass, inner_desc);
  fake_sgen::VTable* leaf_vt = fake_sgen::make_vtable(&kLeafClass, DESC_TYPE_SMALL_PTRFREE);
  std::unique_ptr<Inner[]> inner(new Inner[inner_count]());
  std::unique_ptr<Leaf[]> leaves(new Leaf[kObjects - inner_count]());
  auto node = [&](size_t i) {
    return i < inner_count ? (GCObject*)&inner[i] : (GCObject*)&leaves[i - inner_count];
  };
  for (size_t i = 0; i < kObjects; ++i) {
    if (i >= inner_count) {
      fake_sgen::lay_object(&leaves[i - inner_count], leaf_vt);
      continue;
    }
    fake_sgen::lay_object(&inner[i], inner_vt);
    for (size_t c = 0; c < kFanOut && kFanOut * i + 1 + c < kObjects; ++c)
      inner[i].fields[c] = node(kFanOut * i + 1 + c);
  }
  vexa_bridge_callbacks.cross_references = bridge_test_cross_reference;
  SgenBridgeProcessor processor{};
  sgen_tarjan_bridge_init(&processor);
  SgenBridgeProcessorConfig config{nullptr, 0, 0, 1};
  processor.set_config(&config);
  processor.reset_data();
  processor.register_finalized_object(node(0));
  sgen_current_collection_generation = GENERATION_NURSERY;
  processor.processing_stw_step();
}

using SgenTarjanLimitDeathTest = SgenDeathTest;

TEST_F(SgenTarjanLimitDeathTest, OneObjectMoreThanTheVisitIndexHoldsStops) {
  EXPECT_DEATH(walk_tree_of_limit_plus_one(), "object_index <= LOW_INDEX_MAX");
}

}  // namespace
