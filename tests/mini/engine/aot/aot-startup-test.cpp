// Start-up installs the AOT loader: after the JIT's start-up, an assembly
// loaded with a usable image beside it has its module, whose code the
// compile entry serves. Start-up runs once per process, so in a child.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "fake-engine-startup-services.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/startup.h"
#include "tests/mini/engine/aot/aot-probe.h"
#include "threadsafe-death-test.h"

namespace {

using AotStartupDeathTest = ThreadsafeDeathTest;

TEST_F(AotStartupDeathTest, StartupProbesEveryAssembly) {
  EXPECT_EXIT(
      {
        aot_test::probe_inits_loader = false;
        ts_test::corlib();
        fake_engine_startup::install();
        mini_init("Pellaro");
        uint32_t answer;
        {
          aot_test::Probe probe(nullptr, nullptr, false);
          answer = (probe.method("Answer")->token & 0xffffff) - 1;
        }
        aot_test::Probe served([&](aot_test::ImageSpec& s) { s.methods[answer] = aot_test::kReturn42; }, nullptr);
        bool ok = served.module() != nullptr;
        if (ok) {
          VexaError error;
          error_init(&error);
          void* code = vexa_jit_compile_method(served.method("Answer"), &error);
          ok = code && reinterpret_cast<int (*)()>(code)() == 42;
          vexa_error_cleanup(&error);
        }
        _exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
