// The tests' application bundle (see test-bundle.h).
#include "test-bundle.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/foundation-bundle.h"

namespace launcher_test {
namespace {

// Builds one temporary bundle per process on first use and manages the tests' files in it.
// Function-local statics create the folders once, whichever accessor is called first, and the
// registered environment points the platform at them. Scoped objects create missing parents and,
// on destruction, delete their own entry before pruning emptied folders above it.
std::string make_app_dir() {
  char pattern[] = "/tmp/launcher-test-XXXXXX";
  const char* base = mkdtemp(pattern);
  if (!base) abort();
  std::string app = std::string(base) + "/Test.app";
  mkdir(app.c_str(), 0755);
  mkdir((app + "/Contents").c_str(), 0755);
  mkdir((app + "/Contents/VexaBundle").c_str(), 0755);
  return app;
}

// Removes the directories between `path`'s folder and the bundle's assembly
// directory that are empty.
void remove_empty_parents(std::string path) {
  // For VexaBundle/a/b.dll the first pass removes a if it is empty, and the second reaches the
  // assembly directory and stops. A failed rmdir also ends the walk, since a remaining folder
  // keeps its parents non-empty.
  for (;;) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return;
    path = path.substr(0, slash);
    if (path.size() <= app_dir().size() + strlen("/Contents")) return;
    if (path == assembly_dir() || rmdir(path.c_str()) != 0) return;
  }
}

class BundleEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { vexa_bundle_set_root(app_dir().c_str()); }
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

}  // namespace

const std::string& app_dir() {
  static const std::string dir = make_app_dir();
  return dir;
}

const std::string& assembly_dir() {
  static const std::string dir = app_dir() + "/Contents/VexaBundle";
  return dir;
}

void make_parents(const std::string& path) {
  // Starting at 1 skips the root slash. Text after the last slash is not created, so TestDirectory
  // appends a slash to have its own folder made too.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0755);
}

TestFile::TestFile(const std::string& path, const std::string& contents) : path_(path) {
  make_parents(path);
  std::ofstream(path, std::ios::binary) << contents;
}

TestFile::~TestFile() {
  unlink(path_.c_str());
  remove_empty_parents(path_);
}

TestDirectory::TestDirectory(const std::string& path) : path_(path) {
  make_parents(path + "/");
}

TestDirectory::~TestDirectory() {
  rmdir(path_.c_str());
  remove_empty_parents(path_);
}

}  // namespace launcher_test
