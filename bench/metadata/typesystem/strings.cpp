// The literal-string path over the calloc-backed collector fake:
//
//   BM_LdstrHit          ldstr of an already pooled literal, cycling over
//                        1,000 distinct literals (goal: at most 80 ns
//                        uncontended); run from 1 to 8 threads, all taking
//                        the one ldstr lock;
//   BM_InternHit         String.Intern's lookup of a pooled text from a
//                        string object, from 1 to 8 threads.
//
// The literals live in a generated assembly; every one is pooled before the
// timing starts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/metadata/typesystem/generated-assemblies.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-intern.h"
#include "support/fake-sgen-client.h"
#include "utils/hazard-pointer.h"

namespace {

constexpr int kLiterals = 1000;

struct Literals {
  VexaImage* image;
  std::vector<uint32_t> indexes;
};

// The generated assembly, with every literal pooled once.
const Literals& literals() {
  static Literals made = [] {
    vexa_thread_smr_init();
    bench_types::start_core_library();
    fake_sgen::attach_thread();
    bench_types::GeneratedModule gm("BenchStrings");
    Literals l;
    for (int i = 0; i < kLiterals; i++)
      l.indexes.push_back(gm.mb.user_string_utf8("literal number " + std::to_string(i)) & 0xFFFFFF);
    l.image = bench_types::open_generated("BenchStrings", gm.mb.build().bytes);
    VexaError error;
    for (uint32_t index : l.indexes)
      if (!vexa_ldstr_checked(l.image, index, &error)) abort();
    return l;
  }();
  return made;
}

void BM_LdstrHit(benchmark::State& state) {
  const Literals& l = literals();
  fake_sgen::attach_thread();
  VexaError error;
  size_t i = (size_t)state.thread_index() * 37;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vexa_ldstr_checked(l.image, l.indexes[i % kLiterals], &error));
    i++;
  }
}
BENCHMARK(BM_LdstrHit)->ThreadRange(1, 8)->UseRealTime();

void BM_InternHit(benchmark::State& state) {
  literals();
  fake_sgen::attach_thread();
  VexaHandleFrame outer;
  VexaError error;
  VexaObjectHandle text = vexa_handle_new(reinterpret_cast<VexaObject*>(vexa_string_new("literal number 7")), nullptr);
  for (auto _ : state) {
    VexaHandleFrame frame;
    benchmark::DoNotOptimize(vexa_string_is_interned_lookup(text, false, &error));
  }
}
BENCHMARK(BM_InternHit)->ThreadRange(1, 8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
