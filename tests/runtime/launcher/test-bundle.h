// The application bundle the launcher's in-process tests run against: one
// temporary "Test.app" per process (the launcher computes its bundle paths
// once), made the platform's main bundle before any test runs. Tests put
// files into it through TestFile/TestDirectory, which remove them again, so
// the bundle is empty between tests.
#pragma once

#include <string>

namespace launcher_test {

// The bundle (…/Test.app) and its assembly directory (…/Contents/VexaBundle).
const std::string& app_dir();
const std::string& assembly_dir();

// Creates the parent directories of `path` (under the bundle) as needed.
void make_parents(const std::string& path);

// A file with `contents`, removed (with the directories it created) at the end of the scope.
class TestFile {
 public:
  TestFile(const std::string& path, const std::string& contents = "x");
  ~TestFile();
  TestFile(const TestFile&) = delete;
  TestFile& operator=(const TestFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A directory, removed at the end of the scope (it must be empty by then).
class TestDirectory {
 public:
  explicit TestDirectory(const std::string& path);
  ~TestDirectory();
  TestDirectory(const TestDirectory&) = delete;
  TestDirectory& operator=(const TestDirectory&) = delete;

 private:
  std::string path_;
};

}  // namespace launcher_test
