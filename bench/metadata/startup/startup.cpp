// Wall time from process start to "core library loaded, every class
// initialised, vtables created": each iteration runs the start-up probe as a
// child process and waits for it to exit (BM_Startup). The peer, when a JDK
// was found at build time, is OpenJDK starting an empty Main the same way
// (BM_JavaEmptyMain); the goal is at least 4 times faster than the peer.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// Runs the command and waits for it; false when it could not run or failed.
bool run(std::vector<const char*> argv) {
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void time_runs(benchmark::State& state, const std::vector<const char*>& argv) {
  for (auto _ : state) {
    if (!run(argv)) {
      state.SkipWithError("the child process failed");
      return;
    }
  }
}

void BM_Startup(benchmark::State& state) { time_runs(state, {VEXA_STARTUP_PROBE}); }
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

#ifdef VEXA_JAVA
void BM_JavaEmptyMain(benchmark::State& state) {
  time_runs(state, {VEXA_JAVA, "-cp", VEXA_JAVA_CLASSES, "Empty"});
}
BENCHMARK(BM_JavaEmptyMain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
#endif

}  // namespace
BENCHMARK_MAIN();
