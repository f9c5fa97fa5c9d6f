// The engine's callback tables: installation copies the whole table (a later
// change of the engine's copy is not seen), the thin operations forward to
// their slots, and a fake engine restores the tables it replaced.
#include <string.h>

#include "metadata/types/runtime-callbacks.h"
#include "tests/support/fake-engine.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;
using fake_engine::FakeEngine;

VexaMethod* any_method() {
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(vexa_defaults.object_class, "ToString", 0, 0, &error);
  vexa_error_cleanup(&error);
  return m;
}

TEST(EngineCallbacks, ForwardingAndRestore) {
  ASSERT_NE(corlib(), nullptr);
  VexaRuntimeCallbacks before;
  memcpy(&before, vexa_get_runtime_callbacks(), sizeof(before));
  VexaMethod* m = any_method();
  ASSERT_NE(m, nullptr);
  {
    FakeEngine engine;
    VexaError error;
    void* code = vexa_compile_method_checked(m, &error);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(code) & fake_engine::kTagMask, fake_engine::kCompiled);
    EXPECT_EQ(engine.compiled, std::vector<VexaMethod*>{m});
    vexa_runtime_free_method(m);
    EXPECT_EQ(engine.freed, std::vector<VexaMethod*>{m});
    int marker = 0;
    EXPECT_EQ(vexa_create_ftnptr(&marker), &marker);
    EXPECT_EQ(vexa_get_addr_from_ftnptr(&marker), &marker);
    // The table was copied: changing the source afterwards changes nothing.
    VexaRuntimeCallbacks local{};
    local.compile_method = vexa_get_runtime_callbacks()->compile_method;
    vexa_install_callbacks(&local);
    local.compile_method = nullptr;
    EXPECT_NE(vexa_get_runtime_callbacks()->compile_method, nullptr);
  }
  EXPECT_EQ(memcmp(&before, vexa_get_runtime_callbacks(), sizeof(before)), 0);
}

TEST(EngineCallbacksDeathTest, CompileWithoutEngine) {
  ASSERT_NE(corlib(), nullptr);
  VexaMethod* m = any_method();
  VexaRuntimeCallbacks before;
  memcpy(&before, vexa_get_runtime_callbacks(), sizeof(before));
  VexaRuntimeCallbacks empty{};
  vexa_install_callbacks(&empty);
  EXPECT_DEATH(
      {
        VexaError error;
        vexa_compile_method_checked(m, &error);
      },
      "callbacks.compile_method");
  vexa_install_callbacks(&before);
}

}  // namespace
