// Translation mode: each iteration translates every method of a set with
// vexa_method_to_ir (no verifier, no dump, sequence points on as by default)
// and reports the time per IL byte. The sets: the front end's valid fixtures,
// its call and field fixture, and the core library's methods the front end translates today (the others
// fail at their first unbuilt opcode and are left out).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/mini/front/jitfront.h"
#include "metadata/loader/domain.h"

namespace {

using Set = jitfront::MethodSet;

void run(benchmark::State& state, const Set& set) {
  if (set.methods.empty()) {
    state.SkipWithError("no translatable method");
    return;
  }
  jitfront::Options o = jitfront::timing_options();
  for (auto _ : state)
    for (VexaMethod* m : set.methods)
      benchmark::DoNotOptimize(jitfront::translate(m, o).rc);
  state.SetBytesProcessed(state.iterations() * set.il_bytes);
  // Seconds per IL byte (printed with an SI prefix: "120n" is 120 ns).
  state.counters["time_per_il_byte"] = benchmark::Counter(
      (double)set.il_bytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["methods"] = (double)set.methods.size();
}

VexaImage* fixture(const char* name) {
  return jitfront::open_assembly(JITFRONT_CORLIB_DIR, std::string(JITFRONT_FIXTURE_DIR "/") + name + ".dll");
}

void BM_TranslateFixtures(benchmark::State& state) {
  static Set set = [] {
    Set s = jitfront::translatable(fixture("basics"));
    s.add(jitfront::translatable(fixture("odd")));
    return s;
  }();
  run(state, set);
}
BENCHMARK(BM_TranslateFixtures);

// Call- and field-heavy code: the calls fixture (every call form, fields,
// statics, literals, indirect and block accesses).
void BM_TranslateCallsAndFields(benchmark::State& state) {
  static Set set = jitfront::translatable(fixture("calls"));
  run(state, set);
}
BENCHMARK(BM_TranslateCallsAndFields);

void BM_TranslateCoreLibrary(benchmark::State& state) {
  static Set set = [] {
    fixture("basics");  // loads the core library
    return jitfront::translatable(vexa_defaults.corlib);
  }();
  run(state, set);
}
BENCHMARK(BM_TranslateCoreLibrary);

}  // namespace

BENCHMARK_MAIN();
