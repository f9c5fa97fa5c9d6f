// Class creation and lookup by name over a generated 5,000-type assembly.
//
// BM_ClassCreationCold opens a fresh copy of the assembly (a new name each
// time, outside the timed region) and creates the class of every TypeDef:
// classes in chains of ten, structs with fields, interfaces implemented by
// some classes, enums, and generic definitions. It reports time per class
// and the bytes of class records per class. BM_NameLookupHit looks the
// classes up by namespace and name once they exist (a name-cache hit and a
// class-cache hit).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/metadata/typesystem/generated-assemblies.h"
#include "metadata/types/class-internals.h"
#include "utils/string-join.h"

namespace {

using namespace imagewriter;
using namespace bench_types;

constexpr int kTypes = 5000;


// Type i is named Gen.T<i>.
std::vector<uint8_t> generated_assembly(const std::string& name) {
  GeneratedModule module(name);
  ModuleBuilder& mb = module.mb;
  const uint32_t scope = module.corlib_scope, object = module.object;
  uint32_t value_type = mb.intern_type_ref({scope, "ValueType", "System"});
  uint32_t enum_type = mb.intern_type_ref({scope, "Enum", "System"});
  uint32_t previous = object, last_interface = 0;
  for (int i = 0; i < kTypes; i++) {
    std::string type_name = string_join("T", std::to_string(i));
    switch (i % 10) {
      case 0: {  // interface
        last_interface = mb.add_type_def({0xA1, type_name, "Gen", 0});
        break;
      }
      case 1: {  // struct with two fields
        uint32_t t = mb.add_type_def({0x100109, type_name, "Gen", value_type});
        mb.add_field(t, {0x6, "a", {0x06, 0x08}});
        mb.add_field(t, {0x6, "b", {0x06, 0x0A}});
        break;
      }
      case 2: {  // enum over int32
        uint32_t t = mb.add_type_def({0x101, type_name, "Gen", enum_type});
        mb.add_field(t, {0x606, "value__", {0x06, 0x08}});
        break;
      }
      default: {  // classes in chains: each extends the previous class of its chain
        uint32_t parent = (i % 10 == 3) ? object : previous;
        previous = mb.add_type_def({0x100001, type_name, "Gen", parent});
        mb.add_field(previous, {0x6, "f", {0x06, 0x0E}});
        if (i % 10 == 5 && last_interface) mb.add_interface_impl({previous, last_interface});
        break;
      }
    }
  }
  return mb.build().bytes;
}

VexaImage* open_assembly(const std::string& name) { return open_generated(name, generated_assembly(name)); }

void BM_ClassCreationCold(benchmark::State& state) {
  start_core_library();
  int copy = 0;
  int64_t classes = 0;
  VexaClassCounters before, after;
  vexa_class_get_counters(&before);
  for (auto _ : state) {
    state.PauseTiming();
    VexaImage* image = open_assembly(string_join("Cold", std::to_string(copy++)));
    uint32_t rows = vexa_image_get_table_rows(image, 0x02);
    state.ResumeTiming();
    for (uint32_t row = 2; row <= rows; row++) {
      VexaError error;
      VexaClass* k = vexa_class_get_checked(image, 0x02000000u | row, &error);
      if (!k || vexa_class_has_failure(k)) state.SkipWithError("class creation failed");
    }
    classes += rows - 1;
  }
  vexa_class_get_counters(&after);
  state.SetItemsProcessed(classes);
  state.counters["VexaClass size/class"] =
      benchmark::Counter((double)(after.class_bytes - before.class_bytes) / (double)(classes ? classes : 1));
  state.counters["time/class"] = benchmark::Counter((double)classes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClassCreationCold)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NameLookupHit(benchmark::State& state) {
  start_core_library();
  static VexaImage* image = open_assembly("Warm");
  std::vector<std::string> names;
  for (int i = 0; i < kTypes; i += 7) names.push_back(string_join("T", std::to_string(i)));
  for (const std::string& n : names) {
    VexaError error;
    vexa_class_from_name_checked(image, "Gen", n.c_str(), &error);
  }
  size_t i = 0;
  for (auto _ : state) {
    VexaError error;
    VexaClass* k = vexa_class_from_name_checked(image, "Gen", names[i].c_str(), &error);
    benchmark::DoNotOptimize(k);
    if (++i == names.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameLookupHit);

}  // namespace

BENCHMARK_MAIN();
