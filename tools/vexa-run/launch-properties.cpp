// The launcher computes its properties from the application bundle; the host
// computes the same six from the assembly's folder. The trusted list names
// the core library first, then every regular file of the folder whose name
// ends in ".dll" (any case), sorted so that runs are repeatable.
#include "tools/vexa-run/launch-properties.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

namespace vexa_run {
namespace {

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool has_dll_extension(const char* name) {
  size_t len = strlen(name);
  return len > 4 && strcasecmp(name + len - 4, ".dll") == 0;
}

std::vector<std::string> folder_dlls(const std::string& dir) {
  std::vector<std::string> found;
  DIR* d = opendir(dir.c_str());
  if (!d) return found;
  while (struct dirent* entry = readdir(d)) {
    if (!has_dll_extension(entry->d_name)) continue;
    std::string path = dir + "/" + entry->d_name;
    if (is_regular_file(path)) found.push_back(path);
  }
  closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += ':';
    out += item;
  }
  return out;
}

std::string basename_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const void* decline_pinvoke(const char*, const char*) { return nullptr; }

LaunchProperties compute_launch_properties(const std::string& assembly_dir, const std::string& corlib_path) {
  std::vector<std::string> trusted{corlib_path};
  for (const std::string& dll : folder_dlls(assembly_dir))
    if (basename_of(dll) != basename_of(corlib_path)) trusted.push_back(dll);

  std::vector<std::string> native_dirs;
  for (const std::string& candidate : {std::string("/"), assembly_dir})
    if (is_directory(candidate)) native_dirs.push_back(candidate);

  char resolver[32];
  snprintf(resolver, sizeof resolver, "%p", reinterpret_cast<const void*>(&decline_pinvoke));

  LaunchProperties props;
  props.keys = {"APP_CONTEXT_BASE_DIRECTORY", "APP_PATHS", "PINVOKE_OVERRIDE", "TRUSTED_PLATFORM_ASSEMBLIES",
                "NATIVE_DLL_SEARCH_DIRECTORIES", "RUNTIME_IDENTIFIER"};
  props.values = {assembly_dir, assembly_dir, resolver, join(trusted), join(native_dirs), "maccatalyst-x64"};
  return props;
}

}  // namespace vexa_run
