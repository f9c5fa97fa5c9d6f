// Runtime vtables and IMT slots over generated assemblies, each iteration on
// a fresh copy whose classes are created, initialised and given their method
// vtables outside the timed region; a minimal engine hands out trampolines
// and thunks:
//
//   BM_RuntimeVtable/N    runtime vtables of 1,000 classes with N static
//                         int32 fields (N = 0, 10, 100; goal: 10 us per class
//                         without statics);
//   BM_ImtSlotCollisions  all 19 IMT slots of a class implementing one
//                         interface of 60 methods, so that slots collide
//                         (goal: 5 us per slot).
//
// Each reports the time per vtable or per slot ("time/item").
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/metadata/typesystem/generated-assemblies.h"
#include "metadata/types/class-queries.h"
#include "utils/string-join.h"
#include "metadata/objects/imt.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/objects/runtime-vtable.h"

namespace {

using namespace imagewriter;
using namespace bench_types;

int thunk_code;
void* vtable_trampoline(VexaVTable*, int slot) { return reinterpret_cast<void*>((uintptr_t)0x71000000 + (uintptr_t)slot); }
void* imt_trampoline(VexaVTable*, int slot) { return reinterpret_cast<void*>((uintptr_t)0x72000000 + (uintptr_t)slot); }
int imt_entry_inited(VexaVTable* vt, int slot) { return *vexa_vtable_imt_slot(vt, slot) != imt_trampoline(vt, slot); }
void* build_thunk(VexaVTable*, VexaImtCheckItem**, int, void*) { return &thunk_code; }

void start_runtime() {
  static bool installed = [] {
    start_core_library();
    VexaRuntimeCallbacks cbs{};
    cbs.get_vtable_trampoline = vtable_trampoline;
    cbs.get_imt_trampoline = imt_trampoline;
    cbs.imt_entry_inited = imt_entry_inited;
    cbs.build_imt_trampoline = build_thunk;
    vexa_install_callbacks(&cbs);
    return true;
  }();
  (void)installed;
}


// The classes of every TypeDef after <Module>, created and completed.
std::vector<VexaClass*> open_and_complete(const std::string& name, const std::vector<uint8_t>& built) {
  VexaImage* image = open_generated(name, built);
  std::vector<VexaClass*> classes;
  for (uint32_t row = 2; row <= vexa_image_get_table_rows(image, 0x02); row++) {
    VexaError error;
    VexaClass* k = vexa_class_get_checked(image, 0x02000000u | row, &error);
    if (!k || !vexa_class_init_internal(k)) abort();
    vexa_class_setup_vtable(k);
    classes.push_back(k);
  }
  return classes;
}

void report(benchmark::State& state, int64_t items) {
  state.SetItemsProcessed(items);
  state.counters["time/item"] = benchmark::Counter((double)items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const Bytes kVoidInstance = {0x20, 0x00, 0x01};  // instance void ()
constexpr uint16_t kNewAbstract = 0x05C6, kNewFinal = 0x01E6;

void BM_RuntimeVtable(benchmark::State& state) {
  start_runtime();
  static int copy = 0;
  const int statics = (int)state.range(0);
  int64_t items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string name = string_join("Statics", std::to_string(copy++));
    GeneratedModule m(name);
    for (int i = 0; i < 1000; i++) {
      uint32_t t = m.mb.add_type_def({0x100001, string_join("S", std::to_string(i)), "Gen", m.object});
      for (int f = 0; f < statics; f++) m.mb.add_field(t, {0x16, string_join("f", std::to_string(f)), Bytes{0x06, 0x08}});
    }
    std::vector<VexaClass*> all = open_and_complete(name, m.mb.build().bytes);
    state.ResumeTiming();
    for (VexaClass* k : all) {
      VexaError error;
      if (!vexa_class_vtable_checked(k, &error)) abort();
    }
    items += (int64_t)all.size();
  }
  report(state, items);
}
BENCHMARK(BM_RuntimeVtable)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImtSlotCollisions(benchmark::State& state) {
  start_runtime();
  static int copy = 0;
  int64_t items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string name = string_join("Imt", std::to_string(copy++));
    GeneratedModule m(name);
    uint32_t iface = m.mb.add_type_def({0xA1, "IMany", "Gen", 0});
    for (int v = 0; v < 60; v++) m.mb.add_method(iface, {0, kNewAbstract, string_join("M", std::to_string(v)), kVoidInstance});
    uint32_t k = m.mb.add_type_def({0x100001, "Many", "Gen", m.object});
    for (int v = 0; v < 60; v++) m.mb.add_method(k, {0, kNewFinal, string_join("M", std::to_string(v)), kVoidInstance});
    m.mb.add_interface_impl({k, iface});
    std::vector<VexaClass*> all = open_and_complete(name, m.mb.build().bytes);
    VexaError error;
    VexaVTable* vt = vexa_class_vtable_checked(all.back(), &error);
    if (!vt) abort();
    state.ResumeTiming();
    for (int s = 0; s < VEXA_IMT_SIZE; s++) vexa_vtable_build_imt_slot(vt, s);
    items += VEXA_IMT_SIZE;
  }
  report(state, items);
}
BENCHMARK(BM_ImtSlotCollisions)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
