// Races between threads that create the same records: every thread gets the
// one published record (generic instances, arrays, pointers, generic
// parameters, inflated methods), only it is announced as loaded, the property
// bag links one item per tag, and a class's failure is never visible without
// its error. Runs under ThreadSanitizer too.
#include <atomic>
#include <thread>
#include <vector>

#include "metadata/loader/generic-instances.h"
#include "metadata/types/method.h"
#include "tests/support/fake-profiler-events.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

constexpr int kThreads = 8;

// Runs body(thread index) on kThreads threads released together; returns the results.
template <typename T, typename Fn>
std::vector<T> race(Fn body) {
  std::vector<T> results(kThreads);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; i++) {
    threads.emplace_back([&, i] {
      vexa_thread_info_register_small_id();
      ready++;
      while (ready.load() < kThreads) {
      }
      results[i] = body(i);
    });
  }
  for (auto& t : threads) t.join();
  return results;
}

template <typename T>
bool all_same(const std::vector<T>& v) {
  for (const T& x : v)
    if (x != v[0]) return false;
  return v[0] != T{};
}

VexaImage* types() { return fixture("Types.dll"); }

TEST(CreationRace, OneRecordPerKeyUnderContention) {
  // A fresh image: every key below is new, whatever ran before in the process.
  VexaImage* image = fresh_fixture("Types.dll");
  ASSERT_NE(image, nullptr);
  VexaClass* leaf = find(image, "Fixtures.Leaf");
  VexaClass* pair = find(image, "Fixtures.Pair`2");
  VexaClass* methods = find(image, "Fixtures.Methods");
  VexaError error;
  VexaMethod* generic = vexa_get_method_checked(image, 0x06000000u | (vexa_class_get_first_method_idx(methods) + 1),
                                                methods, nullptr, &error);
  ASSERT_NE(generic, nullptr);
  // Fresh keys each round: arrays of another rank.
  for (uint32_t rank = 10; rank < 16; rank++) {
    int loaded_before = fake_profiler_events::class_loaded.load();
    auto arrays = race<VexaClass*>([&](int) { return vexa_class_create_array(leaf, rank); });
    EXPECT_TRUE(all_same(arrays));
    EXPECT_EQ(fake_profiler_events::class_loaded.load() - loaded_before, 1);

    VexaType* arg = &arrays[0]->byval_arg;
    auto pointers = race<VexaClass*>([&](int) { return vexa_class_create_ptr(arg); });
    EXPECT_TRUE(all_same(pointers));

    VexaType* argv[2] = {arg, &pointers[0]->byval_arg};
    auto instances = race<VexaClass*>([&](int) {
      VexaGenericInst* inst = vexa_metadata_get_generic_inst(2, argv);
      return vexa_class_create_generic_inst(vexa_metadata_lookup_generic_class(pair, inst, 0));
    });
    EXPECT_TRUE(all_same(instances));

    auto inflated = race<VexaMethod*>([&](int) {
      VexaGenericContext ctx{nullptr, vexa_metadata_get_generic_inst(1, argv)};
      VexaError e;
      return vexa_class_inflate_generic_method_checked(generic, &ctx, &e);
    });
    EXPECT_TRUE(all_same(inflated));
  }
  // Generic parameters of an anonymous container: one class per parameter.
  VexaGenericContainer* c = vexa_get_anonymous_container_for_image(image, 1);
  (void)c;
  VexaGenericParam* anon = vexa_metadata_create_anon_gparam(image, 7, 1);
  auto params = race<VexaClass*>([&](int) { return vexa_class_create_generic_parameter(anon); });
  EXPECT_TRUE(all_same(params));
}

TEST(CreationRace, PropertyBagLinksOneItemPerTag) {
  for (int round = 0; round < 20; round++) {
    VexaPropertyBag bag{};
    std::vector<VexaPropertyBagItem> items(kThreads);
    auto got = race<VexaPropertyBagItem*>([&](int i) {
      items[i].tag = 4 + (uint32_t)(i % 2);  // two tags, four threads each
      VexaPropertyBagItem* r = vexa_property_bag_add(&bag, &items[i]);
      return r->tag == 4 ? r : vexa_property_bag_get(&bag, 4);
    });
    int linked = 0;
    for (VexaPropertyBagItem* it = bag.head.load(); it; it = it->next.load()) linked++;
    EXPECT_EQ(linked, 2);
    for (VexaPropertyBagItem* r : got) EXPECT_TRUE(r == nullptr || r == vexa_property_bag_get(&bag, 4));
  }
}

TEST(CreationRace, FailureIsNeverVisibleWithoutItsError) {
  VexaImage* image = types();
  for (int round = 0; round < 20; round++) {
    auto* k = static_cast<VexaClass*>(vexa_image_alloc0(image, sizeof(VexaClassDef)));
    k->class_kind = VEXA_CLASS_DEF;
    k->image = image;
    k->name = "Racer";
    k->name_space = "";
    auto wins = race<int>([&](int i) {
      if (i % 2) {
        // Readers: the bit implies the error.
        for (int spin = 0; spin < 2000; spin++)
          if (vexa_class_has_failure(k) && !vexa_class_get_exception_data(k)) return 100;
        return 0;
      }
      return vexa_class_set_type_load_failure(k, "writer %d", i);
    });
    int total = 0;
    for (int w : wins) total += w;
    EXPECT_EQ(total, 1);  // one writer wins, no reader saw the bit alone
  }
}

}  // namespace
