// Two threads resolving the same AssemblyRef of one image at once: one answer
// is stored, and the reference count of the found assembly grows by exactly
// one (the loser took no reference of its own and releases none).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "assembly-test-support.h"

namespace {

using namespace asm_test;

TEST(AssemblyRefsRace, TwoThreadsResolvingOneReferenceStoreOneAnswer) {
  PathScope path({loading_dir()});
  VexaImageOpenStatus status;
  VexaAssembly* liba = vexa_assembly_open(fixture("LibA.dll").c_str(), &status);
  ASSERT_NE(liba, nullptr);
  int32_t liba_refs = __atomic_load_n(&liba->ref_count, __ATOMIC_SEQ_CST);
  // A fresh image of the entry assembly each round: an empty references array.
  for (int round = 0; round < 20; round++) {
    VexaAssembly* app = open_fresh("App.exe", &status);
    ASSERT_NE(app, nullptr);
    std::atomic<int> go{0};
    auto work = [&] {
      go++;
      while (go.load() < 2) {
      }
      vexa_assembly_load_reference(app->image, 1);  // LibA
      vexa_assembly_load_reference(app->image, 3);  // Missing
    };
    std::thread t1(work), t2(work);
    t1.join();
    t2.join();
    VexaAssembly* r = vexa_image_get_reference(app->image, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->aname.name, "LibA");
    EXPECT_EQ(app->image->references[3], REFERENCE_MISSING);
    if (r == liba) {
      liba_refs++;
      EXPECT_EQ(__atomic_load_n(&liba->ref_count, __ATOMIC_SEQ_CST), liba_refs);
    }
  }
}

}  // namespace
