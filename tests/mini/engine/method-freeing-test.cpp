// Freeing dynamic methods: a compiled one leaves the code hash, the JIT-info
// table and the dynamic-code hash; one never compiled only drops its
// delegate keys.
#include <gtest/gtest.h>

#include "dynamic-method.h"
#include "engine-fixture.h"
#include "fake-codegen-backend.h"
#include "fake-front-end.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/seams/jit-memory-manager.h"

namespace {

using engine_test::dynamic_copy;
using engine_test::free_dynamic_copy;

TEST(MethodFreeing, ACompiledDynamicMethodLeavesEveryTable) {
  engine_test::runtime_tables();
  fake_backend::FakeBackend backend;
  fake_front_end::Scripts scripts;
  VexaMethod* method = dynamic_copy();
  // The smallest graph for the fake front end to replay: an entry block that branches to an empty
  // exit block.
  fake_front_end::Script s;
  s.ir = "BB0: in() out(BB1)\n  br BB1\nBB1: in(BB0) out()\n";
  scripts.set(method, s);
  VexaCompile* cfg = mini_method_compile(method, 0, VEXA_JIT_FLAG_RUN_CCTORS, 0, -1);
  ASSERT_EQ(cfg->exception_type, 0);
  auto* jit_mm = static_cast<VexaJitMemoryManager*>(cfg->jit_mem_manager);
  // The test enters the record in the code hash itself; without this the null lookup after the
  // free would prove nothing.
  mini_jit_code_hash_insert(jit_mm, cfg->jit_info);
  // The code address is copied out because the unit is gone after the next line; from here on it
  // serves only as a lookup key.
  uint8_t* code = cfg->native_code;
  vexa_destroy_compile(cfg);
  // Both entries must exist before the free, or the null checks below would pass on tables that
  // never held the method.
  ASSERT_NE(vexa_jit_info_table_find_internal(code, 0, 0), nullptr);
  ASSERT_NE(vexaeg_g_hash_table_lookup(jit_mm->dynamic_code_hash, method), nullptr);

  vexa_jit_free_method(method);
  EXPECT_EQ(vexa_jit_info_table_find_internal(code, 0, 0), nullptr);
  EXPECT_EQ(mini_jit_code_hash_lookup(jit_mm, method), nullptr);
  EXPECT_EQ(vexaeg_g_hash_table_lookup(jit_mm->dynamic_code_hash, method), nullptr);
  // The method's memory goes last, since the lookups above still use its address as their key.
  free_dynamic_copy(method);
}

// With "keep-delegates", a freed native-to-managed wrapper keeps its code,
// which now reports the collected delegate instead of running freed memory.
void free_kept_delegate_wrapper_and_call_it() {
  // This option is process-wide and is not reset; the function runs in the death test's child, so
  // other tests don't see it.
  mini_get_debug_options()->keep_delegates = 1;
  fake_backend::FakeBackend backend;
  fake_front_end::Scripts scripts;
  VexaMethod* method = dynamic_copy();
  // Replaces only the wrapper-type field and keeps the other bits.
  method->bits = (uint16_t)((method->bits & ~VEXA_METHOD_WRAPPER_MASK) | (5u << VEXA_METHOD_WRAPPER_SHIFT));
  fake_front_end::Script s;
  s.ir = "BB0: in() out(BB1)\n  br BB1\nBB1: in(BB0) out()\n";
  scripts.set(method, s);
  VexaCompile* cfg = mini_method_compile(method, 0, VEXA_JIT_FLAG_RUN_CCTORS, 0, -1);
  mini_jit_code_hash_insert(static_cast<VexaJitMemoryManager*>(cfg->jit_mem_manager), cfg->jit_info);
  uint8_t* code = cfg->native_code;
  vexa_destroy_compile(cfg);
  vexa_jit_free_method(method);
  // An early exit prints no message, so the death test fails on its pattern; the codes 3 and 4
  // tell which check stopped the child.
  if (vexa_jit_info_table_find_internal(code, 0, 0) != nullptr)
    _exit(3);
  auto invalidation = backend.invalidation();
  if (!invalidation.func)
    _exit(4);
  // Stands in for native code calling the stale entry: the recorded function, run with its
  // recorded argument, must end the process with the expected message.
  invalidation.func(invalidation.arg);
}

TEST(MethodFreeingDeathTest, KeptDelegateWrappersReportTheCollectedDelegate) {
  // In this style the child re-executes the test binary and runs this test from its start, so it
  // builds its own runtime tables.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  engine_test::runtime_tables();
  EXPECT_DEATH(free_kept_delegate_wrapper_and_call_it(),
               "Unmanaged code called delegate of type E.Natives.Hello which was already garbage collected.");
}

TEST(MethodFreeing, AMethodNeverCompiledOnlyDropsItsDelegateKeys) {
  engine_test::runtime_tables();
  VexaMethod* method = dynamic_copy();
  // With no compile unit to ask, the JIT memory manager is reached through the method's class.
  VexaJitMemoryManager* jit_mm = jit_mm_for(vexa_class_get_mem_manager(method->klass));
  struct {
    VexaClass* klass;
    VexaMethod* method;
    intptr_t is_virtual;
  } key = {method->klass, method, 0};
  // The tables store the addresses of `key` and `info`, both locals, so the entries must be gone
  // before this test returns.
  int info = 0;
  vexa_mem_manager_lock(jit_mm->mem_manager);
  vexaeg_g_hash_table_insert(jit_mm->delegate_info_hash, &key, &info);
  // Null hash and equality functions compare keys as plain pointers, so the method's address is
  // the key.
  if (!jit_mm->method_delegate_keys)
    jit_mm->method_delegate_keys = vexaeg_g_hash_table_new(nullptr, nullptr);
  // The value is a list of keys into `delegate_info_hash`, here just one, which leads from a
  // method to its delegate entries.
  vexaeg_g_hash_table_insert(jit_mm->method_delegate_keys, method, vexaeg_g_slist_prepend(nullptr, &key));
  vexa_mem_manager_unlock(jit_mm->mem_manager);

  vexa_jit_free_method(method);
  EXPECT_EQ(vexaeg_g_hash_table_lookup(jit_mm->delegate_info_hash, &key), nullptr);
  EXPECT_EQ(vexaeg_g_hash_table_lookup(jit_mm->method_delegate_keys, method), nullptr);
  free_dynamic_copy(method);
}

}  // namespace
