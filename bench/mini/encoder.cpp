// The x86-64 encoder's speed: a stream of one million instructions in the
// encoder sweep's mix (every form and operand kind, repeated) encoded into one
// buffer, in instructions and bytes per second; goal at least 50M
// instructions/s. For scale, the GNU assembler (`as --64`) assembles the same
// instructions written as text in the same run; goal: the encoder at least 50
// times its rate. Build with -DCMAKE_BUILD_TYPE=Release.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/mini/amd64/encoder-sweep.h"

namespace {

constexpr size_t kStream = 1000000;

const std::vector<sweep::Case>& stream() {
  static const std::vector<sweep::Case> s = [] {
    std::vector<sweep::Case> all = sweep::all_cases(), out;
    out.reserve(kStream);
    while (out.size() < kStream) out.push_back(all[out.size() % all.size()]);
    return out;
  }();
  return s;
}

void BM_EncodeStream(benchmark::State& state) {
  const std::vector<sweep::Case>& cases = stream();
  std::vector<uint8_t> buffer(cases.size() * 16);
  size_t bytes = 0;
  for (auto _ : state) {
    amd64::Asm a(buffer.data(), buffer.size());
    for (const sweep::Case& c : cases) sweep::encode(a, c);
    bytes = a.pos;
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed((int64_t)(state.iterations() * cases.size()));
  state.SetBytesProcessed((int64_t)(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeStream)->Unit(benchmark::kMillisecond);

void BM_GnuAssemblerSameText(benchmark::State& state) {
  if (system("as --version >/dev/null 2>&1") != 0) {
    state.SkipWithError("as not installed");
    return;
  }
  const std::vector<sweep::Case>& cases = stream();
  char dir[] = "/tmp/vexa-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary directory");
    return;
  }
  std::string src = std::string(dir) + "/stream.s", obj = std::string(dir) + "/stream.o";
  {
    // Offsets only matter for branch targets, written relative to the instruction.
    std::ofstream out(src);
    out << ".intel_syntax noprefix\n.text\n";
    std::vector<uint8_t> scratch(16);
    for (const sweep::Case& c : cases) {
      amd64::Asm a(scratch.data(), scratch.size());
      sweep::encode(a, c);
      out << sweep::gas_text(c, 0, a.pos) << "\n";
    }
  }
  std::string cmd = "as --64 -o " + obj + " " + src;
  for (auto _ : state)
    if (system(cmd.c_str()) != 0) state.SkipWithError("as failed");
  state.SetItemsProcessed((int64_t)(state.iterations() * cases.size()));
  (void)!system((std::string("rm -rf ") + dir).c_str());
}
BENCHMARK(BM_GnuAssemblerSameText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
