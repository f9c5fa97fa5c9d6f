// Threads asking at once for the reflection objects of one assembly and one
// type all get the same object: the first insertion wins and the others
// drop what they built. Runs under ThreadSanitizer too.
#include <string>
#include <thread>
#include <vector>

#include "attached-thread.h"
#include "metadata/loader/assembly.h"
#include "metadata/objects/reflection-cache.h"
#include "typesystem-fixture.h"

namespace {

constexpr int kThreads = 8;

TEST(ReflectionCacheRace, OneObjectPerItemAcrossThreads) {
  for (int round = 0; round < 4; round++) {
    // A fresh assembly each round, so that no object exists before the threads start.
    VexaAssembly* assembly = ts_test::fresh_assembly(std::string(TYPESYSTEM_FIXTURE_DIR) + "/Types.dll");
    ASSERT_NE(assembly, nullptr);
    VexaClass* plain = ts_test::find(assembly->image, "Fixtures.Plain");
    ASSERT_NE(plain, nullptr);
    std::vector<VexaObject*> assemblies(kThreads), types(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
      threads.push_back(ts_test::attached([&, t] {
        VexaError error;
        assemblies[t] = vexa_handle_get(vexa_assembly_get_object_handle(assembly, &error));
        types[t] = vexa_type_get_object_checked(&plain->byval_arg, &error);
        vexa_error_cleanup(&error);
      }));
    for (std::thread& th : threads) th.join();
    ASSERT_NE(assemblies[0], nullptr);
    ASSERT_NE(types[0], nullptr);
    for (int t = 1; t < kThreads; t++) {
      EXPECT_EQ(assemblies[t], assemblies[0]);
      EXPECT_EQ(types[t], types[0]);
    }
  }
}

}  // namespace
