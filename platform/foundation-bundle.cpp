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

std::string executable_directory() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  path[length] = '\0';
  char* slash = strrchr(path, '/');
  if (!slash) return {};
  if (slash == path) return "/";
  *slash = '\0';
  return path;
}

std::string current_root() {
  pthread_mutex_lock(&root_lock);
  std::string root = explicit_root ? explicit_root : "";
  pthread_mutex_unlock(&root_lock);
  return root.empty() ? executable_directory() : root;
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

extern "C" char* vexa_bundle_copy_resource_path(const char* name, const char* type) {
  std::string root = current_root();
  if (root.empty() || !name) return nullptr;
  std::string path = root + "/" + name;
  if (type && *type) path += std::string(".") + type;
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  return strdup(path.c_str());
}
