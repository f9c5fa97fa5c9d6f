// Clocks, processor use, memory, random bytes, mounts, the environment, the
// well-known directories, the log's pieces and autorelease pools.
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native/libs/System.Native/pal-services.h"
#include "native/System.Native/child-process.h"
#include "support/temp-dir.h"
#include "platform/autorelease-pool.h"
#include "platform/foundation-log.h"

namespace {

TEST(PalTime, TimestampIsMonotonicAndTicksAreUnixTime) {
  uint64_t first = SystemNative_GetTimestamp();
  uint64_t second = SystemNative_GetTimestamp();
  EXPECT_LE(first, second);
  int64_t ticks = SystemNative_GetSystemTimeAsTicks();
  int64_t seconds = time(nullptr);
  // Ticks are 100 ns long, so 10,000,000 make one second. The two clocks are read one after the
  // other and cut to whole seconds, hence the tolerance of two.
  EXPECT_NEAR(static_cast<double>(ticks / 10000000), static_cast<double>(seconds), 2.0);
}

// Spins until this process has used `milliseconds` of processor time, however
// loaded the machine is.
void burn_cpu(int milliseconds) {
  auto cpu_now = [] {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  // Milliseconds become nanoseconds: 30 gives 30,000,000. The limit is processor time of the whole
  // process, so time spent waiting for a processor does not count.
  int64_t until = cpu_now() + static_cast<int64_t>(milliseconds) * 1000000;
  // volatile keeps the compiler from dropping the additions, whose result nobody uses.
  volatile uint64_t sink = 0;
  while (cpu_now() < until)
    sink = sink + 1;
}

TEST(PalTime, CpuUtilizationSamplesSinceThePreviousOne) {
  // An all-zero record means there is no earlier sample, so the first result covers the time since
  // boot. Each call then stores its own sample for the next one to be measured against.
  CpuSampleRecord record = {};
  double since_boot = SystemNative_GetCpuUtilization(&record);
  EXPECT_GE(since_boot, 0.0);
  EXPECT_GT(record.LastRecordedCurrentTime, 0u);
  uint64_t used_before = record.LastRecordedUserTime + record.LastRecordedKernelTime;
  burn_cpu(30);
  double busy = SystemNative_GetCpuUtilization(&record);
  EXPECT_GT(busy, 0.0);
  // The record has whole microseconds.
  EXPECT_GE(record.LastRecordedUserTime + record.LastRecordedKernelTime, used_before + 29000000);

  // Times that went backwards, or no time passed: 0.
  CpuSampleRecord future = {~0ull, ~0ull, ~0ull};
  EXPECT_EQ(SystemNative_GetCpuUtilization(&future), 0.0);
  EXPECT_LT(future.LastRecordedCurrentTime, ~0ull);  // overwritten by this sample
  // Only the kernel time lies in the future here, which shows that it is checked separately from
  // the user time and the clock.
  CpuSampleRecord kernel_backwards = {0, ~0ull, 0};
  EXPECT_EQ(SystemNative_GetCpuUtilization(&kernel_backwards), 0.0);
}

TEST(PalMemory, HeapAndRandomBytes) {
  auto* zeros = static_cast<uint8_t*>(SystemNative_Calloc(16, 4));
  ASSERT_NE(zeros, nullptr);
  for (int i = 0; i < 64; i++)
    EXPECT_EQ(zeros[i], 0);
  SystemNative_Free(zeros);
  SystemNative_Free(SystemNative_Malloc(10));
  SystemNative_Free(nullptr);

  uint8_t a[32] = {}, b[32] = {};
  EXPECT_EQ(SystemNative_GetCryptographicallySecureRandomBytes(a, sizeof a), 0);
  SystemNative_GetNonCryptographicallySecureRandomBytes(b, sizeof b);
  uint8_t none[32] = {};
  // The buffers began as zeros, so bytes that differ from zeros prove that something was written.
  // Thirty-two random bytes that are all zero are too unlikely to matter.
  EXPECT_NE(memcmp(a, none, sizeof a), 0);
  EXPECT_NE(memcmp(b, none, sizeof b), 0);
  EXPECT_EQ(SystemNative_GetCryptographicallySecureRandomBytes(a, -1), -1);
  EXPECT_EQ(SystemNative_GetCryptographicallySecureRandomBytes(a, 0), 0);
  SystemNative_GetNonCryptographicallySecureRandomBytes(b, -1);  // nothing happens
}

TEST(PalMounts, MountPointsSpaceAndFormat) {
  std::vector<std::string> mounts;
  // The lambda captures nothing, so it converts to a plain function pointer; the vector travels
  // through the context argument. push_back copies each path, so nothing depends on the pointer
  // after the callback returns.
  auto collect = [](void* context, const char* path) {
    static_cast<std::vector<std::string>*>(context)->push_back(path);
  };
  EXPECT_EQ(SystemNative_GetAllMountPoints(collect, &mounts), 0);
  EXPECT_NE(std::find(mounts.begin(), mounts.end(), "/"), mounts.end());

  SpaceInfoRecord space;
  ASSERT_EQ(SystemNative_GetSpaceInfoForMountPoint("/", &space), 0);
  EXPECT_GT(space.TotalSize, 0u);
  // Available space can be smaller than free space, because a file system may keep blocks back for
  // privileged users.
  EXPECT_LE(space.AvailableFreeSpace, space.TotalFreeSpace);
  EXPECT_LE(space.TotalFreeSpace, space.TotalSize);
  EXPECT_EQ(SystemNative_GetSpaceInfoForMountPoint("/no/such/mount", &space), -1);
  // The record still held the figures for "/" from the call above, so a zero shows that failure
  // clears it.
  EXPECT_EQ(space.TotalSize, 0u);

  char name[64];
  int64_t type = 99;
  // Fourteen bytes are refused although "proc" needs only five with its terminator: the minimum
  // does not depend on the name. Fifteen is the smallest size accepted. Presetting type to 99
  // shows that the failure resets it to 0.
  EXPECT_EQ(SystemNative_GetFormatInfoForMountPoint("/proc", name, 14, &type), ERANGE);
  EXPECT_EQ(type, 0);
  type = 99;
  ASSERT_EQ(SystemNative_GetFormatInfoForMountPoint("/proc", name, 15, &type), 0);
  EXPECT_STREQ(name, "proc");
  // When the format is given as a name, the numeric type is -1; 0 goes with failure.
  EXPECT_EQ(type, -1);
  struct statfs shm;
  // A machine may have no /dev/shm or another file system there, so the name is checked only when
  // statfs confirms the type.
  if (statfs("/dev/shm", &shm) == 0 && shm.f_type == 0x01021994) {
    ASSERT_EQ(SystemNative_GetFormatInfoForMountPoint("/dev/shm", name, sizeof name, &type), 0);
    EXPECT_STREQ(name, "tmpfs");
  }
  EXPECT_EQ(SystemNative_GetFormatInfoForMountPoint("/no/such/mount", name, sizeof name, &type), -1);
  EXPECT_EQ(type, 0);
}

TEST(PalEnvironment, GetEnvironCopiesEachEntry) {
  // Runs in a child because clearenv would strip the test process of its own environment.
  in_child([] {
    clearenv();
    setenv("A", "1", 1);
    setenv("B", "2", 1);
    char** environment = SystemNative_GetEnviron();
    // The array ends with a null pointer, so two variables mean two entries and then null, in the
    // order they were set.
    bool ok = environment && environment[0] && environment[1] && !environment[2] &&
              std::string(environment[0]) + environment[1] == "A=1B=2";
    setenv("A", "changed", 1);
    ok = ok && strcmp(environment[0], "A=1") == 0;  // a copy, not the block itself
    ok = ok && strcmp(SystemNative_GetEnv("A"), "changed") == 0 && SystemNative_GetEnv("C") == nullptr;
    SystemNative_FreeEnviron(environment);
    SystemNative_FreeEnviron(nullptr);
    return ok ? 0 : 1;
  });
}

TEST(PalEnvironment, SearchPathsFollowHomeAndXdg) {
  in_child([] {
    setenv("HOME", "/home/tester", 1);
    setenv("XDG_CACHE_HOME", "/var/cache/tester", 1);
    // A relative XDG path is ignored, so directory 14 falls back to .local/share under HOME, while
    // the absolute cache path is used for 13.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("TMPDIR", "/scratch", 1);
    struct Case {
      int directory;
      const char* expected;  // null: the user domain has none
    } cases[] = {{9, "/home/tester/Documents"}, {13, "/var/cache/tester"}, {14, "/home/tester/.local/share"},
                 {19, "/home/tester/Pictures"}, {7, nullptr}, {10, nullptr}, {-1, nullptr}, {1000, nullptr}};
    int failures = 0;
    for (const Case& c : cases) {
      char* path = SystemNative_SearchPath(c.directory);
      // Where nothing is expected, any path is a failure; otherwise a missing path counts as one
      // before strcmp could be given null.
      if (c.expected == nullptr ? path != nullptr : path == nullptr || strcmp(path, c.expected) != 0)
        failures++;
      SystemNative_Free(path);
    }
    char* temp = SystemNative_SearchPath_TempDirectory();
    // The temporary directory always ends in a slash: "/scratch" gains one, and without TMPDIR the
    // answer is "/tmp/".
    failures += strcmp(temp, "/scratch/") != 0;
    SystemNative_Free(temp);
    unsetenv("TMPDIR");
    temp = SystemNative_SearchPath_TempDirectory();
    failures += strcmp(temp, "/tmp/") != 0;
    SystemNative_Free(temp);
    return failures;
  });
}

// Collects what the log emits, one string for each message. The sink is shared by the whole
// process and holds a pointer to this fixture, so TearDown must remove it before the object is
// destroyed.
class PalLog : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa_foundation_log_set_sink(
        [](const char* text, size_t length, void* self) {
          static_cast<PalLog*>(self)->pieces.emplace_back(text, length);
        },
        this);
  }
  void TearDown() override { vexa_foundation_log_set_sink(nullptr, nullptr); }

  void log(const std::u16string& text) {
    // The length is passed in bytes, two for each UTF-16 unit, not in characters.
    SystemNative_Log(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size() * 2));
  }
  std::vector<size_t> sizes() const {
    std::vector<size_t> out;
    for (const std::string& p : pieces)
      out.push_back(p.size());
    return out;
  }

  std::vector<std::string> pieces;
};

TEST_F(PalLog, ShortTextsAreOneMessage) {
  log(std::u16string(2048, u'x'));  // 4096 bytes of UTF-16
  log(u"caf\u00e9 \U0001F600");
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], std::string(2048, 'x'));
  // The messages arrive as UTF-8: the accented letter takes two bytes, and the surrogate pair of
  // the emoji becomes a single four-byte sequence.
  EXPECT_EQ(pieces[1], "caf\xc3\xa9 \xf0\x9f\x98\x80");
}

TEST_F(PalLog, LongTextsArePiecesCutAtLineFeeds) {
  // 2049 units are 4098 bytes of UTF-16, over the 4096 that go out directly, but only 2049 bytes
  // once converted, so the text stays whole.
  log(std::u16string(2049, u'y'));  // UTF-16 too long, UTF-8 short enough
  EXPECT_EQ(sizes(), std::vector<size_t>{2049});

  pieces.clear();
  log(std::u16string(10000, u'z'));
  // Without line feeds the cut falls at each 4096 bytes: 10000 = 4096 + 4096 + 1808.
  EXPECT_EQ(sizes(), (std::vector<size_t>{4096, 4096, 1808}));

  pieces.clear();
  std::u16string lines(5000, u'a');
  lines[100] = u'\n';
  lines[3000] = u'\n';
  log(lines);
  // The last line feed within reach wins, so the cut is at 3000 and not at 100. The line feed
  // itself opens the next piece, which is why that one has 2000 bytes.
  EXPECT_EQ(sizes(), (std::vector<size_t>{3000, 2000}));
  EXPECT_EQ(pieces[1][0], '\n');

  pieces.clear();
  std::u16string at_limit(9000, u'b');
  at_limit[4096] = u'\n';  // the furthest line feed a piece may end before
  log(at_limit);
  // The first piece takes 4096 bytes and leaves 4904 that begin with the line feed. Cutting there
  // again would give an empty piece, so the next takes a full 4096 and 808 remain.
  EXPECT_EQ(sizes(), (std::vector<size_t>{4096, 4096, 808}));

  // A long text that is not valid UTF-16 is not logged.
  pieces.clear();
  std::u16string broken(3000, u'c');
  // A high surrogate with no low one after it makes the text invalid. At 3000 units, or 6000
  // bytes, it is long enough to need the conversion, which fails.
  broken[10] = 0xD800;
  log(broken);
  EXPECT_TRUE(pieces.empty());
}

TEST(PalAutoreleasePool, DrainReleasesTheObjectsOfThePoolAndThoseAbove) {
  std::vector<int> released;
  // The object handed to the pool is the address of `target`, hence the double pointer. Each
  // release adds one element, so the vector's size counts releases.
  auto release = [](void* object) { (*static_cast<std::vector<int>**>(object))->push_back(1); };
  std::vector<int>* target = &released;
  void* outer = SystemNative_CreateAutoreleasePool();
  EXPECT_TRUE(vexa_foundation_is_multithreaded());
  vexa_autorelease(&target, release);
  void* inner = SystemNative_CreateAutoreleasePool();
  vexa_autorelease(&target, release);
  vexa_autorelease(&target, release);
  EXPECT_NE(inner, outer);
  // Only the two objects added after `inner` was created are released; the one in `outer` waits.
  SystemNative_DrainAutoreleasePool(inner);
  EXPECT_EQ(released.size(), 2u);
  SystemNative_DrainAutoreleasePool(inner);  // no longer a pool: nothing
  EXPECT_EQ(released.size(), 2u);
  void* again = SystemNative_CreateAutoreleasePool();
  vexa_autorelease(&target, release);
  // Draining the outer pool releases the object in `again` and its own first one, taking the count
  // from 2 to 4.
  SystemNative_DrainAutoreleasePool(outer);  // drains `again` too
  EXPECT_EQ(released.size(), 4u);
  (void)again;
  EXPECT_EQ(SystemNative_iOSSupportVersion(), nullptr);
}

}  // namespace
