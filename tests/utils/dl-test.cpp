// Dynamic libraries: flag translation, candidate paths, opening real host
// libraries (directly, as "libc", and through libtool ".la" files), symbol
// lookup and its errors.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <math.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "utils/dl.h"
#include "utils/error-internals.h"

namespace {

// Checks the library loader from its naming rules up to real loads. Table-driven tests cover
// flags, candidate paths and Apple names without opening anything. The others open a library with
// vexa_dl_open or vexa_dl_open_self, look up symbols with vexa_dl_symbol and release the handle
// with vexa_dl_close. A VexaError is set up with error_init, carries the outcome of each call, and
// after a failure is cleaned up before it is used again. The LaFile fixture writes libtool files
// that point at the math library this process already uses.
TEST(DynamicLibraries, FlagsTranslateToHostValues) {
  struct {
    // Without VEXA_DL_LAZY the result is RTLD_NOW. Global scope needs VEXA_DL_GLOBAL without
    // VEXA_DL_LOCAL, so local wins when both are given. Native flags are added unchanged.
    int flags, native, expected;
  } cases[] = {
      {0, 0, RTLD_NOW | RTLD_LOCAL},
      {VEXA_DL_LAZY, 0, RTLD_LAZY | RTLD_LOCAL},
      {VEXA_DL_GLOBAL, 0, RTLD_NOW | RTLD_GLOBAL},
      {VEXA_DL_LOCAL | VEXA_DL_GLOBAL, 0, RTLD_NOW | RTLD_LOCAL},
      {VEXA_DL_LAZY | VEXA_DL_GLOBAL, RTLD_NODELETE, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE},
  };
  for (const auto& c : cases) EXPECT_EQ(vexa_dl_convert_flags(c.flags, c.native), c.expected) << c.flags;
}

TEST(DynamicLibraries, BuildPathSpellsEveryCandidateThenStops) {
  // The order is the bare name, name.dylib, then the lib-prefixed name with .dylib, .so and
  // .bundle. A prefix or suffix already present is not added twice, and the repeats this causes
  // are kept: libfoo.dylib comes up three times. A suffix counts only at the end, so x.dylib.y
  // still gets one. A null or empty directory adds no slash.
  struct {
    const char* directory;
    const char* name;
    std::vector<std::string> candidates;
  } cases[] = {
      {"/d", "foo", {"/d/foo", "/d/foo.dylib", "/d/libfoo.dylib", "/d/libfoo.so", "/d/libfoo.bundle"}},
      {"/d",
       "libfoo.dylib",
       {"/d/libfoo.dylib", "/d/libfoo.dylib", "/d/libfoo.dylib", "/d/libfoo.dylib.so", "/d/libfoo.dylib.bundle"}},
      {nullptr, "bar.so", {"bar.so", "bar.so.dylib", "libbar.so.dylib", "libbar.so", "libbar.so.bundle"}},
      {"",
       "x.dylib.y",
       {"x.dylib.y", "x.dylib.y.dylib", "libx.dylib.y.dylib", "libx.dylib.y.so", "libx.dylib.y.bundle"}},
  };
  for (const auto& c : cases) {
    int iter = 0;
    std::vector<std::string> got;
    // iter carries the position between calls and must start at 0. Each path belongs to the
    // caller; null ends the loop after the fifth candidate.
    while (char* path = vexa_dl_build_path(c.directory, c.name, &iter)) {
      got.push_back(path);
      vexaeg_g_free(path);
    }
    EXPECT_EQ(got, c.candidates) << c.name;
    EXPECT_EQ(iter, 5);
  }
  EXPECT_EQ(vexa_dl_build_path("/d", "foo", nullptr), nullptr);
  EXPECT_STREQ(vexa_dl_get_so_prefix(), "lib");
  const char** suffixes = vexa_dl_get_so_suffixes();
  EXPECT_STREQ(suffixes[0], ".dylib");
  EXPECT_STREQ(suffixes[1], ".so");
  EXPECT_STREQ(suffixes[2], ".bundle");
  EXPECT_STREQ(suffixes[3], "");
}

// The host path of the library that defines a function.
std::string library_of(void* function) {
  // dladdr returns 0 when the address lies in no loaded object; the result is then an empty
  // string, which SetUp checks for.
  Dl_info info{};
  if (dladdr(function, &info) == 0 || info.dli_fname == nullptr) return "";
  return info.dli_fname;
}

TEST(DynamicLibraries, AppleSpellingsMapToHostFiles) {
  // A .dylib name keeps its directory and only changes its suffix. A framework path maps to lib
  // plus the name, without the directory, and only when the last part equals the framework's name:
  // Foo.framework/Bar has no mapping. Neither does a bare suffix or a name without .dylib.
  struct {
    const char* candidate;
    const char* host;  // null: no mapping
  } cases[] = {
      {"/d/libfoo.dylib", "/d/libfoo.so"},
      {"libfoo.dylib", "libfoo.so"},
      {"/System/Library/Frameworks/Foo.framework/Foo", "libFoo.so"},
      {"/System/Library/Frameworks/Foo.framework/Versions/A/Foo", "libFoo.so"},
      {"Foo.framework/Foo", "libFoo.so"},
      {"/d/Foo.framework/Bar", nullptr},
      {"/d/libfoo.so", nullptr},
      {"foo", nullptr},
      {".dylib", nullptr},
  };
  for (const auto& c : cases) {
    char* host = vexa_dl_host_library_name(c.candidate);
    if (c.host)
      EXPECT_STREQ(host, c.host) << c.candidate;
    else
      EXPECT_EQ(host, nullptr) << c.candidate;
    vexaeg_g_free(host);
  }
}

TEST(DynamicLibraries, OpensLibcAndTheMainProgramAndFindsSymbols) {
  VexaError error;
  error_init(&error);
  VexaDl* libc = vexa_dl_open("libc", 0, &error);
  ASSERT_NE(libc, nullptr) << vexa_error_get_message(&error);
  EXPECT_STREQ(libc->full_name, "libc");
  EXPECT_EQ(libc->ref_count, 1);
  EXPECT_FALSE(libc->main_module);
  // Equal addresses show that the handle refers to the C library this process already runs on, not
  // to a second copy.
  EXPECT_EQ(vexa_dl_symbol(libc, "getpid", &error), reinterpret_cast<void*>(&getpid));
  EXPECT_TRUE(is_ok(&error));
  vexa_dl_close(libc);

  VexaDl* self = vexa_dl_open_self(&error);
  ASSERT_NE(self, nullptr);
  EXPECT_TRUE(self->main_module);
  // The main program is not opened by name, so it has none to report.
  EXPECT_EQ(self->full_name, nullptr);
  EXPECT_NE(vexa_dl_symbol(self, "getpid", &error), nullptr);
  vexa_dl_close(self);
}

TEST(DynamicLibraries, MissingSymbolAndMissingLibraryReportErrors) {
  VexaError error;
  error_init(&error);
  VexaDl* libc = vexa_dl_open("libc", VEXA_DL_LAZY, &error);
  ASSERT_NE(libc, nullptr);
  EXPECT_EQ(vexa_dl_symbol(libc, "no_such_symbol_here", &error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_GENERIC);
  EXPECT_STREQ(vexa_error_get_exception_name_space(&error), "System");
  EXPECT_STREQ(vexa_error_get_exception_name(&error), "EntryPointNotFoundException");
  EXPECT_NE(strstr(reinterpret_cast<VexaErrorInternal*>(&error)->full_message, "no_such_symbol_here"), nullptr);
  vexa_error_cleanup(&error);

  // A symbol whose value is null leaves no linker text: "(null)" stands in.
  error_init(&error);
  // Reading the linker's error also clears it, so text from the failed lookup above cannot end up
  // in the next message.
  dlerror();
  EXPECT_EQ(vexa_dl_symbol(libc, "GLIBC_2.2.5", &error), nullptr);
  EXPECT_STREQ(vexa_error_get_exception_name(&error), "EntryPointNotFoundException");
  EXPECT_STREQ(reinterpret_cast<VexaErrorInternal*>(&error)->full_message, "(null)");
  vexa_error_cleanup(&error);
  vexa_dl_close(libc);

  error_init(&error);
  EXPECT_EQ(vexa_dl_open("/nonexistent/libnothing.so", 0, &error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_FILE_NOT_FOUND);
  EXPECT_NE(strstr(vexa_error_get_message(&error), "libnothing"), nullptr);
  vexa_error_cleanup(&error);
  // A file that is there but is no library cannot be loaded: a bad image, not a missing file.
  char not_a_library[] = "/tmp/vexa-dl-XXXXXX";
  // mkstemp replaces the X characters in the array, so the open and the unlink below use the name
  // it actually created.
  int fd = mkstemp(not_a_library);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "text", 4), 4);
  close(fd);
  error_init(&error);
  EXPECT_EQ(vexa_dl_open(not_a_library, 0, &error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_BAD_IMAGE);
  vexa_error_cleanup(&error);
  unlink(not_a_library);

  // With no pending linker error there is no text at all.
  dlerror();
  EXPECT_EQ(vexa_dl_current_error_string(), nullptr);
}

TEST(DynamicLibrariesDeathTest, FoundSymbolWithADirtyErrorRecordIsFatal) {
  VexaError error;
  error_init(&error);
  VexaDl* libc = vexa_dl_open("libc", 0, &error);
  // The lookup itself would succeed; the assertion fires because the record passed in already
  // holds an error, and its message is printed at the end.
  vexa_error_set_invalid_operation(&error, "left over");
  EXPECT_DEATH(vexa_dl_symbol(libc, "getpid", &error),
               "condition `is_ok \\(error\\)' not met, function:vexa_dl_symbol, left over");
  // The call died in a child process, so the record here still holds its error and needs cleaning.
  vexa_error_cleanup(&error);
  vexa_dl_close(libc);
}

// A scratch directory with a libtool description file.
class LaFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vexa-dl-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // cos is overloaded in C++, so the cast selects the double version before its address is
    // taken.
    libm = library_of(reinterpret_cast<void*>(static_cast<double (*)(double)>(&cos)));
    ASSERT_FALSE(libm.empty());
    // A libtool file gives the directory in libdir and the file name in dlname, so the path is
    // split at its last slash.
    libm_dir = libm.substr(0, libm.rfind('/'));
    libm_file = libm.substr(libm.rfind('/') + 1);
  }
  // rmdir removes only empty directories, so the files go first, then .libs, then its parent. In
  // tests that never create .libs that call fails, and the result is ignored.
  void TearDown() override {
    for (const std::string& f : created) unlink(f.c_str());
    rmdir((dir + "/.libs").c_str());
    rmdir(dir.c_str());
  }
  // Records each path so that TearDown can unlink it; a file left out would keep the directory
  // from being removed.
  std::string write(const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    FILE* f = fopen(path.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
    created.push_back(path);
    return path;
  }
  std::string dir, libm, libm_dir, libm_file;
  std::vector<std::string> created;
};

TEST_F(LaFile, InstalledLibraryIsFoundThroughLibdir) {
  // The indented dlname must not be the one used. The comment line, the blank line, spaces around
  // the equals sign and double quotes all have to be accepted.
  write("foo.la", "# libtool file\n\n  dlname='wrong.so'\ndlname='" + libm_file + "'\nlibdir = \"" + libm_dir +
                      "\"\ninstalled=yes\n");
  VexaError error;
  error_init(&error);
  VexaDl* lib = vexa_dl_open((dir + "/foo").c_str(), 0, &error);
  ASSERT_NE(lib, nullptr) << vexa_error_get_message(&error);
  // The reported name is the real library, libdir and dlname joined, not the .la file that led to
  // it.
  EXPECT_EQ(std::string(lib->full_name), libm_dir + "/" + libm_file);
  EXPECT_NE(vexa_dl_symbol(lib, "cos", &error), nullptr);
  vexa_dl_close(lib);

  // The ".la" name itself may be given.
  lib = vexa_dl_open((dir + "/foo.la").c_str(), 0, &error);
  ASSERT_NE(lib, nullptr);
  vexa_dl_close(lib);
}

TEST_F(LaFile, UninstalledLibraryIsFoundUnderDotLibs) {
  // With installed=no the loader ignores libdir, here a directory that need not exist, and looks
  // in .libs next to the description.
  write("bar.la", "dlname='libbar.so.1'\nlibdir='/nowhere'\ninstalled=no\n");
  mkdir((dir + "/.libs").c_str(), 0700);
  std::string link = dir + "/.libs/libbar.so.1";
  ASSERT_EQ(symlink(libm.c_str(), link.c_str()), 0);
  // The link was not made by write, so it is registered by hand; otherwise .libs would not be
  // empty and both directories would stay behind.
  created.insert(created.begin(), link);
  VexaError error;
  error_init(&error);
  VexaDl* lib = vexa_dl_open((dir + "/bar").c_str(), 0, &error);
  ASSERT_NE(lib, nullptr) << vexa_error_get_message(&error);
  EXPECT_EQ(std::string(lib->full_name), link);
  vexa_dl_close(lib);
}

TEST_F(LaFile, UnclosedQuoteOrMissingKeysGiveFileNotFound) {
  struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"open", "dlname='" + libm_file + "\nlibdir='" + libm_dir + "'\n"},  // dlname has no closing quote
      {"nodir", "dlname='" + libm_file + "'\n"},                          // installed, but no libdir
      {"nodl", "libdir='" + libm_dir + "'\ninstalled=no\n"},               // uninstalled, no dlname
  };
  for (const auto& c : cases) {
    write(std::string(c.name) + ".la", c.text);
    VexaError error;
    error_init(&error);
    EXPECT_EQ(vexa_dl_open((dir + "/" + c.name).c_str(), 0, &error), nullptr) << c.name;
    // The .la file itself exists, yet the error is a missing file and not a bad image, because no
    // library path could be formed from it.
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_FILE_NOT_FOUND) << c.name;
    vexa_error_cleanup(&error);
  }
}

}  // namespace
