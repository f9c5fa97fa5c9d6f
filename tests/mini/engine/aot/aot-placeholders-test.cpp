// llvm-only mode: the named, specific, IMT and delegate trampolines the engine asks
// for are placeholders (no core-library image is needed to hand them out),
// and calling any of them stops the process as unreachable.
#include <gtest/gtest.h>

#include "mini/engine/aot/aot-functions.h"
#include "mini/engine/aot/aot-placeholders.h"
#include "mini/engine/aot/aot-trampolines.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "threadsafe-death-test.h"

namespace {

struct LlvmOnly {
  LlvmOnly() { vexa_aot_set_llvm_only(true); }
  ~LlvmOnly() { vexa_aot_set_llvm_only(false); }
};

using AotPlaceholdersDeathTest = ThreadsafeDeathTest;

TEST_F(AotPlaceholdersDeathTest, TrampolinesAreUnreachablePlaceholders) {
  LlvmOnly mode;
  uint32_t len = 0;
  VexaTrampInfo* info = reinterpret_cast<VexaTrampInfo*>(1);
  struct Case {
    const char* what;
    void* got;
    void (*placeholder)(void);
  } cases[] = {
      {"a named trampoline", vexa_aot_get_trampoline_full("generic_trampoline_jit", &info), &vexa_no_trampolines},
      {"a registered named trampoline", vexa_aot_get_trampoline("generic_trampoline_aot"), &vexa_no_trampolines},
      {"a specific trampoline", vexa_aot_create_specific_trampoline(nullptr, 0, &len), &no_specific_trampoline},
      {"an IMT trampoline", vexa_aot_get_imt_trampoline(nullptr, nullptr, 0, nullptr), &no_imt_trampoline},
      {"a delegate trampoline", vexa_create_delegate_trampoline(nullptr), &no_delegate_trampoline},
  };
  EXPECT_EQ(info, nullptr);  // a placeholder has no descriptor
  EXPECT_EQ(len, 1u);
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, reinterpret_cast<void*>(c.placeholder)) << c.what;
    EXPECT_DEATH(reinterpret_cast<void (*)(void)>(c.got)(), "should not be reached") << c.what;
  }
}

}  // namespace
