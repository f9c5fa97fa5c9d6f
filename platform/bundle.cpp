// Stand-in for the application bundle's root folder (see bundle.h).
#include "platform/bundle.h"

#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace {

// Finds the application's root folder, taking the path that was set or else the running
// executable's folder, which is looked up again on each call.
std::mutex root_lock;
std::string root_set;  // empty: the executable's folder

std::string executable_folder() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink adds no terminator, so the string is built from the returned length.
  if (length <= 0)
    return "";
  std::string folder(path, static_cast<size_t>(length));
  size_t slash = folder.rfind('/');
  // /app/bin/tool gives /app/bin, while /tool gives / because an empty result would read as not
  // found.
  return slash == std::string::npos ? "" : folder.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

extern "C" size_t vexa_bundle_root(char* buffer, size_t size) {
  std::string root;
  {
    std::lock_guard<std::mutex> hold(root_lock);
    root = root_set;
  }
  if (root.empty())
    root = executable_folder();
  if (root.empty())
    return 0;
  if (size > 0)
    snprintf(buffer, size, "%s", root.c_str());
  return root.size();
}

extern "C" void vexa_bundle_set_root(const char* path) {
  std::lock_guard<std::mutex> hold(root_lock);
  root_set = path != nullptr ? path : "";
}
