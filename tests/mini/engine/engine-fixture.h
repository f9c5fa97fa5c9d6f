// Shared set-up of the engine tests: the core library and the fixture
// assembly (through the type-system tests' fixture), the JIT-info table and
// the code region, each made once per process.
#pragma once

#include <mutex>

#include "metadata/typesystem/typesystem-fixture.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/base/jit-info.h"
#include "utils/suspend-policy.h"

namespace engine_test {

inline void runtime_tables() {
  static std::once_flag once;
  std::call_once(once, [] {
    // As at start-up: the code region exists before anything reserves code.
    mini_code_memory_init();
    ts_test::corlib();
    vexa_tls_init_runtime_keys();
    vexa_jit_info_tables_init();
  });
}

inline VexaImage* fixture() {
  runtime_tables();
  return ts_test::fixture("EngineFixture.dll");
}
inline VexaClass* fixture_class(const char* name) { return ts_test::find(fixture(), name); }

// Publishes native code as the method's compiled body, as if compiled.
// A method of the shared fixture keeps the body a first run of its test
// published, so that the test can run again in the same process.
inline void publish_body(VexaMethod* method, void* code) {
  VexaJitMemoryManager* jit_mm = jit_mm_for(vexa_class_get_mem_manager(method->klass));
  if (VexaJitInfo* published = mini_jit_code_hash_lookup(jit_mm, method); published && published->code_start == code)
    return;
  auto* ji = static_cast<VexaJitInfo*>(mini_alloc_jinfo(jit_mm, (int)vexa_jit_info_size(0, 0, 0)));
  vexa_jit_info_init(ji, method, code, 1, 0, 0, 0);
  mini_jit_code_hash_insert(jit_mm, ji);
}

}  // namespace engine_test
