// Assembly location in the application bundle (see assembly-location.h).
//
// Every candidate path is formatted into the caller's fixed buffer and tried
// with stat; the first that exists wins. A path that does not fit the buffer
// is cut by the formatting and so simply fails its stat. The bundle paths are
// computed once, on the main thread during start-up, and kept for the life of
// the process; the hooks that run later on other threads only read them.
#include "runtime/launcher/assembly-location.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation-bundle.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/launcher/launcher-settings.h"

namespace {

// Turns an assembly name, a culture and a file name into a path inside the application bundle, and
// builds on that lookup to open assemblies, answer the preload hook and map ahead-of-time data.
// Requests that name an assembly pass through tavrine_locate_assembly_resource, which picks the
// root directories, and then through tavrine_locate_assembly_resource_for_root, which tries a
// fixed list of places under one root. The assembly list and native search directories do not
// probe: they read directories and join what they find with colons. The shared state is the
// optional locations table and the two cached bundle paths. The launcher settings used here, above
// all tavrine_custom_bundle_name, must be set before the first lookup, because the bundle path is
// cached from then on.
constexpr const char* kRuntimeIdentifier = "maccatalyst-x64";
constexpr const char* kArchDirectory = ".pellaro-64";
constexpr const char* kIssueTracker = "https://issues.pellaro.invalid/new";
constexpr size_t kPathSize = 1024;
constexpr size_t kLocatorNameSize = 256;

// Held by address and not copied, so the table and its strings must stay alive and unchanged while
// lookups can run. Null means that there is no table.
const TavrineAssemblyLocations* assembly_locations = nullptr;

// stat follows symbolic links, so a link whose target is missing does not count as existing.
bool exists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "a/./b//c/" → "a/b/c"; ".." takes away the component before it.
std::string standardize(const std::string& path) {
  // Works on the text alone and never asks the file system, so symbolic links are not resolved.
  // "/a/./b//c/" gives the parts a, b, c and so "/a/b/c", while "a/../../b" gives "b", because a
  // ".." with nothing before it is dropped.
  std::vector<std::string> parts;
  size_t start = 0;
  // The bound includes path.size(), so the empty piece after a trailing slash is visited and then
  // skipped. The last piece sets start to size + 1, which ends the loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  // Every part was added with a leading slash, so a relative path has the first one cut off again.
  // With no parts left, the result is "." for a relative path and "/" for an absolute one, never
  // an empty string.
  if (path.empty() || path[0] != '/') return out.empty() ? "." : out.substr(1);
  return out.empty() ? "/" : out;
}

// The caller owns the returned heap string and releases it with free(), in spite of the const in
// the return type.
const char* main_bundle_path() {
  char* path = vexa_bundle_copy_path();
  if (!path) tavrine_assertion_message("Could not find the main bundle in the app ([NSBundle mainBundle] returned nil)");
  return path;
}

const char* compute_app_bundle_path() {
  char* bundle = const_cast<char*>(main_bundle_path());
  std::string standardized = standardize(bundle);
  free(bundle);
  // Copied to the heap because the std::string dies here. The getter keeps the copy in a static
  // for the life of the process, so it is not freed.
  return strdup(standardized.c_str());
}

const char* compute_bundle_path() {
  char* bundle = const_cast<char*>(main_bundle_path());
  std::string path = standardize(std::string(bundle) + "/Contents/" + tavrine_custom_bundle_name);
  free(bundle);
  return strdup(path.c_str());
}

// The name must end at `length`, since strcmp reads up to the terminator. Asking for more than
// four characters keeps a bare ".dll" from being reduced to an empty name. The match is
// case-sensitive.
bool ends_with_assembly_extension(const char* name, size_t length) {
  return length > 4 && (strcmp(name + length - 4, ".exe") == 0 || strcmp(name + length - 4, ".dll") == 0);
}

bool has_suffix_ignoring_case(const char* name, const char* suffix) {
  size_t length = strlen(name), suffix_length = strlen(suffix);
  return length >= suffix_length && strcasecmp(name + length - suffix_length, suffix) == 0;
}

// Formats one candidate; false (and the optional message) when formatting fails.
template <typename... Args>
bool format_candidate(char* path, size_t size, const char* failure, const char* resource, const char* format,
                      Args... args) {
  // snprintf is negative only on a formatting error. For a path that is too long it returns the
  // length it would have needed, which counts as success here, and the cut path goes on to the
  // caller's existence check. `failure` must take two strings: the resource and the error text.
  if (snprintf(path, size, format, args...) >= 0) return true;
  if (tavrine_log_level > 0) tavrine_printf(failure, resource, strerror(errno));
  return false;
}

// bsearch passes the key first and the table entry second, so the key is a plain name and not an
// entry. The ordering has to be the strcmp order the table was sorted by.
int compare_location(const void* key, const void* entry) {
  return strcmp(static_cast<const char*>(key), static_cast<const TavrineAssemblyLocation*>(entry)->assembly);
}

// `name` must already be without its extension, as the names in the table are.
const TavrineAssemblyLocation* find_location(const char* name) {
  if (!assembly_locations || !assembly_locations->locations) return nullptr;
  return static_cast<const TavrineAssemblyLocation*>(bsearch(name, assembly_locations->locations,
                                                             assembly_locations->count,
                                                             sizeof(TavrineAssemblyLocation), compare_location));
}

// The regular entries (not directories) of `dir` whose names are longer
// than three characters, sorted by name so that the list is repeatable.
std::vector<std::string> file_names(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  // A directory that is missing or cannot be read gives an empty list and no error, so optional
  // directories can be listed without a check.
  if (!d) return names;
  while (struct dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    // This also drops "." and "..".
    if (name.size() <= 3) continue;
    struct stat st;
    // lstat does not follow links, so a symbolic link is kept even when it points to a directory.
    // An entry that cannot be examined is left out.
    if (lstat((dir + "/" + name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += ':';
    out += item;
  }
  return out;
}

// The file the preload hook tries for a name without an assembly extension,
// when the executable's name is known: ".exe" when the request has no culture
// and agrees with the executable's name in all but its last four bytes.
const char* extension_for(const char* name, size_t length, const char* culture) {
  bool no_culture = !culture || !*culture;
  // The short-name case is handled apart because length - 4 is unsigned and would wrap to a huge
  // count. The executable name must not be null here; preload_file_names checks that before
  // calling.
  bool agrees = length < 4 ? strcmp(tavrine_executable_name, name) == 0
                           : strncmp(tavrine_executable_name, name, length - 4) == 0;
  return no_culture && agrees ? ".exe" : ".dll";
}

}  // namespace

extern "C" {

void tavrine_set_assembly_locations(const TavrineAssemblyLocations* locations) { assembly_locations = locations; }

const char* tavrine_get_app_bundle_path(void) {
  // The initialisation of a function-local static runs once even when threads race for it, so
  // later callers just read the pointer.
  static const char* path = compute_app_bundle_path();
  return path;
}

const char* tavrine_get_bundle_path(void) {
  static const char* path = compute_bundle_path();
  return path;
}

// The order decides which file wins. For root R, culture "de" and resource "Foo.dll" it is
// R/de/Foo.dll, R/Foo.dll.ARCH, R/.pellaro-64/Foo.dll.ARCH, R/.pellaro-64/Foo.dll,
// R/.tavrine/maccatalyst-x64/Foo.dll, R/de/.tavrine/maccatalyst-x64/Foo.dll and R/Foo.dll, where
// ARCH is tavrine_arch_name. Without a culture the two "de" entries drop out. `path` is meaningful
// only when the result is true; after a miss it may hold the last candidate tried.
bool tavrine_locate_assembly_resource_for_root(const char* root, const char* culture, const char* resource, char* path,
                                               size_t size) {
  bool has_culture = culture && *culture;
  // Checked before anything is formatted, since both texts become path components. `root` is not
  // checked, so callers must build it from parts they have checked themselves.
  if (!vexa_assembly_name_is_safe_path_component(resource) ||
      (has_culture && !vexa_assembly_name_is_safe_path_component(culture)))
    return false;
  const char* culture_text = has_culture ? culture : "";
  if (has_culture) {
    if (snprintf(path, size, "%s/%s/%s", root, culture, resource) < 0) {
      if (tavrine_log_level > 0)
        tavrine_printf("Brellicor.MacCatalyst: Failed to construct path for assembly resource (root directory: "
                       "'%s', culture: '%s', resource: '%s'): %s",
                       root, culture, resource, strerror(errno));
      return false;
    }
    if (exists(path)) return true;
  }
  static const char* const kFailure4 = "Brellicor.MacCatalyst: Failed to construct path for resource: %s (4): %s";
  static const char* const kFailure5 = "Brellicor.MacCatalyst: Failed to construct path for resource: %s (5): %s";
  static const char* const kFailure6 = "Brellicor.MacCatalyst: Failed to construct path for resource: %s (6): %s";
  if (!format_candidate(path, size, kFailure4, resource, "%s/%s.%s", root, resource, tavrine_arch_name)) return false;
  if (exists(path)) return true;
  if (!format_candidate(path, size, kFailure5, resource, "%s/%s/%s.%s", root, kArchDirectory, resource,
                        tavrine_arch_name))
    return false;
  if (exists(path)) return true;
  if (!format_candidate(path, size, kFailure5, resource, "%s/%s/%s", root, kArchDirectory, resource)) return false;
  if (exists(path)) return true;
  if (!format_candidate(path, size, kFailure5, resource, "%s/.tavrine/%s/%s", root, kRuntimeIdentifier, resource))
    return false;
  if (exists(path)) return true;
  if (has_culture) {
    if (snprintf(path, size, "%s/%s/.tavrine/%s/%s", root, culture, kRuntimeIdentifier, resource) < 0) {
      if (tavrine_log_level > 0)
        tavrine_printf("Brellicor.MacCatalyst: Failed to construct path for assembly resource (root directory: "
                       "'%s', culture: '%s', resource: '%s', runtimeidentifier: %s): %s",
                       root, culture_text, resource, kRuntimeIdentifier, strerror(errno));
      return false;
    }
    if (exists(path)) return true;
  }
  // The plain file comes last so that an architecture-specific or runtime-specific copy under the
  // same root is preferred.
  if (!format_candidate(path, size, kFailure6, resource, "%s/%s", root, resource)) return false;
  return exists(path);
}

// "Foo.dll" becomes "Foo", while "System.Xml" stays whole because only ".dll" and ".exe" count as
// extensions. The output is terminated whenever size is not zero.
void tavrine_get_assembly_name_without_extension(const char* name, char* output, size_t size) {
  if (size == 0) return;
  size_t length = strlen(name);
  size_t copied = std::min(length, size - 1);
  memcpy(output, name, copied);
  output[copied] = '\0';
  // A name that was cut to fit keeps its text as it is: its real ending is lost, and `length`
  // would then point past the end of the output.
  if (copied == length && ends_with_assembly_extension(output, length)) output[length - 4] = '\0';
}

// Tries the roots in order and stops at the first hit. The name selects the root and `resource` is
// the file wanted there, so one assembly can be asked for its image or for its ".aotdata" file.
bool tavrine_locate_assembly_resource(const char* assembly_name, const char* culture, const char* resource,
                                      char* path, size_t size) {
  // A name too long for the working copy is not found.
  if (!assembly_name || strlen(assembly_name) >= kLocatorNameSize) return false;
  char name[kLocatorNameSize];
  tavrine_get_assembly_name_without_extension(assembly_name, name, sizeof name);
  // The name becomes part of the framework directories below, so it has to pass the same check as
  // the resource.
  if (!vexa_assembly_name_is_safe_path_component(name)) return false;

  const char* bundle = tavrine_get_bundle_path();
  char root[kPathSize];
  if (const TavrineAssemblyLocation* entry = find_location(name)) {
    if (entry->location && *entry->location) {
      snprintf(root, sizeof root, "%s/%s", bundle, entry->location);
      // A table entry with a directory is final: when the file is not under it, the other roots
      // are not tried. An entry with an empty directory falls through to the usual roots.
      return tavrine_locate_assembly_resource_for_root(root, culture, resource, path, size);
    }
  }
  if (tavrine_locate_assembly_resource_for_root(bundle, culture, resource, path, size)) return true;
  snprintf(root, sizeof root, "%s/Frameworks/%s.framework/VexaBundle/simulator", bundle, name);
  if (tavrine_locate_assembly_resource_for_root(root, culture, resource, path, size)) return true;
  snprintf(root, sizeof root, "%s/Frameworks/%s.framework/VexaBundle", bundle, name);
  if (tavrine_locate_assembly_resource_for_root(root, culture, resource, path, size)) return true;
  snprintf(root, sizeof root, "%s/Contents/%s", bundle, tavrine_custom_bundle_name);
  return tavrine_locate_assembly_resource_for_root(root, culture, resource, path, size);
}

bool tavrine_locate_assembly_resource_for_name(VexaAssemblyName* assembly_name, const char* resource, char* path,
                                               size_t size) {
  return tavrine_locate_assembly_resource(vexa_assembly_name_get_name(assembly_name),
                                          vexa_assembly_name_get_culture(assembly_name), resource, path, size);
}

bool tavrine_locate_app_resource(const char* resource, char* path, size_t size) {
  return tavrine_locate_assembly_resource_for_root(tavrine_get_bundle_path(), nullptr, resource, path, size);
}

VexaAssembly* tavrine_open_assembly(const char* name) {
  char path[kPathSize];
  // The name serves as both assembly and file, so it must carry its extension: "Foo.dll" is looked
  // up as the assembly "Foo" with the file "Foo.dll".
  if (!tavrine_locate_assembly_resource(name, nullptr, name, path, sizeof path))
    tavrine_assertion_message("Could not find the assembly '%s' in the app. This is usually fixed by cleaning and "
                              "rebuilding your project; if that doesn't work, please file a bug report: %s",
                              name, kIssueTracker);
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* assembly = vexa_assembly_open(path, &status);
  if (!assembly)
    tavrine_assertion_message("Failed to open the assembly '%s' from the app: %i (errno: %i). This is usually fixed "
                              "by cleaning and rebuilding your project; if that doesn't work, please file a bug "
                              "report: %s",
                              path, (int)status, errno, kIssueTracker);
  return assembly;
}

char* tavrine_compute_trusted_platform_assemblies(void) {
  const std::string bundle = tavrine_get_bundle_path();
  std::vector<std::string> dlls, exes;
  for (const std::string& dir : {bundle, bundle + "/.tavrine/" + kRuntimeIdentifier}) {
    for (const std::string& name : file_names(dir)) {
      if (has_suffix_ignoring_case(name.c_str(), ".dll"))
        dlls.push_back(dir + "/" + name);
      else if (has_suffix_ignoring_case(name.c_str(), ".exe"))
        exes.push_back(dir + "/" + name);
    }
  }
  // All libraries come before all executables, whichever directory they came from. Within each
  // group the bundle directory precedes the runtime-specific one, and duplicates are kept.
  dlls.insert(dlls.end(), exes.begin(), exes.end());
  return strdup(join(dlls).c_str());
}

char* tavrine_compute_native_dll_search_directories(void) {
  std::vector<std::string> candidates{"/", tavrine_get_bundle_path()};
  if (char* resources = vexa_bundle_copy_resources_directory()) {
    candidates.push_back(std::string(resources) + "/lib");
    free(resources);
  }
  std::vector<std::string> kept;
  // Only directories that exist are passed on, in candidate order.
  for (const std::string& candidate : candidates)
    if (is_directory(candidate)) kept.push_back(candidate);
  return strdup(join(kept).c_str());
}

VexaAssembly* tavrine_assembly_preload_hook(VexaAssemblyName* assembly_name, char**, void*) {
  const char* name = vexa_assembly_name_get_name(assembly_name);
  const char* culture = vexa_assembly_name_get_culture(assembly_name);
  for (const std::string& file_name : launcher::preload_file_names(name, culture)) {
    char path[kPathSize];
    // The first file located decides the result: if opening it fails, null is returned and the
    // remaining names are not tried.
    if (tavrine_locate_assembly_resource_for_name(assembly_name, file_name.c_str(), path, sizeof path))
      return vexa_assembly_open(path, nullptr);
  }
  if (name && tavrine_log_level > 0)
    tavrine_printf("Brellicor.MacCatalyst: Unable to locate assembly '%s' (culture: '%s')\n", name,
                   culture ? culture : "");
  return nullptr;
}

void* tavrine_load_aot_data(VexaAssembly* assembly, int32_t size, void*, void** out_handle) {
  *out_handle = nullptr;
  VexaAssemblyName* assembly_name = vexa_assembly_get_name(assembly);
  // The name and culture belong to the assembly being loaded, so its data file is searched for
  // under the same roots as the assembly itself.
  void* data = launcher::map_aot_data(vexa_assembly_name_get_name(assembly_name),
                                      vexa_assembly_name_get_culture(assembly_name), size);
  *out_handle = data;
  return data;
}

// `size` must be the size given when the data was mapped, because munmap works on an address range
// and nothing here records the length.
void tavrine_free_aot_data(VexaAssembly*, int32_t size, void*, void* data) { munmap(data, (size_t)size); }
}

namespace launcher {

std::vector<std::string> preload_file_names(const char* name, const char* culture) {
  if (!name) return {};
  size_t length = strlen(name);
  if (length >= kPathSize) return {};
  // With an extension the request is taken literally: "Foo.dll" gives only "Foo.dll". "Foo" gives
  // one name when the executable's name is known, otherwise "Foo.dll" and then "Foo.exe".
  if (length > 4 && name[length - 4] == '.' &&
      (strcmp(name + length - 3, "exe") == 0 || strcmp(name + length - 3, "dll") == 0))
    return {name};
  if (tavrine_executable_name) return {std::string(name) + extension_for(name, length, culture)};
  return {std::string(name) + ".dll", std::string(name) + ".exe"};
}

void* map_aot_data(const char* name, const char* culture, int32_t size) {
  // A size of zero cannot be mapped, and a negative one would turn into a huge length in the cast
  // to size_t.
  if (!name || strlen(name) >= kPathSize || size <= 0) return nullptr;
  char file_name[kPathSize];
  tavrine_get_assembly_name_without_extension(name, file_name, sizeof file_name);
  // Leaves room for the eight characters of ".aotdata" and the terminator, which the strcat below
  // relies on.
  if (strlen(file_name) + strlen(".aotdata") >= sizeof file_name) return nullptr;
  strcat(file_name, ".aotdata");

  char path[kPathSize];
  if (!tavrine_locate_assembly_resource(name, culture, file_name, path, sizeof path)) {
    if (tavrine_log_level > 0) tavrine_printf("Brellicor.MacCatalyst: Could not find the aot data for %s.\n", name);
    return nullptr;
  }
  int fd = open(path, O_RDONLY);
  if (fd < 0) {
    if (tavrine_log_level > 0)
      tavrine_printf("Brellicor.MacCatalyst: Could not load the aot data for %s from %s: %s\n", name, path,
                     strerror(errno));
    return nullptr;
  }
  // A file shorter than the mapping would fault on the first read past its end.
  struct stat st;
  void* data = MAP_FAILED;
  if (fstat(fd, &st) == 0 && st.st_size >= size)
    data = mmap(nullptr, (size_t)size, PROT_READ, MAP_PRIVATE, fd, 0);
  else
    errno = EINVAL;
  if (data == MAP_FAILED && tavrine_log_level > 0)
    tavrine_printf("Brellicor.MacCatalyst: Could not map the aot file for %s: %s\n", name, strerror(errno));
  // The mapping outlives the descriptor, so closing it is right on both outcomes. It comes after
  // the message because close may change errno.
  close(fd);
  return data == MAP_FAILED ? nullptr : data;
}

}  // namespace launcher
