// Threads creating the runtime vtables of the same fresh classes all get the
// one vtable that was published, complete with its trampolines. Runs under
// ThreadSanitizer too.
#include <thread>
#include <vector>

#include "metadata/types/class-queries.h"
#include "metadata/objects/runtime-vtable.h"
#include "tests/support/fake-engine.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

constexpr int kThreads = 8;

TEST(RuntimeVtableRace, OneVtablePerClass) {
  fake_engine::FakeEngine engine;
  VexaClass* leaf = find(fixture("Types.dll"), "Fixtures.Leaf");
  ASSERT_NE(leaf, nullptr);
  // Fresh classes: arrays of ranks no other test uses.
  for (uint32_t rank = 26; rank < 30; rank++) {
    VexaClass* klass = vexa_class_create_array(leaf, rank);
    std::vector<VexaVTable*> seen(kThreads);
    std::vector<void*> first_slot(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
      threads.emplace_back([&, t] {
        VexaError error;
        seen[t] = vexa_class_vtable_checked(klass, &error);
        vexa_error_cleanup(&error);
        if (seen[t]) first_slot[t] = seen[t]->vtable[0];
      });
    for (std::thread& th : threads) th.join();
    ASSERT_NE(seen[0], nullptr);
    for (int t = 0; t < kThreads; t++) {
      EXPECT_EQ(seen[t], seen[0]);
      EXPECT_EQ(first_slot[t], fake_engine::tagged(fake_engine::kVtableTrampoline, 0));
    }
  }
}

}  // namespace
