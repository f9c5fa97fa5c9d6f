// The latency of starting a child (/bin/true) and reaping it, through
// ForkAndExecProcess (fork and exec, as the managed side requires) beside
// posix_spawn, from a process with a large resident heap: fork copies the
// page tables, so its cost grows with the heap. For information.
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "native/libs/System.Native/pal-process.h"

extern char** environ;

namespace {

// The resident heap, in MiB (the first argument); touched so every page is
// mapped.
struct Heap {
  char* block = nullptr;
  size_t size = 0;
  void resize(size_t mib) {
    if (size == mib << 20)
      return;
    free(block);
    size = mib << 20;
    block = static_cast<char*>(malloc(size));
    if (block != nullptr)
      memset(block, 1, size);
  }
} heap;

char* const kArgv[] = {const_cast<char*>("true"), nullptr};

void BM_ForkAndExecProcess(benchmark::State& state) {
  heap.resize(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    int32_t pid, in, out, err;
    if (SystemNative_ForkAndExecProcess("/bin/true", kArgv, environ, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 0, &pid,
                                        &in, &out, &err) != 0) {
      state.SkipWithError("ForkAndExecProcess failed");
      break;
    }
    waitpid(pid, nullptr, 0);
  }
}
BENCHMARK(BM_ForkAndExecProcess)->Arg(0)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_posix_spawn(benchmark::State& state) {
  heap.resize(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, kArgv, environ) != 0) {
      state.SkipWithError("posix_spawn failed");
      break;
    }
    waitpid(pid, nullptr, 0);
  }
}
BENCHMARK(BM_posix_spawn)->Arg(0)->Arg(1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
