// Several threads start children at once. Each child's redirected output must
// reach its own parent thread and end there: a pipe end that leaked into
// another thread's child would keep the reader from ever seeing end of file.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "native/libs/System.Native/pal-process.h"

namespace {

std::string read_all(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

TEST(PalProcessConcurrency, ChildrenStartedTogetherKeepTheirOwnStreams) {
  constexpr int kThreads = 4, kChildren = 15;
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < kChildren; i++) {
        std::string word = std::to_string(t);  // built by appends: gcc 12 -O3 warns wrongly on a chain of +
        word.insert(0, 1, 't');
        word += 'c';
        word += std::to_string(i);
        const char* argv[] = {"echo", word.c_str(), nullptr};
        const char* env[] = {nullptr};
        int32_t pid, in, out, err;
        if (SystemNative_ForkAndExecProcess("/bin/echo", const_cast<char* const*>(argv),
                                            const_cast<char* const*>(env), nullptr, 1, 1, 1, 0, 0, 0, nullptr, 0,
                                            &pid, &in, &out, &err) != 0) {
          failures[t]++;
          continue;
        }
        close(in);
        failures[t] += read_all(out) != word + "\n";
        failures[t] += !read_all(err).empty();
        close(out);
        close(err);
        int status = 0;
        failures[t] += waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; t++)
    EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
