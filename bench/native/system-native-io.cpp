// Status, directory reading and poll through "libSystem.Native" beside the
// raw calls: stat and statx (the library uses statx for the birth time),
// readdir, and poll with 1 and 300 descriptors (above 256 the library
// allocates its array).
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "native/libs/System.Native/pal-io.h"

namespace {

// A directory of 100 files, made once for the program.
const std::string& fixture() {
  // The lambda runs on the first call, and later calls return the same path.
  static const std::string dir = [] {
    // A named, writable string is needed because mkdtemp replaces the six X characters in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "pal-bench-XXXXXX").string();
    std::string path = mkdtemp(pattern.data());
    for (int i = 0; i < 100; i++)
      close(open((path + "/file" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644));
    atexit([] { std::filesystem::remove_all(fixture()); });
    return path;
  }();
  return dir;
}

// One of file0 to file99 made by fixture(), so the status calls below find an existing file.
std::string file_path() { return fixture() + "/file7"; }

void BM_SystemNative_Stat(benchmark::State& state) {
  // Builds the path, and on first use the directory, before the loop, so just the status call is
  // timed.
  std::string path = file_path();
  FileStatusRecord record;
  for (auto _ : state)
    benchmark::DoNotOptimize(SystemNative_Stat(path.c_str(), &record));
}
BENCHMARK(BM_SystemNative_Stat);

void BM_stat(benchmark::State& state) {
  std::string path = file_path();
  // The struct keyword is required, since the function of the same name hides the type.
  struct stat st;
  for (auto _ : state)
    benchmark::DoNotOptimize(stat(path.c_str(), &st));
}
BENCHMARK(BM_stat);

// Asks for the basic fields plus the birth time. The path is absolute, so AT_FDCWD plays no part
// in resolving it, and the 0 leaves symbolic links followed.
void BM_statx(benchmark::State& state) {
  std::string path = file_path();
  struct statx st;
  for (auto _ : state)
    benchmark::DoNotOptimize(statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st));
}
BENCHMARK(BM_statx);

// One pass over the directory's entries per iteration; items are entries.
void BM_SystemNative_ReadDirR(benchmark::State& state) {
  DIR* dir = SystemNative_OpenDir(fixture().c_str());
  // The library says how large the buffer must be, and it is allocated once for all passes.
  std::vector<uint8_t> buffer(static_cast<size_t>(SystemNative_GetReadDirRBufferSize()));
  DirEntryRecord entry;
  int64_t entries = 0;
  for (auto _ : state) {
    // Without the rewind, passes after the first would start at the end of the directory and read
    // nothing.
    rewinddir(dir);
    while (SystemNative_ReadDirR(dir, buffer.data(), static_cast<int32_t>(buffer.size()), &entry) == 0)
      entries++;
  }
  SystemNative_CloseDir(dir);
  state.SetItemsProcessed(entries);
}
BENCHMARK(BM_SystemNative_ReadDirR);

void BM_readdir(benchmark::State& state) {
  DIR* dir = opendir(fixture().c_str());
  int64_t entries = 0;
  for (auto _ : state) {
    rewinddir(dir);
    // A null result ends the pass. readdir also returns the entries for the directory itself and
    // its parent, so a full pass counts 102 items for 100 files.
    while (struct dirent* e = readdir(dir)) {
      benchmark::DoNotOptimize(e);
      entries++;
    }
  }
  closedir(dir);
  state.SetItemsProcessed(entries);
}
BENCHMARK(BM_readdir);

// Descriptors: the read ends of pipes with data, so every record triggers.
struct Pipes {
  // Holds both ends of each pipe, read end first, so pipe i sits at 2 * i and 2 * i + 1;
  // read_end(3) is fds[6].
  std::vector<int> fds;
  explicit Pipes(int count) {
    for (int i = 0; i < count; i++) {
      int p[2];
      if (pipe(p) != 0)
        break;
      (void)!write(p[1], "x", 1);
      fds.push_back(p[0]);
      // The write end stays open until the destructor, since closing it would make poll report a
      // hang-up as well.
      fds.push_back(p[1]);
    }
  }
  ~Pipes() {
    for (int fd : fds)
      close(fd);
  }
  int read_end(int i) const { return fds[static_cast<size_t>(2 * i)]; }
};

// The byte in each pipe is never read, so the descriptors stay ready and each iteration sees the
// same state. The timeout of 0 makes the call return at once.
void BM_SystemNative_Poll(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  Pipes pipes(count);
  std::vector<PollRecord> records;
  for (int i = 0; i < count; i++)
    records.push_back(PollRecord{pipes.read_end(i), POLLIN, 0});
  uint32_t triggered;
  for (auto _ : state)
    benchmark::DoNotOptimize(SystemNative_Poll(records.data(), static_cast<uint32_t>(count), 0, &triggered));
}
// 256 is the largest count that stays within the library's limit, and 300 lies beyond it. 300
// pipes take 600 descriptors, which the process limit must allow.
BENCHMARK(BM_SystemNative_Poll)->Arg(1)->Arg(256)->Arg(300);

// The array is reused without a reset, because poll rewrites revents on each call and leaves fd
// and events alone.
void BM_poll(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  Pipes pipes(count);
  std::vector<struct pollfd> fds;
  for (int i = 0; i < count; i++)
    fds.push_back(pollfd{pipes.read_end(i), POLLIN, 0});
  for (auto _ : state)
    benchmark::DoNotOptimize(poll(fds.data(), fds.size(), 0));
}
BENCHMARK(BM_poll)->Arg(1)->Arg(256)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
