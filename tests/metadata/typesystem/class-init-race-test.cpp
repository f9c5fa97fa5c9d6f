// Races on class completion: threads initialise the same fresh classes,
// build their vtables and ask assignability questions (which publish a
// bitmap-only interface table first) while others read interface offsets;
// every thread sees one consistent table and the same answers. Runs under
// ThreadSanitizer too.
#include <atomic>
#include <thread>
#include <vector>

#include "metadata/types/class-queries.h"
#include "metadata/loader/generic-instances.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

constexpr int kThreads = 8;

struct Answers {
  int assignable = -1, offset = -2, vtable_size = -1;
  bool operator==(const Answers& o) const {
    return assignable == o.assignable && offset == o.offset && vtable_size == o.vtable_size;
  }
};

TEST(CompletionRace, InterfaceTablesAndVtablesPublishOnce) {
  VexaClass* leaf = find(fixture("Types.dll"), "Fixtures.Leaf");
  VexaClass* ilist = find(corlib(), "System.Collections.Generic.IList`1");
  VexaClass* ienumerable = find(corlib(), "System.Collections.Generic.IEnumerable`1");
  ASSERT_NE(leaf, nullptr);
  // Fresh classes each round: vectors of arrays of a rank no other test uses.
  for (uint32_t rank = 20; rank < 26; rank++) {
    VexaClass* element = vexa_class_create_array(leaf, rank);
    VexaClass* vector = vexa_class_create_array(element, 1);
    VexaType* arg = &element->byval_arg;
    VexaGenericContext ctx{vexa_metadata_get_generic_inst(1, &arg), nullptr};
    VexaError error;
    VexaClass* target = vexa_class_inflate_generic_class_checked(ienumerable, &ctx, &error);
    VexaClass* list = vexa_class_inflate_generic_class_checked(ilist, &ctx, &error);
    ASSERT_NE(target, nullptr);
    std::vector<Answers> answers(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; i++) {
      threads.emplace_back([&, i] {
        vexa_thread_info_register_small_id();
        ready++;
        while (ready.load() < kThreads) {
        }
        Answers& a = answers[i];
        if (i % 2) {
          a.assignable = vexa_class_is_assignable_from(target, vector);
          vexa_class_init_internal(vector);
        } else {
          vexa_class_init_internal(vector);
          a.assignable = vexa_class_is_assignable_from(target, vector);
        }
        vexa_class_setup_vtable(vector);
        a.offset = vexa_class_interface_offset(vector, list);
        a.vtable_size = vector->vtable_size;
      });
    }
    for (auto& t : threads) t.join();
    for (const Answers& a : answers) EXPECT_TRUE(a == answers[0]);
    EXPECT_EQ(answers[0].assignable, 1);
    EXPECT_GT(answers[0].offset, 0);
    EXPECT_EQ(failure(vector), "");
  }
}

}  // namespace
