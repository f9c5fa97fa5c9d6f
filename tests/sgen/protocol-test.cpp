// The binary protocol read back by the tests' decoder: the header bytes,
// each record's layout, the buffer boundary, rotation by size, the fallback
// name when another process holds the file, and moving to a second file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "sgen/sgen-protocol.h"
#include "tests/sgen/protocol/protocol-decoder.h"
#include "tests/sgen/sgen-test-support.h"
#include "support/temp-dir.h"

namespace {

using protocol_test::decode_file;
using protocol_test::Entry;
using protocol_test::read_file;

// The counter makes a new name for each call, so tests in one process don't meet each other's
// files or rotated leftovers.
std::string fresh_name(const char* stem) {
  static std::atomic<int> counter;
  return process_temp_dir() / ("protocol-" + std::to_string(counter++) + "-" + stem);
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class BinaryProtocolTest : public SgenTest {};

TEST_F(BinaryProtocolTest, FileStartsWithTheHeaderBytes) {
  std::string name = fresh_name("trace");
  // Limit 0 switches rotation off, so the file has the plain name with no number.
  sgen_binary_protocol_init(name.c_str(), 0);
  ASSERT_TRUE(sgen_binary_protocol_is_enabled());
  const uint8_t expected[21] = {0x3D, 0xDE, 0xC0, 0x1E, 0xAB, 0xC7, 0x7E, 0xDE, 0x00, 2, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(read_file(name), std::vector<uint8_t>(expected, expected + 21));
  EXPECT_FALSE(exists(name + ".0"));
}

TEST_F(BinaryProtocolTest, EachRecordDecodesWithItsFieldsInPayloadOrder) {
  std::string name = fresh_name("records");
  sgen_binary_protocol_init(name.c_str(), 0);
  sgen_binary_protocol_collection_requested(1, 4096, true);
  sgen_binary_protocol_world_stopping(0, 77, 0x1234);
  sgen_binary_protocol_world_stopped(0, 78, -1, -1, -1, -1);
  sgen_binary_protocol_missing_remset((void*)0x1000, (void*)0x2000, 24, (void*)0x3000, (void*)0x4000, 2);
  sgen_binary_protocol_pin_stats(3, 96, 1, 4096);
  sgen_binary_protocol_worker_finish_stats(2, 1, true, 10, 20, 30);
  sgen_binary_protocol_concurrent_start();
  sgen_binary_protocol_cement((void*)0x5000, (void*)0x6000, 48);
  sgen_binary_protocol_sweep_begin(1, 1);
  // Entries sit in memory until a flush, so the file can't be read before this.
  ASSERT_TRUE(sgen_binary_protocol_flush_buffers(false));

  auto decoded = decode_file(name);
  ASSERT_EQ(decoded.error, "");
  ASSERT_EQ(decoded.entries.size(), 10u);
  const std::vector<Entry>& e = decoded.entries;
  EXPECT_EQ(e[0].type, 61);
  // Starts at 1 because the header entry is left out of the worker check.
  for (size_t i = 1; i < e.size(); ++i) EXPECT_EQ(e[i].worker, 0) << "entry " << i;

  EXPECT_EQ(e[1].type, 0);
  // Fields are packed without padding: a 4-byte int at 0, an 8-byte size at 4, and the bool
  // widened to 4 bytes at 12.
  EXPECT_EQ(e[1].field<int32_t>(0), 1);
  EXPECT_EQ(e[1].field<uint64_t>(4), 4096u);
  EXPECT_EQ(e[1].field<int32_t>(12), 1);

  EXPECT_EQ(e[2].type, 8);
  EXPECT_EQ(e[2].field<uint64_t>(4), 77u);
  EXPECT_EQ(e[2].field<uint64_t>(12), 0x1234u);

  EXPECT_EQ(e[3].type, 9);
  EXPECT_EQ(e[3].field<uint64_t>(4), 78u);
  for (size_t off : {12, 20, 28, 36}) EXPECT_EQ(e[3].field<uint64_t>(off), ~0ull);

  EXPECT_EQ(e[4].type, 38);
  EXPECT_EQ(e[4].field<uint64_t>(8), 0x2000u);
  EXPECT_EQ(e[4].field<int32_t>(16), 24);
  EXPECT_EQ(e[4].field<uint64_t>(20), 0x3000u);
  EXPECT_EQ(e[4].field<uint64_t>(28), 0x4000u);
  EXPECT_EQ(e[4].field<int32_t>(36), 2);

  EXPECT_EQ(e[5].type, 62);
  EXPECT_EQ(e[5].field<int32_t>(0), 3);
  EXPECT_EQ(e[5].field<uint64_t>(4), 96u);
  EXPECT_EQ(e[5].field<int32_t>(12), 1);
  EXPECT_EQ(e[5].field<uint64_t>(16), 4096u);

  EXPECT_EQ(e[6].type, 63);
  // Offset 8 is the bool after two ints; the three 8-byte counts follow at 12, 20 and 28.
  EXPECT_EQ(e[6].field<int32_t>(8), 1);
  EXPECT_EQ(e[6].field<uint64_t>(28), 30u);

  EXPECT_EQ(e[7].type, 3);
  EXPECT_TRUE(e[7].payload.empty());
  EXPECT_EQ(e[8].field<uint64_t>(16), 48u);
  EXPECT_EQ(e[9].type, 6);
}

// With a limit of one byte every buffer ends in a file of its own, which
// shows where the buffers were cut: 2520 cement entries of 26 bytes fill a
// buffer exactly, and the 2521st starts the next one. Only the last full
// file and the current one are kept.
TEST_F(BinaryProtocolTest, ExactFitStaysInTheBufferAndRotationKeepsTwoFiles) {
  std::string name = fresh_name("rot");
  sgen_binary_protocol_init(name.c_str(), 1);
  // The 21 header bytes already exceed the limit of 1, so init closes a first file.
  EXPECT_EQ(read_file(name + ".0").size(), 21u);
  // The loop index goes in as the address, so an entry tells its own position. Entries 0 to 2519
  // take 2520 * 26 = 65520 bytes and go to file 1; entry 2520 is alone in file 2; file 3 is the
  // new, still empty one.
  for (int i = 0; i < 2521; ++i) sgen_binary_protocol_cement((void*)(uintptr_t)i, nullptr, 16);
  ASSERT_TRUE(sgen_binary_protocol_flush_buffers(false));

  EXPECT_FALSE(exists(name + ".0"));
  EXPECT_FALSE(exists(name + ".1"));
  EXPECT_EQ(read_file(name + ".2").size(), 26u);
  EXPECT_TRUE(exists(name + ".3"));
  EXPECT_EQ(read_file(name + ".3").size(), 0u);
  EXPECT_FALSE(exists(name));
  auto last = decode_file(name + ".2");
  ASSERT_EQ(last.error, "");
  ASSERT_EQ(last.entries.size(), 1u);
  EXPECT_EQ(last.entries[0].field<uint64_t>(0), 2520u);
}

TEST_F(BinaryProtocolTest, RotatedFilesHoldAtLeastTheLimitAndDecode) {
  std::string name = fresh_name("limit");
  const long long limit = 100000;
  sgen_binary_protocol_init(name.c_str(), limit);
  uint64_t next = 0;
  for (int round = 0; round < 6; ++round) {
    // Consecutive numbers let the check at the end find a lost or repeated entry.
    for (int i = 0; i < 3000; ++i) sgen_binary_protocol_evacuating_blocks(next++);
    ASSERT_TRUE(sgen_binary_protocol_flush_buffers(false));
  }
  int files = 0, last = -1;
  for (int i = 0; i < 32; ++i)
    if (exists(name + "." + std::to_string(i))) ++files, last = i;
  EXPECT_EQ(files, 2);
  // The highest number is the file being written, so the one before it is the last full file.
  auto full = read_file(name + "." + std::to_string(last - 1));
  EXPECT_GE((long long)full.size(), limit);
  // Size is checked against the limit after whole buffers, so a file may run over, but by less
  // than one buffer.
  EXPECT_LT((long long)full.size(), limit + BINARY_PROTOCOL_BUFFER_SIZE);
  auto decoded = protocol_test::decode(full);
  EXPECT_EQ(decoded.error, "");
  // Entries are consecutive: none lost or written twice inside the file.
  for (size_t i = 1; i < decoded.entries.size(); ++i) {
    // The header carries no counter, so the pair that begins with it is skipped.
    if (decoded.entries[i - 1].type == 61) continue;
    EXPECT_EQ(decoded.entries[i].field<uint64_t>(0), decoded.entries[i - 1].field<uint64_t>(0) + 1);
  }
}

TEST_F(BinaryProtocolTest, FileLockedByAnotherProcessFallsBackToThePidName) {
  std::string name = fresh_name("locked");
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  // Record locks belong to a process, and a lock taken here would not stop this process itself, so
  // a child has to hold it.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child must drop its own write end, or its read below would never see the end of the
    // pipe.
    close(release[1]);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0644);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    char c = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    // _exit ends the child without running the test framework's exit work; the lock goes with the
    // process.
    _exit(0);
  }
  char c = 0;
  // Waits until the lock is held; starting the protocol earlier would be a race.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  sgen_binary_protocol_init(name.c_str(), 0);
  // Closes the last write end: the child's read returns, and it exits.
  close(release[1]);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  close(release[0]);

  char suffix[32];
  snprintf(suffix, sizeof suffix, ".%x", (unsigned)getpid());
  // The header went to the name with the process id in hex, and the locked file was left empty.
  EXPECT_EQ(read_file(name + suffix).size(), 21u);
  EXPECT_EQ(read_file(name).size(), 0u);
}

TEST_F(BinaryProtocolTest, StartingAgainMovesLaterEntriesToTheNewFile) {
  std::string first = fresh_name("first"), second = fresh_name("second");
  sgen_binary_protocol_init(first.c_str(), 0);
  sgen_binary_protocol_thread_register(1);
  // The first entry is still in memory here, so init must write it to the old file before it
  // switches.
  sgen_binary_protocol_init(second.c_str(), 0);
  sgen_binary_protocol_thread_unregister(1);
  ASSERT_TRUE(sgen_binary_protocol_flush_buffers(false));
  auto a = decode_file(first), b = decode_file(second);
  ASSERT_EQ(a.entries.size(), 2u);
  EXPECT_EQ(a.entries[1].type, 36);
  ASSERT_EQ(b.entries.size(), 2u);
  EXPECT_EQ(b.entries[0].type, 61);
  EXPECT_EQ(b.entries[1].type, 37);
}

// With no writer inside an entry, a forced flush holds the list like a
// normal one and frees what it wrote; the next flush finds nothing.
TEST_F(BinaryProtocolTest, ForcedFlushWithoutWritersWritesEverythingOnce) {
  std::string name = fresh_name("forced");
  sgen_binary_protocol_init(name.c_str(), 0);
  sgen_binary_protocol_cement_reset();
  EXPECT_TRUE(sgen_binary_protocol_flush_buffers(true));
  EXPECT_TRUE(sgen_binary_protocol_flush_buffers(false));
  auto decoded = decode_file(name);
  ASSERT_EQ(decoded.error, "");
  // Header and one entry; an entry written by both flushes would make three.
  ASSERT_EQ(decoded.entries.size(), 2u);
  EXPECT_EQ(decoded.entries[1].type, 43);
}

}  // namespace
