// How translation time grows with the size of a body: each benchmark
// translates a body of one shape at two sizes ten times apart, alternately so
// that a burst of load on the machine slows both alike, and reports the best
// time of each and their ratio. The smaller body is the peer: linear growth
// gives a ratio near 10, quadratic growth near 100.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "tests/mini/front/jitfront.h"

namespace {

// A static method taking one int32, the host whose signature the bodies fit.
VexaMethod* host() {
  static VexaMethod* method = [] {
    VexaImage* image = jitfront::open_assembly(JITFRONT_CORLIB_DIR, JITFRONT_FIXTURE_DIR "/odd.dll");
    return image ? jitfront::find_method(image, "Odd.Valid::BranchToTryStart") : nullptr;
  }();
  return method;
}

// Seconds to translate `body`; negative when the translation failed.
double once(VexaMethod* method, const jitfront::RawBody& body) {
  jitfront::Options o = jitfront::timing_options();
  o.seq_points = false;
  auto start = std::chrono::steady_clock::now();
  jitfront::Result r = jitfront::translate_raw(method, body, o);
  double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r.rc >= 0 ? t : -1.0;
}

void compare(benchmark::State& state, const jitfront::RawBody& small, const jitfront::RawBody& large) {
  VexaMethod* method = host();
  if (!method) {
    state.SkipWithError("the host method is missing from the odd fixture");
    return;
  }
  double best_small = 1e9, best_large = 1e9;
  for (auto _ : state) {
    double s = once(method, small), l = once(method, large);
    if (s < 0 || l < 0) {
      state.SkipWithError("a body did not translate");
      return;
    }
    best_small = std::min(best_small, s);
    best_large = std::min(best_large, l);
  }
  state.counters["peer_small_s"] = best_small;
  state.counters["large_s"] = best_large;
  state.counters["ratio"] = best_large / best_small;
}

// ldarg.0; switch (n targets, each its own `ret`); ret (the default); n x ret
jitfront::RawBody wide_switch(uint32_t n) {
  jitfront::RawBody body;
  body.code = {0x02, 0x45};
  for (int k = 0; k < 4; k++)
    body.code.push_back((uint8_t)(n >> (8 * k)));
  for (uint32_t i = 0; i < n; i++) {
    int32_t d = (int32_t)(i + 1);
    for (int k = 0; k < 4; k++)
      body.code.push_back((uint8_t)(d >> (8 * k)));
  }
  body.code.insert(body.code.end(), n + 1, 0x2A);
  return body;
}

// n x (ldnull; throw)
jitfront::RawBody throws(uint32_t n) {
  jitfront::RawBody body;
  for (uint32_t i = 0; i < n; i++)
    body.code.insert(body.code.end(), {0x14, 0x7A});
  return body;
}

// 50,000 switch targets against 5,000.
void BM_SwitchTargetsScaling(benchmark::State& state) { compare(state, wide_switch(5000), wide_switch(50000)); }
BENCHMARK(BM_SwitchTargetsScaling)->Iterations(7)->Unit(benchmark::kMillisecond);

// 100,000 throwing blocks against 10,000.
void BM_ThrowBlocksScaling(benchmark::State& state) { compare(state, throws(10000), throws(100000)); }
BENCHMARK(BM_ThrowBlocksScaling)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
