// Class completion over generated assemblies, each iteration on a fresh copy
// (opened, and its classes created, outside the timed region):
//
//   BM_FieldLayout20       field set-up and layout of 10,000 classes of 20
//                          fields each (mixed primitives and references);
//   BM_VtableChain         vtables of a depth-10 chain of classes that each
//                          declare 30 virtual methods (15 overriding their
//                          parent's, 15 new), built root first;
//   BM_Vtable40Interfaces  the vtable of a class implementing 40 interfaces
//                          of 5 methods each (the worst case measured).
//
// Each reports the time per class ("time/class"); the goals are 2 us per
// 20-field layout and 20 us per typical vtable.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/metadata/typesystem/generated-assemblies.h"
#include "metadata/types/class-queries.h"
#include "utils/string-join.h"

namespace {

using namespace imagewriter;
using namespace bench_types;



// The classes of every TypeDef after <Module>, created.
std::vector<VexaClass*> create_all(VexaImage* image) {
  std::vector<VexaClass*> classes;
  for (uint32_t row = 2; row <= vexa_image_get_table_rows(image, 0x02); row++) {
    VexaError error;
    VexaClass* k = vexa_class_get_checked(image, 0x02000000u | row, &error);
    if (!k) abort();
    classes.push_back(k);
  }
  return classes;
}

const Bytes kVoidInstance = {0x20, 0x00, 0x01};  // instance void ()
constexpr uint16_t kNewAbstract = 0x05C6, kOverrideAbstract = 0x04C6;

void report(benchmark::State& state, int64_t classes) {
  state.SetItemsProcessed(classes);
  state.counters["time/class"] = benchmark::Counter((double)classes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Build, typename Work>
void run_cold(benchmark::State& state, const char* prefix, Build build, Work work) {
  start_core_library();
  static int copy = 0;
  int64_t classes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string name = std::string(prefix) + std::to_string(copy++);
    GeneratedModule m(name);
    build(m);
    std::vector<VexaClass*> all = create_all(open_generated(name, m.mb.build().bytes));
    state.ResumeTiming();
    classes += work(all);
  }
  report(state, classes);
}

void BM_FieldLayout20(benchmark::State& state) {
  run_cold(
      state, "Layout",
      [](GeneratedModule& m) {
        static const Bytes field_types[] = {{0x06, 0x08}, {0x06, 0x0A}, {0x06, 0x1C}, {0x06, 0x05}, {0x06, 0x0D}};
        for (int i = 0; i < 10000; i++) {
          uint32_t t = m.mb.add_type_def({0x100001, string_join("L", std::to_string(i)), "Gen", m.object});
          for (int f = 0; f < 20; f++) m.mb.add_field(t, {0x6, string_join("f", std::to_string(f)), field_types[(i + f) % 5]});
        }
      },
      [](std::vector<VexaClass*>& all) {
        for (VexaClass* k : all) vexa_class_setup_fields(k);
        return (int64_t)all.size();
      });
}
BENCHMARK(BM_FieldLayout20)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VtableChain(benchmark::State& state) {
  run_cold(
      state, "Chain",
      [](GeneratedModule& m) {
        uint32_t parent = m.mb.add_type_def({0x100081, "C0", "Gen", m.object});
        for (int v = 0; v < 30; v++) m.mb.add_method(parent, {0, kNewAbstract, string_join("M0_", std::to_string(v)), kVoidInstance});
        for (int depth = 1; depth < 10; depth++) {
          uint32_t t = m.mb.add_type_def({0x100081, string_join("C", std::to_string(depth)), "Gen", parent});
          for (int v = 0; v < 15; v++)
            m.mb.add_method(t, {0, kOverrideAbstract, string_join("M", std::to_string(depth - 1), "_", std::to_string(v)), kVoidInstance});
          for (int v = 0; v < 15; v++)
            m.mb.add_method(t, {0, kNewAbstract, string_join("M", std::to_string(depth), "_", std::to_string(v)), kVoidInstance});
          parent = t;
        }
      },
      [](std::vector<VexaClass*>& all) {
        for (VexaClass* k : all) vexa_class_setup_vtable(k);
        if (!vexa_class_get_vtable(all.back())) abort();
        return (int64_t)all.size();
      });
}
BENCHMARK(BM_VtableChain)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_Vtable40Interfaces(benchmark::State& state) {
  run_cold(
      state, "Ifaces",
      [](GeneratedModule& m) {
        std::vector<uint32_t> ifaces;
        for (int i = 0; i < 40; i++) {
          uint32_t t = m.mb.add_type_def({0xA1, string_join("I", std::to_string(i)), "Gen", 0});
          for (int v = 0; v < 5; v++) m.mb.add_method(t, {0, kNewAbstract, string_join("I", std::to_string(i), "_", std::to_string(v)), kVoidInstance});
          ifaces.push_back(t);
        }
        uint32_t k = m.mb.add_type_def({0x100081, "Wide", "Gen", m.object});
        for (int i = 0; i < 40; i++)
          for (int v = 0; v < 5; v++) m.mb.add_method(k, {0, kNewAbstract, string_join("I", std::to_string(i), "_", std::to_string(v)), kVoidInstance});
        for (uint32_t iface : ifaces) m.mb.add_interface_impl({k, iface});
      },
      [](std::vector<VexaClass*>& all) {
        VexaClass* wide = all.back();
        vexa_class_init_internal(wide);
        vexa_class_setup_vtable(wide);
        if (!vexa_class_get_vtable(wide) || wide->vtable_size < 204) abort();
        return (int64_t)1;
      });
}
BENCHMARK(BM_Vtable40Interfaces)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
