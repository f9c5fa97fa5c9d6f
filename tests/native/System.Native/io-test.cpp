// The file-system entry points against a small tree made for each test: a
// file, a symbolic link to it, a FIFO and a directory.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native/libs/Common/pal-error.h"
#include "native/libs/System.Native/pal-io.h"
#include "support/temp-dir.h"

namespace {

// Builds the tree with plain libc calls and not with the functions under test, so a fault in those
// shows in a test body and not in the setup. Many tests rely on the file's exact content: 15
// bytes, with the digits at offsets 0 to 9 and a to e at 10 to 14.
class PalFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    file = dir / "file";
    link = dir / "link";
    // The process umask is applied to 0640. A common 022 leaves it whole, but one that clears
    // group read would break the mode check in the Stat test.
    int fd = open(file.c_str(), O_CREAT | O_WRONLY, 0640);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "0123456789abcde", 15), 15);
    close(fd);
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
  }

  // Opens with libc; the caller owns the descriptor and closes it.
  int open_file(int flags = O_RDONLY) { return open(file.c_str(), flags); }

  TempDir dir;
  std::string file, link;
};

TEST_F(PalFiles, StatFollowsTheLinkAndLStatReportsIt) {
  FileStatusRecord st, lst;
  // The non-zero fill exposes fields that Stat forgets to write, above all those expected to be 0,
  // such as UserFlags.
  memset(&st, 0xAB, sizeof st);
  ASSERT_EQ(SystemNative_Stat(link.c_str(), &st), 0);
  ASSERT_EQ(SystemNative_LStat(link.c_str(), &lst), 0);
  EXPECT_TRUE(S_ISREG(st.Mode));
  EXPECT_EQ(st.Mode & 07777, 0640);
  EXPECT_TRUE(S_ISLNK(lst.Mode));
  EXPECT_EQ(st.Size, 15);

  // statx is asked directly, as a second source for the values in the record.
  struct statx sx;
  ASSERT_EQ(statx(AT_FDCWD, file.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx), 0);
  EXPECT_EQ(st.Ino, static_cast<int64_t>(sx.stx_ino));
  EXPECT_EQ(st.Uid, sx.stx_uid);
  EXPECT_EQ(st.Gid, sx.stx_gid);
  EXPECT_EQ(st.MTime, sx.stx_mtime.tv_sec);
  EXPECT_EQ(st.MTimeNsec, sx.stx_mtime.tv_nsec);
  EXPECT_EQ(st.Dev, static_cast<int64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)));
  EXPECT_EQ(st.UserFlags, 0u);
  // The mask tells whether the file system supplied a birth time. If it did not, the flag and the
  // time both have to be 0.
  bool has_birth = (sx.stx_mask & STATX_BTIME) != 0;
  EXPECT_EQ(st.Flags, has_birth ? FILESTATUS_FLAGS_HAS_BIRTHTIME : 0);
  EXPECT_EQ(st.BirthTime, has_birth ? sx.stx_btime.tv_sec : 0);

  int fd = open_file();
  FileStatusRecord fst;
  ASSERT_EQ(SystemNative_FStat(fd, &fst), 0);
  EXPECT_EQ(fst.Ino, st.Ino);
  close(fd);

  // A failure leaves the record untouched.
  FileStatusRecord untouched;
  memset(&untouched, 0x5A, sizeof untouched);
  EXPECT_EQ(SystemNative_Stat((dir / "missing").c_str(), &untouched), -1);
  EXPECT_EQ(errno, ENOENT);
  // Size is 64 bits wide, so eight fill bytes of 0x5A must still be there.
  EXPECT_EQ(untouched.Size, 0x5A5A5A5A5A5A5A5A);
}

TEST_F(PalFiles, OpenTranslatesFlagsAndRejectsUnknownOnes) {
  for (int32_t bad : {3, 0xF, 0x400, 0x10000}) {
    // Cleared so that EINVAL left by the previous round cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(SystemNative_Open(file.c_str(), bad, 0), -1) << bad;
    EXPECT_EQ(errno, EINVAL) << bad;
  }
  // create | truncate | no-follow, read only
  std::string fresh = dir / "fresh";
  int64_t fd = SystemNative_Open(fresh.c_str(), 0x2A0, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(static_cast<int>(fd), F_GETFL) & O_ACCMODE, O_RDONLY);
  // Close-on-exec was not requested, and it must not be added unasked.
  EXPECT_EQ(fcntl(static_cast<int>(fd), F_GETFD) & FD_CLOEXEC, 0);
  close(static_cast<int>(fd));
  // The same flags on the existing file: it is opened, not recreated, and its 15 bytes are cut to
  // 0 although the access is read only.
  fd = SystemNative_Open(file.c_str(), 0x2A0, 0);
  ASSERT_GE(fd, 0);
  struct stat st;
  fstat(static_cast<int>(fd), &st);
  EXPECT_EQ(st.st_size, 0);  // truncated
  close(static_cast<int>(fd));
  // The last path component is itself the symbolic link, which no-follow refuses with ELOOP.
  EXPECT_EQ(SystemNative_Open(link.c_str(), PAL_O_NOFOLLOW, 0), -1);
  EXPECT_EQ(errno, ELOOP);

  // Uses the file that the first successful open created; the exclusive create below depends on it
  // too.
  fd = SystemNative_Open(fresh.c_str(), PAL_O_RDWR | PAL_O_CLOEXEC | PAL_O_SYNC, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(static_cast<int>(fd), F_GETFL) & (O_ACCMODE | O_SYNC), O_RDWR | O_SYNC);
  EXPECT_NE(SystemNative_FcntlGetFD(static_cast<int32_t>(fd)) & FD_CLOEXEC, 0);
  close(static_cast<int>(fd));
  EXPECT_EQ(SystemNative_Open(fresh.c_str(), PAL_O_CREAT | PAL_O_EXCL | PAL_O_WRONLY, 0600), -1);
  EXPECT_EQ(errno, EEXIST);
}

// Reads the directory to its end and returns the names as a set, since readdir promises no order.
// The stream stays with the caller, who closes it.
std::set<std::string> read_all(DIR* d, uint8_t* buffer, int32_t size) {
  std::set<std::string> names;
  DirEntryRecord entry;
  int32_t r;
  while ((r = SystemNative_ReadDirR(d, buffer, size, &entry)) == 0) {
    EXPECT_EQ(static_cast<size_t>(entry.NameLength), strlen(entry.Name));
    // Inserting makes a copy, so the name survives whatever the next call does with the buffer.
    names.insert(entry.Name);
  }
  // The loop ends on any non-zero result. This separates the end of the directory, -1 with an
  // empty record, from an error such as ERANGE.
  EXPECT_EQ(r, -1);
  EXPECT_EQ(entry.Name, nullptr);
  EXPECT_EQ(entry.NameLength, 0);
  return names;
}

TEST_F(PalFiles, ReadDirRBufferThresholdsAndEnd) {
  const int32_t full = SystemNative_GetReadDirRBufferSize();
  // The full size is one dirent plus 7 bytes, the most that can be lost in moving an arbitrary
  // address up to a multiple of 8. With a dirent of 280 bytes, full is 287.
  const int32_t entry = full - 7;
  ASSERT_EQ(static_cast<size_t>(entry), sizeof(struct dirent));
  alignas(8) uint8_t storage[1024];

  DIR* d = SystemNative_OpenDir(dir.path().c_str());
  ASSERT_NE(d, nullptr);
  DirEntryRecord record;
  // The buffer is aligned, so nothing is lost, but it is one byte short of an entry.
  EXPECT_EQ(SystemNative_ReadDirR(d, storage, entry - 1, &record), ERANGE);
  // From storage + 1, 7 bytes go to alignment. Of full - 1 bytes that leaves entry - 1, again one
  // too few.
  EXPECT_EQ(SystemNative_ReadDirR(d, storage + 1, full - 1, &record), ERANGE);
  std::set<std::string> expected = {".", "..", "file", "link", "fifo", "sub"};
  // The aligned buffer needs no spare bytes. Getting all six names also shows that the two
  // rejected calls consumed no entry.
  EXPECT_EQ(read_all(d, storage, entry), expected);
  EXPECT_EQ(SystemNative_CloseDir(d), 0);

  // Tries each possible misalignment with the full size; offset 1 is the worst case and uses up
  // all 7 spare bytes.
  for (int offset = 0; offset < 8; offset++) {
    d = SystemNative_OpenDir(dir.path().c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(read_all(d, storage + offset, full), expected) << offset;
    SystemNative_CloseDir(d);
  }

  d = SystemNative_OpenDir(dir.path().c_str());
  while (SystemNative_ReadDirR(d, storage, full, &record) == 0) {
    // Other names, such as "." and "..", fall through to their own reported type and so pass.
    int expected_type = strcmp(record.Name, "sub") == 0 ? DT_DIR : strcmp(record.Name, "link") == 0 ? DT_LNK
                        : strcmp(record.Name, "fifo") == 0 ? DT_FIFO : strcmp(record.Name, "file") == 0 ? DT_REG
                        : record.InodeType;
    // Some file systems do not report types in directory entries, hence DT_UNKNOWN is accepted.
    EXPECT_TRUE(record.InodeType == expected_type || record.InodeType == DT_UNKNOWN) << record.Name;
  }
  SystemNative_CloseDir(d);
  EXPECT_EQ(SystemNative_OpenDir((dir / "missing").c_str()), nullptr);
}

TEST_F(PalFiles, VectoredReadsStopAtAShortCountAndKeepTheTotalOnFailure) {
  int fd = open_file();
  char a[10], b[10], c[10];
  memset(c, 'z', sizeof c);
  IoVectorRecord vectors[] = {{a, 10}, {b, 10}, {c, 10}};
  // The 15 bytes fill a and put 5 into b. That short count ends the transfer, so c keeps its 'z'
  // fill.
  EXPECT_EQ(SystemNative_PReadV(fd, vectors, 3, 0), 15);
  EXPECT_EQ(memcmp(a, "0123456789", 10), 0);
  EXPECT_EQ(memcmp(b, "abcde", 5), 0);
  EXPECT_EQ(c[0], 'z');
  // From offset 12 only "cde" is left, less than the first buffer holds.
  EXPECT_EQ(SystemNative_PReadV(fd, vectors, 2, 12), 3);

  // The second transfer faults: the first one's count is the result.
  IoVectorRecord faulting[] = {{a, 10}, {reinterpret_cast<void*>(8), 10}};
  EXPECT_EQ(SystemNative_PReadV(fd, faulting, 2, 0), 10);
  close(fd);
  // The descriptor is closed, so the first transfer already fails. With no bytes to report, the
  // result is -1 and errno is set.
  EXPECT_EQ(SystemNative_PReadV(fd, vectors, 2, 0), -1);
  EXPECT_EQ(errno, EBADF);

  fd = open_file(O_RDWR);
  IoVectorRecord out[] = {{const_cast<char*>("XY"), 2}, {const_cast<char*>("Z"), 1}};
  // Starts on the last byte, so X replaces e and Y and Z extend the file from 15 to 17 bytes.
  EXPECT_EQ(SystemNative_PWriteV(fd, out, 2, 14), 3);
  char all[17];
  EXPECT_EQ(SystemNative_PRead(fd, all, 17, 0), 17);
  EXPECT_EQ(memcmp(all, "0123456789abcdXYZ", 17), 0);
  close(fd);
}

TEST_F(PalFiles, ArgumentRejectionsAndTheirErrnoValues) {
  int fd = open_file(O_RDWR);
  char buffer[8];
  int32_t pipe_fds[2];
  struct Case {
    const char* what;
    std::function<int64_t()> call;
    int expected_errno;
  };
  // Each row is a call that has to return -1 and set the given errno. The lambdas capture by
  // reference, so fd must stay open until the loop is done. A negative count gives EINVAL for
  // Read, PRead and PWrite but ERANGE for Write.
  const Case cases[] = {
      {"Read -1", [&] { return SystemNative_Read(fd, buffer, -1); }, EINVAL},
      {"Write -1", [&] { return SystemNative_Write(fd, buffer, -1); }, ERANGE},
      {"PRead -1", [&] { return SystemNative_PRead(fd, buffer, -1, 0); }, EINVAL},
      {"PWrite -1", [&] { return SystemNative_PWrite(fd, buffer, -1, 0); }, EINVAL},
      {"ReadLink 0", [&] { return SystemNative_ReadLink(link.c_str(), buffer, 0); }, EINVAL},
      {"Pipe 1", [&] { return SystemNative_Pipe(pipe_fds, 1); }, EINVAL},
      {"FSync bad fd", [&] { return SystemNative_FSync(-1); }, EBADF},
      {"LChflags", [&] { return SystemNative_LChflags(file.c_str(), 0x8000); }, ENOTSUP},
      {"FChflags", [&] { return SystemNative_FChflags(fd, 0); }, ENOTSUP},
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(c.call(), -1) << c.what;
    EXPECT_EQ(errno, c.expected_errno) << c.what;
  }

  errno = 0;
  // This one returns its error code directly and leaves errno alone, unlike the calls in the
  // table.
  EXPECT_EQ(SystemNative_PosixFAdvise(fd, 0, 0, 0), ENOTSUP);
  EXPECT_EQ(errno, 0);
  // A null result pointer is answered with a PAL error code as the return value, not with -1.
  EXPECT_EQ(SystemNative_FcntlGetIsNonBlocking(fd, nullptr), PAL_EFAULT);
  EXPECT_EQ(SystemNative_LChflagsCanSetHiddenFlag(), 0);
  EXPECT_EQ(SystemNative_CanGetHiddenFlag(), 0);
  EXPECT_EQ(SystemNative_FSync(fd), 0);
  close(fd);
}

TEST_F(PalFiles, NamesLinksAndTemporaryNames) {
  char target[256];
  // The length is the return value and readlink adds no terminator, so the string below is built
  // from pointer and length.
  int32_t length = SystemNative_ReadLink(link.c_str(), target, sizeof target);
  ASSERT_EQ(length, static_cast<int32_t>(file.size()));
  EXPECT_EQ(std::string(target, length), file);
  EXPECT_EQ(SystemNative_Link(file.c_str(), (dir / "hard").c_str()), 0);
  EXPECT_EQ(SystemNative_Rename((dir / "hard").c_str(), (dir / "moved").c_str()), 0);
  EXPECT_EQ(SystemNative_Access((dir / "moved").c_str(), R_OK), 0);
  EXPECT_EQ(SystemNative_Unlink((dir / "moved").c_str()), 0);
  EXPECT_EQ(SystemNative_Access((dir / "moved").c_str(), F_OK), -1);
  EXPECT_EQ(SystemNative_MkDir((dir / "made").c_str(), 0750), 0);
  EXPECT_EQ(SystemNative_RmDir((dir / "made").c_str()), 0);
  EXPECT_EQ(SystemNative_ChMod(file.c_str(), 0600), 0);

  std::string templ = dir / "tmpXXXXXX";
  // The X's are replaced in place and the same pointer comes back, so the template has to be
  // writable memory.
  EXPECT_EQ(SystemNative_MkdTemp(templ.data()), templ.data());
  EXPECT_EQ(templ.find("XXXXXX"), std::string::npos);
  std::string file_templ = dir / "fXXXXXX.txt";
  // The 4 is the length of the suffix ".txt", which is kept while the X's before it are replaced.
  int fd = SystemNative_MksTemps(file_templ.data(), 4);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(file_templ.substr(file_templ.size() - 4), ".txt");
  EXPECT_EQ(SystemNative_LSeek(fd, 0, SEEK_END), 0);
  // Truncation also lengthens: the empty file grows to 100 bytes, as the seek to the end confirms.
  EXPECT_EQ(SystemNative_FTruncate(fd, 100), 0);
  EXPECT_EQ(SystemNative_LSeek(fd, 0, SEEK_END), 100);
  // LOCK_NB makes a conflicting lock an immediate failure instead of a hang.
  EXPECT_EQ(SystemNative_FLock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(SystemNative_FLock(fd, LOCK_UN), 0);
  EXPECT_EQ(SystemNative_Close(fd), 0);
}

TEST_F(PalFiles, PipesAndDescriptorFlags) {
  int32_t fds[2];
  ASSERT_EQ(SystemNative_Pipe(fds, PAL_PIPE_CLOEXEC), 0);
  EXPECT_NE(SystemNative_FcntlGetFD(fds[0]) & FD_CLOEXEC, 0);
  EXPECT_NE(SystemNative_FcntlGetFD(fds[1]) & FD_CLOEXEC, 0);
  // Starts at a value that is neither answer, so the 0 below must have been written by the call.
  int32_t nonblocking = -1;
  EXPECT_EQ(SystemNative_FcntlGetIsNonBlocking(fds[0], &nonblocking), 0);
  EXPECT_EQ(nonblocking, 0);
  EXPECT_EQ(SystemNative_FcntlSetIsNonBlocking(fds[0], 1), 0);
  EXPECT_EQ(SystemNative_FcntlGetIsNonBlocking(fds[0], &nonblocking), 0);
  EXPECT_EQ(nonblocking, 1);
  char byte;
  // The pipe is empty; a blocking descriptor would hang here, a non-blocking one returns EAGAIN.
  EXPECT_EQ(SystemNative_Read(fds[0], &byte, 1), -1);
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_EQ(SystemNative_Write(fds[1], "x", 1), 1);
  EXPECT_EQ(SystemNative_Read(fds[0], &byte, 1), 1);
  EXPECT_EQ(SystemNative_FcntlSetIsNonBlocking(fds[0], 0), 0);
  EXPECT_EQ(fcntl(fds[0], F_GETFL) & O_NONBLOCK, 0);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(SystemNative_FcntlGetIsNonBlocking(fds[0], &nonblocking), -1);
  // The last successful call left 1 here, so the failing call itself has reset it to 0.
  EXPECT_EQ(nonblocking, 0);

  ASSERT_EQ(SystemNative_Pipe(fds, 0), 0);
  EXPECT_EQ(SystemNative_FcntlGetFD(fds[0]) & FD_CLOEXEC, 0);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(PalFiles, PollOnTheStackAndOnTheHeap) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  uint32_t triggered = 99;
  // Requests POLLIN together with high bits that must not come back, and starts the triggered
  // field at 0x7F to show that it is overwritten.
  PollRecord one = {fds[0], static_cast<int16_t>(0xFFC1), 0x7F};
  EXPECT_EQ(SystemNative_Poll(&one, 1, 0, &triggered), 0);
  EXPECT_EQ(triggered, 1u);
  EXPECT_EQ(one.TriggeredEvents, POLLIN);

  // 299 entries watch the readable end and the last one the writable end, so an entry lost or
  // misplaced at the tail would show in the count or in its events.
  std::vector<PollRecord> many(300, PollRecord{fds[0], POLLIN, 0});
  many[299] = PollRecord{fds[1], POLLOUT, 0};
  EXPECT_EQ(SystemNative_Poll(many.data(), 300, 1000, &triggered), 0);
  EXPECT_EQ(triggered, 300u);
  EXPECT_EQ(many[0].TriggeredEvents, POLLIN);
  EXPECT_EQ(many[299].TriggeredEvents, POLLOUT);

  PollRecord closed = {-1, POLLIN, 0};
  PollRecord invalid = {987654, POLLIN, 0};
  // poll skips a negative descriptor and counts nothing for it. A number that is not open, as
  // below, still makes the call succeed but is reported as POLLNVAL.
  EXPECT_EQ(SystemNative_Poll(&closed, 1, 0, &triggered), 0);
  EXPECT_EQ(triggered, 0u);
  EXPECT_EQ(SystemNative_Poll(&invalid, 1, 0, &triggered), 0);
  EXPECT_EQ(invalid.TriggeredEvents, POLLNVAL);

  // Bad arguments come back as PAL codes in the return value; a timeout below -1 is one of them.
  EXPECT_EQ(SystemNative_Poll(&one, 1, -2, &triggered), PAL_EINVAL);
  EXPECT_EQ(SystemNative_Poll(nullptr, 1, 0, &triggered), PAL_EFAULT);
  EXPECT_EQ(SystemNative_Poll(&one, 1, 0, nullptr), PAL_EFAULT);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(PalFiles, FileSystemTypes) {
  int fd = open("/dev/shm", O_RDONLY | O_DIRECTORY);
  struct statfs st;
  // Checked only where /dev/shm opens and has this type, so a system mounted differently passes
  // without it.
  if (fd >= 0 && fstatfs(fd, &st) == 0 && st.f_type == 0x01021994) {
    EXPECT_EQ(SystemNative_GetFileSystemType(fd), 0x1021994);
  }
  close(fd);
  fd = open("/proc/self/ns/net", O_RDONLY);  // nsfs: not a name the managed side knows
  if (fd >= 0) {
    EXPECT_EQ(SystemNative_GetFileSystemType(fd), 0);
    close(fd);
  }
  fd = open("/proc/self/stat", O_RDONLY);
  EXPECT_EQ(SystemNative_GetFileSystemType(fd), 0x9FA0);
  close(fd);
  // A failed query gives 0 too, so callers cannot tell it from a type that is not known.
  EXPECT_EQ(SystemNative_GetFileSystemType(fd), 0);  // closed
}

TEST_F(PalFiles, AllocationKeepsTheSizeAndTimesAreSet) {
  int fd = open_file(O_RDWR);
  // Asks for 1 MiB on a 15-byte file. File systems without support may refuse with EOPNOTSUPP; in
  // either case the visible size must stay 15.
  int32_t r = SystemNative_FAllocate(fd, 0, 1 << 20);
  if (r != 0) {
    EXPECT_EQ(errno, EOPNOTSUPP);
  }
  struct stat st;
  fstat(fd, &st);
  EXPECT_EQ(st.st_size, 15);

  // Seconds and nanoseconds of the access time, then those of the modification time, all different
  // so that swapped fields would be noticed.
  FileTimesRecord times = {1000000, 5, 2000000, 7};
  EXPECT_EQ(SystemNative_FUTimens(fd, &times), 0);
  FileStatusRecord status;
  SystemNative_FStat(fd, &status);
  EXPECT_EQ(status.ATime, 1000000);
  EXPECT_EQ(status.ATimeNsec, 5);
  EXPECT_EQ(status.MTime, 2000000);
  EXPECT_EQ(status.MTimeNsec, 7);
  close(fd);

  // Not following the link: the link's own times change, the file's stay.
  FileTimesRecord link_times = {3000000, 0, 4000000, 0};
  EXPECT_EQ(SystemNative_UTimensat(link.c_str(), &link_times), 0);
  SystemNative_LStat(link.c_str(), &status);
  EXPECT_EQ(status.MTime, 4000000);
  // Stat follows the link to the file, whose time must still be the one set through the
  // descriptor.
  SystemNative_Stat(file.c_str(), &status);
  EXPECT_EQ(status.MTime, 2000000);
}

TEST_F(PalFiles, CopyFileKeepsDataModeAttributesAndTimes) {
  int src = open_file(O_RDWR);
  // Not every file system takes user attributes, so the attribute is compared later only if it
  // could be set here.
  bool has_xattr = fsetxattr(src, "user.colour", "blue", 4, 0) == 0;
  // Differs from the 0600 given to the destination, so a match below proves that the mode was
  // copied.
  fchmod(src, 0754);
  struct timespec times[2] = {{111, 0}, {222, 0}};
  // Sets a modification time far in the past, which a newly written copy could not have by chance.
  futimens(src, times);
  int dst = open((dir / "copy").c_str(), O_CREAT | O_RDWR, 0600);
  ASSERT_EQ(SystemNative_CopyFile(src, dst), 0);
  // Zeroed and longer than the 15 bytes read, so the data ends in a terminator for the string
  // comparison.
  char data[32] = {};
  EXPECT_EQ(pread(dst, data, sizeof data, 0), 15);
  EXPECT_STREQ(data, "0123456789abcde");
  struct stat st;
  fstat(dst, &st);
  EXPECT_EQ(st.st_mode & 07777, 0754u);
  EXPECT_EQ(st.st_mtim.tv_sec, 222);
  if (has_xattr) {
    char value[8] = {};
    EXPECT_EQ(fgetxattr(dst, "user.colour", value, sizeof value), 4);
    EXPECT_STREQ(value, "blue");
  }
  close(src);
  close(dst);
  EXPECT_EQ(SystemNative_CopyFile(-1, -1), -1);
}

// A set-id program of another user copied by an unprivileged one keeps its
// permission bits but not its set-id bits; copied by root, whose copy keeps
// the owner, it keeps them.
TEST_F(PalFiles, CopyFileClearsSetIdBitsUnlessTheOwnerIsCopied) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to make a file of another owner";
  // 06755 is set-user-ID and set-group-ID on top of 0755. The file belongs to root, which runs
  // this test.
  ASSERT_EQ(chmod(file.c_str(), 06755), 0);
  // Lets the child create its copy here after it has given up root.
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  // Opened before the fork, so the child inherits the descriptor and does not have to open the
  // source with its reduced rights.
  int src = open_file();
  int dst = open((dir / "root-copy").c_str(), O_CREAT | O_RDWR, 0600);
  ASSERT_EQ(SystemNative_CopyFile(src, dst), 0);
  struct stat st;
  fstat(dst, &st);
  EXPECT_EQ(st.st_mode & 07777, 06755u);
  close(dst);

  std::string copy = dir / "user-copy";
  // The change of user applies to a whole process and cannot be undone from the new user, so it
  // happens in a child.
  pid_t child = fork();
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Exit status 2 marks a failure here, 1 a failed copy.
    if (setgid(65534) != 0 || setuid(65534) != 0)
      _exit(2);
    int out = open(copy.c_str(), O_CREAT | O_RDWR, 0600);
    // _exit leaves without running destructors or exit handlers, which belong to the parent's copy
    // of the test.
    _exit(out >= 0 && SystemNative_CopyFile(src, out) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  // 06755 without its set-id bits is 0755. Kept bits would have made a program that runs as user
  // 65534, not as the source's owner.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  close(src);
}

}  // namespace
