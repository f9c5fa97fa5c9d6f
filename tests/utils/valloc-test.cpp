// Virtual memory: accounting and limits, aligned reservations, protection
// changes with discard, MAP_JIT under the hardened runtime, file mapping and
// the read fallback.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "memory-test-support.h"
#include "platform/mman.h"
#include "platform/sysctl.h"
#include "utils/valloc.h"

namespace {

constexpr int RW = VEXA_MMAP_READ | VEXA_MMAP_WRITE;

TEST(Valloc, PageSizeIsTheSystemsAndGranuleMatches) {
  EXPECT_EQ(vexa_pagesize(), (int)sysconf(_SC_PAGESIZE));
  EXPECT_EQ(vexa_valloc_granule(), vexa_pagesize());
}

TEST(Valloc, ReservationsAreAccountedPerKindAndReleased) {
  // The count of one kind is compared exactly, while the total is only required to have grown by
  // at least the size.
  const auto kind = VEXA_MEM_ACCOUNT_PROFILER;
  uint64_t before = vexa_valloc_get_allocation_count(kind);
  uint64_t total_before = vexa_valloc_get_total_allocation_count();
  size_t size = 3 * (size_t)vexa_pagesize();
  char* p = (char*)vexa_valloc(nullptr, size, RW, kind);
  ASSERT_NE(p, nullptr);
  // Writing the first and the last byte shows that the three pages are usable from end to end.
  p[0] = 1;
  p[size - 1] = 2;
  EXPECT_EQ(vexa_valloc_get_allocation_count(kind), before + size);
  EXPECT_GE(vexa_valloc_get_total_allocation_count(), total_before + size);
  EXPECT_EQ(vexa_vfree(p, size, kind), 0);
  EXPECT_EQ(vexa_valloc_get_allocation_count(kind), before);
  EXPECT_STREQ(vexa_mem_account_type_name(VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP), "SGen mark&sweep");
  EXPECT_STREQ(vexa_mem_account_type_name(VEXA_MEM_ACCOUNT_OTHER), "other");
}

TEST(Valloc, AlignedReservationKeepsOnlyTheAlignedPart) {
  const auto kind = VEXA_MEM_ACCOUNT_INTERP_STACK;
  uint64_t before = vexa_valloc_get_allocation_count(kind);
  // The alignment is larger than the size, so more may have to be reserved to find an aligned
  // start. Only the 4096 bytes that are kept may stay on the account.
  char* p = (char*)vexa_valloc_aligned(4096, 65536, RW, kind);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((uintptr_t)p % 65536, 0u);
  EXPECT_EQ(vexa_valloc_get_allocation_count(kind), before + 4096);
  memset(p, 0xAB, 4096);
  vexa_vfree(p, 4096, kind);
  EXPECT_EQ(vexa_valloc_get_allocation_count(kind), before);
}

// Runs in a child process: the limit is process-wide.
[[noreturn]] void check_limit_cases() {
  size_t page = (size_t)vexa_pagesize();
  // Taken before any reservation of this function; each round frees what it reserved, so the base
  // holds for all rounds.
  uint64_t base = vexa_valloc_get_total_allocation_count();
  struct Case {
    uint64_t gap;  // limit = what is accounted + gap
    size_t request;
    bool ok;
  } cases[] = {{0, 1, false}, {1, 1, false}, {page, page, false}, {page + 1, page, true}};
  for (const Case& c : cases) {
    // With this page held, the accounted total is base + page and the limit lies exactly gap above
    // it. A request of one page with a gap of one page would reach the limit and is refused; with
    // a gap of page + 1 it stays one byte below and succeeds.
    void* held = vexa_valloc(nullptr, page, RW, VEXA_MEM_ACCOUNT_OTHER);
    vexa_valloc_set_limit(base + page + c.gap);
    void* p = vexa_valloc(nullptr, c.request, RW, VEXA_MEM_ACCOUNT_OTHER);
    // A failed expectation in the child would not reach the parent, so the outcome travels as the
    // exit code.
    if ((p != nullptr) != c.ok) _exit(1);
    if (p) vexa_vfree(p, c.request, VEXA_MEM_ACCOUNT_OTHER);
    // Zero lifts the limit, which lets the next round reserve its held page.
    vexa_valloc_set_limit(0);
    vexa_vfree(held, page, VEXA_MEM_ACCOUNT_OTHER);
  }
  _exit(0);
}

TEST(VallocDeathTest, LimitRefusesReservationsThatReachIt) {
  // Each death test body gets a new process, so the limit set there cannot affect other tests.
  vexa_test::use_fresh_process_death_tests();
  EXPECT_EXIT(check_limit_cases(), ::testing::ExitedWithCode(0), "");
}

// A discard must read back as zeroes without writing into a range that is not writable yet.
TEST(Valloc, DiscardZeroesRangesWhateverTheirProtection) {
  size_t size = 2 * (size_t)vexa_pagesize();
  struct Case {
    int before;  // protection before the discard
    int after;   // protection the discard sets
  } cases[] = {{RW, RW}, {VEXA_MMAP_READ, RW}, {VEXA_MMAP_NONE, RW}, {RW, VEXA_MMAP_NONE}};
  for (const Case& c : cases) {
    char* p = (char*)vexa_valloc(nullptr, size, RW, VEXA_MEM_ACCOUNT_OTHER);
    ASSERT_NE(p, nullptr);
    // The pattern makes sure that zeroes found later come from the discard and not from the fresh
    // reservation.
    memset(p, 0x5A, size);
    ASSERT_EQ(vexa_mprotect(p, size, c.before), 0);
    // One call both sets the new protection and drops the contents.
    ASSERT_EQ(vexa_mprotect(p, size, c.after | VEXA_MMAP_DISCARD), 0);
    // A range left without read access has to be opened for the check. No discard flag is passed
    // here, so the zeroes must come from the call before.
    if (!(c.after & VEXA_MMAP_READ)) {
      ASSERT_EQ(vexa_mprotect(p, size, VEXA_MMAP_READ), 0);
    }
    // Samples every 512 bytes, which touches both pages of the range.
    for (size_t i = 0; i < size; i += 512) ASSERT_EQ(p[i], 0) << "protection " << c.before << " -> " << c.after;
    vexa_vfree(p, size, VEXA_MEM_ACCOUNT_OTHER);
  }
}

// The Darwin version and the probe are read once per process: each case runs in a child.
TEST(VallocDeathTest, JitFlagOnlyForGeneratedCodeUnderTheHardenedRuntime) {
  vexa_test::use_fresh_process_death_tests();
  // expect_jit is about the flags that reached mmap, expect_mapped about the result. The two are
  // separate because a call can succeed with the JIT request silently dropped, as in the rows
  // without the hardened runtime.
  struct Case {
    const char* release;
    bool hardened;
    int flags;
    bool expect_jit;
    bool expect_mapped;
  } cases[] = {
      {"19.6.0", true, RW | VEXA_MMAP_EXEC | VEXA_MMAP_JIT, true, true},
      {"19.6.0", true, RW | VEXA_MMAP_EXEC, false, false},  // refused like on a hardened system
      {"19.6.0", true, RW, false, true},
      {"19.6.0", false, RW | VEXA_MMAP_EXEC | VEXA_MMAP_JIT, false, true},
      {"17.7.0", true, RW | VEXA_MMAP_JIT, false, true},  // before Darwin 18: never probed
  };
  for (const Case& c : cases) {
    // The release and the runtime mode are set before the first reservation of the child, since
    // later changes would not be seen.
    EXPECT_EXIT(
        {
          vexa_platform_set_osrelease(c.release);
          vexa_platform_set_hardened_runtime(c.hardened);
          void* p = vexa_valloc(nullptr, 4096, c.flags, VEXA_MEM_ACCOUNT_CODE);
          bool jit = (vexa_platform_last_mmap_flags() & MAP_JIT) != 0;
          _exit(jit == c.expect_jit && (p != nullptr) == c.expect_mapped ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.release << " hardened=" << c.hardened << " flags=" << c.flags;
  }
}

TEST(VallocDeathTest, UnreadableDarwinVersionIsAnAssertion) {
  vexa_test::use_fresh_process_death_tests();
  // The three bodies fail at successive steps: here the version cannot be read at all.
  EXPECT_DEATH(
      {
        vexa_platform_set_osrelease(nullptr);
        vexa_valloc(nullptr, 4096, RW, VEXA_MEM_ACCOUNT_OTHER);
      },
      "condition `err == 0' not met");
  // The version is read but does not start with a number.
  EXPECT_DEATH(
      {
        vexa_platform_set_osrelease("Darwin");
        vexa_valloc(nullptr, 4096, RW, VEXA_MEM_ACCOUNT_OTHER);
      },
      "condition `err == 1' not met");
  // A number is found, but its major part is 0, and a version must be positive.
  EXPECT_DEATH(
      {
        vexa_platform_set_osrelease("0.1");
        vexa_valloc(nullptr, 4096, RW, VEXA_MEM_ACCOUNT_OTHER);
      },
      "condition `version > 0' not met");
}

class FileMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkstemp writes the chosen name into this array, so it must be a writable copy and not a
    // string literal.
    char tmpl[] = "/tmp/vexa-filemap-XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    path_ = tmpl;
    // The repeating alphabet makes a wrong offset visible: position 9900 holds 'u', since 9900 %
    // 26 is 20.
    for (int i = 0; i < 10000; ++i) content_ += (char)('a' + i % 26);
    ASSERT_EQ(write(fd, content_.data(), content_.size()), (ssize_t)content_.size());
    close(fd);
  }
  void TearDown() override { unlink(path_.c_str()); }
  std::string path_;
  std::string content_;
};

TEST_F(FileMapTest, MapsAFileForReading) {
  VexaFileMap* fmap = vexa_file_map_open(path_.c_str());
  ASSERT_NE(fmap, nullptr);
  EXPECT_EQ(vexa_file_map_size(fmap), content_.size());
  void* handle = nullptr;
  char* p = (char*)vexa_file_map(content_.size(), VEXA_MMAP_READ | VEXA_MMAP_PRIVATE, vexa_file_map_fd(fmap), 0,
                                 &handle);
  ASSERT_NE(p, nullptr);
  // For a real mapping the handle carries the mapped length, which vexa_file_unmap receives back.
  EXPECT_EQ((size_t)handle, content_.size());
  EXPECT_EQ(std::string(p, content_.size()), content_);
  EXPECT_EQ(vexa_file_unmap(p, handle), 0);
  EXPECT_EQ(vexa_file_map_close(fmap), 0);
  EXPECT_EQ(vexa_file_map_open("/nonexistent/file"), nullptr);
}

// Descriptor 0 must not be confused with the null result that means failure. Closing 0 first makes
// it the lowest free number, which open then returns; doing so in a child leaves the test's own
// standard input alone.
TEST_F(FileMapTest, DescriptorZeroIsAValidHandle) {
  EXPECT_EXIT(
      {
        close(0);
        VexaFileMap* fmap = vexa_file_map_open(path_.c_str());
        _exit(fmap != nullptr && vexa_file_map_fd(fmap) == 0 && vexa_file_map_size(fmap) == 10000 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The read fallback reads the whole range and leaves the file position as it found it.
TEST_F(FileMapTest, FileioReadsWholeRangeAndRestoresPositionOnEveryPath) {
  // The file has 10000 bytes: 100 at 9900 ends exactly at its end, 101 goes one byte past and is
  // refused, and 20000 starts beyond it. A length of 0 is a success and still gives a non-null
  // buffer.
  struct Case {
    size_t length;
    uint64_t offset;
    bool ok;
  } cases[] = {{10000, 0, true}, {100, 9900, true}, {101, 9900, false}, {10, 20000, false}, {0, 0, true}};
  int fd = open(path_.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  for (const Case& c : cases) {
    // A position that matches neither the start of the file nor an offset in the table, so a
    // missing restore shows.
    ASSERT_EQ(lseek(fd, 1234, SEEK_SET), 1234);
    // Starts as non-null so that the null expected afterwards proves the call wrote it.
    void* handle = (void*)1;
    char* buf = (char*)vexa_file_map_fileio(c.length, VEXA_MMAP_READ, fd, c.offset, &handle);
    EXPECT_EQ(buf != nullptr, c.ok) << c.length << "@" << c.offset;
    // Moving by 0 from the current position only reports it. This is checked for refused reads as
    // well.
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 1234) << c.length << "@" << c.offset;
    if (buf) {
      EXPECT_EQ(handle, nullptr);
      EXPECT_EQ(std::string(buf, c.length), content_.substr(c.offset, c.length));
      EXPECT_EQ(vexa_file_unmap_fileio(buf, handle), 0);
    }
  }
  close(fd);
}

}  // namespace
