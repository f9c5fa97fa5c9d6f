// Type initialisers: the fast path of a request for a class that is already
// initialised (goal: at most 2 ns), measured on System.Object's runtime
// vtable of the project's core library:
//
//   BM_ClassInitInitialised  one vexa_runtime_class_init_full on an
//                            initialised vtable.
#include <benchmark/benchmark.h>

#include "bench/metadata/typesystem/generated-assemblies.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"

namespace {

void* trampoline(VexaVTable*, int slot) { return reinterpret_cast<void*>((uintptr_t)0x71000000 + (uintptr_t)slot); }

VexaVTable* initialised_object_vtable() {
  static VexaVTable* vt = [] {
    bench_types::start_core_library();
    VexaRuntimeCallbacks cbs{};
    cbs.get_vtable_trampoline = trampoline;
    vexa_install_callbacks(&cbs);
    vexa_type_initialization_init();
    VexaError error;
    VexaVTable* made = vexa_class_vtable_checked(vexa_defaults.object_class, &error);
    if (!made || !vexa_runtime_class_init_full(made, &error)) abort();
    return made;
  }();
  return vt;
}

void BM_ClassInitInitialised(benchmark::State& state) {
  VexaVTable* vt = initialised_object_vtable();
  VexaError error;
  for (auto _ : state) benchmark::DoNotOptimize(vexa_runtime_class_init_full(vt, &error));
}
BENCHMARK(BM_ClassInitInitialised);

}  // namespace

BENCHMARK_MAIN();
