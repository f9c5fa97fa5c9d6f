// A writer held inside its entry (its worker-number lookup is wrapped to
// wait) while the collector's thread flushes: a normal flush leaves the
// buffers, a forced one writes them after its wait for writers runs out but
// keeps them, so the writer finishes its copy into live memory, and the next
// normal flush frees them.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "sgen/sgen-protocol.h"
#include "tests/sgen/protocol/protocol-decoder.h"
#include "tests/support/fake-sgen-client.h"
#include "support/temp-dir.h"

namespace {
thread_local bool stall_in_entry;
std::atomic<bool> writer_inside;
std::atomic<bool> release_writer;
}  // namespace

extern "C" int __real_sgen_thread_pool_is_thread_pool_thread(pthread_t thread);
extern "C" int __wrap_sgen_thread_pool_is_thread_pool_thread(pthread_t thread) {
  if (stall_in_entry) {
    writer_inside.store(true);
    while (!release_writer.load()) std::this_thread::yield();
  }
  return __real_sgen_thread_pool_is_thread_pool_thread(thread);
}

namespace {

TEST(SgenBinaryProtocolForcedFlush, KeepsTheBuffersAWriterIsStillCopyingInto) {
  fake_sgen::init_thread();
  std::string name = process_temp_dir() / "protocol-forced";
  sgen_binary_protocol_init(name.c_str(), 0);
  writer_inside.store(false);
  release_writer.store(false);
  std::thread writer([] {
    stall_in_entry = true;
    sgen_binary_protocol_pin_stats(7, 700, 8, 800);
  });
  while (!writer_inside.load()) std::this_thread::yield();

  EXPECT_FALSE(sgen_binary_protocol_flush_buffers(false));
  EXPECT_EQ(protocol_test::read_file(name).size(), 21u);
  EXPECT_TRUE(sgen_binary_protocol_flush_buffers(true));
  EXPECT_EQ(protocol_test::read_file(name).size(), 21u + 26u);

  release_writer.store(true);
  writer.join();
  sgen_binary_protocol_cement_reset();
  EXPECT_TRUE(sgen_binary_protocol_flush_buffers(false));
  auto decoded = protocol_test::decode_file(name);
  ASSERT_EQ(decoded.error, "");
  ASSERT_EQ(decoded.entries.size(), 3u);
  EXPECT_EQ(decoded.entries[1].type, 62);
  EXPECT_EQ(decoded.entries[2].type, 43);
}

}  // namespace
