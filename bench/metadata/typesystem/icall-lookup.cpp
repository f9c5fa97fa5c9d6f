// Internal-call lookup by method against dlsym by name.
//
// A generated assembly declares one parameterless static internal call for
// every bare-name row of the static table, in classes of the table's names;
// BM_IcallLookup resolves them in turn (name building, run-time hash miss,
// static-table binary searches). BM_Dlsym resolves as many names, cycling
// through libm's functions in their double, float and long double forms.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <map>
#include <string>
#include <vector>

#include "bench/metadata/typesystem/generated-assemblies.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/services/icall-internals.h"
#include "metadata/services/icall.h"

namespace {

using namespace imagewriter;
using namespace bench_types;

// Builds the list on the first call and keeps it in a function-local static, so later calls skip
// the assembly work and return a copy holding the same method pointers.
std::vector<VexaMethod*> icall_methods() {
  static std::vector<VexaMethod*> methods = [] {
    start_core_library();
    vexa_icall_init();
    GeneratedModule module("IcallBench");
    std::map<std::string, uint32_t> classes;
    for (int i = 0; i < vexa_icall_manifest_count; i++) {
      const VexaIcallManifestEntry& row = vexa_icall_manifest[i];
      std::string key = row.key, full = row.class_name;
      // A key with a parenthesis carries a signature, which the parameterless methods declared
      // below could not match, so such rows are left out, as are constructor rows.
      if (key.find('(') != std::string::npos || key == ".ctor") continue;
      // Indexing the map inserts 0 for a class name not seen before, and 0 here means no type is
      // defined yet. The reference writes the new type back into the map, so later rows of that
      // class add their methods to the same type.
      uint32_t& type = classes[full];
      if (!type) {
        // The last dot splits namespace from name: "System.Math" gives "Math" in "System".
        size_t dot = full.rfind('.');
        type = module.mb.add_type_def({0x100001, full.substr(dot + 1), full.substr(0, dot), module.object});
      }
      // static, internal call, void ()
      module.mb.add_method(type, {0x1000, 0x16, key, {0x00, 0x00, 0x01}});
    }
    VexaImage* image = open_generated("IcallBench", module.mb.build().bytes);
    std::vector<VexaMethod*> found;
    uint32_t rows = vexa_image_get_table_rows(image, 0x02);
    // Row 1 is the <Module> type, so the walk starts at 2, whose type token is 0x02000002.
    for (uint32_t row = 2; row <= rows; row++) {
      VexaError error;
      VexaClass* klass = vexa_class_get_checked(image, 0x02000000u | row, &error);
      if (!klass) abort();
      vexa_class_setup_methods(klass);
      VexaMethod** list = vexa_class_get_methods(klass);
      for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++) found.push_back(list[i]);
    }
    return found;
  }();
  return methods;
}

void BM_IcallLookup(benchmark::State& state) {
  // Fetched before the loop, so that building and loading the assembly is not timed.
  std::vector<VexaMethod*> methods = icall_methods();
  size_t next = 0;
  for (auto _ : state) {
    uint32_t flags = 0;
    const void* function = vexa_lookup_internal_call_full_with_flags(methods[next], 0, &flags);
    if (!function) state.SkipWithError("an internal call did not resolve");
    benchmark::DoNotOptimize(function);
    // Wraps by comparison, which keeps a division out of the timed loop: with 3 methods the index
    // runs 0, 1, 2, 0.
    next = next + 1 == methods.size() ? 0 : next + 1;
  }
  state.counters["names"] = static_cast<double>(methods.size());
}
BENCHMARK(BM_IcallLookup);

void BM_Dlsym(benchmark::State& state) {
  static const char* const kBase[] = {"acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "cbrt", "ceil",
                                      "cos", "cosh", "erf", "erfc", "exp", "exp2", "expm1", "fabs", "fdim",
                                      "floor", "fma", "fmax", "fmin", "fmod", "frexp", "hypot", "ilogb", "ldexp",
                                      "lgamma", "llrint", "llround", "log", "log10", "log1p", "log2", "logb",
                                      "lrint", "lround", "modf", "nearbyint", "nextafter", "pow", "remainder",
                                      "remquo", "rint", "round", "scalbn", "sin", "sinh", "sqrt", "tan", "tanh",
                                      "tgamma", "trunc"};
  // RTLD_NOW binds the library's own undefined symbols here, before timing starts.
  void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!libm) {
    state.SkipWithError("libm.so.6 does not open");
    return;
  }
  // Names are joined ahead of the loop so only the lookup is timed; "sin" yields sin, sinf and
  // sinl, and the 53 bases make 159 names.
  std::vector<std::string> names;
  for (const char* base : kBase)
    for (const char* suffix : {"", "f", "l"}) names.push_back(std::string(base) + suffix);
  size_t next = 0;
  for (auto _ : state) {
    void* symbol = dlsym(libm, names[next].c_str());
    if (!symbol) state.SkipWithError("a libm function is missing");
    benchmark::DoNotOptimize(symbol);
    next = next + 1 == names.size() ? 0 : next + 1;
  }
  state.counters["names"] = static_cast<double>(names.size());
  // The looked-up addresses are never called or kept, so the handle can be closed once the loop
  // ends.
  dlclose(libm);
}
BENCHMARK(BM_Dlsym);

}  // namespace

BENCHMARK_MAIN();
