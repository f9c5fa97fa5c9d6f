// The first milestone: methods of an ILAsm fixture compiled by the compile
// driver over the JIT front end and the x86-64 back end, their code called
// through C function pointers. Each method runs under two option sets (none,
// and the peephole, branch, conditional-move and linear-scan bits), over
// argument tables that cross the loop's and the switch's edges.
#include <gtest/gtest.h>

#include <mutex>

#include "metadata/types/method-queries.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/code-memory.h"
#include "mini/engine/compile-pipeline.h"
#include "mini/ir/ir-services.h"
#include "mini/jit-info.h"
#include "mini/optimization-flags.h"
#include "utils/suspend-policy.h"

namespace {

void runtime_tables() {
  static std::once_flag once;
  std::call_once(once, [] {
    mini_code_memory_init();
    ts_test::corlib();
    vexa_tls_init_runtime_keys();
    vexa_jit_info_tables_init();
  });
}

constexpr uint32_t kOptionSets[] = {0, VEXA_OPT_PEEPHOLE | VEXA_OPT_BRANCH | VEXA_OPT_CMOV | VEXA_OPT_LINEARS};

struct Ms1Test : ::testing::Test {
  void SetUp() override {
    runtime_tables();
    vexa_amd64_install_backend();
  }
  void TearDown() override { vexa_codegen_install_backend(nullptr); }

  static VexaMethod* method(const char* name) {
    VexaClass* klass = ts_test::find(ts_test::fixture("Ms1Fixture.dll"), "M.Programs");
    return klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
  }

  // Compiles the method; the unit, whose code stays valid after the unit is destroyed.
  static VexaCompile* compile(const char* name, uint32_t opts) {
    VexaMethod* m = method(name);
    EXPECT_NE(m, nullptr) << name;
    if (!m)
      return nullptr;
    VexaCompile* cfg = mini_method_compile(m, opts, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    EXPECT_EQ(cfg->exception_type, 0) << name << ": " << (cfg->exception_message ? cfg->exception_message : "");
    if (cfg->exception_type) {
      vexa_destroy_compile(cfg);
      return nullptr;
    }
    EXPECT_NE(cfg->native_code, nullptr);
    EXPECT_GT(cfg->code_length, 0);
    return cfg;
  }
};

TEST_F(Ms1Test, ConstantMethodReturnsFortyTwo) {
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = compile("FortyTwo", opts);
    ASSERT_NE(cfg, nullptr) << "opts " << opts;
    auto fn = reinterpret_cast<int32_t (*)()>(cfg->native_code);
    EXPECT_EQ(fn(), 42) << "opts " << opts;
    vexa_destroy_compile(cfg);
  }
}

TEST_F(Ms1Test, LoopSumsOneToN) {
  const struct {
    int32_t n, sum;
  } rows[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 3}, {10, 55}, {100, 5050}, {65535, 2147450880}};
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = compile("SumTo", opts);
    ASSERT_NE(cfg, nullptr) << "opts " << opts;
    auto fn = reinterpret_cast<int32_t (*)(int32_t)>(cfg->native_code);
    for (const auto& row : rows)
      EXPECT_EQ(fn(row.n), row.sum) << "n " << row.n << ", opts " << opts;
    vexa_destroy_compile(cfg);
  }
}

TEST_F(Ms1Test, SwitchPicksItsTargetOrFallsThrough) {
  const struct {
    int32_t k, result;
  } rows[] = {{0, 10}, {1, 20}, {2, 30}, {3, 20}, {4, -1}, {-1, -1}, {INT32_MIN, -1}, {INT32_MAX, -1}};
  for (uint32_t opts : kOptionSets) {
    VexaCompile* cfg = compile("Pick", opts);
    ASSERT_NE(cfg, nullptr) << "opts " << opts;
    auto fn = reinterpret_cast<int32_t (*)(int32_t)>(cfg->native_code);
    for (const auto& row : rows)
      EXPECT_EQ(fn(row.k), row.result) << "k " << row.k << ", opts " << opts;
    vexa_destroy_compile(cfg);
  }
}

}  // namespace
