// A cached objc_msgSend beside an indirect C call of the same function, and
// the cost of a send that misses (the cache emptied before each send by a
// method change elsewhere in the class's hierarchy).
#include "platform/objc/objc-runtime.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

long add_one(id, SEL, long value) { return value + 1; }
long other(id, SEL) { return 0; }

template <class F>
IMP as_imp(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

Class bench_class(const char* name) {
  Class cls = objc_getClass(name);
  if (cls)
    return cls;
  cls = objc_allocateClassPair(objc_getClass("NSObject"), name, 0);
  class_addMethod(cls, sel_registerName("addOne:"), as_imp(add_one), "q24@0:8q16");
  objc_registerClassPair(cls);
  return cls;
}

id make(Class cls) {
  return reinterpret_cast<id (*)(id, SEL)>(objc_msgSend)(reinterpret_cast<id>(cls), sel_registerName("new"));
}

void BM_CachedSend(benchmark::State& state) {
  id object = make(bench_class("BenchCached"));
  SEL sel = sel_registerName("addOne:");
  auto send = reinterpret_cast<long (*)(id, SEL, long)>(objc_msgSend);
  long value = 0;
  for (auto _ : state) {
    value = send(object, sel, value);
    benchmark::DoNotOptimize(value);
  }
  objc_release(object);
}
BENCHMARK(BM_CachedSend);

void BM_IndirectCall(benchmark::State& state) {
  long (*volatile target)(id, SEL, long) = add_one;
  SEL sel = sel_registerName("addOne:");
  long value = 0;
  for (auto _ : state) {
    value = target(nullptr, sel, value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_IndirectCall);

void BM_MissThenHit(benchmark::State& state) {
  Class cls = bench_class("BenchMissing");
  id object = make(cls);
  SEL sel = sel_registerName("addOne:");
  auto send = reinterpret_cast<long (*)(id, SEL, long)>(objc_msgSend);
  long value = 0;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new method empties the class's cache.
    class_addMethod(cls, sel_registerName(("benchOther" + std::to_string(round++)).c_str()), as_imp(other), "q16@0:8");
    state.ResumeTiming();
    value = send(object, sel, value);  // miss: lookup and fill
    value = send(object, sel, value);  // hit
    benchmark::DoNotOptimize(value);
  }
  objc_release(object);
}
BENCHMARK(BM_MissThenHit)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
