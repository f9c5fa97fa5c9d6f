/*
 * The main bundle as a directory (see foundation-bundle.h). The root is kept
 * as a heap string behind a mutex: it is set once by the launcher, read by the
 * few calls that build resource paths, and never on a hot path.
 */
#include "platform/foundation-bundle.h"

#include <limits.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

pthread_mutex_t root_lock = PTHREAD_MUTEX_INITIALIZER;
char* explicit_root = nullptr;

bool is_directory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string parent_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_component(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The executable's directory, or the bundle above it when the executable
// sits in Contents/MacOS of an application bundle.
std::string executable_bundle() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  path[length] = '\0';
  std::string directory = parent_of(path);
  if (last_component(directory) == "MacOS") {
    std::string contents = parent_of(directory);
    if (last_component(contents) == "Contents") return parent_of(contents);
  }
  return directory;
}

std::string current_root() {
  pthread_mutex_lock(&root_lock);
  std::string root = explicit_root ? explicit_root : "";
  pthread_mutex_unlock(&root_lock);
  return root.empty() ? executable_bundle() : root;
}

}  // namespace

extern "C" void vexa_bundle_set_root(const char* path) {
  char* copy = path ? strdup(path) : nullptr;
  pthread_mutex_lock(&root_lock);
  char* old = explicit_root;
  explicit_root = copy;
  pthread_mutex_unlock(&root_lock);
  free(old);
}

extern "C" char* vexa_bundle_copy_path(void) {
  std::string root = current_root();
  return root.empty() ? nullptr : strdup(root.c_str());
}

static std::string resources_directory() {
  std::string root = current_root();
  if (root.empty()) return {};
  return is_directory(root + "/Contents") ? root + "/Contents/Resources" : root;
}

extern "C" char* vexa_bundle_copy_resources_directory(void) {
  std::string directory = resources_directory();
  return directory.empty() ? nullptr : strdup(directory.c_str());
}

extern "C" char* vexa_bundle_copy_resource_path(const char* name, const char* type) {
  std::string directory = resources_directory();
  if (directory.empty() || !name) return nullptr;
  std::string path = directory + "/" + name;
  if (type && *type) path += std::string(".") + type;
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  return strdup(path.c_str());
}
