// Writers on several threads append while the collector's thread flushes,
// normally and by force: every entry of a run with only normal flushes is
// in the file exactly once, and forced flushes in between never free a
// buffer a writer still uses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sgen/sgen-protocol.h"
#include "tests/sgen/protocol/protocol-decoder.h"
#include "tests/support/fake-sgen-client.h"
#include "support/temp-dir.h"

namespace {

constexpr int kWriters = 4;
constexpr uint64_t kPerWriter = 20000;

std::string temp_name(const char* stem) {
  return process_temp_dir() / (std::string("protocol-stress-") + stem);
}

// Each writer tags its entries with its number in the top byte.
void run_writers(bool forced_flushes) {
  std::atomic<int> done{0};
  std::vector<std::thread> writers;
  for (uint64_t w = 0; w < kWriters; ++w)
    writers.emplace_back([w, &done] {
      for (uint64_t i = 0; i < kPerWriter; ++i) sgen_binary_protocol_concurrent_sweep_end((long long)(w << 56 | i));
      done.fetch_add(1);
    });
  while (done.load() < kWriters) sgen_binary_protocol_flush_buffers(forced_flushes);
  for (auto& t : writers) t.join();
  ASSERT_TRUE(sgen_binary_protocol_flush_buffers(false));
}

TEST(SgenBinaryProtocolStress, ConcurrentWritersWithNormalFlushesLoseNothing) {
  fake_sgen::init_thread();
  std::string name = temp_name("normal");
  sgen_binary_protocol_init(name.c_str(), 0);
  run_writers(false);
  auto decoded = protocol_test::decode_file(name);
  ASSERT_EQ(decoded.error, "");
  std::map<uint64_t, uint64_t> next;  // writer -> next expected number
  for (size_t i = 1; i < decoded.entries.size(); ++i) {
    uint64_t v = decoded.entries[i].field<uint64_t>(0);
    ASSERT_EQ(v & 0xFFFFFFFFFFFFFFull, next[v >> 56]++) << "writer " << (v >> 56);
  }
  for (uint64_t w = 0; w < kWriters; ++w) EXPECT_EQ(next[w], kPerWriter);
}

TEST(SgenBinaryProtocolStress, ForcedFlushesDuringConcurrentWriters) {
  fake_sgen::init_thread();
  std::string name = temp_name("forced");
  sgen_binary_protocol_init(name.c_str(), 0);
  run_writers(true);
  EXPECT_TRUE(sgen_binary_protocol_is_enabled());
  auto bytes = protocol_test::read_file(name);
  // Nothing is written twice: at most the header and every entry.
  EXPECT_LE(bytes.size(), 21 + 10 * kWriters * kPerWriter);
  EXPECT_GE(bytes.size(), 21u);
}

}  // namespace
