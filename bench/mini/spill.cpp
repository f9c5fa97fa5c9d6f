// The spill pass over a method of stack- and register-homed variables: per
// block a mix of in-place updates, reads (cached and reloaded after calls),
// constant stores and source folds. The IR is parsed afresh outside the timed
// region for every run; "per_ins" is the time per instruction of the input.

#include <benchmark/benchmark.h>

#include <string>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "utils/string-join.h"

namespace {

// Times the spill pass on generated text: method_text writes a linear chain of blocks over 56
// variables, and BM_SpillGlobalVars parses that text again in each iteration before running the
// pass on the result. Parsing and freeing sit between PauseTiming and ResumeTiming, so the pass
// dominates the figure. The instruction count leaves method_text through a pointer and later
// scales the reported counter.
constexpr int kStackVars = 48;
constexpr int kRegVars = 8;
constexpr int kPerBlock = 50;

std::string method_text(int blocks, int* instructions) {
  using std::to_string;
  std::string t;
  for (int i = 0; i < kStackVars; i++)
    t += string_join("var V", to_string(i), " R", to_string(16 + i), " i4 regoffset [H5-", to_string(8 * (i + 1)),
                     "]\n");
  for (int i = 0; i < kRegVars; i++)
    t += string_join("var V", to_string(kStackVars + i), " R", to_string(16 + kStackVars + i), " i4 regvar H",
                     to_string(12 + i % 4), "\n");
  // The variables occupy R16 to R71, so temporaries start at R72 and cannot collide with them.
  int tmp = 16 + kStackVars + kRegVars;
  // Wraps modulo 56: k = 58 gives R18, so the rotation passes from register-homed variables back
  // to stack-homed ones.
  auto var = [](int k) { return string_join("R", to_string(16 + k % (kStackVars + kRegVars))); };
  auto fresh = [&] { return string_join("R", to_string(tmp++)); };
  auto block = [](int b) { return string_join("BB", to_string(b)); };
  *instructions = 0;
  for (int b = 0; b < blocks; b++) {
    t += string_join(block(b), ": in(", b ? block(b - 1) : "", ") out(", b + 1 < blocks ? block(b + 1) : "", ")\n");
    for (int i = 0; i < kPerBlock; i++, (*instructions)++) {
      // Each block starts seven variables further on, so neighbouring blocks use shifted but
      // overlapping sets.
      int k = b * 7 + i;
      std::string v = var(k), w = var(k + 3);
      switch (i % 6) {
        case 0: t += string_join("  ", v, " <- int_add ", v, " ", fresh(), "\n"); break;
        case 1: t += string_join("  ", fresh(), " <- int_add_imm ", v, " imm=1\n"); break;
        case 2: t += string_join("  ", w, " <- iconst ", to_string(k), "\n"); break;
        // The first temporary is taken in its own statement because the evaluation order of call
        // arguments is unspecified; this keeps the numbering fixed.
        case 3: { std::string a = fresh(); t += string_join("  ", fresh(), " <- int_add ", a, " ", w, "\n"); break; }
        case 4: t += string_join("  ", w, " <- int_add_imm ", v, " imm=2\n"); break;
        default:
          // Within a block the call falls at i = 5 and 29; the other six positions of this case
          // are moves.
          t += i % 24 == 5 ? std::string("  voidcall\n") : string_join("  ", fresh(), " <- move ", v, "\n");
          break;
      }
    }
  }
  return t;
}

void BM_SpillGlobalVars(benchmark::State& state) {
  int instructions = 0;
  std::string text = method_text((int)state.range(0), &instructions);
  for (auto _ : state) {
    state.PauseTiming();
    VexaCompile cfg{};
    cfg.mempool = vexa_mempool_new();
    cfg.vreg_counter = VEXA_FIRST_VREG;
    char* error = vexa_ir_parse(&cfg, text.c_str(), nullptr);
    if (error) {
      state.SkipWithError(error);
      vexaeg_g_free(error);
      break;
    }
    state.ResumeTiming();
    int32_t need_local_opts;
    vexa_spill_global_vars(&cfg, &need_local_opts);
    state.PauseTiming();
    vexaeg_g_free(cfg.var_table);
    vexaeg_g_free(cfg.vars);
    vexa_mempool_destroy(cfg.mempool);
    state.ResumeTiming();
  }
  // An inverted rate is elapsed time divided by the count: 20 blocks give 1000 instructions per
  // iteration, 200 give 10000.
  state.counters["per_ins"] = benchmark::Counter((double)state.iterations() * instructions,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SpillGlobalVars)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
