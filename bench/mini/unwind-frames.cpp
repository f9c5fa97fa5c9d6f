// One-frame unwind of generated frames: the runtime's way (the cached
// program, looked up by index, run by vexa_unwind_frame) beside libgcc's
// _Unwind_Backtrace over the same stack, whose frame descriptions are the
// same programs registered with __register_frame. Both figures are per frame
// (items/s); libgcc's walk also crosses the C++ frames of the benchmark
// itself, which costs it no more per frame than a generated one.
#include <benchmark/benchmark.h>
#include <string.h>
#include <unwind.h>

#include <vector>

#include "eglib/glib.h"
#include "mini/unwind/debug-frames.h"
#include "tests/mini/unwind/generated-frames.h"

namespace {

using unwind_test::Generated;

constexpr int kDepth = 32;

struct Stack {
  Generated g;
  VexaDebugFrame* registered;
  uint32_t program_index;
  std::vector<void*> chain;
  Stack() {
    registered = vexa_unwind_register_debug_frame(g.code, (uint32_t)g.size, g.ops);
    uint32_t len = 0;
    uint8_t* program = vexa_unwind_ops_encode(g.ops, &len);
    program_index = vexa_cache_unwind_info(program, len);
    vexaeg_g_free(program);
    for (int i = 0; i < kDepth; i++)
      chain.insert(chain.end(), {(void*)g.code, (void*)(uintptr_t)(0xb0 + i), (void*)(uintptr_t)(0xc0 + i)});
  }
};

Stack& stack() {
  static Stack* s = new Stack();
  return *s;
}

benchmark::State* running;
void (*measure)(benchmark::State&);

// Called at the bottom of kDepth generated frames.
extern "C" void run_measurement(void**) { measure(*running); }

void under_generated_frames(benchmark::State& state, void (*body)(benchmark::State&)) {
  Stack& s = stack();
  running = &state;
  measure = body;
  s.chain.resize((size_t)kDepth * 3);
  s.chain[(size_t)(kDepth - 1) * 3] = (void*)&run_measurement;
  ((void (*)(void**))(void*)s.g.code)(s.chain.data());
}

_Unwind_Reason_Code count_frame(_Unwind_Context*, void* count) {
  ++*(int*)count;
  return _URC_NO_REASON;
}

void BM_UnwindLibgcc(benchmark::State& state) {
  under_generated_frames(state, [](benchmark::State& st) {
    int frames = 0;
    for (auto _ : st) {
      frames = 0;
      _Unwind_Backtrace(count_frame, &frames);
    }
    st.SetItemsProcessed(st.iterations() * frames);
    st.counters["frames"] = frames;
  });
}
BENCHMARK(BM_UnwindLibgcc);

struct Start {
  uint64_t regs[17];
};
_Unwind_Reason_Code first_generated(_Unwind_Context* ctx, void* out) {
  auto* start = (Start*)out;
  uintptr_t ip = _Unwind_GetIP(ctx);
  const Generated& g = stack().g;
  if (ip <= (uintptr_t)g.code || ip > (uintptr_t)g.code + g.size)
    return _URC_NO_REASON;
  for (int hw : {3, 5, 12, 13, 14, 15})
    start->regs[hw] = _Unwind_GetGR(ctx, vexa_hw_reg_to_dwarf_reg(hw));
  start->regs[4] = _Unwind_GetCFA(ctx);
  start->regs[16] = ip;
  return _URC_END_OF_STACK;
}

void BM_UnwindCache(benchmark::State& state) {
  under_generated_frames(state, [](benchmark::State& st) {
    Start start{};
    _Unwind_Backtrace(first_generated, &start);
    Stack& s = stack();
    uint8_t* epilog_start = s.g.code + s.g.epilog;
    int64_t frames = 0;
    for (auto _ : st) {
      uint64_t regs[17];
      memcpy(regs, start.regs, sizeof regs);
      for (int i = 0; i < kDepth - 1; i++) {
        uint32_t len = 0;
        const uint8_t* program = vexa_get_cached_unwind_info(s.program_index, &len);
        uint8_t* cfa = nullptr;
        if (!vexa_unwind_frame(program, len, s.g.code, s.g.code + s.g.size, (uint8_t*)regs[16], &epilog_start, regs,
                               17, nullptr, 0, &cfa)) {
          st.SkipWithError("unwind failed");
          return;
        }
        regs[4] = (uint64_t)(uintptr_t)cfa;
      }
      frames += kDepth - 1;
      benchmark::DoNotOptimize(regs);
    }
    st.SetItemsProcessed(frames);
  });
}
BENCHMARK(BM_UnwindCache);

}  // namespace

BENCHMARK_MAIN();
