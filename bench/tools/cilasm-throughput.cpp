// Assembly throughput of cilasm: a generated module of 50,000 methods (100 classes of 500 methods, each a few
// instructions with calls, field accesses, branches and locals), parsed, lowered and written to a file.
// Target: at least 50,000 methods/s on one core (a run under one second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/cilasm/driver.h"

namespace {

std::string generate(int classes, int methods_per_class) {
  std::string il = ".assembly extern System.Private.CoreLib {}\n.assembly Bench {}\n";
  // Holds one class header or one method at a time; snprintf cuts longer text short without
  // failing, so a bigger method template may need more room.
  char buf[512];
  for (int c = 0; c < classes; c++) {
    std::snprintf(buf, sizeof buf,
                  ".class public auto ansi Bench.Class%03d extends [System.Private.CoreLib]System.Object {\n"
                  "  .field private int32 count\n",
                  c);
    il += buf;
    for (int m = 0; m < methods_per_class; m++) {
      // The call target is the next method of the same class, usually one not yet defined in the
      // text; the last wraps round, so of 500 methods number 499 calls (499 + 1) % 500 = 0.
      int next = (m + 1) % methods_per_class;
      std::snprintf(buf, sizeof buf,
                    "  .method public hidebysig instance int32 Method%04d(int32 a, string s) cil managed {\n"
                    "    .maxstack 3\n"
                    "    .locals init (int32 i)\n"
                    "    ldarg.0\n    ldfld int32 Bench.Class%03d::count\n    ldarg.1\n    add\n    stloc.0\n"
                    "    ldloc.0\n    ldc.i4.s 10\n    blt.s DONE\n"
                    "    ldarg.0\n    ldloc.0\n    ldstr \"text %d\"\n"
                    "    call instance int32 Bench.Class%03d::Method%04d(int32, string)\n    stloc.0\n"
                    "  DONE:\n    ldloc.0\n    ret\n  }\n",
                    m, c, m % 100, c, next);
      il += buf;
    }
    il += "}\n";
  }
  return il;
}

void BM_Assemble50kMethods(benchmark::State& state) {
  char dir[] = "/tmp/cilasm-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  std::string src = std::string(dir) + "/bench.il", out = std::string(dir) + "/bench.dll";
  std::string il = generate(100, 500);
  // The temporary stream closes at the end of this statement, so the source is written out before
  // the first run reads it.
  std::ofstream(src) << il;
  for (auto _ : state) {
    std::string err;
    if (cilasm::run_cilasm({"-o", out, src}, err) != 0) {
      // Leaves by break, not return, so that the temporary files are still removed below.
      state.SkipWithError(err.c_str());
      break;
    }
  }
  // 50000 is the 100 * 500 passed to generate and must change with it; kIsRate divides by the
  // measured time, so 4 iterations in 2 s give 100,000 methods/s.
  state.counters["methods/s"] = benchmark::Counter(50000.0 * (double)state.iterations(), benchmark::Counter::kIsRate);
  state.SetBytesProcessed((int64_t)il.size() * (int64_t)state.iterations());
  std::remove(src.c_str());
  std::remove(out.c_str());
  rmdir(dir);
}
BENCHMARK(BM_Assemble50kMethods)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
