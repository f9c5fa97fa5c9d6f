// Events per second of SystemNative_WaitForSocketEvents with 1000 ready
// sockets, beside epoll_wait on the same kind of registrations. Each round
// makes every socket readable (one byte through its pair, untimed), then
// times the waits that collect all the events, then drains the sockets
// (untimed), so both loops see the same edge-triggered work.
#include <stdlib.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include <benchmark/benchmark.h>

#include "native/libs/System.Native/pal-socket-events.h"

namespace {

constexpr int kSockets = 1000;

struct Pairs {
  std::vector<int> readers, writers;
  Pairs() {
    for (int i = 0; i < kSockets; ++i) {
      int fds[2];
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        abort();
      readers.push_back(fds[0]);
      writers.push_back(fds[1]);
    }
  }
  ~Pairs() {
    for (size_t i = 0; i < readers.size(); ++i) {
      close(readers[i]);
      close(writers[i]);
    }
  }
  void make_ready() {
    for (int fd : writers)
      if (write(fd, "x", 1) != 1)
        abort();
  }
  void drain() {
    char byte;
    for (int fd : readers)
      while (read(fd, &byte, 1) == 1) {
      }
  }
};

// Times collect() (which waits until it has seen every socket's event) in
// rounds between untimed readying and draining.
template <typename Collect>
void run_rounds(benchmark::State& state, Pairs& pairs, Collect collect) {
  int64_t events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pairs.make_ready();
    state.ResumeTiming();
    collect();
    events += kSockets;
    state.PauseTiming();
    pairs.drain();
    state.ResumeTiming();
  }
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}

void BM_WaitForSocketEvents(benchmark::State& state) {
  Pairs pairs;
  int64_t port;
  void* buffer;
  if (SystemNative_CreateSocketEventPort(&port) != 0 || SystemNative_CreateSocketEventBuffer(kSockets, &buffer) != 0)
    abort();
  for (int i = 0; i < kSockets; ++i)
    if (SystemNative_TryChangeSocketEventRegistration(port, pairs.readers[i], 0, PAL_SA_READ, uintptr_t(i + 1)) != 0)
      abort();
  run_rounds(state, pairs, [&] {
    for (int seen = 0; seen < kSockets;) {
      int32_t count = kSockets;
      if (SystemNative_WaitForSocketEvents(port, buffer, &count) != 0)
        abort();
      seen += count;
      benchmark::DoNotOptimize(static_cast<SocketEventRecord*>(buffer)[0].Events);
    }
  });
  SystemNative_FreeSocketEventBuffer(buffer);
  SystemNative_CloseSocketEventPort(port);
}

void BM_EpollWaitDirect(benchmark::State& state) {
  Pairs pairs;
  int epoll = epoll_create1(EPOLL_CLOEXEC);
  for (int i = 0; i < kSockets; ++i) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLET | EPOLLRDHUP;
    event.data.u64 = static_cast<uint64_t>(i + 1);
    if (epoll_ctl(epoll, EPOLL_CTL_ADD, pairs.readers[i], &event) != 0)
      abort();
  }
  std::vector<epoll_event> ready(kSockets);
  run_rounds(state, pairs, [&] {
    for (int seen = 0; seen < kSockets;) {
      int count = epoll_wait(epoll, ready.data(), kSockets, -1);
      if (count < 0)
        abort();
      seen += count;
      uint32_t first = ready[0].events;
      benchmark::DoNotOptimize(first);
    }
  });
  close(epoll);
}

BENCHMARK(BM_WaitForSocketEvents)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_EpollWaitDirect)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
