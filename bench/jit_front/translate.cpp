// Translation mode: each iteration translates every method of a set with
// vexa_method_to_ir (no verifier, no dump, sequence points on as by default)
// and reports the time per IL byte. The sets: the front end's valid fixtures,
// its call and field fixture, and the core library's methods the front end translates today (the others
// fail at their first unbuilt opcode and are left out).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "jit/front/jitfront.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/method.h"

namespace {

struct Set {
  std::vector<VexaMethod*> methods;
  int64_t il_bytes = 0;
};

jitfront::Options options() {
  jitfront::Options o;
  o.opt = jitfront::default_opt();
  o.verify = false;
  o.dump = false;
  return o;
}

Set translatable(VexaImage* image) {
  Set s;
  if (!image)
    return s;
  for (VexaMethod* m : jitfront::all_methods(image)) {
    if (jitfront::translate(m, options()).rc < 0)
      continue;
    VexaError error;
    error_init(&error);
    VexaMethodHeader* h = vexa_method_get_header_checked(m, &error);
    vexa_error_cleanup(&error);
    if (!h)
      continue;
    s.il_bytes += h->code_size;
    vexa_metadata_free_mh(h);
    s.methods.push_back(m);
  }
  return s;
}

void run(benchmark::State& state, const Set& set) {
  if (set.methods.empty()) {
    state.SkipWithError("no translatable method");
    return;
  }
  jitfront::Options o = options();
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
    Set s = translatable(fixture("basics"));
    Set odd = translatable(fixture("odd"));
    s.methods.insert(s.methods.end(), odd.methods.begin(), odd.methods.end());
    s.il_bytes += odd.il_bytes;
    return s;
  }();
  run(state, set);
}
BENCHMARK(BM_TranslateFixtures);

// Call- and field-heavy code: the calls fixture (every call form, fields,
// statics, literals, indirect and block accesses).
void BM_TranslateCallsAndFields(benchmark::State& state) {
  static Set set = translatable(fixture("calls"));
  run(state, set);
}
BENCHMARK(BM_TranslateCallsAndFields);

void BM_TranslateCoreLibrary(benchmark::State& state) {
  static Set set = [] {
    fixture("basics");  // loads the core library
    return translatable(vexa_defaults.corlib);
  }();
  run(state, set);
}
BENCHMARK(BM_TranslateCoreLibrary);

}  // namespace

BENCHMARK_MAIN();
