// The compile driver's own cost per trivial method over the fake front end
// and back end (unit creation, the pass table, commit to code memory, the
// JIT-info insert; goal: at most 20 us), and code-memory allocation beside
// glibc malloc (goal: at most 1.5 times malloc).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "fake-codegen-backend.h"
#include "fake-front-end.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/types/method-queries.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/base/jit-info.h"
#include "mini/engine/engine-fixture.h"

namespace {

// Two blocks: an integer constant and a branch to the exit block.
void build_trivial_blocks(VexaCompile* cfg) {
  VexaBasicBlock* entry = vexa_bblock_new(cfg);
  VexaBasicBlock* exit = vexa_bblock_new(cfg);
  entry->next_bb = exit;
  cfg->bb_entry = entry;
  cfg->bb_exit = exit;
  cfg->num_bblocks = 2;
  VexaInst* constant = vexa_inst_new(cfg, OP_ICONST);
  constant->dreg = vexa_alloc_ireg(cfg);
  constant->inst_c0 = 42;
  vexa_bblock_add_inst(entry, constant);
  VexaInst* br = vexa_inst_new(cfg, OP_BR);
  br->inst_target_bb = exit;
  vexa_bblock_add_inst(entry, br);
  vexa_link_bblock(cfg, entry, exit);
}

void BM_CompileTrivialMethod(benchmark::State& state) {
  engine_test::runtime_tables();
  fake_backend::FakeBackend backend;
  fake_front_end::Scripts scripts;
  VexaMethod* method =
      vexa_class_get_method_from_name(engine_test::fixture_class("E.Natives"), "Hello", 0);
  scripts.set_recording(false);
  fake_front_end::Script s;
  s.build_blocks = build_trivial_blocks;
  scripts.set(method, s);
  for (auto _ : state) {
    VexaCompile* cfg = mini_method_compile(method, 0, 1 /* run type initialisers */, 0, -1);
    benchmark::DoNotOptimize(cfg->native_code);
    vexa_destroy_compile(cfg);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompileTrivialMethod)->Unit(benchmark::kMicrosecond)->Iterations(50000);

// Reserve and commit, as code emission does, in a memory manager's code memory.
void BM_CodeMemoryReserveCommit(benchmark::State& state) {
  engine_test::runtime_tables();
  int size = (int)state.range(0);
  VexaMemoryManager* mm = vexa_mem_manager_new(nullptr, 0, false);
  for (auto _ : state) {
    void* code = vexa_mem_manager_code_reserve(mm, size);
    vexa_mem_manager_code_commit(mm, code, size, size);
    benchmark::DoNotOptimize(code);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeMemoryReserveCommit)->Arg(64)->Arg(256)->Arg(1024)->Iterations(200000);

// The peer: glibc malloc of the same sizes, never freed (code memory is not freed either).
void BM_GlibcMalloc(benchmark::State& state) {
  size_t size = (size_t)state.range(0);
  for (auto _ : state)
    benchmark::DoNotOptimize(malloc(size));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlibcMalloc)->Arg(64)->Arg(256)->Arg(1024)->Iterations(200000);

}  // namespace

BENCHMARK_MAIN();
