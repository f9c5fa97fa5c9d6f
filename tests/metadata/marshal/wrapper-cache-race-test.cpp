// Two threads ask for the wrapper of one key at the same moment, many times
// over: exactly one method survives in the cache, the thread that lost sees
// `found`, and its own dynamic method is freed (the address sanitizer build
// checks the heap, the thread sanitizer build the locking), with its
// parameter names.
#include <atomic>
#include <thread>

#include "marshal-fixture.h"
#include "metadata/types/method-queries.h"

namespace {

using namespace marshal_test;

TEST(WrapperCacheRace, FirstInsertionWins) {
  object_class();
  constexpr int kRounds = 200;
  // Many parameter names make building (outside the lock) slow enough that
  // both threads usually look the key up before either inserts.
  constexpr int kParams = 2000;
  VexaMethodSignature* signature = void_signature(false, kParams);
  static std::vector<const char*> names(kParams, "p");
  for (int round = 0; round < kRounds; round++) {
    GHashTable* cache = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
    int key = 0;
    std::atomic<int> arrived{0};
    VexaMethod* got[2] = {nullptr, nullptr};
    bool found[2] = {false, false};
    VexaMethodSignature* sig = signature;
    auto run = [&](int who) {
      VexaMethodBuilder* mb = vexa_mb_new_dynamic(object_class(), "raced", VEXA_WRAPPER_OTHER);
      vexa_mb_set_param_names(mb, names.data());
      vexa_mb_emit_byte(mb, 0x2A);
      // Barrier: both builders are ready before either looks the key up.
      arrived.fetch_add(1);
      while (arrived.load() < 2) std::this_thread::yield();
      got[who] = vexa_mb_create_and_cache_full(cache, &key, mb, sig, 8, nullptr, &found[who]);
      vexa_mb_free(mb);
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    ASSERT_EQ(got[0], got[1]) << "round " << round;
    EXPECT_EQ(vexaeg_g_hash_table_lookup(cache, &key), got[0]);
    EXPECT_EQ(vexaeg_g_hash_table_size(cache), 1u);
    // Only a thread that built and then lost sees `found`; its method was freed.
    EXPECT_FALSE(found[0] && found[1]);
    vexa_free_method(got[0]);
    EXPECT_EQ(vexa_marshal_get_param_names(corlib(), got[0]), nullptr);
    vexaeg_g_hash_table_destroy(cache);
  }
  // How many rounds end in a lost race depends on scheduling, so none is
  // required: each round's outcome is checked above whichever way it went.
}

}  // namespace

namespace {

using namespace marshal_test;

// Threads asking at once for the runtime-invoke wrappers of one image agree
// on one wrapper per key: methods of one normalised signature on the shared
// one, a method asked for directly on its own.
TEST(WrapperCacheRace, RuntimeInvokeWrappersAreOnePerKey) {
  object_class();
  constexpr int kRounds = 20;
  constexpr int kThreads = 4;
  for (int round = 0; round < kRounds; round++) {
    VexaImage* image = ts_test::fresh_fixture("Invoke.dll");
    ASSERT_NE(image, nullptr);
    VexaClass* calls = ts_test::find(image, "Invoke.Calls");
    ASSERT_NE(calls, nullptr);
    VexaMethod* methods[3] = {vexa_class_get_method_from_name(calls, "TakesString", 1),
                              vexa_class_get_method_from_name(calls, "TakesObject", 1),
                              vexa_class_get_method_from_name(calls, "Five", 0)};
    for (VexaMethod* m : methods) vexa_method_signature(m);
    std::atomic<int> arrived{0};
    VexaMethod* got[kThreads][3] = {};
    auto run = [&](int who) {
      arrived.fetch_add(1);
      while (arrived.load() < kThreads) std::this_thread::yield();
      got[who][0] = vexa_marshal_get_runtime_invoke(methods[who % 2], 0);
      got[who][1] = vexa_marshal_get_runtime_invoke(methods[1 - who % 2], 0);
      got[who][2] = vexa_marshal_get_runtime_invoke_full(methods[2], 0, 1);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) threads.emplace_back(run, t);
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; t++) {
      EXPECT_EQ(got[t][0], got[0][0]) << "round " << round;
      EXPECT_EQ(got[t][1], got[0][0]) << "round " << round;
      EXPECT_EQ(got[t][2], got[0][2]) << "round " << round;
    }
    EXPECT_NE(got[0][2], got[0][0]);
  }
}

}  // namespace

#include "metadata/gc-client/sgen-client-options.h"
#include "metadata/gc-client/sgen-managed.h"

namespace {

using namespace marshal_test;

// Threads asking at once for the collector's allocators and write barriers
// (each built on first use) all get the one method published per kind and
// variant; the others were freed by the threads that lost.
TEST(WrapperCacheRace, ManagedAllocatorsAreOnePerKindAndVariant) {
  object_class();
  ASSERT_TRUE(sgen_get_use_managed_allocator());
  constexpr int kThreads = 4;
  constexpr int kSlots = (int)VEXA_ALLOCATOR_VARIANT_COUNT * (int)VEXA_ALLOCATOR_KIND_COUNT;
  constexpr int kCells = kSlots + 2;  // and the two write barriers
  std::atomic<int> arrived{0};
  VexaMethod* got[kThreads][kCells] = {};
  auto run = [&](int who) {
    arrived.fetch_add(1);
    while (arrived.load() < kThreads) std::this_thread::yield();
    // Each thread walks the cells from a different start.
    for (int i = 0; i < kCells; i++) {
      int cell = (i + who * 5) % kCells;
      got[who][cell] = cell < kSlots ? vexa_gc_get_managed_allocator_by_type(cell % VEXA_ALLOCATOR_KIND_COUNT,
                                                                            cell / VEXA_ALLOCATOR_KIND_COUNT)
                                     : vexa_gc_get_specific_write_barrier(cell == kSlots);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) threads.emplace_back(run, t);
  for (std::thread& t : threads) t.join();
  for (int cell = 0; cell < kCells; cell++) {
    ASSERT_NE(got[0][cell], nullptr) << cell;
    for (int t = 1; t < kThreads; t++) EXPECT_EQ(got[t][cell], got[0][cell]) << "cell " << cell;
  }
}

}  // namespace
