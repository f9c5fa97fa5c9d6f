// Linked-list set under concurrent inserts, removes, finds and walks: the
// final contents are exact, walks see keys in order, and every removed node
// is freed exactly once and only after nobody can reach it.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "stress-support.h"
#include "utils/linked-list-set.h"

namespace {

struct Node {
  VexaLinkedListSetNode node;
  std::atomic<int> freed;
};

std::atomic<int> frees;
void free_node(void* p) {
  auto* n = static_cast<Node*>(p);
  if (n->freed.fetch_add(1) != 0) ADD_FAILURE() << "node freed twice";
  frees.fetch_add(1);
  delete n;
}

TEST(LinkedListSetStress, ConcurrentUpdatesAndWalks) {
  constexpr int kWriters = 4, kWalkers = 2, kKeysPerWriter = 64;
  VexaLinkedListSet set;
  vexa_lls_init(&set, free_node);
  frees = 0;
  std::atomic<int> inserted{0}, removed{0};
  std::atomic<bool> walk_ok{true};
  std::atomic<int> writers_done{0};
  std::vector<std::set<uintptr_t>> present(kWriters);
  vexa_stress::run_threads(kWriters + kWalkers, [&](int t) {
    VexaHazardPointers* hp = vexa_hazard_pointer_get();
    if (t >= kWriters) {  // walkers and finders
      std::mt19937 rng(t);
      while (writers_done.load() < kWriters) {
        uintptr_t last = 0;
        vexa_lls_foreach_safe(&set, hp, [&](VexaLinkedListSetNode* n) {
          if (n->key <= last) walk_ok = false;
          last = n->key;
          return true;
        });
        vexa_lls_find(&set, hp, rng() % (kWriters * kKeysPerWriter) + 1);
        for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);
      }
      return;
    }
    // Each writer owns a key range; it inserts and removes at random.
    std::mt19937 rng(t * 31 + 1);
    std::set<uintptr_t>& mine = present[t];
    vexa_stress::Budget budget(vexa_stress::kBudget, 3000);
    while (budget.more()) {
      uintptr_t key = (uintptr_t)(t * kKeysPerWriter + rng() % kKeysPerWriter + 1);
      if (mine.count(key)) {
        auto* probe = new Node{};
        probe->node.key = key;
        EXPECT_FALSE(vexa_lls_insert(&set, hp, &probe->node));
        delete probe;
        // Remove the node that holds the key: find leaves it in slot 1.
        ASSERT_TRUE(vexa_lls_find(&set, hp, key));
        auto* node = (VexaLinkedListSetNode*)hp->hazard_pointers[1].load();
        ASSERT_TRUE(vexa_lls_remove(&set, hp, node));
        mine.erase(key);
        removed.fetch_add(1);
      } else {
        auto* n = new Node{};
        n->node.key = key;
        ASSERT_TRUE(vexa_lls_insert(&set, hp, &n->node));
        mine.insert(key);
        inserted.fetch_add(1);
      }
      for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);
    }
    writers_done.fetch_add(1);
  });
  EXPECT_TRUE(walk_ok.load());
  vexa_thread_info_register_small_id();
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  std::set<uintptr_t> expected, actual;
  for (auto& s : present) expected.insert(s.begin(), s.end());
  vexa_lls_foreach_safe(&set, hp, [&](VexaLinkedListSetNode* n) {
    actual.insert(n->key);
    return true;
  });
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(inserted - removed, (int)expected.size());
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(frees.load(), removed.load());
  // Empty the set for the leak checker.
  for (uintptr_t key : expected) {
    ASSERT_TRUE(vexa_lls_find(&set, hp, key));
    auto* node = (VexaLinkedListSetNode*)hp->hazard_pointers[1].load();
    vexa_lls_remove(&set, hp, node);
    for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);
  }
  vexa_thread_hazardous_try_free_all();
}

}  // namespace
