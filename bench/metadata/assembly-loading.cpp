// Assembly loading by name on small generated assemblies written to a
// temporary directory.
//
//   BM_LoadByNameLoaded      a request for an assembly already loaded in the
//                            default context (answered by the context search)
//   BM_ProbeMiss/D           a request for an assembly that is nowhere, with D
//                            directories on the assemblies path; the counter
//                            "stat_calls" is the number of stat calls per miss
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/imagewriter/image-writer.h"
#include "metadata/loader/assembly.h"

// Counts the process's stat calls: this definition takes the place of the C
// library's for every caller linked into the benchmark.
static std::atomic<uint64_t> stat_calls{0};
extern "C" int stat(const char* path, struct stat* buf) {
  stat_calls.fetch_add(1, std::memory_order_relaxed);
  return fstatat(AT_FDCWD, path, buf, 0);
}

namespace {

namespace fs = std::filesystem;
using namespace imagewriter;

const fs::path& bench_dir() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("vexa-bench-asm-" + std::to_string(getpid()));
    fs::create_directories(d);
    ModuleBuilder mb("BenchLib.dll");
    AssemblyRow a;
    a.name = "BenchLib";
    a.major = 1;
    mb.set_assembly(a);
    Bytes bytes = mb.build().bytes;
    std::ofstream(d / "BenchLib.dll", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              (std::streamsize)bytes.size());
    for (int i = 0; i < 8; i++)
      fs::create_directories(d / ("dir" + std::to_string(i)));
    return d;
  }();
  return dir;
}

VexaAssemblyName simple_name(const char* name) {
  VexaAssemblyName n;
  memset(&n, 0, sizeof(n));
  n.name = name;
  n.culture = "";
  return n;
}

void BM_LoadByNameLoaded(benchmark::State& state) {
  VexaImageOpenStatus status;
  VexaAssembly* lib = vexa_assembly_open((bench_dir() / "BenchLib.dll").c_str(), &status);
  if (!lib) {
    state.SkipWithError("cannot open BenchLib.dll");
    return;
  }
  VexaAssemblyName n = simple_name("BenchLib");
  VexaAssemblyByNameRequest req;
  vexa_assembly_request_prepare_byname(&req, vexa_alc_get_default());
  for (auto _ : state) {
    VexaAssembly* found = vexa_assembly_request_byname(&n, &req, nullptr);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_LoadByNameLoaded);

void BM_ProbeMiss(benchmark::State& state) {
  std::vector<std::string> dirs;
  for (int i = 0; i < state.range(0); i++)
    dirs.push_back((bench_dir() / ("dir" + std::to_string(i))).string());
  std::vector<char*> path;
  for (auto& d : dirs)
    path.push_back(d.data());
  path.push_back(nullptr);
  vexa_set_assemblies_path_direct(path.data());
  VexaAssemblyName n = simple_name("NoSuchAssembly");
  VexaAssemblyByNameRequest req;
  vexa_assembly_request_prepare_byname(&req, vexa_alc_get_default());
  uint64_t before = stat_calls.load();
  for (auto _ : state) {
    VexaAssembly* found = vexa_assembly_request_byname(&n, &req, nullptr);
    benchmark::DoNotOptimize(found);
  }
  state.counters["stat_calls"] =
      benchmark::Counter((double)(stat_calls.load() - before) / (double)state.iterations());
  vexa_set_assemblies_path_direct(nullptr);
}
BENCHMARK(BM_ProbeMiss)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
