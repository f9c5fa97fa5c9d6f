// Paths, files, the environment and the error record.
#include <errno.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>
#include <sys/time.h>
#include <time.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "eglib-test-util.h"
#include "eglib/glib.h"

namespace {

// Takes ownership of a string returned by the library and frees it, so results can be compared
// inside one expression. Null becomes "<null>", which makes a comparison fail with a readable
// text.
std::string take(char* text) {
  std::string out = text ? text : "<null>";
  vexaeg_g_free(text);
  return out;
}

// Separators where two elements meet shrink to one, and empty elements vanish, so "a", "", "/",
// "b" gives "a/b". A run at the very start is kept ("//a"), while one at the end shrinks to a
// single separator. The separator may have several characters, as in the "::" row. The nullptr
// ends the argument list.
TEST(EglibPaths, BuildPathTable) {
  struct Case {
    std::string result;
    std::string expected;
  } cases[] = {
      {take(vexaeg_g_build_path("/", "/a/", "/b", "c/", nullptr)), "/a/b/c/"},
      {take(vexaeg_g_build_path("/", "a", "b", nullptr)), "a/b"},
      {take(vexaeg_g_build_path("/", "//a//", "//b//", nullptr)), "//a/b/"},
      {take(vexaeg_g_build_path("/", "/", "usr", nullptr)), "/usr"},
      {take(vexaeg_g_build_path("/", "a", "", "/", "b", nullptr)), "a/b"},
      {take(vexaeg_g_build_path("/", "a", "/", nullptr)), "a/"},
      {take(vexaeg_g_build_path("/", "/", nullptr)), "/"},
      {take(vexaeg_g_build_path("/", nullptr)), ""},
      {take(vexaeg_g_build_path("::", "a::", "::b", nullptr)), "a::b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, c.expected);
}

// A trailing slash is treated differently by the two functions: for "/usr/lib/" the directory is
// "/usr/lib", yet the base name is still "lib". So the two results do not always join to the
// original path.
TEST(EglibPaths, DirnameAndBasenameTable) {
  struct Case {
    const char* path;
    const char* dirname;
    const char* basename;
  } cases[] = {
      {"/usr/lib/", "/usr/lib", "lib"}, {"/usr/lib", "/usr", "lib"}, {"lib", ".", "lib"},
      {"/lib", "/", "lib"},             {"/", "/", "/"},             {"", ".", "."},
      {"a/b/c", "a/b", "c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(take(vexaeg_g_path_get_dirname(c.path)), c.dirname) << c.path;
    EXPECT_EQ(take(vexaeg_g_path_get_basename(c.path)), c.basename) << c.path;
  }
  EXPECT_TRUE(vexaeg_g_path_is_absolute("/x"));
  EXPECT_FALSE(vexaeg_g_path_is_absolute("x/"));
}

// Each ".." removes the component before it and is dropped at the root, so "/a/b/../../.." ends at
// "/". Three dots are an ordinary name.
TEST(EglibPaths, CanonicalizeTable) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/a/./b/../c/", "/a/c"}, {"/", "/"},         {"/..", "/"},        {"//a//b", "/a/b"},
      {"/a/b/../../..", "/"},   {"/a/../../b", "/b"}, {"/a/b/c/../..", "/a"}, {"/.../x", "/.../x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(take(vexa_path_canonicalize(c.path)), c.expected) << c.path;

  // A relative path is taken from the working directory. That directory goes through the same
  // function before the comparison, so that both sides have the same form.
  char* cwd = vexaeg_g_get_current_dir();
  ASSERT_NE(cwd, nullptr);
  EXPECT_EQ(take(vexa_path_canonicalize("x/./y/..")), take(vexa_path_canonicalize(cwd)) + "/x");
  vexaeg_g_free(cwd);
}

// A temporary directory that is removed with everything in it.
class TempDir {
 public:
  // mkdtemp writes the chosen name into its argument, so the template has to be a writable array
  // and not a string literal.
  TempDir() {
    char tmpl[] = "/tmp/eglib-paths-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  // The tests leave nested directories and links behind, which a plain rmdir would refuse to
  // remove.
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Links are resolved in the middle of a path as well as at its end. A trailing slash is kept, and
// a component that does not exist stays as written instead of making the call fail.
TEST(EglibPaths, ResolveSymlinksFollowsRelativeAbsoluteAndChainedLinks) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "real").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir / "real/sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink("real", (dir / "rel").c_str()), 0);                   // relative
  ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "abs").c_str()), 0);    // absolute
  // Takes two steps to resolve: "chain" leads to "rel", which leads to "real".
  ASSERT_EQ(symlink("./rel", (dir / "chain").c_str()), 0);                 // link to a link
  std::string real = take(vexa_path_resolve_symlinks(dir.path().c_str()));  // /tmp may be a link

  EXPECT_EQ(take(vexa_path_resolve_symlinks((dir / "rel/sub").c_str())), real + "/real/sub");
  EXPECT_EQ(take(vexa_path_resolve_symlinks((dir / "abs/sub/").c_str())), real + "/real/sub/");
  EXPECT_EQ(take(vexa_path_resolve_symlinks((dir / "chain/sub").c_str())), real + "/real/sub");
  EXPECT_EQ(take(vexa_path_resolve_symlinks((dir / "missing/x").c_str())), real + "/missing/x");
}

TEST(EglibPaths, ResolveSymlinksReadsLongTargetsWhole) {
  TempDir dir;
  // A target longer than 1024 bytes made of "./" steps: a cut read would
  // leave a different (wrong) path.
  std::string target;
  // Adds 750 steps of two characters; with "real" the target is 1504 characters long. The "./"
  // steps change nothing in the result, so only a complete read ends at "/real".
  while (target.size() < 1500)
    target += "./";
  target += "real";
  ASSERT_EQ(mkdir((dir / "real").c_str(), 0700), 0);
  ASSERT_EQ(symlink(target.c_str(), (dir / "long").c_str()), 0);
  std::string real = take(vexa_path_resolve_symlinks(dir.path().c_str()));
  EXPECT_EQ(take(vexa_path_resolve_symlinks((dir / "long").c_str())), real + "/real");
}

// Each link names the other, so there is no final target. The test requires only that the call
// returns with one of the two names, and leaves open which.
TEST(EglibPaths, ResolveSymlinksStopsOnACycle) {
  TempDir dir;
  ASSERT_EQ(symlink("b", (dir / "a").c_str()), 0);
  ASSERT_EQ(symlink("a", (dir / "b").c_str()), 0);
  std::string resolved = take(vexa_path_resolve_symlinks((dir / "a").c_str()));
  std::string real = take(vexa_path_resolve_symlinks(dir.path().c_str()));
  EXPECT_TRUE(resolved == real + "/a" || resolved == real + "/b") << resolved;
}

// Several bits mean "at least one holds": a regular file passes IS_DIR | IS_REGULAR. All tests but
// IS_SYMLINK look at the target of a link, so a dangling link is a symlink but does not exist.
// With no bits set the answer is false.
TEST(EglibPaths, FileTestBits) {
  TempDir dir;
  std::string file = dir / "file";
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // Only the file itself matters. fopen creates it without execute permission, which the
  // IS_EXECUTABLE row relies on.
  fclose(f);
  ASSERT_EQ(symlink("file", (dir / "link").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
  struct Case {
    std::string path;
    int tests;
    bool expected;
  } cases[] = {
      {file, G_FILE_TEST_EXISTS, true},
      {file, G_FILE_TEST_IS_REGULAR, true},
      {file, G_FILE_TEST_IS_DIR, false},
      {file, G_FILE_TEST_IS_EXECUTABLE, false},
      {file, G_FILE_TEST_IS_DIR | G_FILE_TEST_IS_REGULAR, true},
      {dir.path(), G_FILE_TEST_IS_DIR, true},
      {dir / "link", G_FILE_TEST_IS_SYMLINK, true},
      {dir / "link", G_FILE_TEST_IS_REGULAR, true},
      {dir / "link", G_FILE_TEST_IS_SYMLINK | G_FILE_TEST_IS_REGULAR, true},
      {dir / "dangling", G_FILE_TEST_EXISTS, false},
      {dir / "dangling", G_FILE_TEST_IS_SYMLINK, true},
      {dir / "none", G_FILE_TEST_EXISTS | G_FILE_TEST_IS_REGULAR, false},
      {file, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vexaeg_g_file_test(c.path.c_str(), c.tests), c.expected) << c.path << " tests " << c.tests;
  EXPECT_FALSE(vexaeg_g_file_test(nullptr, G_FILE_TEST_EXISTS));
}

TEST(EglibPaths, FindProgramInPath) {
  char* sh = vexaeg_g_find_program_in_path("sh");
  ASSERT_NE(sh, nullptr);
  EXPECT_TRUE(vexaeg_g_path_is_absolute(sh));
  EXPECT_EQ(access(sh, X_OK), 0);
  vexaeg_g_free(sh);
  EXPECT_EQ(vexaeg_g_find_program_in_path("surely-no-such-program-here"), nullptr);
}

// Both PATH and the working directory belong to the whole process, so they are saved first and
// restored at the end.
TEST(EglibPaths, FindProgramUsesPathEntriesOrTheWorkingDirectory) {
  TempDir dir;
  std::string tool = dir / "eglib-tool";
  FILE* f = fopen(tool.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  // The search accepts only executable files, and fopen did not make this one executable.
  ASSERT_EQ(chmod(tool.c_str(), 0700), 0);
  // The result is a copy owned by the caller, so it survives the changes to PATH below.
  char* saved_path = vexaeg_g_getenv("PATH");
  char* saved_cwd = vexaeg_g_get_current_dir();

  vexaeg_g_setenv("PATH", ("::/nonexistent:" + dir.path() + ":").c_str(), true);  // empty entries skipped
  EXPECT_EQ(take(vexaeg_g_find_program_in_path("eglib-tool")), tool);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  vexaeg_g_setenv("PATH", "", true);  // empty: the working directory alone
  // Only the ending is compared, because the working directory may be reported with the links in
  // it resolved.
  std::string found = take(vexaeg_g_find_program_in_path("eglib-tool"));
  EXPECT_TRUE(vexaeg_g_str_has_suffix(found.c_str(), "/eglib-tool")) << found;
  EXPECT_EQ(access(found.c_str(), X_OK), 0);
  ASSERT_EQ(chmod(tool.c_str(), 0600), 0);  // no longer executable
  EXPECT_EQ(vexaeg_g_find_program_in_path("eglib-tool"), nullptr);

  // Goes back before dir is destroyed, since later tests would otherwise run in a deleted
  // directory.
  ASSERT_EQ(chdir(saved_cwd), 0);
  vexaeg_g_setenv("PATH", saved_path, true);
  vexaeg_g_free(saved_path);
  vexaeg_g_free(saved_cwd);
}

// The timer fires every 10 ms during a sleep of 60 ms. If the remaining time were not slept after
// an interruption, the call would be back after about 10 ms.
TEST(EglibPaths, UsleepResumesAfterAnInterruption) {
  struct sigaction action = {};
  action.sa_handler = [](int) {};
  struct sigaction previous;
  ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);  // no SA_RESTART: nanosleep sees EINTR
  struct itimerval timer = {};
  timer.it_value.tv_usec = 10000;
  timer.it_interval.tv_usec = 10000;
  setitimer(ITIMER_REAL, &timer, nullptr);
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  vexaeg_g_usleep(60000);
  clock_gettime(CLOCK_MONOTONIC, &end);
  // An all-zero value disarms the timer. This has to happen before the old action is restored,
  // because the default action of SIGALRM ends the process.
  timer = {};
  setitimer(ITIMER_REAL, &timer, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  // The nanosecond part may be negative and still adds up: from 1.99 s to 2.05 s it is 1000 - 940
  // = 60 ms.
  double elapsed_ms = (double)(end.tv_sec - start.tv_sec) * 1e3 + (double)(end.tv_nsec - start.tv_nsec) / 1e6;
  EXPECT_GE(elapsed_ms, 59.0);  // interrupted about five times, still the whole duration
}

// Bad templates are refused with -1 and an error record that the caller must free. "XXXXX" is one
// X too short even though it consists of nothing else.
TEST(EglibPaths, OpenTmpTemplatesAndErrors) {
  struct Case {
    const char* tmpl;
    const char* message;
  } bad[] = {
      {"a/bXXXXXX", "Template should not have any /"},
      {"fileXXXXX", "Template should end with XXXXXX"},
      {"XXXXX", "Template should end with XXXXXX"},
  };
  for (const Case& c : bad) {
    GError* error = nullptr;
    EXPECT_EQ(vexaeg_g_file_open_tmp(c.tmpl, nullptr, &error), -1);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->domain, nullptr);
    EXPECT_EQ(error->code, G_FILE_ERROR_FAILED);
    EXPECT_STREQ(error->message, c.message);
    vexaeg_g_error_free(error);
  }

  char* name = nullptr;
  GError* error = nullptr;
  int fd = vexaeg_g_file_open_tmp("eglib-testXXXXXX", &name, &error);
  ASSERT_GE(fd, 0);
  // Success leaves the caller's error pointer as it was.
  EXPECT_EQ(error, nullptr);
  EXPECT_TRUE(vexaeg_g_str_has_prefix(name, vexaeg_g_get_tmp_dir()));
  EXPECT_TRUE(vexaeg_g_file_test(name, G_FILE_TEST_IS_REGULAR));
  close(fd);
  unlink(name);
  vexaeg_g_free(name);

  // The error argument may be null. name was freed above and now receives a new string.
  fd = vexaeg_g_file_open_tmp(nullptr, &name, nullptr);  // the default template ".XXXXXX"
  ASSERT_GE(fd, 0);
  // One dot and the six replaced characters make 7.
  EXPECT_EQ(take(vexaeg_g_path_get_basename(name)).size(), 7u);
  EXPECT_EQ(take(vexaeg_g_path_get_basename(name))[0], '.');
  close(fd);
  unlink(name);
  vexaeg_g_free(name);

  eglib_test::OsLogCapture log;
  // Passing an error pointer that already holds a record is refused: the call returns -1 and logs
  // one line. The record still belongs to the test, which frees it.
  GError* held = vexaeg_g_error_new(nullptr, 1, "held");
  EXPECT_EQ(vexaeg_g_file_open_tmp(nullptr, nullptr, &held), -1);
  EXPECT_EQ(log.lines.size(), 1u);
  vexaeg_g_error_free(held);
}

// A null member means that the variable is unset, which differs from an empty value.
struct TmpDirCase {
  const char *tmpdir, *tmp, *temp, *expected;
};

// Runs in a child: sets the variables, asks twice, exits 0 when right.
void tmp_dir_child(const TmpDirCase& c) {
  const char* names[] = {"TMPDIR", "TMP", "TEMP"};
  const char* values[] = {c.tmpdir, c.tmp, c.temp};
  // Variables without a value are removed explicitly, because the child inherits the environment
  // of the test run.
  for (int i = 0; i < 3; ++i) {
    if (values[i])
      vexaeg_g_setenv(names[i], values[i], true);
    else
      vexaeg_g_unsetenv(names[i]);
  }
  const char* first = vexaeg_g_get_tmp_dir();
  // Changed after the first call, so a second look at the environment would give "/changed". The
  // check below compares pointers, which also shows that both calls return the same storage.
  vexaeg_g_setenv("TMPDIR", "/changed", true);
  bool ok = eglib_test::child_check(strcmp(first, c.expected) == 0, std::string("got '") + first + "'") &&
            eglib_test::child_check(vexaeg_g_get_tmp_dir() == first, "not cached");
  _exit(ok ? 0 : 1);
}

// The first variable that is set wins, even with an empty value: with TMPDIR unset and TMP empty,
// the answer is "" and not "/t3". "/tmp" is used only when none of the three is set.
TEST(EglibPaths, TmpDirPrefersTmpdirThenTmpThenTemp) {
  const TmpDirCase cases[] = {
      {"/t1", "/t2", "/t3", "/t1"}, {nullptr, "/t2", "/t3", "/t2"}, {nullptr, "", "/t3", ""},
      {nullptr, nullptr, "/t3", "/t3"}, {nullptr, nullptr, nullptr, "/tmp"},
  };
  // The answer is cached for the life of a process: one fresh child (the
  // test binary run again) per case.
  std::string style = GTEST_FLAG_GET(death_test_style);
  // A child that is merely forked would inherit an answer already cached by an earlier test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const TmpDirCase& c : cases)
    EXPECT_EXIT(tmp_dir_child(c), testing::ExitedWithCode(0), "") << "expected " << c.expected;
  // The flag applies to the whole test program, so the previous style is put back for the tests
  // that follow.
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(EglibEnvironment, ReadsCopyAndWritesShareTheLock) {
  vexaeg_g_setenv("EGLIB_TEST_VAR", "one", true);
  char* value = vexaeg_g_getenv("EGLIB_TEST_VAR");
  EXPECT_STREQ(value, "one");
  // Without permission to overwrite, the call still returns true although the old value stays.
  EXPECT_TRUE(vexaeg_g_setenv("EGLIB_TEST_VAR", "two", false));
  char* again = vexaeg_g_getenv("EGLIB_TEST_VAR");
  EXPECT_STREQ(again, "one");  // not overwritten
  vexaeg_g_setenv("EGLIB_TEST_VAR", "", true);
  EXPECT_TRUE(vexaeg_g_hasenv("EGLIB_TEST_VAR"));  // set to an empty value
  EXPECT_STREQ(value, "one");                       // the earlier copy is the caller's
  vexaeg_g_unsetenv("EGLIB_TEST_VAR");
  EXPECT_FALSE(vexaeg_g_hasenv("EGLIB_TEST_VAR"));
  EXPECT_EQ(vexaeg_g_getenv("EGLIB_TEST_VAR"), nullptr);
  vexaeg_g_free(value);
  vexaeg_g_free(again);
}

// Two writers and two readers share one variable.
TEST(EglibEnvironment, ConcurrentReadsAndWritesAreSafe) {
  // Unlocked, a read could copy a value that a writer just freed (reported
  // by AddressSanitizer as a use after free).
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int w = 0; w < 2; ++w) {
    // w is captured by value, because the loop changes it while the thread may still be starting.
    threads.emplace_back([&, w] {
      // Every value written has 64 characters and only the first one changes, so a reader that
      // sees another length has read a damaged value.
      std::string value(64, (char)('a' + w));
      for (int i = 0; i < 2000; ++i) {
        value[0] = (char)('0' + i % 10);
        vexaeg_g_setenv("EGLIB_RACE", value.c_str(), true);
        // Removing the variable now and then makes the readers meet the unset case too, in which
        // vexaeg_g_getenv returns null.
        if (i % 7 == 0)
          vexaeg_g_unsetenv("EGLIB_RACE");
      }
    });
  }
  for (int r = 0; r < 2; ++r) {
    threads.emplace_back([&] {
      while (!stop.load()) {
        char* value = vexaeg_g_getenv("EGLIB_RACE");
        if (value) {
          EXPECT_EQ(strlen(value), 64u);
        }
        vexaeg_g_free(value);
        (void)vexaeg_g_hasenv("EGLIB_RACE");
      }
    });
  }
  // The writers are joined first and the readers are stopped after that, so reading goes on for as
  // long as anything is written.
  threads[0].join();
  threads[1].join();
  stop = true;
  threads[2].join();
  threads[3].join();
  vexaeg_g_unsetenv("EGLIB_RACE");
}

TEST(EglibEnvironment, CurrentDirGrowsItsBuffer) {
  TempDir dir;
  std::string deep = dir.path();
  // Ten levels of 17 characters add 170 to the path, so the buffer has to grow more than once if
  // it doubles from 32.
  for (int i = 0; i < 10; ++i) {  // well beyond the first 32-byte buffer
    deep += "/nested-directory";
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  char* saved = vexaeg_g_get_current_dir();
  ASSERT_EQ(chdir(deep.c_str()), 0);
  char* cwd = vexaeg_g_get_current_dir();
  // The working directory is reported with links resolved, so the expected path is resolved too,
  // in case /tmp is a link.
  char* real = realpath(deep.c_str(), nullptr);
  EXPECT_STREQ(cwd, real);
  // Leaves the deep directory before the TempDir destructor removes it.
  ASSERT_EQ(chdir(saved), 0);
  free(real);
  vexaeg_g_free(cwd);
  vexaeg_g_free(saved);
}

TEST(EglibErrors, RecordsAndFileErrorCodes) {
  GError* error = vexaeg_g_error_new("ConvertError", 6, "%s %d", "code", 6);
  EXPECT_STREQ(error->domain, "ConvertError");
  EXPECT_EQ(error->code, 6);
  EXPECT_STREQ(error->message, "code 6");
  vexaeg_g_error_free(error);
  // With no place to store the record the call does nothing, and freeing a null record is allowed
  // as well.
  vexaeg_g_set_error(nullptr, nullptr, 1, "ignored");
  vexaeg_g_error_free(nullptr);

  // Pairs of an errno value and the expected file error code. The last row shows that 0, which is
  // no error at all, gets the same code 24 as ENOTSUP.
  const int table[][2] = {{EEXIST, 0}, {EISDIR, 1},  {EACCES, 2},  {ENAMETOOLONG, 3}, {ENOENT, 4},
                          {ENOTDIR, 5}, {ENXIO, 6},  {ENODEV, 7},  {EROFS, 8},         {ETXTBSY, 9},
                          {EFAULT, 10}, {ELOOP, 11}, {ENOSPC, 12}, {ENOMEM, 13},       {EMFILE, 14},
                          {ENFILE, 15}, {EBADF, 16}, {EINVAL, 17}, {EPIPE, 18},        {EAGAIN, 19},
                          {EINTR, 20},  {EIO, 21},   {EPERM, 22},  {ENOSYS, 23},       {ENOTSUP, 24},
                          {0, 24}};
  for (const auto& row : table)
    EXPECT_EQ(vexaeg_g_file_error_from_errno(row[0]), row[1]) << "errno " << row[0];
}

// The address of a function leads to the image that contains it, and each text is cut to the size
// of its buffer.
TEST(EglibPaths, ModuleAddressNamesTheImageAndSymbol) {
  char file[PATH_MAX];
  char symbol[64];
  void* base = nullptr;
  void* address = nullptr;
  void* function = (void*)&vexaeg_g_free;
  ASSERT_TRUE(vexaeg_g_module_address(function, file, sizeof(file), &base, symbol, sizeof(symbol), &address));
  // Depends on the name of the test binary, which has to contain "eglib_tests".
  EXPECT_NE(strstr(file, "eglib_tests"), nullptr) << file;
  EXPECT_NE(base, nullptr);
  char tiny[3];
  // Outputs that are not wanted may be null. Three bytes leave room for two characters and the
  // terminator.
  ASSERT_TRUE(vexaeg_g_module_address(function, tiny, sizeof(tiny), nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(strlen(tiny), 2u);  // cut, still terminated
  // A stack address lies in no loaded image, so the lookup must fail.
  int local = 0;
  EXPECT_FALSE(vexaeg_g_module_address(&local, file, sizeof(file), &base, symbol, sizeof(symbol), &address));
}

}  // namespace
