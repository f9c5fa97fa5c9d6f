// Threads asking at once for the reflection object of one method, field and
// module all get the same object: the first insertion wins and the others
// drop what they built. Runs under ThreadSanitizer too.
#include <string>
#include <thread>
#include <vector>

#include "metadata/loader/assembly.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-queries.h"
#include "metadata/typesystem/attached-thread.h"
#include "metadata/typesystem/object-fixture.h"

namespace {

constexpr int kThreads = 8;

TEST(ReflectionObjectsRace, OneObjectPerItemAcrossThreads) {
  obj_test::attach();
  obj_test::root_domain();
  for (int round = 0; round < 4; round++) {
    // A fresh assembly each round, so that no object exists before the threads start.
    VexaAssembly* assembly = ts_test::fresh_assembly(std::string(TYPESYSTEM_FIXTURE_DIR) + "/ReflectionObjects.dll");
    ASSERT_NE(assembly, nullptr);
    VexaClass* members = ts_test::find(assembly->image, "Refl.Members");
    ASSERT_NE(members, nullptr);
    VexaError error;
    VexaMethod* tiny = vexa_class_get_method_from_name_checked(members, "Tiny", 0, 0, &error);
    VexaClassField* count = vexa_class_get_field_from_name(members, "count");
    ASSERT_TRUE(tiny && count);
    std::vector<VexaObject*> methods(kThreads), fields(kThreads), modules(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
      threads.push_back(ts_test::attached([&, t] {
        VexaError e;
        methods[t] = vexa_handle_get(vexa_method_get_object_handle(tiny, nullptr, &e));
        fields[t] = vexa_handle_get(vexa_field_get_object_handle(members, count, &e));
        modules[t] = vexa_handle_get(vexa_module_get_object_handle(assembly->image, &e));
        vexa_error_cleanup(&e);
      }));
    for (std::thread& th : threads) th.join();
    ASSERT_TRUE(methods[0] && fields[0] && modules[0]);
    for (int t = 1; t < kThreads; t++) {
      EXPECT_EQ(methods[t], methods[0]);
      EXPECT_EQ(fields[t], fields[0]);
      EXPECT_EQ(modules[t], modules[0]);
    }
  }
}

}  // namespace
